#include "Map/MapNearViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "Network/ApiConfig.h"
#include "kit/foundation/Guarded.h"
#include "kit/foundation/Log.h"
#include "kit/ui/Font.h"
#include "kit/ui/Image.h"
#include "kit/ui/Tap.h"
#include "kit/ui/Window.h"

MapNearViewController::MapNearViewController() = default;

MapNearViewController::~MapNearViewController()
{
    if (searcher_)
        searcher_->cancel();
    if (mainMapView)
        mainMapView->setDelegate(nullptr);
}

const QStringList& MapNearViewController::itemArr()
{
    static const QStringList items = {QStringLiteral("交通"), QStringLiteral("医院"), QStringLiteral("学校"),
                                      QStringLiteral("银行"), QStringLiteral("餐饮"), QStringLiteral("超市"),
                                      QStringLiteral("娱乐")};
    return items;
}

kit::Coordinate MapNearViewController::projectCoordinate() const
{
    const QStringList parts = houseInfoDic_[QStringLiteral("coordinate")].toString().split(u',');
    if (parts.size() < 2)
        return kit::Coordinate{std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()};
    return kit::Coordinate{parts.last().toDouble(), parts.first().toDouble()};
}

void MapNearViewController::loadView()
{
    const QSizeF screen = kit::Window::screenSize();
    auto* root = new kit::View(QRectF(QPointF(0, 0), screen));
    root->setBackgroundColor(AppStyle::Colour::white);
    auto* map = new kit::MapView(QRectF(0, 0, screen.width(), screen.height() - kBarHeight));
    map->setBackgroundColor(AppStyle::Colour::mapGround);
    root->addSubview(map);
    mainMapView = map;
    auto* bar = new kit::ScrollView(QRectF(0, screen.height() - kBarHeight, screen.width(), kBarHeight));
    bar->setBackgroundColor(AppStyle::Colour::white);
    bar->showsHorizontalScrollIndicator = false;
    bar->alwaysBounceVertical = false;
    root->addSubview(bar);
    bottomScrollView = bar;
    // The category bar: grey titles, black for the one chosen.
    for (int i = 0; i < itemArr().size(); ++i) {
        auto* button = new kit::Button(QRectF(i * kButtonWidth, 0, kButtonWidth, kBarHeight));
        button->titleLabel()->setFont(kit::Font::system(15));
        button->setTitle(itemArr()[i]);
        button->setTitleColor(AppStyle::Colour::muted);
        button->setTitleColor(AppStyle::Colour::black, kit::Control::Selected);
        button->setTag(i);
        bar->addSubview(button);
        itemButtons.push_back(button);
    }
    bar->setContentSize(QSizeF(itemArr().size() * kButtonWidth, kBarHeight));
    setView(root);
}

void MapNearViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressPushedScreen(this, houseInfoDic_[QStringLiteral("title")].toString(), 120);
    for (kit::Button* button : itemButtons)
        kit::onTap(button, this, &MapNearViewController::itemAction);
    kit::log(houseInfoDic_[QStringLiteral("coordinate")].toString());
    mainMapView->setMapType(kit::MapView::MapType::Standard);
    mainMapView->setShowsUserLocation(true);
    mainMapView->setZoomLevel(kZoomLevel);
    mainMapView->setCenterCoordinate(projectCoordinate(), false);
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
    mainMapView->setDelegate(nullptr);
}

void MapNearViewController::itemAction(kit::Button* sender)
{
    if (!sender || sender->tag() < 0 || sender->tag() >= itemArr().size())
        return;
    for (kit::Button* button : itemButtons)
        button->setSelected(button == sender);
    // A searcher of its own for each tap: the one it replaces goes, and its answer with it.
    searcher_ = kit::MapSearch::make(ApiServerRoot());
    mainMapView->removeAnnotations();
    const kit::Coordinate project = projectCoordinate();
    kit::NearbySearchOption option;
    option.center = kit::Location{project.latitude, project.longitude, 0, 0};
    option.keyword = itemArr()[sender->tag()];
    option.pageIndex = 1;
    option.pageCapacity = 10;
    searching_ = searcher_->nearbySearch(
        option, kit::guarded(this, [this](const kit::NearbySearchResult& result, int error) {
            searching_ = false;
            if (error == kit::mapsearch::kNoError)
                addAnnotationWithMapView(result.pois);
            else
                kit::log(error == kit::mapsearch::kAmbiguousKeyword ? QStringLiteral("起始点有歧义")
                                                                    : QStringLiteral("抱歉，未找到结果"));
        }));
    kit::log(searching_ ? QStringLiteral("周边检索发送成功") : QStringLiteral("周边检索发送失败"));
}

void MapNearViewController::addAnnotationWithMapView(const std::vector<kit::MapPoi>& pois)
{
    std::vector<std::shared_ptr<kit::Annotation>> markers;
    for (const kit::MapPoi& poi : pois) {
        auto marker = std::make_shared<LIXAnnotation>();
        marker->setCoordinate(kit::Coordinate{poi.location.latitude, poi.location.longitude});
        markers.push_back(marker);
    }
    mainMapView->addAnnotations(markers);
    // At the opening zoom the places of a category sit in one spot: the map closes in on them.
    if (!markers.empty())
        mainMapView->showAnnotations(markers, true);
}

kit::AnnotationView* MapNearViewController::viewForAnnotation(kit::MapView* map,
                                                              const std::shared_ptr<kit::Annotation>& annotation)
{
    static const QString identifier = QStringLiteral("xidanMark");
    auto* view = dynamic_cast<kit::PinAnnotationView*>(map->dequeueReusableAnnotationView(identifier));
    if (!view) {
        view = new kit::PinAnnotationView(identifier);
        view->setPinColor(kit::PinAnnotationView::PinColor::Red);
        view->setAnimatesDrop(true);
    }
    view->setAnnotation(annotation);
    view->setCanShowCallout(true);
    view->setDraggable(false);
    view->setImage(kit::Image::named(QStringLiteral("map_near")).pixels());
    view->setCenterOffset(QPointF(0, -view->frame().height() / 2));
    return view;
}
