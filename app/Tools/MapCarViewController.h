#pragma once

#include "kit/foundation/Value.h"
#include "kit/services/PositionSource.h"
#include "kit/ui/MapView.h"
#include "kit/ui/ViewController.h"

#include <QPointer>

#include <memory>

// The projects one trip of the viewing bus visits, as pins with their name and average price,
// on a map that moves to the device's position once it is known. The trip's record comes from
// the opener; the screen asks the server for nothing.
class MapCarViewController : public kit::ViewController,
                             public kit::MapViewDelegate,
                             public kit::PositionSourceDelegate {
    Q_OBJECT

public:
    static const kit::Coordinate kDefaultCentre;  // 30.557613, 104.037523
    static constexpr double kZoomLevel = 12;

    MapCarViewController();
    ~MapCarViewController() override;

    void setCarDic(const kit::Value& value) { carDic_ = value; }
    kit::Value carDic() const { return carDic_; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Puts a pin for each project with a point.
    void addAnnotationWithMapView(const kit::Value& projects);
    void locationAction();

    kit::AnnotationView* viewForAnnotation(kit::MapView* mapView,
                                           const std::shared_ptr<kit::Annotation>& annotation) override;
    void didSelectAnnotationView(kit::MapView* mapView, kit::AnnotationView* view) override;
    void locationManagerDidUpdateToLocation(kit::PositionSource& manager, const kit::Location& newLocation,
                                            const kit::Location& oldLocation) override;

    kit::PositionSource* locationManager() const { return locationManager_.get(); }

    // Outlet, filled by the layout.
    QPointer<kit::MapView> mainMapView;

private:
    kit::Value carDic_;
    std::shared_ptr<kit::PositionSource> locationManager_;
};

// The layout "MapCarViewController": the map filling the screen.
void buildMapCarViewController(MapCarViewController* controller);
