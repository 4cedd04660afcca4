#pragma once

#include "Map/MapLinePlanViewControllerModel.h"
#include "Map/RouteAnnotation.h"
#include "kit/services/PositionSource.h"
#include "kit/services/MapSearch.h"
#include "kit/ui/Button.h"
#include "kit/ui/MapView.h"
#include "kit/ui/ViewController.h"

#include <QPointer>
#include <QStringList>

#include <memory>

// The screen "自驾路线": a driving route from the device's position to one point (`coordinate`,
// "lng,lat"), drawn as one line with a pin at the start, the end and every step; the strip under
// the bar opens the list of the steps' instructions. The first fix starts the one search.
class MapLinePlanViewController : public kit::ViewController,
                                  public kit::MapViewDelegate,
                                  public kit::PositionSourceDelegate {
    Q_OBJECT

public:
    static constexpr double kZoomLevel = 14;
    static constexpr double kStripHeight = 40;

    MapLinePlanViewController();
    ~MapLinePlanViewController() override;

    void setCoordinate(const QString& value) { coordinate_ = value; }
    QString coordinate() const { return coordinate_; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void lineDetail();
    void locationAction();
    void onDriveSearch();

    kit::AnnotationView* viewForAnnotation(kit::MapView* mapView,
                                           const std::shared_ptr<kit::Annotation>& annotation) override;
    std::shared_ptr<kit::OverlayView> viewForOverlay(kit::MapView* mapView,
                                                     const std::shared_ptr<kit::Overlay>& overlay) override;
    void locationManagerDidUpdateToLocation(kit::PositionSource& manager, const kit::Location& newLocation,
                                            const kit::Location& oldLocation) override;

    // The picture of a pin type, turned by `degree`; nothing for a type without one.
    static kit::Image pinImage(int type, int degree);

    kit::PositionSource* locationManager() const { return locationManager_.get(); }
    const QStringList& lineDetailArr() const { return lineDetailArr_; }
    bool searched() const { return searched_; }
    bool answered() const { return answered_; }

    // Outlets, filled by the layout (MapLinePlanViewControllerLayout.cpp).
    QPointer<kit::MapView> mainMapView;
    kit::View* view_lineDetail = nullptr;
    kit::Button* btn_lineDetail = nullptr;

private:
    void onGetDrivingRouteResult(const kit::DrivingRouteResult& result, int errorCode);

    QString coordinate_;
    kit::Coordinate start_;
    std::shared_ptr<kit::MapSearch> routesearch_;
    std::shared_ptr<kit::PositionSource> locationManager_;
    QStringList lineDetailArr_;
    bool located_ = false;
    bool searched_ = false;
    bool answered_ = false;
};
