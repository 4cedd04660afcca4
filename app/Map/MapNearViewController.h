#pragma once

#include "Map/LIXAnnotation.h"
#include "kit/foundation/Value.h"
#include "kit/services/MapSearch.h"
#include "kit/ui/Button.h"
#include "kit/ui/MapView.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/ViewController.h"

#include <QPointer>
#include <QStringList>

#include <memory>
#include <vector>

// A simpler surroundings map: one project (`houseInfoDic`: `title`, `coordinate` "lng,lat") with
// the device's position, and a bar of seven categories; a tap puts that category's places near
// the project on the map in place of the last ones.
class MapNearViewController : public kit::ViewController, public kit::MapViewDelegate {
    Q_OBJECT

public:
    static constexpr double kBarHeight = 44;
    static constexpr double kButtonWidth = 60;
    static constexpr double kZoomLevel = 12;

    MapNearViewController();
    ~MapNearViewController() override;

    void setHouseInfoDic(const kit::Value& value) { houseInfoDic_ = value; }
    const kit::Value& houseInfoDic() const { return houseInfoDic_; }
    // "交通", "医院", "学校", "银行", "餐饮", "超市", "娱乐".
    static const QStringList& itemArr();

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void itemAction(kit::Button* sender);
    void addAnnotationWithMapView(const std::vector<kit::MapPoi>& pois);

    kit::AnnotationView* viewForAnnotation(kit::MapView* mapView,
                                           const std::shared_ptr<kit::Annotation>& annotation) override;

    // The project's point from its record: latitude after the comma, longitude before it.
    kit::Coordinate projectCoordinate() const;
    bool searching() const { return searching_; }

    QPointer<kit::MapView> mainMapView;
    kit::ScrollView* bottomScrollView = nullptr;
    std::vector<kit::Button*> itemButtons;

private:
    kit::Value houseInfoDic_;
    std::shared_ptr<kit::MapSearch> searcher_;
    bool searching_ = false;
};
