/*
 * Shows the projects of one bus trip as pins and moves the map once to the device's position. The
 * trip record has to be set before the view loads, since viewDidLoad reads it once for the title
 * and the pins. viewDidLoad also creates the position source and starts it; viewWillAppear then
 * names this controller as its delegate, so it needs viewDidLoad to have run. The source is
 * stopped by the first usable position or by the destructor.
 */
#include "Tools/MapCarViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "Map/MapAnnotationView.h"
#include "Map/MapPointAnnotion.h"
#include "Tools/ViewingBusTrip.h"
#include "kit/foundation/Guarded.h"
#include "kit/foundation/Log.h"
#include "kit/ui/Image.h"

using kit::Value;

const kit::Coordinate MapCarViewController::kDefaultCentre{30.557613, 104.037523};

MapCarViewController::MapCarViewController() = default;

MapCarViewController::~MapCarViewController()
{
    // The source exists only after viewDidLoad, so a controller whose view never loaded has
    // nothing to stop.
    if (locationManager_)
        locationManager_->stopUpdatingLocation();
}

void MapCarViewController::loadView()
{
    buildMapCarViewController(this);
}

void MapCarViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    kit::log(carDic_.description());
    AppStyle::dressPushedScreen(this, ViewingBusTrip::text(carDic_[QStringLiteral("title")]), 120);
    mainMapView->setMapType(kit::MapView::MapType::Standard);
    // Set before the pins are added, so that the map can ask viewForAnnotation for their views.
    mainMapView->setDelegate(this);
    mainMapView->setShowsUserLocation(true);
    mainMapView->setZoomLevel(kZoomLevel);
    mainMapView->setCenterCoordinate(kDefaultCentre);
    addAnnotationWithMapView(ViewingBusTrip::projects(carDic_));
    locationManager_ = kit::PositionSource::make();
    locationAction();
}

void MapCarViewController::viewWillAppear(bool animated)
{
    kit::ViewController::viewWillAppear(animated);
    mainMapView->viewWillAppear();
    // A weak handle, because the controller holds the source and a strong one back would keep both
    // alive.
    locationManager_->setDelegate(std::weak_ptr<kit::PositionSourceDelegate>(kit::sharedFrom(this)));
}

void MapCarViewController::viewWillDisappear(bool animated)
{
    kit::ViewController::viewWillDisappear(animated);
    mainMapView->viewWillDisappear();
}

void MapCarViewController::addAnnotationWithMapView(const Value& projects)
{
    for (const Value& project : projects.elements()) {
        double latitude = 0;
        double longitude = 0;
        // A project without a point has no place on the map.
        if (!ViewingBusTrip::pinCoordinate(project, &latitude, &longitude))
            continue;
        auto pin = std::make_shared<MapPointAnnotion>();
        pin->setTitle(ViewingBusTrip::text(project[QStringLiteral("title")]));
        pin->setSubtitle(ViewingBusTrip::priceFigure(project[QStringLiteral("price")]) + QStringLiteral("元/平"));
        // The whole project record travels with the pin, and viewForAnnotation passes it on to the
        // view.
        pin->dataDic = project;
        pin->setCoordinate(kit::Coordinate{latitude, longitude});
        mainMapView->addAnnotation(pin);
    }
}

void MapCarViewController::locationAction()
{
    locationManager_->startUpdatingLocation();
}

kit::AnnotationView* MapCarViewController::viewForAnnotation(kit::MapView* mapView,
                                                             const std::shared_ptr<kit::Annotation>& annotation)
{
    // Asks the map for a view it already has for this annotation, so that a second request does
    // not build another.
    if (kit::AnnotationView* shown = mapView->viewForAnnotation(annotation))
        return shown;
    const auto pin = std::dynamic_pointer_cast<MapPointAnnotion>(annotation);
    if (!pin)
        return nullptr;
    auto* view = new MapAnnotationView(annotation, QStringLiteral("iAnnotation-%1").arg(pin->tag));
    view->setAnimatesDrop(true);
    view->setTag(pin->tag);
    view->dataDic = pin->dataDic;
    view->setImage(kit::Image::named(QStringLiteral("map_near")).pixels());
    // Must come before the offset, which reads the height: 23 gives -11.5, lifting the picture by
    // half its height.
    view->setFrame(QRectF(0, 0, 15, 23));
    // The bottom of the picture marks the spot.
    view->setCenterOffset(QPointF(0, -view->frame().height() / 2));
    view->setCanShowCallout(true);
    return view;
}

void MapCarViewController::didSelectAnnotationView(kit::MapView*, kit::AnnotationView* view)
{
    kit::log(QStringLiteral("didSelectAnnotationView %1").arg(view ? view->annotation()->title() : QString()));
}

void MapCarViewController::locationManagerDidUpdateToLocation(kit::PositionSource& manager,
                                                              const kit::Location& newLocation,
                                                              const kit::Location& oldLocation)
{
    kit::log(QStringLiteral("new %1,%2 old %3,%4")
                 .arg(newLocation.latitude)
                 .arg(newLocation.longitude)
                 .arg(oldLocation.latitude)
                 .arg(oldLocation.longitude));
    // A latitude of exactly 0 counts as no position yet, so the source keeps running and the next
    // update is tried.
    if (newLocation.latitude == 0)
        return;
    // One position is enough; stopping here keeps later updates from pulling the map away from
    // where the user has moved it.
    manager.stopUpdatingLocation();
    mainMapView->setCenterCoordinate(kit::Coordinate{newLocation.latitude, newLocation.longitude}, true);
}
