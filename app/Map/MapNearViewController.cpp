/*
 * Shows the places of one category around a project on a map. loadView builds the map and a
 * scrolling bar of buttons, and viewDidLoad ties their taps to itemAction. A tap lets the model
 * build the search option and sends it through a new searcher; the callback runs the answer
 * through the model and pins the resulting coordinates. The chosen category and the searching
 * state live in the model, which the controller informs through choose, sent and answered.
 */
#include "Map/MapNearViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "Map/LIXAnnotation.h"
#include "AppShell/Shell/ApiConfig.h"
#include "kit/foundation/Guarded.h"
#include "kit/foundation/Log.h"
#include "kit/ui/Image.h"
#include "kit/ui/Tap.h"

MapNearViewController::MapNearViewController() = default;

MapNearViewController::~MapNearViewController()
{
    // There is no searcher until the first tap on a category.
    if (searcher_)
        searcher_->cancel();
}

void MapNearViewController::loadView()
{
    const QRectF page = AppStyle::Page::frame();
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::white, AppStyle::Page::Stretch::No);
    // The map ends where the bar begins: with page.bottom() at 800 it is 756 high, and the bar
    // takes the last 44.
    auto* map = new kit::MapView(QRectF(0, 0, page.width(), page.bottom() - kBarHeight));
    map->setBackgroundColor(AppStyle::Colour::mapGround);
    root->addSubview(map);
    mainMapView = map;
    auto* bar = new kit::ScrollView(QRectF(0, page.bottom() - kBarHeight, page.width(), kBarHeight));
    bar->setBackgroundColor(AppStyle::Colour::white);
    bar->showsHorizontalScrollIndicator = false;
    bar->alwaysBounceVertical = false;
    root->addSubview(bar);
    bottomScrollView = bar;
    // The category bar: grey titles, black for the one chosen.
    const QStringList& items = MapNearViewControllerModel::itemArr();
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new kit::Button(QRectF(i * kButtonWidth, 0, kButtonWidth, kBarHeight));
        AppStyle::buttonTitle(button, AppStyle::Font::button(), AppStyle::Colour::muted);
        button->setTitle(items[i]);
        button->setTitleColor(AppStyle::Colour::black, kit::Control::Selected);
        // The tag links a button to its category: itemAction passes it to choose as an index into
        // itemArr and compares it with chosen(), so it must equal the position in that list.
        button->setTag(i);
        bar->addSubview(button);
        itemButtons.push_back(button);
    }
    // Seven titles of 60 make 420, so the bar scrolls sideways on a page narrower than that.
    bar->setContentSize(QSizeF(items.size() * kButtonWidth, kBarHeight));
    setView(root);
}

void MapNearViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressPushedScreen(this, model_.title(), 120);
    // itemButtons is filled in loadView, which therefore has to come first.
    for (kit::Button* button : itemButtons)
        kit::onTap(button, this, &MapNearViewController::itemAction);
    kit::log(model_.houseInfoDic()[QStringLiteral("coordinate")].toString());
    mainMapView->setMapType(kit::MapView::MapType::Standard);
    mainMapView->setShowsUserLocation(true);
    mainMapView->setZoomLevel(MapNearViewControllerModel::kZoomLevel);
    mainMapView->setCenterCoordinate(model_.projectCoordinate(), false);
}

void MapNearViewController::viewWillAppear(bool animated)
{
    kit::ViewController::viewWillAppear(animated);
    mainMapView->setDelegate(this);
    mainMapView->viewWillAppear();
}

void MapNearViewController::viewWillDisappear(bool animated)
{
    kit::ViewController::viewWillDisappear(animated);
    mainMapView->viewWillDisappear();
}

void MapNearViewController::itemAction(kit::Button* sender)
{
    // A null sender or a tag outside the category list ends the tap here, before the selection,
    // the pins or a running search are touched.
    const std::optional<kit::NearbySearchOption> option = sender ? model_.choose(sender->tag()) : std::nullopt;
    if (!option)
        return;
    // Goes over all the buttons so that the earlier choice loses its mark; choose has already
    // stored the new index.
    for (kit::Button* button : itemButtons)
        button->setSelected(button->tag() == model_.chosen());
    // A searcher of its own for each tap: the one it replaces goes, and its answer with it.
    searcher_ = kit::MapSearch::make(ApiServerRoot());
    // The old pins go at once, not when the answer comes, so a search that fails or finds nothing
    // leaves no places of the previous category behind.
    mainMapView->removeAnnotations();
    // What nearbySearch returns, whether the request was accepted, is handed to the model, and the
    // log line at the end reads it back through searching().
    model_.sent(
        searcher_->nearbySearch(*option, kit::guarded(this, [this](const kit::NearbySearchResult& result, int error) {
            // Called for errors as well, because answered also ends the searching state; it then
            // returns an empty list and no pins are added.
            addAnnotationWithMapView(model_.answered(result, error));
            if (error != kit::mapsearch::kNoError)
                kit::log(MapNearViewControllerModel::failureText(error));
        })));
    kit::log(MapNearViewControllerModel::sentText(model_.searching()));
}

void MapNearViewController::addAnnotationWithMapView(const std::vector<kit::Coordinate>& places)
{
    std::vector<std::shared_ptr<kit::Annotation>> markers;
    for (const kit::Coordinate& place : places) {
        auto marker = std::make_shared<LIXAnnotation>();
        marker->setCoordinate(place);
        markers.push_back(marker);
    }
    // Without places the map keeps its centre and zoom.
    if (markers.empty())
        return;
    mainMapView->addAnnotations(markers);
    // At the opening zoom the places of a category sit in one spot: the map closes in on them.
    mainMapView->showAnnotations(markers, true);
}

// The annotation's class is not looked at, so each annotation passed in gets the same pin look.
kit::AnnotationView* MapNearViewController::viewForAnnotation(kit::MapView* map,
                                                              const std::shared_ptr<kit::Annotation>& annotation)
{
    static const QString identifier = QStringLiteral("xidanMark");
    // The cast gives null both for an empty queue and for a view of another class; either way a
    // new pin view is made.
    auto* view = dynamic_cast<kit::PinAnnotationView*>(map->dequeueReusableAnnotationView(identifier));
    if (!view) {
        // Colour and drop animation are the same for all these pins and are set once; what follows
        // the block is set again on reused views.
        view = new kit::PinAnnotationView(identifier);
        view->setPinColor(kit::PinAnnotationView::PinColor::Red);
        view->setAnimatesDrop(true);
    }
    view->setAnnotation(annotation);
    view->setCanShowCallout(true);
    view->setDraggable(false);
    view->setImage(kit::Image::named(QStringLiteral("map_near")).pixels());
    // Half the height upward, so a view 30 high moves by -15 and its bottom edge meets the
    // coordinate. It follows setImage because the height is read from the frame.
    view->setCenterOffset(QPointF(0, -view->frame().height() / 2));
    return view;
}
