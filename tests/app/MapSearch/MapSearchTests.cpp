// The map search of projects against the sample server's 成都: the marker kinds of each zoom band
// and their texts, panning that brings in the projects newly in view, the nearby circle with every
// project inside it, a tap on a tag opening the project page with its kind, and a server that is
// down, slow or answers nonsense.
#include "MapSearchTestSupport.h"

#include "House/ProjectPage/HouseDetailViewController.h"
#include "House/SearchVC.h"
#include "Map/MapFindHouseModel.h"
#include "Map/MapFindHouseViewController.h"
#include "kit/ui/Label.h"
#include "kit/ui/TextMeasurer.h"

#include <gtest/gtest.h>

#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

using namespace maptest;
using Fault = kit::testing::SampleServer::Fault;

namespace {

// The densest corner of the seeded city: nine projects within 500 m of this one (锦江区).
const kit::Coordinate kDenseProject{30.659312, 104.085254};

class MapSearch : public MapScreenTest {
protected:
    std::shared_ptr<MapFindHouseViewController> open(int isNew = 0)
    {
        auto screen = std::make_shared<MapFindHouseViewController>();
        screen->setIsNew(isNew);
        screen->hidesBottomBarWhenPushed = true;
        return push(screen);
    }
    // The reply and the city's centre are in, and the markers of the first band are drawn.
    static bool loaded(const std::shared_ptr<MapFindHouseViewController>& screen)
    {
        return kt::pumpUntil([&] {
            return screen->requestFinished() && screen->currentPoint().latitude != 0 && !screen->markers().empty();
        });
    }
    static std::set<QString> identities(const MapFindHouseViewController& screen)
    {
        std::set<QString> found;
        for (const auto& marker : screen.markers())
            found.insert(MapFindHouseModel::identity(marker->pinType, marker->objectDic));
        return found;
    }
    static bool inView(const MapFindHouseViewController& screen, const kit::Coordinate& at)
    {
        return screen.mapView->bounds().contains(screen.mapView->convertCoordinate(at));
    }
    // The projects (or the districts with a project) in view now, by identity.
    static std::set<QString> expectedInView(const MapFindHouseViewController& screen, int pinType)
    {
        std::set<QString> expected;
        const Value areas = screen.model().areaArray();
        for (qsizetype a = 0; a < areas.count(); ++a) {
            const Value buildings = areas.at(a)["buildings"];
            if (pinType == MapFindHouseModel::District) {
                for (qsizetype b = 0; b < buildings.count(); ++b)
                    if (inView(screen, MapFindHouseModel::buildingCoordinate(buildings.at(b))))
                        expected.insert(areas.at(a)["areaid"].description());
                continue;
            }
            for (qsizetype b = 0; b < buildings.count(); ++b) {
                if (inView(screen, MapFindHouseModel::buildingCoordinate(buildings.at(b))))
                    expected.insert(buildings.at(b)["hid"].description());
            }
        }
        return expected;
    }
    static bool allOfKind(const MapFindHouseViewController& screen, int pinType)
    {
        for (const auto& marker : screen.markers()) {
            if (marker->pinType != pinType)
                return false;
        }
        return true;
    }
    // A marker of the kind whose view lies on top of the others at its middle, so that a finger
    // there taps it (the tags are large and overlap).
    static std::shared_ptr<CustomPointAnnotation> uncovered(const MapFindHouseViewController& screen, int pinType)
    {
        for (const auto& marker : screen.markers()) {
            kit::AnnotationView* view = screen.mapView->viewForAnnotation(marker);
            if (marker->pinType != pinType || !view || !screen.mapView->bounds().contains(view->frame().center()))
                continue;
            QWidget* hit = screen.mapView->childAt(view->frame().center().toPoint());
            while (hit && hit != view && hit != screen.mapView)
                hit = hit->parentWidget();
            if (hit == view)
                return marker;
        }
        return nullptr;
    }
    // The markers whose views show now, at least partly in view, with their frames.
    static std::vector<std::pair<std::shared_ptr<CustomPointAnnotation>, QRectF>> shownTags(
        const MapFindHouseViewController& screen)
    {
        std::vector<std::pair<std::shared_ptr<CustomPointAnnotation>, QRectF>> shown;
        for (const auto& marker : screen.markers()) {
            kit::AnnotationView* view = screen.mapView->viewForAnnotation(marker);
            if (view && !view->isHidden() && view->frame().intersects(screen.mapView->bounds()))
                shown.emplace_back(marker, view->frame());
        }
        return shown;
    }
    static bool anyShownTagsOverlap(const MapFindHouseViewController& screen)
    {
        const auto shown = shownTags(screen);
        for (size_t i = 0; i < shown.size(); ++i) {
            for (size_t j = i + 1; j < shown.size(); ++j) {
                if (shown[i].second.intersects(shown[j].second))
                    return true;
            }
        }
        return false;
    }
    // The window drawn at `ratio` device pixels a point.
    QImage renderAt(double ratio) const
    {
        QImage shot((QSizeF(window->size()) * ratio).toSize(), QImage::Format_RGB32);
        shot.setDevicePixelRatio(ratio);
        shot.fill(Qt::white);
        window->render(&shot);
        return shot;
    }
    static void keep(const QImage& shot, const QString& name)
    {
        QSaveFile file(kt::artifactsDirectory() + u'/' + name + QStringLiteral(".png"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && shot.save(&file, "PNG") && file.commit());
    }
    // The pixels of a window's picture that show a marker's red on the scale bar's plate (inside
    // its rounded corners).
    int markerRedOn(const QImage& shot, const kit::ScaleBarView& bar) const
    {
        const double ratio = shot.devicePixelRatio();
        const QRectF plate = QRectF(bar.mapTo(window.get(), QPoint(0, 0)), bar.frame().size()).adjusted(3, 3, -3, -3);
        const QRect pixels = QRectF(plate.topLeft() * ratio, plate.size() * ratio).toAlignedRect() & shot.rect();
        int red = 0;
        for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
            for (int x = pixels.left(); x <= pixels.right(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                red += c.red() > 200 && c.green() < 110 && c.blue() < 110 ? 1 : 0;
            }
        }
        return red;
    }
    static kit::AnnotationView* viewOf(const MapFindHouseViewController& screen, const QString& identity)
    {
        for (const auto& marker : screen.markers()) {
            if (MapFindHouseModel::identity(marker->pinType, marker->objectDic) == identity)
                return screen.mapView->viewForAnnotation(marker);
        }
        return nullptr;
    }
};

}  // namespace

TEST(MapFindHouseModel, BandsTextsAndTheDuplicateRule)
{
    struct Band {
        float zoom;
        std::optional<int> pinType;
    };
    const Band bands[] = {
        {2.9F, std::nullopt},
        {3, MapFindHouseModel::City},
        {11, MapFindHouseModel::City},
        {11.01F, MapFindHouseModel::District},
        {14, MapFindHouseModel::District},
        {14.01F, MapFindHouseModel::Price},
        {16, MapFindHouseModel::Price},
        {16.01F, MapFindHouseModel::NameAndPrice},
        {19, MapFindHouseModel::NameAndPrice},
    };
    for (const Band& band : bands)
        EXPECT_EQ(MapFindHouseModel::bandForZoom(band.zoom), band.pinType) << band.zoom;

    EXPECT_EQ(MapFindHouseModel::priceText(Value(18000)), QStringLiteral("18000元/平"));
    EXPECT_EQ(MapFindHouseModel::priceText(Value("9800")), QStringLiteral("9800元/平"));
    for (const Value& unfixed : {Value(0), Value("0.6"), Value("待定"), Value::null(), Value()})
        EXPECT_EQ(MapFindHouseModel::priceText(unfixed), QStringLiteral("待定")) << unfixed.description().toStdString();

    struct Point {
        const char* text;
        bool valid;
    };
    const Point points[] = {{"104.083541,30.657065", true},
                            {" 104.08 , 30.65 ", true},
                            {"", false},
                            {"104.08", false},
                            {"abc,30.6", false},
                            {"200,30", false},
                            {"104,30,1", false}};
    for (const Point& p : points) {
        const kit::Coordinate at = MapFindHouseModel::buildingCoordinate(Value::dictionary({{"point", p.text}}));
        EXPECT_EQ(at.isValid(), p.valid) << p.text;
    }

    // A price tag and a name tag of one project are the same marker; a district is not a project,
    // and a nearby tag is never a duplicate.
    const Value project = Value::dictionary({{"hid", "1042"}});
    EXPECT_TRUE(MapFindHouseModel::sameMarker(1, project, 2, Value::dictionary({{"hid", 1042}})));
    EXPECT_FALSE(MapFindHouseModel::sameMarker(1, project, 0, Value::dictionary({{"areaid", "1042"}})));
    EXPECT_FALSE(MapFindHouseModel::sameMarker(5, project, 5, project));

    // Counts and kind words of the bubbles.
    MapFindHouseModel model(1);
    model.setCityData(Value::dictionary(
        {{"cityname", "成都"},
         {"cityid", "510100"},
         {"count", 3},
         {"arealist",
          Value::array(
              {Value::dictionary({{"areaname", "锦江区"},
                                  {"areaid", "510104"},
                                  {"buildings",
                                   Value::array({Value::dictionary({{"hid", "1"}, {"point", "104.08,30.65"}}),
                                                 Value::dictionary({{"hid", "2"}, {"point", "104.09,30.66"}})})}}),
               "not a district"})}}));
    ASSERT_EQ(model.areaArray().count(), 1);
    EXPECT_EQ(model.cityMarker({30.6, 104.0}).subtitle, QStringLiteral("3个尾盘"));
    const auto districts =
        model.markersForBand(MapFindHouseModel::District, [](const kit::Coordinate&) { return true; });
    ASSERT_EQ(districts.size(), 1u);
    EXPECT_EQ(districts[0].subtitle, QStringLiteral("2个尾盘"));
    // A district whose first project lies outside the map is still in view by its other one,
    // and its bubble stands there.
    const auto edge =
        model.markersForBand(MapFindHouseModel::District, [](const kit::Coordinate& c) { return c.latitude > 30.655; });
    ASSERT_EQ(edge.size(), 1u);
    EXPECT_NEAR(edge[0].coordinate.latitude, 30.66, 1e-5);
    model.setIsNew(0);
    EXPECT_EQ(model.cityMarker({30.6, 104.0}).subtitle, QStringLiteral("3个新盘"));
    // A reply that is no dictionary leaves nothing to show.
    model.setCityData(Value::array({1, 2}));
    EXPECT_FALSE(model.hasCity());
    EXPECT_TRUE(model.areaArray().isEmpty());
}

TEST_F(MapSearch, EachZoomBandShowsItsMarkersForWhatIsInView)
{
    auto screen = open();
    ASSERT_TRUE(loaded(screen));
    // The request names the kind and new projects; the map sits on the geocoded 成都.
    const auto sent = requestsTo(QStringLiteral("newhouse/map"));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["params"]["htype"].toString(), QStringLiteral("1"));
    EXPECT_EQ(sent[0]["params"]["ispoop"].toString(), QStringLiteral("0"));
    EXPECT_NEAR(screen->mapView->centerCoordinate().latitude, 30.657, 1e-3);
    EXPECT_EQ(screen->mapView->zoomLevel(), 13);
    ASSERT_TRUE(kt::statusOverlayGone());

