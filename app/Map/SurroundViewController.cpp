/*
 * Runs a map with one project and the places of one category around it. An appearance and a
 * category tap both lead to search(), whose answer reaches showPlaces(); that rebuilds markers,
 * list and empty label from the model. placeMarkers_ and the model's places share one order, and a
 * row number indexes both, so they must be refilled together. The title has to be set before
 * viewDidLoad() reads it, while the coordinates are read afresh on each appearance and each
 * search.
 */
#include "Map/SurroundViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Hud.h"
#include "AppShell/Shell/ApiConfig.h"
#include "kit/foundation/Guarded.h"
#include "kit/foundation/Log.h"
#include "kit/ui/Image.h"
#include "kit/ui/Tap.h"
#include "kit/ui/TableViewCell.h"
#include "Map/MapStyle.h"

// Declared by hand here and defined in SurroundViewControllerLayout.cpp, so the two signatures
// must stay the same.
void buildSurroundViewController(SurroundViewController* controller);

namespace {

const QString kSurroundPinIdentifier = QStringLiteral("annotation");
const QString kSurroundRowIdentifier = QStringLiteral("surroundPlace");

}  // namespace

SurroundViewController::SurroundViewController() = default;

SurroundViewController::~SurroundViewController()
{
    // The search object is made in viewDidLoad(), so it is still null if the screen goes before
    // its view was loaded.
    if (poiSearch_)
        poiSearch_->cancel();
}

void SurroundViewController::loadView()
{
    buildSurroundViewController(this);
}

void SurroundViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    // The bare name is taken first because the heading is composed from it, and the project's
    // marker shows it without the suffix.
    projectName_ = title();
    AppStyle::dressPushedScreen(this, QStringLiteral("%1位置及周边").arg(projectName_), 240);
    poiSearch_ = kit::MapSearch::make(ApiServerRoot());
    // The buttons share one handler, which tells them apart by the tag the layout gave them.
    for (kit::Button* button : categoryButtons)
        kit::onTap(button, this, &SurroundViewController::settingsClick);
    placeTable->setDataSource(this);
    placeTable->setDelegate(this);
    // Made once and kept, so that viewWillAppear() can recognise this same object among the map's
    // annotations.
    projectMarker_ = std::make_shared<CustomPointAnnotation>();
    projectMarker_->tag = -1;
    projectMarker_->setTitle(projectName_);
}

void SurroundViewController::viewWillAppear(bool animated)
{
    kit::ViewController::viewWillAppear(animated);
    mapView->setDelegate(this);
    mapView->viewWillAppear();
    mapView->setMapType(kit::MapView::MapType::Standard);
    // x_ is the latitude and y_ the longitude: place markers fill the same kit::Coordinate from
    // latitude, then longitude. Swapping them would move the project elsewhere.
    const kit::Coordinate project{x_, y_};
    mapView->setCenterCoordinate(project, animated);
    mapView->setZoomLevel(kZoomLevel);
    projectMarker_->setCoordinate(project);
    // The project's own marker is on the map once, however often the screen comes back.
    const auto& shown = mapView->annotations();
    // The search compares pointers, not positions, so a marker at the same coordinate does not
    // count as the project's own.
    if (std::find(shown.begin(), shown.end(), projectMarker_) == shown.end())
        mapView->addAnnotation(projectMarker_);
    // The marked category, as the bar shows it (not always the first one's places).
    search();
}

void SurroundViewController::viewWillDisappear(bool animated)
{
    kit::ViewController::viewWillDisappear(animated);
    // Answers that come while the screen is away are not wanted.
    poiSearch_->cancel();
    mapView->viewWillDisappear();
}

void SurroundViewController::settingsClick(kit::Button* sender)
{
    // A null sender or a tag outside the categories is ignored. Tapping the category already
    // marked passes, and so searches it again.
    if (!sender || !model_.selectTag(sender->tag()))
        return;
    markSelected();
    search();
}

void SurroundViewController::markSelected()
{
    // The reverse of selectTag(): the tag is kFirstTag plus the index, as the layout numbers the
    // buttons.
    const int tag = SurroundViewControllerModel::kFirstTag + model_.selectedIndex();
    for (kit::Button* button : categoryButtons)
        button->setTitleColor(button->tag() == tag ? AppStyle::Colour::price : AppStyle::Colour::body);
    // The underline sits on the last unit of the 49 high bar. For index 3 it starts at 3 * 50 =
    // 150, right under the fourth button.
    selectLabel->setFrame(QRectF(model_.selectedIndex() * kButtonWidth, 48, kButtonWidth, 1));
}

void SurroundViewController::search()
{
    kit::NearbySearchOption option;
    option.center = kit::Location{x_, y_, 0, 0};
    option.keyword = model_.keyword();
    option.pageIndex = SurroundViewControllerModel::kPageIndex;
    option.pageCapacity = SurroundViewControllerModel::kPageCapacity;
    const bool sent = poiSearch_->nearbySearch(
        option,
        kit::guarded(this, [this](const kit::NearbySearchResult& result, int error) { showPlaces(result, error); }));
    kit::log(sent ? QStringLiteral("本地云检索发送成功") : QStringLiteral("本地云检索发送失败"));
    // Only a request that went out counts as started; otherwise emptyText() could announce a
    // search for which no answer will come.
    if (sent)
        model_.searchStarted();
    // The label lies over the place of the list's first row, so its text must be blank whenever
    // there are places.
    emptyLabel->setText(model_.places().empty() ? model_.emptyText() : QString());
}

