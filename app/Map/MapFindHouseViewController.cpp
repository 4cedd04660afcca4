/*
 * Shows projects on a map by turning one server reply into markers that follow the zoom level.
 * Each region change asks the model which band the zoom falls in: a new band clears the map first,
 * while a pan within a band adds what has come into view, and addAnnotation drops duplicates. Two
 * location sources feed the screen: the shared manager gives the starting centre, and the screen's
 * own source gives the fix for the nearby button. currentPinType_ records the kind last drawn, so
 * code that replaces the markers has to keep it in step. viewDidLoad must run before the actions,
 * since it creates locationService_.
 */
#include "Map/MapFindHouseViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Stores/UserDefaultKeys.h"
#include "AppShell/Stores/UserDefaults.h"
#include "AppShell/Style/Hud.h"
#include "AppShell/Shell/Screens.h"
#include "AppShell/Stores/ProjectSummary.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVHttpClientMapEndpoints.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "kit/foundation/Dispatch.h"
#include "kit/foundation/Guarded.h"
#include "kit/foundation/Log.h"
#include "kit/ui/Alert.h"
#include "kit/ui/GestureRecognizer.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Tap.h"
#include "kit/ui/Window.h"

#include <QPainter>

const QString MapFindHouseViewController::kLoadingText = QStringLiteral("数据加载中");
const QString MapFindHouseViewController::kSearchPlaceholder = QStringLiteral("请输入楼盘关键字查找");
const QString MapFindHouseViewController::kDefaultCity = QStringLiteral("成都市");

namespace {

const QString kMapFindMarkerIdentifier = QStringLiteral("annotation");
// Lies above 16, in the range the model documents for names and prices, so a region change at this
// zoom draws the same look of tag as the nearby search.
constexpr double kNearbyZoom = 18;

// The city the map starts on: the located address's city, or the default one.
QString mapSearchCity()
{
    // The text is trimmed before the test, so a city of blanks counts as empty. The literal 城市 is
    // just the word "city" and names no place, so it gives the default city too.
    const kit::Value address = UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::CURR_ADDRESSDIC);
    QString city = address[QStringLiteral("City")].toString().trimmed();
    if (city.isEmpty() || city == QStringLiteral("城市"))
        return MapFindHouseViewController::kDefaultCity;
    return city;
}

}  // namespace

MapFindHouseViewController::MapFindHouseViewController() = default;

MapFindHouseViewController::~MapFindHouseViewController()
{
    // The source exists only once viewDidLoad has run, so a screen destroyed before its view
    // loaded has nothing to stop. The shared manager's service is not touched here.
    if (locationService_)
        locationService_->stopUpdatingLocation();
}

void MapFindHouseViewController::setIsNew(int value)
{
    // The value is kept twice: isNew_ goes into the request and the model's copy goes into its
    // wording. requestMap runs once, from viewDidLoad, so a value set later changes the model but
    // not the projects already asked for.
    isNew_ = value;
    model_.setIsNew(value);
}

void MapFindHouseViewController::loadView()
{
    // Fills mapView, nearByBtn, searchTitleView and searchButton, which viewDidLoad uses without a
    // null check.
    buildMapFindHouseViewController(this);
}

void MapFindHouseViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::PushedBar bar;
    bar.titleView = searchTitleView;
    bar.titleWidth = searchTitleView->frame().width();
    bar.back = [this](kit::Button* sender) { back(sender); };
    AppStyle::dressPushedScreen(this, QString(), bar);
    kit::onTap(searchButton, this, &MapFindHouseViewController::search);
    kit::onTap(nearByBtn, this, &MapFindHouseViewController::nearBy);
    mapView->setDelegate(this);

    // The city's centre from the shared manager: the device's position or the geocoded city,
    // whichever comes.
    lm_ = LocationManager::shareLocationManger();
    // The manager gets a weak pointer, so it does not keep the screen alive. The delegate is set
    // before the two requests below, so that an early answer is not missed.
    lm_->setDelegate(std::weak_ptr<::LocationManagerDelegate>(kit::sharedFrom(this)));
    lm_->locationService()->startUpdatingLocation();
    lm_->geoCode(mapSearchCity());

    isLocate_ = false;
    currentPinType_ = 0;
    // A source separate from the shared one, so that a nearby fix and the starting centre arrive
    // in different callbacks. It is only prepared here; nearBy starts it.
    locationService_ = kit::PositionSource::make();
    locationService_->setDelegate(std::weak_ptr<kit::PositionSourceDelegate>(kit::sharedFrom(this)));
    requestMap();
}