    // 13: a bubble for every district whose first project is in view, with its count.
    EXPECT_EQ(screen->currentPinType(), MapFindHouseModel::District);
    EXPECT_TRUE(allOfKind(*screen, MapFindHouseModel::District));
    EXPECT_EQ(identities(*screen), expectedInView(*screen, MapFindHouseModel::District));
    for (const auto& marker : screen->markers()) {
        EXPECT_EQ(marker->subtitle(), QStringLiteral("%1个新盘").arg(marker->objectDic["buildings"].count()));
    }
    ASSERT_TRUE(kt::picturesLoaded(screen->view()));
    ASSERT_TRUE(kt::pumpUntil([&] { return screen->mapView->tilesLoaded(); }));
    kt::screenshot(window.get(), "map_search_districts");

    struct Step {
        double zoom;
        int pinType;
        const char* shot;
    };
    const Step steps[] = {
        {11, MapFindHouseModel::City, "map_search_city"},
        {14, MapFindHouseModel::District, nullptr},
        {16, MapFindHouseModel::Price, "map_search_prices"},
        {16.5, MapFindHouseModel::NameAndPrice, "map_search_names"},
    };
    for (const Step& step : steps) {
        // Past the city band, the densest corner of the city: its projects fill a close view.
        if (step.pinType != MapFindHouseModel::City)
            screen->mapView->setCenterCoordinate(kDenseProject);
        screen->mapView->setZoomLevel(step.zoom);
        EXPECT_EQ(screen->currentPinType(), step.pinType) << step.zoom;
        EXPECT_TRUE(allOfKind(*screen, step.pinType)) << step.zoom;
        if (step.pinType == MapFindHouseModel::City) {
            ASSERT_EQ(screen->markers().size(), 1u);
            const auto city = screen->markers().front();
            EXPECT_EQ(city->title(), QStringLiteral("成都"));
            EXPECT_EQ(city->subtitle(), QStringLiteral("%1个新盘").arg(screen->model().cityData()["count"].intValue()));
            EXPECT_NEAR(city->coordinate().latitude, screen->currentPoint().latitude, 1e-9);
        } else {
            EXPECT_EQ(identities(*screen), expectedInView(*screen, step.pinType)) << step.zoom;
            EXPECT_FALSE(screen->markers().empty()) << step.zoom;
        }
        // However close the projects stand, the tags in view never cover one another.
        if (step.pinType != MapFindHouseModel::District) {
            EXPECT_FALSE(anyShownTagsOverlap(*screen)) << step.zoom;
        }
        EXPECT_FALSE(shownTags(*screen).empty()) << step.zoom;
        if (step.shot) {
            ASSERT_TRUE(kt::pumpUntil([&] { return screen->mapView->tilesLoaded(); }));
            kt::screenshot(window.get(), step.shot);
        }
    }
    // A name tag carries the project's name and its price line.
    const auto tag = screen->markers().front();
    EXPECT_EQ(tag->title(), tag->objectDic["buildingname"].toString());
    EXPECT_EQ(tag->subtitle(), tag->objectDic["price"].description());
}

