/*
 * Locates the device, asks for a driving route to coordinate_ and draws the answer. viewDidLoad
 * makes the search and position services and starts the updates; the first usable fix stops them
 * and calls onDriveSearch, whose callback ends in onGetDrivingRouteResult. There the model's
 * planFrom turns the answer into pins and a line, and viewForAnnotation and viewForOverlay give
 * these their looks on the map. located_ keeps later fixes from searching again, and
 * lineDetailArr_ carries the step texts to the list screen.
 */
#include "Map/MapLinePlanViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/UIImageExtensions.h"
#include "Map/MapLinePlanTxtViewController.h"
#include "AppShell/Shell/ApiConfig.h"
#include "kit/foundation/Guarded.h"
#include "kit/foundation/Log.h"
#include "kit/ui/Image.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Tap.h"

void buildMapLinePlanViewController(MapLinePlanViewController* controller);

namespace {

// How one pin type is drawn. The identifier is also the key for reusing views, so each type draws
// on its own stock of them.
struct RoutePinLook {
    const char* identifier;
    const char* image;
    bool turns;  // turned by the pin's degree
    bool standsOnPoint;  // the picture's bottom on the point
};

const RoutePinLook* routePinLook(int type)
{
    // The row number is the pin type, so the order must match the types planFrom hands out: 0
    // start, 1 end, 4 step, 5 waypoint. A row added here also needs the bound in the return below
    // raised; a type outside it gives null, which both callers test for.
    static const RoutePinLook looks[] = {
        {"start_node", "images/icon_nav_start.png", false, true},
        {"end_node", "images/icon_nav_end.png", false, true},
        {"bus_node", "images/icon_nav_bus.png", false, false},
        {"rail_node", "images/icon_nav_rail.png", false, false},
        {"route_node", "images/icon_direction.png", true, false},
        {"waypoint_node", "images/icon_nav_waypoint.png", true, false},
    };
    return type >= 0 && type < 6 ? &looks[type] : nullptr;
}

}  // namespace

MapLinePlanViewController::MapLinePlanViewController() = default;

MapLinePlanViewController::~MapLinePlanViewController()
{
    // Both services are made in viewDidLoad, so they are still null when the screen goes away
    // without having loaded.
    if (routesearch_)
        routesearch_->cancel();
    if (locationManager_)
        locationManager_->stopUpdatingLocation();
}

void MapLinePlanViewController::loadView()
{
    buildMapLinePlanViewController(this);
}

void MapLinePlanViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressPushedScreen(this, QStringLiteral("自驾路线"), 120);
    // The map and the button used from here on are outlets filled by loadView, and they are used
    // without a null check.
    mainMapView->setShowsUserLocation(true);
    mainMapView->setMapType(kit::MapView::MapType::Standard);
    mainMapView->setZoomLevel(kZoomLevel);
    mainMapView->setDelegate(this);
    kit::onTap(btn_lineDetail, this, &MapLinePlanViewController::lineDetail);
    // Both services have to exist before locationAction at the end, which uses locationManager_
    // unchecked.
    routesearch_ = kit::MapSearch::make(ApiServerRoot());
    locationManager_ = kit::PositionSource::make();
    kit::log(QStringLiteral("destination: %1").arg(coordinate_));
    locationAction();
}

void MapLinePlanViewController::viewWillAppear(bool animated)
{
    kit::ViewController::viewWillAppear(animated);
    // Needs viewDidLoad to have run, as that is where locationManager_ is made.
    locationManager_->setDelegate(kit::sharedFrom(this));
    mainMapView->viewWillAppear();
}

void MapLinePlanViewController::viewWillDisappear(bool animated)
{
    kit::ViewController::viewWillDisappear(animated);
    mainMapView->viewWillDisappear();
}

void MapLinePlanViewController::locationAction()
{
    locationManager_->startUpdatingLocation();
}

void MapLinePlanViewController::locationManagerDidUpdateToLocation(kit::PositionSource&,
                                                                   const kit::Location& newLocation,
                                                                   const kit::Location&)
{
    // A fix at latitude 0 is no fix; updates go on.
    if (located_ || newLocation.latitude == 0)
        return;
    // Set before anything else, so a fix that still comes in after the stop is dropped by the test
    // above and start_ stays the point the route was asked from.
    located_ = true;
    start_ = kit::Coordinate{newLocation.latitude, newLocation.longitude};
    locationManager_->stopUpdatingLocation();
    mainMapView->updateLocationData(start_, newLocation.horizontalAccuracy);
    mainMapView->setCenterCoordinate(start_, false);
    onDriveSearch();
}