void SurroundViewController::showPlaces(const kit::NearbySearchResult& result, int errorCode)
{
    // The old places go whatever the answer; the project's marker stays.
    std::vector<std::shared_ptr<kit::Annotation>> old(placeMarkers_.begin(), placeMarkers_.end());
    // The markers leave the map before placeMarkers_ is cleared, because that vector is the record
    // of which annotations are places. The copy is needed as the map takes a vector of the base
    // type.
    mapView->removeAnnotations(old);
    placeMarkers_.clear();
    // answered() refills the model's places, so it must run before the loop below reads them. Its
    // message is empty unless the service reported that nothing was found.
    const QString message = model_.answered(result, errorCode);
    if (!message.isEmpty())
        AppStyle::Hud::success(message);
    // The project's marker goes first so that the map's view takes it in too. It is already on the
    // map, hence the skip of one element when adding: with 3 places, `shown` holds 4, of which 3
    // are added and 4 are fitted.
    std::vector<std::shared_ptr<kit::Annotation>> shown{projectMarker_};
    for (const SurroundViewControllerModel::Place& place : model_.places()) {
        auto marker = std::make_shared<CustomPointAnnotation>();
        marker->tag = 1;
        marker->setTitle(place.name);
        marker->setSubtitle(place.address);
        marker->setCoordinate(kit::Coordinate{place.location.latitude, place.location.longitude});
        placeMarkers_.push_back(marker);
        shown.push_back(marker);
    }
    // With no places the map keeps its present centre and zoom.
    if (!placeMarkers_.empty()) {
        mapView->addAnnotations(std::vector<std::shared_ptr<kit::Annotation>>(shown.begin() + 1, shown.end()));
        // The places lie up to the service's radius away: the map widens to show them all.
        mapView->showAnnotations(shown, true);
    }
    // The reload waits until places and markers are both refilled, so that rows and taps meet the
    // same new order. The list then returns to its top, since the old offset belonged to the
    // previous answer.
    placeTable->reloadData();
    placeTable->setContentOffset(QPointF(0, 0));
    emptyLabel->setText(model_.places().empty() ? model_.emptyText() : QString());
}

kit::AnnotationView* SurroundViewController::viewForAnnotation(kit::MapView* map,
                                                               const std::shared_ptr<kit::Annotation>& annotation)
{
    const auto marker = std::dynamic_pointer_cast<CustomPointAnnotation>(annotation);
    if (!marker)
        return nullptr;
    // The cast gives null both when there is nothing to reuse and when the view is of another
    // class; either way a new pin is made.
    auto* view = dynamic_cast<kit::PinAnnotationView*>(map->dequeueReusableAnnotationView(kSurroundPinIdentifier));
    if (!view) {
        view = new kit::PinAnnotationView(kSurroundPinIdentifier);
        view->setAnimatesDrop(true);
    }
    // A reused view may have served another marker, so annotation, picture and offset are set on
    // each call, not just at creation.
    view->setAnnotation(annotation);
    view->setCanShowCallout(true);
    // Tag -1 picks the project's picture and any other tag the place picture. The picture is set
    // before the offset, which reads the frame's height: a frame 40 high is moved up by 20.
    view->setImage(
        kit::Image::named(marker->tag == -1 ? QStringLiteral("location2") : QStringLiteral("map_near")).pixels());
    // The picture's point at the bottom stands on the place.
    view->setCenterOffset(QPointF(0, -view->frame().height() / 2));
    return view;
}

int SurroundViewController::numberOfRowsInSection(kit::TableView&, int)
{
    return static_cast<int>(model_.places().size());
}

kit::TableViewCell* SurroundViewController::cellForRowAtIndexPath(kit::TableView& tableView,
                                                                  const kit::IndexPath& indexPath)
{
    auto* cell = tableView.dequeueReusableCellWithIdentifier(kSurroundRowIdentifier);
    if (!cell) {
        // Fonts and colours are the same for all rows, so they are set once at creation; the texts
        // below are set for each row.
        cell = new kit::TableViewCell(kit::TableViewCell::Style::Subtitle, kSurroundRowIdentifier);
        cell->textLabel()->setFont(MapStyle::placeName().font);
        cell->textLabel()->setTextColor(MapStyle::placeName().colour);
        cell->detailTextLabel()->setFont(AppStyle::Font::caption());
        cell->detailTextLabel()->setTextColor(AppStyle::Colour::muted);
    }
    // The access is unchecked and relies on the table asking only for rows that
    // numberOfRowsInSection() counted.
    const auto& place = model_.places()[static_cast<std::size_t>(indexPath.row)];
    cell->textLabel()->setText(QStringLiteral("%1. %2").arg(indexPath.row + 1).arg(place.name));
    // Both values go into one arg() call, so a "%2" inside the first text would not be taken for a
    // placeholder. A place 850 metres away reads "850米 · " and its address.
    cell->detailTextLabel()->setText(
        QStringLiteral("%1 · %2").arg(SurroundViewControllerModel::distanceText(place.distanceMeters), place.address));
    return cell;
}

double SurroundViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    return kRowHeight;
}

void SurroundViewController::didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    // The row is checked against the markers, as it is used to index them and not the model's
    // places.
    if (indexPath.row < 0 || indexPath.row >= static_cast<int>(placeMarkers_.size()))
        return;
    const auto& marker = placeMarkers_[static_cast<std::size_t>(indexPath.row)];
    mapView->setCenterCoordinate(marker->coordinate(), true);
    mapView->selectAnnotation(marker, true);
}