// Zoomed out to the city's middle, where its districts stand close: every district in view
// shows its bubble, none gives way to another, and a tap on one zooms in on that district.
TEST_F(MapSearch, ZoomedOutEveryDistrictInViewShowsItsBubble)
{
    auto screen = open();
    ASSERT_TRUE(loaded(screen));
    screen->mapView->setZoomLevel(12);
    ASSERT_EQ(screen->currentPinType(), MapFindHouseModel::District);
    ASSERT_TRUE(kt::pumpUntil([&] { return screen->mapView->tilesLoaded(); }));
    const std::set<QString> inView = expectedInView(*screen, MapFindHouseModel::District);
    ASSERT_GE(inView.size(), 4u);
    EXPECT_EQ(identities(*screen), inView);
    std::set<QString> names;
    for (const auto& marker : screen->markers()) {
        kit::AnnotationView* view = screen->mapView->viewForAnnotation(marker);
        ASSERT_NE(view, nullptr) << marker->title().toStdString();
        EXPECT_FALSE(view->isHidden()) << marker->title().toStdString();
        EXPECT_FALSE(view->isGivingWay()) << marker->title().toStdString();
        names.insert(marker->title());
    }
    for (const char* district : {"锦江区", "武侯区", "青羊区", "金牛区"})
        EXPECT_TRUE(names.count(QString::fromUtf8(district))) << district;
    kt::screenshot(window.get(), "map_search_districts_zoomed_out");

    // The bubble on top where a finger meets it zooms in on its district.
    const auto bubble = uncovered(*screen, MapFindHouseModel::District);
    ASSERT_TRUE(bubble);
    ASSERT_TRUE(kt::tap(screen->mapView->viewForAnnotation(bubble)));
    EXPECT_EQ(screen->mapView->zoomLevel(), 15);
    EXPECT_EQ(screen->currentPinType(), MapFindHouseModel::Price);
}

