#pragma once

#include "Map/MapNearViewControllerModel.h"
#include "kit/foundation/Value.h"
#include "kit/services/MapSearch.h"
#include "kit/ui/Button.h"
#include "kit/ui/MapView.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/ViewController.h"

#include <QPointer>

#include <memory>
#include <vector>

// A simpler surroundings map: one project with the device's position, and a bar of seven
// categories; a tap puts that category's places near the project on the map in place of the last
// ones. What it searches and what an answer pins are its model's.
class MapNearViewController : public kit::ViewController, public kit::MapViewDelegate {
    Q_OBJECT

public:
    static constexpr double kBarHeight = 44;
    static constexpr double kButtonWidth = 60;

    MapNearViewController();
    ~MapNearViewController() override;

    void setHouseInfoDic(const kit::Value& value) { model_.setHouseInfoDic(value); }
    const MapNearViewControllerModel& model() const { return model_; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void itemAction(kit::Button* sender);
    void addAnnotationWithMapView(const std::vector<kit::Coordinate>& places);

    kit::AnnotationView* viewForAnnotation(kit::MapView* mapView,
                                           const std::shared_ptr<kit::Annotation>& annotation) override;

    bool searching() const { return model_.searching(); }

    QPointer<kit::MapView> mainMapView;
    kit::ScrollView* bottomScrollView = nullptr;
    std::vector<kit::Button*> itemButtons;

private:
    MapNearViewControllerModel model_;
    std::shared_ptr<kit::MapSearch> searcher_;
};