void MapLinePlanViewController::onDriveSearch()
{
    const kit::Coordinate end = MapLinePlanViewControllerModel::destinationFrom(coordinate_);
    const bool sent = routesearch_->drivingSearch(
        kit::Location{start_.latitude, start_.longitude, 0, 0}, kit::Location{end.latitude, end.longitude, 0, 0},
        MapLinePlanViewControllerModel::waypoints(),
        kit::guarded(this, [this](const kit::DrivingRouteResult& result, int error) {
            onGetDrivingRouteResult(result, error);
        }));
    // searched_ says whether the request was accepted, answered_ whether a reply came back, be it
    // a route or an error.
    searched_ = sent;
    kit::log(sent ? QStringLiteral("search success.") : QStringLiteral("search failed!"));
}

void MapLinePlanViewController::onGetDrivingRouteResult(const kit::DrivingRouteResult& result, int errorCode)
{
    answered_ = true;
    // The pins are passed as a copy of the map's list, so taking them off cannot alter the list
    // being walked.
    mainMapView->removeAnnotations(std::vector<std::shared_ptr<kit::Annotation>>(mainMapView->annotations()));
    mainMapView->removeOverlays();
    // An error or a result without routes gives an empty plan: the old pins and line are gone by
    // then, nothing new is drawn, and the button keeps its state.
    const MapLinePlanViewControllerModel::Plan plan = MapLinePlanViewControllerModel::planFrom(result, errorCode);
    lineDetailArr_ << plan.instructions;
    if (plan.detailEnabled)
        btn_lineDetail->setEnabled(true);
    std::vector<std::shared_ptr<kit::Annotation>> pins;
    for (const MapLinePlanViewControllerModel::Pin& pin : plan.pins) {
        auto annotation = std::make_shared<RouteAnnotation>();
        annotation->type = pin.type;
        annotation->degree = pin.degree;
        annotation->setTitle(pin.title);
        annotation->setCoordinate(pin.coordinate);
        pins.push_back(annotation);
    }
    mainMapView->addAnnotations(pins);
    // A line needs two points. With fewer the pins still go on the map, but no overlay is added
    // and the visible region is not fitted to them.
    if (plan.line.size() >= 2) {
        mainMapView->addOverlay(kit::PolylineOverlay::polylineWithCoordinates(plan.line));
        // The whole route in sight, under the strip.
        mainMapView->showAnnotations(pins, false);
    }
}

void MapLinePlanViewController::lineDetail()
{
    // The list screen takes its own copy of the texts. Without a navigation controller nothing
    // holds the new screen, and it is released on return.
    auto list = std::make_shared<MapLinePlanTxtViewController>();
    list->setItemArr(lineDetailArr_);
    if (auto* navigation = navigationController())
        navigation->pushViewController(list, true);
}

kit::Image MapLinePlanViewController::pinImage(int type, int degree)
{
    const RoutePinLook* look = routePinLook(type);
    if (!look)
        return kit::Image();
    const kit::Image image = kit::Image::named(QString::fromLatin1(look->image));
    // Only step and waypoint pictures turn: a step with direction 3 carries degree 90 and its
    // arrow is rotated by that much, while start and end ignore the degree.
    return look->turns ? InternalMethod::imageRotatedByDegrees(image, degree) : image;
}

kit::AnnotationView* MapLinePlanViewController::viewForAnnotation(kit::MapView* map,
                                                                  const std::shared_ptr<kit::Annotation>& annotation)
{
    // The cast picks out this screen's own pins. Any other annotation, or a pin whose type has no
    // row in the table, gets no view from here.
    const auto pin = std::dynamic_pointer_cast<RouteAnnotation>(annotation);
    const RoutePinLook* look = pin ? routePinLook(pin->type) : nullptr;
    if (!look)
        return nullptr;
    const QString identifier = QString::fromLatin1(look->identifier);
    kit::AnnotationView* view = map->dequeueReusableAnnotationView(identifier);
    if (!view)
        view = new kit::AnnotationView(identifier);
    view->setCanShowCallout(true);
    // Set on reused views too, because two pins of one type share an identifier but can differ in
    // degree.
    view->setImage(pinImage(pin->type, pin->degree).pixels());
    // Moves the view up by half its height: a frame 40 high gets an offset of -20, which brings
    // its bottom edge to the coordinate. The height is read after the image is set, so that it can
    // reflect the picture.
    if (look->standsOnPoint)
        view->setCenterOffset(QPointF(0, -view->frame().height() / 2));
    view->setAnnotation(annotation);
    return view;
}

std::shared_ptr<kit::OverlayView> MapLinePlanViewController::viewForOverlay(
    kit::MapView*, const std::shared_ptr<kit::Overlay>& overlay)
{
    // Only polylines are drawn; another kind of overlay gets no view from here.
    auto polyline = std::dynamic_pointer_cast<kit::PolylineOverlay>(overlay);
    if (!polyline)
        return nullptr;
    auto view = std::make_shared<kit::PolylineView>(polyline);
    view->setFillColor(AppStyle::Colour::routeFill);
    view->setStrokeColor(AppStyle::Colour::routeLine);
    view->setLineWidth(3.0);
    return view;
}