// Each level of the scale bar, from 2 km to 50 m, over the densest corner of the city: the bar
// names the level and stays clear when a project stands under it, and the district bubbles never
// cover each other's names and stay near their districts. Each level is kept as a picture at the
// window's scale and at 1.625.
TEST_F(MapSearch, EveryScaleLevelKeepsItsBubblesApartAndItsBarClear)
{
    auto screen = open();
    ASSERT_TRUE(loaded(screen));
    kit::MapView* map = screen->mapView;
    struct Level {
        double zoom;
        const char* bar;
        const char* shot;
    };
    const Level levels[] = {
        {12, "2公里", "map_search_2km"},  {13, "1公里", "map_search_1km"},  {14, "500米", "map_search_500m"},
        {15, "200米", "map_search_200m"}, {16, "100米", "map_search_100m"}, {17, "50米", "map_search_50m"},
    };
    const double ratios[] = {screen->view()->devicePixelRatioF(), 1.625};
    for (const Level& level : levels) {
        SCOPED_TRACE(level.bar);
        map->setCenterCoordinate(kDenseProject);
        map->setZoomLevel(level.zoom);
        kit::ScaleBarView* bar = map->scaleBarView();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->text(), QString::fromUtf8(level.bar));
        ASSERT_TRUE(kt::pumpUntil([&] { return map->tilesLoaded(); }));
        for (const double ratio : ratios)
            keep(renderAt(ratio), QString::fromUtf8(level.shot) + (ratio == 1.625 ? "_1.625x" : ""));
        if (*MapFindHouseModel::bandForZoom(static_cast<float>(level.zoom)) == MapFindHouseModel::District) {
            // Every district in view shows its bubble (zooming within the band keeps those that
            // left the view), none over another, each within a bubble's width of its place.
            std::set<QString> shownIds;
            for (const auto& [marker, frame] : shownTags(*screen)) {
                shownIds.insert(MapFindHouseModel::identity(marker->pinType, marker->objectDic));
                const QPointF off = frame.center() - map->convertCoordinate(marker->coordinate());
                EXPECT_LE(std::hypot(off.x(), off.y()), frame.width()) << marker->title().toStdString();
            }
            const std::set<QString> inView = expectedInView(*screen, MapFindHouseModel::District);
            EXPECT_FALSE(inView.empty());
            EXPECT_TRUE(std::includes(shownIds.begin(), shownIds.end(), inView.begin(), inView.end()));
            EXPECT_FALSE(anyShownTagsOverlap(*screen));
        }
        // A bubble or tag brought under the bar: the bar is drawn over it, and no marker red shows
        // on its plate.
        bool covered = false;
        for (int tries = 0; tries < 8 && !covered; ++tries) {
            const auto shown = shownTags(*screen);
            ASSERT_FALSE(shown.empty());
            const auto& marker = shown[static_cast<size_t>(tries) % shown.size()].first;
            const QPointF offset = map->convertCoordinate(marker->coordinate()) - bar->frame().center();
            map->setCenterCoordinate(map->convertPoint(map->bounds().center() + offset));
            const auto now = shownTags(*screen);
            covered =
                std::any_of(now.begin(), now.end(), [&](const auto& s) { return s.second.intersects(bar->frame()); });
        }
        ASSERT_TRUE(covered);
        ASSERT_TRUE(kt::pumpUntil([&] { return map->tilesLoaded(); }));
        for (const double ratio : ratios) {
            const QImage shot = renderAt(ratio);
            EXPECT_EQ(markerRedOn(shot, *bar), 0) << ratio;
            if (level.zoom == 15)
                keep(shot, ratio == 1.625 ? "map_search_bar_over_tag_1.625x" : "map_search_bar_over_tag");
        }
    }
}