void MapFindHouseViewController::requestMap()
{
    auto client = QVHttpClientWith<QVHttpClientMapEndpoints>::make();
    // This local variable keeps the reply block alive until the request below has taken it. Passed
    // as a temporary, it would be gone before the client used its weak pointer.
    const auto delegate =
        QVReplyBlock::make(QVHttpClientDlegate::Callback::getMapFinderWithStatus, this,
                           [this](bool status, const kit::Value& result) { getMapFinderWithStatus(status, result); });
    client->setDelegate(delegate);  // held weakly until the request takes it
    AppStyle::Hud::progress(kLoadingText);
    client->postMapFinderWithUserName(UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::username),
                                      UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::password), 1,
                                      isNew_, QString(),
                                      UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::usercod));
}

void MapFindHouseViewController::viewWillAppear(bool animated)
{
    kit::ViewController::viewWillAppear(animated);
    if (kit::NavigationController* navigation = navigationController()) {
        // A finger on the map pans it; it never takes the screen away.
        if (auto swipe = navigation->interactivePopGestureRecognizer())
            swipe->setEnabled(false);
    }
    // The delegates are set again at each appearance, so callbacks reach this screen even if they
    // were pointed elsewhere while another one covered it.
    mapView->setDelegate(this);
    if (locationService_)
        locationService_->setDelegate(std::weak_ptr<kit::PositionSourceDelegate>(kit::sharedFrom(this)));
    if (lm_)
        lm_->setDelegate(std::weak_ptr<::LocationManagerDelegate>(kit::sharedFrom(this)));
    mapView->viewWillAppear();
    // Back from the project page: the tag that opened it is shown again.
    if (appearedBefore_ && currentAnnotation_) {
        // The tap took this tag off the map, so it goes back with its old kind and record. If a
        // redraw has already put the same project there, the duplicate check in addAnnotation
        // drops this one; a Nearby tag skips that check.
        addAnnotation(currentAnnotation_->coordinate(), currentAnnotation_->title(), currentAnnotation_->subtitle(),
                      currentAnnotation_->objectDic, currentAnnotation_->pinType);
    }
    appearedBefore_ = true;
}

void MapFindHouseViewController::viewWillDisappear(bool animated)
{
    kit::ViewController::viewWillDisappear(animated);
    // The map goes with the window when that goes before this screen.
    if (isViewLoaded())
        mapView->viewWillDisappear();
}

void MapFindHouseViewController::viewDidDisappear(bool animated)
{
    kit::ViewController::viewDidDisappear(animated);
    // A screen that goes while it loads takes its overlay with it: a reply that comes after the
    // screen went is dropped and would never hide it.
    if (!requestFinished_)
        AppStyle::Hud::dismissIfShowing(kLoadingText);
    // The recognizer belongs to the navigation controller and outlasts this screen, so it has to
    // be switched on again or other screens would stay without the swipe.
    if (kit::NavigationController* navigation = navigationController()) {
        if (auto swipe = navigation->interactivePopGestureRecognizer())
            swipe->setEnabled(true);
    }
}

// Actions.

