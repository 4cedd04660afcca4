/*
 * Holds two map screens that share one fixed region. The first turns a built-in list of points
 * into pins: viewDidLoad creates the map, makes itself the delegate and then adds the annotations,
 * for which viewForAnnotation supplies the pin views. Each pin carries its record, which a tap on
 * the callout logs. The second screen creates its map already in loadView, locks it against
 * gestures, passes appearance changes on to it and can return a snapshot.
 */
#include "Map/LineMapViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "kit/foundation/Log.h"
#include "kit/ui/Window.h"
#include "Map/MapStyle.h"

const kit::CoordinateRegion LineMapViewController::kRegion{{30.655007, 104.089717}, {0.012, 0.012}};

LineMapViewController::LineMapViewController() = default;

void LineMapViewController::loadView()
{
    // The line name sits directly under the navigation bar and is kept in a member, because
    // viewDidLoad places the map below it.
    const QSizeF screen = kit::Window::screenSize();
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::white, AppStyle::Page::Stretch::No);
    lineNmae = AppStyle::label(root, QRectF(0, AppStyle::Metric::navigationBarBottom, screen.width(), 30),
                               MapStyle::lineName(), QStringLiteral("地铁1号线"));
    setView(root);
}

void LineMapViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressPushedScreen(this, QStringLiteral("路线地图"), AppStyle::PushedBar::wordsBack());
    kit::log(QStringLiteral("initilaizeUserInterface"));
    // The map starts where the line name ends, or at the top if there is no label.
    const double top = lineNmae ? lineNmae->frame().bottom() : 0;
    auto* map = new kit::MapView(QRectF(0, top, view()->frame().width(), view()->frame().height() - 30));
    map->setMapType(kit::MapView::MapType::Standard);
    map->setZoomLevel(14);
    // The delegate is set before any pin is added, so that this screen can already answer when the
    // map asks for their views.
    map->setDelegate(this);
    map->setRegion(kRegion, true);
    view()->addSubview(map);
    // getDataWithRegion adds its pins through lineMapView, so the member has to be filled before
    // that call.
    lineMapView = map;
    getDataWithRegion(kRegion);
}

kit::Value LineMapViewController::dataSource()
{
    static const double points[24][2] = {
        {30.655027, 104.089027}, {30.651107, 104.088747}, {30.652067, 104.087757}, {30.653007, 104.085617},
        {30.654007, 104.084717}, {30.655007, 104.083717}, {30.656007, 104.082717}, {30.657007, 104.083717},
        {30.658007, 104.086542}, {30.659007, 104.084511}, {30.660007, 104.081556}, {30.669007, 104.083467},
        {30.668007, 104.087653}, {30.667007, 104.084514}, {30.666007, 104.082224}, {30.665007, 104.085536},
        {30.664007, 104.086532}, {30.663007, 104.089455}, {30.662007, 104.084562}, {30.661007, 104.084222},
        {30.645007, 104.083677}, {30.649007, 104.086432}, {30.648007, 104.084462}, {30.675007, 104.088589},
    };
    kit::Value list = kit::Value::array();
    // Six decimals keep the table's full precision: 30.655027 becomes the text "30.655027", where
    // QString's default of six significant digits would give "30.655".
    for (const auto& point : points)
        list.append(kit::Value::dictionary({{QStringLiteral("latitude"), QString::number(point[0], 'f', 6)},
                                            {QStringLiteral("longitude"), QString::number(point[1], 'f', 6)}}));
    return list;
}

void LineMapViewController::getDataWithRegion(const kit::CoordinateRegion&)
{
    kit::log(QStringLiteral("getDataWithRegion"));
    for (const kit::Value& record : dataSource().elements()) {
        const double latitude = record[QStringLiteral("latitude")].toString().toDouble();
        const double longitude = record[QStringLiteral("longitude")].toString().toDouble();
        if (latitude == 0 || longitude == 0)
            continue;
        // A new annotation is made on each pass and nothing is removed first, so calling this
        // method again would add the same pins a second time.
        auto pin = std::make_shared<LIXAnnotation>();
        pin->setCoordinate(kit::Coordinate{latitude, longitude});
        pin->setTitle(QStringLiteral("这里是北京"));
        pin->setSubtitle(QStringLiteral("地铁系统和"));
        // The whole record travels with the pin; calloutTapped reads it back from there.
        pin->dataDic = record;
        lineMapView->addAnnotation(pin);
    }
}

kit::AnnotationView* LineMapViewController::viewForAnnotation(kit::MapView*,
                                                              const std::shared_ptr<kit::Annotation>& annotation)
{
    // Just the pins made by this screen get the red view. For any other kind of annotation the
    // answer is null, meaning this delegate has no view of its own for it.
    if (!std::dynamic_pointer_cast<LIXAnnotation>(annotation))
        return nullptr;
    auto* view = new kit::PinAnnotationView(QStringLiteral("myAnnotation"));
    view->setPinColor(kit::PinAnnotationView::PinColor::Red);
    view->setAnimatesDrop(true);
    view->setCanShowCallout(true);
    view->setAnnotation(annotation);
    return view;
}

void LineMapViewController::calloutTapped(kit::MapView*, kit::AnnotationView* view)
{
    // Copes with a missing view and with an annotation of another class: both give a null pin, and
    // nothing is logged.
    const auto pin = view ? std::dynamic_pointer_cast<LIXAnnotation>(view->annotation()) : nullptr;
    if (pin)
        kit::log(QStringLiteral("=======%1").arg(pin->dataDic.description()));
}

CellMapViewController::CellMapViewController() = default;

void CellMapViewController::loadView()
{
    const QSizeF screen = kit::Window::screenSize();
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::mapGround, AppStyle::Page::Stretch::No);
    // The map covers the whole screen and is created here, not in viewDidLoad, so mapView is
    // filled by the time the later lifecycle methods use it without a check.
    auto* map = new kit::MapView(QRectF(QPointF(0, 0), screen));
    root->addSubview(map);
    mapView = map;
    setView(root);
}

void CellMapViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressPushedScreen(this, QStringLiteral("地图"), 120);
    mapView->setMapType(kit::MapView::MapType::Standard);
    mapView->setZoomLevel(14);
    mapView->setDelegate(this);
    // These two switches lock the map for the user; the region and centre are still set from code
    // below.
    mapView->setScrollEnabled(false);
    mapView->setZoomEnabled(false);
    // The flag limits setting the region to the first load. The centre below is set each time
    // viewDidLoad runs.
    if (!isSetMapSpan_) {
        isSetMapSpan_ = true;
        mapView->setRegion(LineMapViewController::kRegion, true);
    }
    mapView->setCenterCoordinate(LineMapViewController::kRegion.center, true);
}

void CellMapViewController::viewWillAppear(bool animated)
{
    kit::ViewController::viewWillAppear(animated);
    // The map view has its own appear and disappear steps, which this screen must forward in
    // pairs; the delegate is also set again on each appearance.
    mapView->viewWillAppear();
    mapView->setDelegate(this);
}

void CellMapViewController::viewWillDisappear(bool animated)
{
    kit::ViewController::viewWillDisappear(animated);
    mapView->viewWillDisappear();
}

// Call this once the view has been loaded: mapView is null until loadView has run, and it isn't
// checked here.
QImage CellMapViewController::snapshotMapView()
{
    return mapView->snapshot();
}