// Every project's name tag holds its name clear of its rounded edges, whole or cut with "…".
TEST_F(MapSearch, ANameTagHoldsItsNameClearOfItsEdges)
{
    auto screen = open();
    ASSERT_TRUE(loaded(screen));
    const Value areas = screen->model().areaArray();
    int long_ = 0;
    for (qsizetype a = 0; a < areas.count(); ++a) {
        for (qsizetype b = 0; b < areas.at(a)["buildings"].count(); ++b) {
            const Value building = areas.at(a)["buildings"].at(b);
            const QString title = building["buildingname"].toString();
            std::unique_ptr<kit::View> look(makeMapNameTagLook(title, building["price"].description()));
            const auto labels = look->findChildren<kit::Label*>();
            ASSERT_EQ(labels.size(), 2);
            for (kit::Label* label : labels) {
                EXPECT_GE(label->frame().left(), kMapNameTagPadding) << title.toStdString();
                EXPECT_LE(label->frame().right(), look->bounds().width() - kMapNameTagPadding) << title.toStdString();
                EXPECT_LE(kit::TextMeasurer::width(label->text(), label->font()), label->frame().width())
                    << label->text().toStdString();
            }
            EXPECT_TRUE(labels[0]->text() == title || labels[0]->text().endsWith(u'…')) << title.toStdString();
            long_ += look->bounds().width() > 143 ? 1 : 0;
        }
    }
    // Names longer than the design's tag have a wider one.
    EXPECT_GT(long_, 0);
}