void MapFindHouseViewController::back(kit::Button*)
{
    AppStyle::Hud::dismiss();
    if (kit::NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void MapFindHouseViewController::search(kit::Button*)
{
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(Screens::opener().search(), true);
}

void MapFindHouseViewController::nearBy(kit::Button*)
{
    // With location switched off, the method ends before it touches the map, so an earlier circle
    // and its tags stay as they were.
    if (!kit::PositionSource::locationServicesEnabled()) {
        (new kit::Alert(QStringLiteral("定位服务未开启"),
                        QStringLiteral("请打开系统设置中\"隐私>定位服务\"允许\"Quvan\"使用您的位置"), nullptr,
                        QStringLiteral("设置")))
            ->show();
        return;
    }
    kit::log(QString::asprintf("%f", mapView->zoomLevel()));
    // Only the old circle goes now. The markers stay until the fix arrives, so the map is not bare
    // while the position is being found.
    removeOverlayView();
    // Lets the location callback accept one fix again. Without this reset, a second press would
    // have its fix ignored.
    isLocate_ = false;
    locationService_->startUpdatingLocation();
    mapView->setShowsUserLocation(false);
    mapView->setUserTrackingMode(kit::MapView::UserTrackingMode::None);
    mapView->setShowsUserLocation(true);
}

// Locations.

void MapFindHouseViewController::locationManager_updateWithLatitude_andLongitude(LocationManager& manager,
                                                                                 float latitude, float longitude)
{
    // Stored in single precision: near longitude 104 neighbouring values are about 0.0000076
    // degrees apart, which is less than a metre. The city marker is placed from these two fields,
    // and a later answer overwrites an earlier one.
    currentLatitude_ = latitude;
    currentLongitude_ = longitude;
    mapView->setMapType(kit::MapView::MapType::Standard);
    mapView->setCenterCoordinate({latitude, longitude}, true);
    // One position is enough for the starting centre, so the shared service stops after the first
    // answer.
    manager.locationService()->stopUpdatingLocation();
    // The districts in view once the map has settled on the centre: only while the map still
    // shows the district band, so that no district bubble lands among the city's or the
    // projects' markers when the zoom changed in between.
    kit::dispatch::after(kDistrictDelaySeconds, kit::guarded(this, [this] {
                             // The zoom tells what the map should show and currentPinType_ what
                             // was last drawn. At the initial zoom of 13 with kind 0 both agree;
                             // after a nearby fix the kind is Nearby, so no district is added.
                             if (MapFindHouseModel::bandForZoom(static_cast<float>(mapView->zoomLevel())) ==
                                     MapFindHouseModel::District &&
                                 currentPinType_ == MapFindHouseModel::District)
                                 addDistrictsOnScreen();
                         }));
}

void MapFindHouseViewController::addDistrictsOnScreen()
{
    // Nothing is cleared first: a district that a region change has already drawn is recognised by
    // its `areaid` and skipped. Until the reply arrives the model's list is empty.
    for (const MapFindHouseModel::Marker& marker :
         model_.markersForBand(MapFindHouseModel::District, [this](const kit::Coordinate& c) { return onScreen(c); }))
        addMarker(marker);
}

void MapFindHouseViewController::locationManagerDidUpdateToLocation(kit::PositionSource&,
                                                                    const kit::Location& newLocation,
                                                                    const kit::Location&)
{
    // Takes the first fix after a press of the nearby button. Later ones are ignored until nearBy
    // resets the flag, so the map does not jump back while the user pans.
    if (isLocate_)
        return;
    isLocate_ = true;
    const kit::Coordinate fix{newLocation.latitude, newLocation.longitude};
    mapView->setUserTrackingMode(kit::MapView::UserTrackingMode::Follow);
    mapView->updateLocationData(fix, newLocation.horizontalAccuracy);
    mapView->setShowsAccuracyCircle(false);
    mapView->setZoomLevel(kNearbyZoom);
    mapView->setCenterCoordinate(fix, true);
    addOverlayView(fix);
    // Comes after the zoom and the centring, so markers that a region change draws during those
    // calls are removed too. Nearby markers are not checked for duplicates, so the map must be
    // empty before they are added.
    removeAllAnnotation();
    // Nearby is a kind of its own, so a later region change that yields a zoom band sees a
    // difference, clears these tags and draws that band.
    currentPinType_ = MapFindHouseModel::Nearby;
    // Every project inside the circle, whichever district it belongs to.
    for (const MapFindHouseModel::Marker& marker : model_.nearbyMarkers(fix))
        addMarker(marker);
}

void MapFindHouseViewController::locationManagerDidFailWithError(kit::PositionSource&, const QString&)
{
    (new kit::Alert(QString(), QStringLiteral("定位失败"), nullptr, QStringLiteral("确定")))->show();
}

// The reply.

void MapFindHouseViewController::getMapFinderWithStatus(bool status, const kit::Value& result)
{
    // Set before the reply is checked, because a refused reply ends the wait as well.
    // viewDidDisappear reads it to decide whether the loading overlay is still its own to remove.
    requestFinished_ = true;
    // A failure or a refusal is no city to show, whatever else the reply carries: the map stays
    // empty and usable, and says nothing.
    const QVReplyCheck reply = QVReplyCheck::take(status, result, {.tell = QVReplyTell::Nothing});
    if (!reply)
        return;
    const kit::Value& data = reply.data();
    // Stored even when the reply has no `arealist`: the city marker needs only the dictionary, and
    // a later region change can still draw it.
    model_.setCityData(data);
    if (data.isDictionary() && data.contains(QStringLiteral("arealist")))
        updateAnnotationWithMapView(mapView);
}

// Markers.

bool MapFindHouseViewController::onScreen(const kit::Coordinate& coordinate) const
{
    // The point is converted into the map's own coordinates, which is what bounds() describes. A
    // point exactly on the edge counts as in view.
    const QPointF at = mapView->convertCoordinate(coordinate, mapView);
    return mapView->bounds().contains(at);
}

void MapFindHouseViewController::updateAnnotationWithMapView(kit::MapView* map)
{
    if (!map)
        return;
    const auto band = MapFindHouseModel::bandForZoom(static_cast<float>(map->zoomLevel()));
    // Without a band, the markers and currentPinType_ both stay as they are.
    if (!band)
        return;
    // Tested before anything is cleared, so zooming out without city data does not empty the map.
    if (*band == MapFindHouseModel::City && !model_.hasCity())
        return;
    // Going from zoom 13.5 to 14.2 changes districts into prices and clears the map; going from 12
    // to 13.5 stays with the districts and keeps them. Markers panned out of view also stay until
    // the band changes.
    if (currentPinType_ != *band)
        removeAllAnnotation();
    currentPinType_ = *band;
    if (*band == MapFindHouseModel::City) {
        addMarker(model_.cityMarker({currentLatitude_, currentLongitude_}));
        return;
    }
    for (const MapFindHouseModel::Marker& marker :
         model_.markersForBand(*band, [this](const kit::Coordinate& c) { return onScreen(c); }))
        addMarker(marker);
}

void MapFindHouseViewController::addMarker(const MapFindHouseModel::Marker& marker)
{
    addAnnotation(marker.coordinate, marker.title, marker.subtitle, marker.record, marker.pinType);
}

void MapFindHouseViewController::addAnnotation(const kit::Coordinate& coordinate, const QString& title,
                                               const QString& subTitle, const kit::Value& object, int pinType)
{
    // The city marker sits on the stored centre, whatever coordinate the caller passes.
    const kit::Coordinate at =
        pinType == MapFindHouseModel::City ? kit::Coordinate{currentLatitude_, currentLongitude_} : coordinate;
    // The marker already shown wins and the new one is dropped. A district therefore stays at the
    // building where it first appeared, even when a pan makes another building its first on
    // screen. Nearby markers have no identity to compare, so their caller clears the map
    // beforehand.
    if (pinType != MapFindHouseModel::Nearby) {
        for (const auto& shown : markers()) {
            if (MapFindHouseModel::sameMarker(shown->pinType, shown->objectDic, pinType, object))
                return;
        }
    }
    auto annotation = std::make_shared<CustomPointAnnotation>();
    annotation->setCoordinate(at);
    annotation->setTitle(title);
    annotation->setSubtitle(subTitle);
    // The record stays with the marker: the duplicate check compares it, and a tap reads `hid` and
    // `types` from it.
    annotation->objectDic = object;
    annotation->pinType = pinType;
    mapView->addAnnotation(annotation);
}

std::vector<std::shared_ptr<CustomPointAnnotation>> MapFindHouseViewController::markers() const
{
    // The result is a separate list of shared pointers, so the map's annotations may change while
    // a caller walks through it. Annotations of another type fail the cast and are left out.
    std::vector<std::shared_ptr<CustomPointAnnotation>> found;
    for (const auto& annotation : mapView->annotations()) {
        if (auto marker = std::dynamic_pointer_cast<CustomPointAnnotation>(annotation))
            found.push_back(marker);
    }
    return found;
}

void MapFindHouseViewController::removeAllAnnotation()
{
    // Clears the annotations only. The circle and currentPinType_ are left to the caller.
    mapView->removeAnnotations();
}

void MapFindHouseViewController::addOverlayView(const kit::Coordinate& coordinate)
{
    // Uses the same radius as nearbyMarkers, so the circle drawn and the projects tagged agree.
    nearbyCircle_ = kit::CircleOverlay::circleWithCenterCoordinate(coordinate, MapFindHouseModel::kNearbyRadiusMeters);
    mapView->addOverlay(nearbyCircle_);
}

void MapFindHouseViewController::removeOverlayView()
{
    mapView->removeOverlays();
    nearbyCircle_.reset();
}

QImage MapFindHouseViewController::convertToImage(kit::View* view)
{
    // The view has never been on screen, so its subviews are laid out here before it is drawn.
    view->layoutIfNeeded();
    // The image has device pixels but keeps its logical size: a 150 by 150 bubble at ratio 2
    // becomes 300 by 300 pixels and still counts as 150 wide.
    const double ratio = view->devicePixelRatioF();
    QImage image((view->bounds().size() * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    // A new QImage holds undefined pixels, which would show around the rounded corners.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // DrawChildren alone leaves out the window background, which would otherwise fill the
    // transparent corners.
    view->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Returns a new view that the caller owns. The default branch covers both NameAndPrice and Nearby,
// which look alike.
kit::View* MapFindHouseViewController::markerLook(int pinType, const QString& title, const QString& subtitle) const
{
    switch (pinType) {
    case MapFindHouseModel::District:
    case MapFindHouseModel::City: return makeMapBubbleLook(title, subtitle);
    case MapFindHouseModel::Price: return makeMapPriceTagLook(title);
    default: return makeMapNameTagLook(title, subtitle);
    }
}

// Looks a picture up by kind and both texts, and draws it on the first request. Title and subtitle
// are inserted in one arg call, so a "%3" inside a title is not replaced by the subtitle.
QImage MapFindHouseViewController::markerImage(int pinType, const QString& title, const QString& subtitle)
{
    // A marker scrolled out and back, or shown again after a band change, is drawn once.
    const QString key = QStringLiteral("%1\n%2\n%3").arg(pinType).arg(title, subtitle);
    const auto kept = markerImages_.find(key);
    if (kept != markerImages_.end())
        return kept->second;
    // At 400 pictures the whole store is emptied and starts again. Pictures already handed out are
    // QImage values of their own and are not affected.
    if (markerImages_.size() >= kMarkerImagesKept)
        markerImages_.clear();
    // The view is needed only for the drawing and is deleted when the method returns.
    std::unique_ptr<kit::View> look(markerLook(pinType, title, subtitle));
    QImage image = convertToImage(look.get());
    markerImages_.emplace(key, image);
    return image;
}

kit::AnnotationView* MapFindHouseViewController::viewForAnnotation(kit::MapView* map,
                                                                   const std::shared_ptr<kit::Annotation>& annotation)
{
    auto marker = std::dynamic_pointer_cast<CustomPointAnnotation>(annotation);
    if (!marker)
        return nullptr;
    // A reused view may have served a marker of another kind, so each property below is set every
    // time, not just on a new view.
    auto* view = dynamic_cast<kit::PinAnnotationView*>(map->dequeueReusableAnnotationView(kMapFindMarkerIdentifier));
    if (!view)
        view = new kit::PinAnnotationView(kMapFindMarkerIdentifier);
    view->setAnimatesDrop(true);
    view->setCanShowCallout(false);
    view->setDraggable(false);
    // The project tags are large, so where projects stand close they would cover each other into a heap no one can read
    // or tap: the one added first keeps its place and the others wait for a pan or zoom that gives them room. The
    // city's and the districts' bubbles never wait: each district in view shows its bubble, moved aside where it would
    // cover another's text, as near its place as there is room.
    const bool bubble = marker->pinType == MapFindHouseModel::District || marker->pinType == MapFindHouseModel::City;
    view->setCollides(!bubble);
    view->setNudges(bubble);
    view->setCenterOffset(QPointF(0, 0));
    view->setImage(markerImage(marker->pinType, marker->title(), marker->subtitle()));
    return view;
}

std::shared_ptr<kit::OverlayView> MapFindHouseViewController::viewForOverlay(
    kit::MapView*, const std::shared_ptr<kit::Overlay>& overlay)
{
    auto circle = std::dynamic_pointer_cast<kit::CircleOverlay>(overlay);
    if (!circle)
        return nullptr;
    auto view = std::make_shared<kit::CircleView>(circle);
    view->setFillColor(AppStyle::Colour::nearbyCircleFill);
    view->setStrokeColor(AppStyle::Colour::nearbyCircle);
    view->setLineWidth(0.5);
    return view;
}

void MapFindHouseViewController::didSelectAnnotationView(kit::MapView* map, kit::AnnotationView* view)
{
    auto marker = std::dynamic_pointer_cast<CustomPointAnnotation>(view->annotation());
    if (!marker)
        return;
    // Remembered so that viewWillAppear can put the tag back after the project page closes.
    currentAnnotation_ = marker;
    // The map keeps no selection: the next tap on any marker is a tap again.
    map->deselectAnnotation(marker);
    map->setCenterCoordinate(marker->coordinate(), true);
    // In the name-and-price band the other tags stay, and only the tapped one is removed further
    // down. For the other kinds the map is cleared, as what they show is about to be replaced.
    if (marker->pinType != MapFindHouseModel::NameAndPrice)
        removeAllAnnotation();
    switch (marker->pinType) {
    // Each zoom lands inside the next band: 13 shows districts, 15 lies between 14 and 16 and
    // shows prices, and 17 lies above 16 and shows names with prices. The region change that
    // follows draws the markers.
    case MapFindHouseModel::District: map->setZoomLevel(15); break;
    case MapFindHouseModel::Price: map->setZoomLevel(17); break;
    case MapFindHouseModel::City:
        map->setZoomLevel(13);
        // The map is already empty, so the kind is moved on here and the next update adds the
        // districts without clearing again.
        currentPinType_ = MapFindHouseModel::District;
        break;
    case MapFindHouseModel::NameAndPrice:
    case MapFindHouseModel::Nearby: {
        // `marker` is a shared pointer held by this method, so its record can still be read after
        // the map has let go of it.
        map->removeAnnotation(marker);
        auto detail = Screens::opener().projectPage(marker->objectDic[QStringLiteral("hid")].description(), 1,
                                                    marker->objectDic[QStringLiteral("types")]);
        if (kit::NavigationController* navigation = navigationController())
            navigation->pushViewController(detail, true);
        break;
    }
    default: break;
    }
}

void MapFindHouseViewController::regionDidChange(kit::MapView* map, bool)
{
    // Pans and zooms both arrive here; the update tells them apart by comparing bands.
    updateAnnotationWithMapView(map);
}