TEST_F(MapSearch, CrowdedTagsGiveWayAndAShownOneStillOpensItsProject)
{
    auto screen = open();
    ASSERT_TRUE(loaded(screen));
    screen->mapView->setCenterCoordinate(kDenseProject);
    screen->mapView->setZoomLevel(15);
    ASSERT_EQ(screen->currentPinType(), MapFindHouseModel::Price);
    ASSERT_TRUE(kt::pumpUntil([&] { return screen->mapView->tilesLoaded(); }));

    // Every project in view keeps its marker; only its tag may wait for room.
    const std::set<QString> inView = expectedInView(*screen, MapFindHouseModel::Price);
    EXPECT_EQ(identities(*screen), inView);
    const auto shown = shownTags(*screen);
    EXPECT_GE(shown.size(), 3u);
    EXPECT_LT(shown.size(), inView.size());
    EXPECT_FALSE(anyShownTagsOverlap(*screen));
    // The tag keeps the design's size in points and is drawn at the screen's pixels.
    kit::AnnotationView* first = screen->mapView->viewForAnnotation(shown.front().first);
    EXPECT_EQ(first->bounds().size(), QSizeF(134, 56));
    EXPECT_EQ(first->image().devicePixelRatio(), screen->mapView->devicePixelRatioF());
    kt::screenshot(window.get(), "map_search_prices_crowded");

    // Where a finger meets the map alone: below the bar, above the nearby button.
    const QRectF open = screen->mapView->bounds().adjusted(0, 80, 0, -110);
    // A tag that gives way takes no tap: the finger lands on the map, which stays where it is.
    std::shared_ptr<CustomPointAnnotation> waiting;
    QPointF bare;
    for (const auto& marker : screen->markers()) {
        kit::AnnotationView* view = screen->mapView->viewForAnnotation(marker);
        if (!view || !view->isGivingWay() || !open.contains(view->frame()))
            continue;
        for (const QPointF& at :
             {view->frame().topLeft() + QPointF(3, 3), view->frame().bottomRight() - QPointF(3, 3),
              view->frame().topRight() + QPointF(-3, 3), view->frame().bottomLeft() + QPointF(3, -3)}) {
            if (std::none_of(shown.begin(), shown.end(), [&](const auto& s) { return s.second.contains(at); })) {
                waiting = marker;
                bare = at;
                break;
            }
        }
        if (waiting)
            break;
    }
    ASSERT_TRUE(waiting);
    kt::tapAt(screen->mapView, bare);
    EXPECT_EQ(screen->mapView->zoomLevel(), 15);
    EXPECT_EQ(screen->currentAnnotation(), nullptr);

    // A shown price tag zooms in to the names, which give way alike; a shown name opens its project.
    const auto price = std::find_if(shown.begin(), shown.end(), [&](const auto& s) { return open.contains(s.second); });
    ASSERT_NE(price, shown.end());
    ASSERT_TRUE(kt::tap(screen->mapView->viewForAnnotation(price->first)));
    EXPECT_EQ(screen->mapView->zoomLevel(), 17);
    ASSERT_EQ(screen->currentPinType(), MapFindHouseModel::NameAndPrice);
    ASSERT_TRUE(kt::pumpUntil([&] { return screen->mapView->tilesLoaded(); }));
    EXPECT_EQ(identities(*screen), expectedInView(*screen, MapFindHouseModel::NameAndPrice));
    EXPECT_FALSE(anyShownTagsOverlap(*screen));
    const auto names = shownTags(*screen);
    ASSERT_FALSE(names.empty());
    kt::screenshot(window.get(), "map_search_names_crowded");
    const auto named = std::find_if(names.begin(), names.end(), [&](const auto& s) { return open.contains(s.second); });
    ASSERT_NE(named, names.end());
    const auto tag = named->first;
    const QString hid = tag->objectDic["hid"].description();
    ASSERT_TRUE(kt::tap(screen->mapView->viewForAnnotation(tag)));
    ASSERT_TRUE(kt::pumpUntil([&] { return top<HouseDetailViewController>() != nullptr; }));
    EXPECT_EQ(top<HouseDetailViewController>()->hid(), hid);
}

TEST_F(MapSearch, PanningAddsTheProjectsNewlyInViewAndKeepsTheOthers)
{
    auto screen = open();
    ASSERT_TRUE(loaded(screen));
    screen->mapView->setCenterCoordinate(kDenseProject);
    screen->mapView->setZoomLevel(15);
    const std::set<QString> before = identities(*screen);
    ASSERT_EQ(before, expectedInView(*screen, MapFindHouseModel::Price));
    ASSERT_FALSE(before.empty());

    // A finger drags the map a screen's width and half its height: the projects now in view are
    // added, those that left are kept, and none is shown twice.
    ASSERT_TRUE(kt::drag(screen->mapView, QPointF(300, 450), QPointF(20, 150), 12));
    const std::set<QString> now = expectedInView(*screen, MapFindHouseModel::Price);
    std::set<QString> both = before;
    both.insert(now.begin(), now.end());
    EXPECT_EQ(identities(*screen), both);
    EXPECT_GT(both.size(), before.size());
    EXPECT_EQ(screen->markers().size(), both.size());
    EXPECT_EQ(screen->currentPinType(), MapFindHouseModel::Price);
}

TEST_F(MapSearch, TheNearbyCircleTagsEveryProjectInsideIt)
{
    auto screen = open();
    ASSERT_TRUE(loaded(screen));
    kt::tap(screen->nearByBtn);
    ASSERT_TRUE(screen->ownLocationService()->isUpdating());
    kit::Location fix;
    fix.latitude = kDenseProject.latitude;
    fix.longitude = kDenseProject.longitude;
    fix.horizontalAccuracy = 30;
    screen->ownLocationService()->deliver(fix);
    ASSERT_TRUE(kt::pumpUntil([&] { return screen->currentPinType() == MapFindHouseModel::Nearby; }));

    EXPECT_EQ(screen->mapView->zoomLevel(), 18);
    EXPECT_NEAR(screen->mapView->centerCoordinate().latitude, fix.latitude, 1e-9);
    EXPECT_TRUE(screen->mapView->showsUserLocation());
    EXPECT_FALSE(screen->mapView->showsAccuracyCircle());
    ASSERT_EQ(screen->mapView->overlays().size(), 1u);
    auto circle = std::dynamic_pointer_cast<kit::CircleOverlay>(screen->mapView->overlays().front());
    ASSERT_TRUE(circle);
    EXPECT_DOUBLE_EQ(circle->radius(), 500);

    // Every project within 500 m, whichever district it is in, and nothing else.
    std::set<QString> inside;
    const Value areas = screen->model().areaArray();
    for (qsizetype a = 0; a < areas.count(); ++a) {
        for (qsizetype b = 0; b < areas.at(a)["buildings"].count(); ++b) {
            const Value building = areas.at(a)["buildings"].at(b);
            if (kit::metersBetweenCoordinates(kDenseProject, MapFindHouseModel::buildingCoordinate(building)) <= 500)
                inside.insert(building["hid"].description());
        }
    }
    EXPECT_GE(inside.size(), 5u);
    std::set<QString> tagged;
    for (const auto& marker : screen->markers()) {
        EXPECT_EQ(marker->pinType, MapFindHouseModel::Nearby);
        EXPECT_EQ(marker->title(), marker->objectDic["buildingname"].toString());
        tagged.insert(marker->objectDic["hid"].description());
    }
    EXPECT_EQ(tagged, inside);
    EXPECT_EQ(screen->markers().size(), inside.size());
    // Later fixes move nothing.
    fix.latitude += 0.01;
    screen->ownLocationService()->deliver(fix);
    kt::settle();
    EXPECT_NEAR(screen->mapView->centerCoordinate().latitude, kDenseProject.latitude, 1e-9);

    // The circle is drawn where it is: its pale red at 400 m from the centre, the ground past 600.
    screen->mapView->setZoomLevel(15);
    ASSERT_TRUE(kt::pumpUntil([&] { return screen->mapView->tilesLoaded(); }));
    const double pointsPerMetre =
        screen->mapView->pointsPerMapPoint() / kit::metersPerMapPointAtLatitude(kDenseProject.latitude);
    const QPointF centre = screen->mapView->convertCoordinate(kDenseProject);
    EXPECT_EQ(screen->mapView->overlays().size(), 1u);
    const QImage shot = screen->mapView->snapshot();
    const auto redness = [&](double metres) {
        const QColor c =
            shot.pixelColor(((centre + QPointF(0, metres * pointsPerMetre)) * shot.devicePixelRatio()).toPoint());
        return c.red() - c.blue();
    };
    EXPECT_GT(redness(400), redness(600));
    kt::screenshot(window.get(), "map_search_nearby");
}

TEST_F(MapSearch, NearbyWithLocationSwitchedOffSaysHowToTurnItOn)
{
    auto screen = open();
    ASSERT_TRUE(loaded(screen));
    qputenv("QUVAN_LOCATION", "off");
    kt::tap(screen->nearByBtn);
    qputenv("QUVAN_LOCATION", "none");
    const auto alerts = kit::Alert::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->title(), QStringLiteral("定位服务未开启"));
    EXPECT_EQ(alerts[0]->message(), QStringLiteral("请打开系统设置中\"隐私>定位服务\"允许\"Quvan\"使用您的位置"));
    EXPECT_EQ(alerts[0]->buttonTitleAtIndex(0), QStringLiteral("设置"));
    EXPECT_FALSE(screen->ownLocationService()->isUpdating());
    EXPECT_TRUE(screen->mapView->overlays().empty());
}

TEST_F(MapSearch, ATagOpensTheProjectPageAndComesBackOnce)
{
    auto screen = open();
    ASSERT_TRUE(loaded(screen));
    screen->mapView->setCenterCoordinate(kDenseProject);
    screen->mapView->setZoomLevel(14);
    ASSERT_EQ(screen->currentPinType(), MapFindHouseModel::District);

    // A district bubble zooms to the price band, a price tag to the name band.
    kit::AnnotationView* district = viewOf(*screen, QStringLiteral("510104"));
    ASSERT_NE(district, nullptr);
    ASSERT_TRUE(kt::tap(district));
    EXPECT_EQ(screen->mapView->zoomLevel(), 15);
    EXPECT_EQ(screen->currentPinType(), MapFindHouseModel::Price);
    const auto price = uncovered(*screen, MapFindHouseModel::Price);
    ASSERT_TRUE(price);
    ASSERT_TRUE(kt::tap(screen->mapView->viewForAnnotation(price)));
    EXPECT_EQ(screen->mapView->zoomLevel(), 17);
    EXPECT_EQ(screen->currentPinType(), MapFindHouseModel::NameAndPrice);
    EXPECT_NEAR(screen->mapView->centerCoordinate().latitude, price->coordinate().latitude, 1e-9);

    const auto tag = uncovered(*screen, MapFindHouseModel::NameAndPrice);
    ASSERT_TRUE(tag);
    const QString hid = tag->objectDic["hid"].description();
    ASSERT_TRUE(kt::tap(screen->mapView->viewForAnnotation(tag)));
    ASSERT_TRUE(kt::pumpUntil([&] { return top<HouseDetailViewController>() != nullptr; }));
    auto* page = top<HouseDetailViewController>();
    EXPECT_EQ(page->hid(), hid);
    EXPECT_EQ(page->htype(), 1);
    EXPECT_EQ(page->buildingDic()["hid"].description(), hid);
    EXPECT_EQ(viewOf(*screen, hid), nullptr);

    navigation->popViewControllerAnimated(false);
    kt::settle();
    ASSERT_EQ(top<MapFindHouseViewController>(), screen.get());
    int shown = 0;
    for (const auto& marker : screen->markers())
        shown += marker->objectDic["hid"].description() == hid ? 1 : 0;
    EXPECT_EQ(shown, 1);

    // The city bubble zooms to 13 and the district band.
    screen->mapView->setZoomLevel(10);
    ASSERT_EQ(screen->markers().size(), 1u);
    ASSERT_TRUE(kt::tap(screen->mapView->viewForAnnotation(screen->markers().front())));
    EXPECT_EQ(screen->mapView->zoomLevel(), 13);
    EXPECT_EQ(screen->currentPinType(), MapFindHouseModel::District);

    // The search field opens the keyword search.
    ASSERT_TRUE(kt::tap(screen->searchButton));
    EXPECT_TRUE(kt::pumpUntil([&] { return top<SearchVC>() != nullptr; }));
}

TEST_F(MapSearch, RemainingUnitsAskWithTheirFlagAndSayIt)
{
    auto screen = open(1);
    ASSERT_TRUE(loaded(screen));
    const auto sent = requestsTo(QStringLiteral("newhouse/map"));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["params"]["ispoop"].toString(), QStringLiteral("1"));
    for (const auto& marker : screen->markers())
        EXPECT_TRUE(marker->subtitle().endsWith(QStringLiteral("尾盘"))) << marker->subtitle().toStdString();
}

TEST_F(MapSearch, AServerDownSlowOrTalkingNonsenseLeavesAnEmptyMapThatStillWorks)
{
    struct Case {
        const char* what;
        Fault fault;
    };
    const Case cases[] = {
        {"HTTP 500", Fault::Status500},      {"not JSON", Fault::NotJson},    {"a list", Fault::JsonList},
        {"cut short", Fault::CloseMidReply}, {"refused", Fault::ResultFalse}, {"slow past the time-out", Fault::Delay},
    };
    for (const Case& c : cases) {
        server().reset();
        server().injectFault(QStringLiteral("newhouse/map"), c.fault, 1, 600.0, QStringLiteral("系统繁忙"));
        kit::StatusHUD::clearHistory();
        // Held back past the time-out, which is short for the screen's request.
        std::optional<kt::ClientTimeouts> timeouts;
        if (c.fault == Fault::Delay)
            timeouts.emplace(kt::ClientTimeouts::Short);
        auto screen = open();
        waitForRequest(QStringLiteral("newhouse/map"));
        timeouts.reset();
        // While it waits the overlay says so.
        const auto shown = kit::StatusHUD::history();
        ASSERT_FALSE(shown.empty()) << c.what;
        EXPECT_EQ(shown.front().text, MapFindHouseViewController::kLoadingText) << c.what;
        ASSERT_TRUE(kt::pumpUntil([&] { return screen->requestFinished(); })) << c.what;
        EXPECT_FALSE(kit::StatusHUD::isVisible()) << c.what;
        EXPECT_FALSE(screen->model().hasCity()) << c.what;
        // Every band stays empty, and the map still moves.
        for (const double zoom : {10.0, 13.0, 15.0, 17.0}) {
            screen->mapView->setZoomLevel(zoom);
            EXPECT_TRUE(screen->markers().empty()) << c.what << " at " << zoom;
        }
        EXPECT_TRUE(kt::drag(screen->mapView, QPointF(100, 300), QPointF(200, 200)));
        navigation->popViewControllerAnimated(false);
        kt::settle();
    }
}

TEST_F(MapSearch, ALateReplyAfterTheScreenWentIsDropped)
{
    server().injectFault(QStringLiteral("newhouse/map"), Fault::Delay, 1, kt::SampleServer::kHeldSeconds);
    {
        std::optional<kt::ClientTimeouts> held(std::in_place, kt::ClientTimeouts::Held);
        auto screen = open();
        waitForRequest(QStringLiteral("newhouse/map"));
        held.reset();
        navigation->popViewControllerAnimated(false);
        kt::settle();
    }
    // The reply comes to no one; the next screen works as ever.
    server().advanceClock(kt::SampleServer::kHeldSeconds);
    ASSERT_TRUE(kt::settleRequests());
    ASSERT_TRUE(kt::statusOverlayGone());
    auto again = open();
    EXPECT_TRUE(loaded(again));
}
