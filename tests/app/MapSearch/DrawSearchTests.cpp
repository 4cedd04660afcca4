// Draw-to-search: the places a drawn shape keeps (a plain box, a concave "C", a figure eight and
// a box traced twice, whose inside only the non-zero winding rule keeps), the shape's overlay and
// bounding rectangle, and the screen's strokes, redraws and cancels with a finger.
#include "MapSearchTestSupport.h"

#include "Map/DrawOverlay.h"
#include "Map/DrawSearchModel.h"
#include "Map/QVDrawSearchMapViewController.h"

#include <gtest/gtest.h>

#include <set>

using namespace maptest;

namespace {

// Corners (latitude, longitude) of the shapes, in drawing order.
const std::vector<kit::Coordinate> kBox{{30.650, 104.082}, {30.650, 104.090}, {30.660, 104.090}, {30.660, 104.082}};
// A "C" open to the east: its mouth between 30.6565 and 30.6635 east of 104.085.
const std::vector<kit::Coordinate> kCShape{{30.670, 104.082},  {30.670, 104.090},  {30.6635, 104.090},
                                           {30.6635, 104.085}, {30.6565, 104.085}, {30.6565, 104.090},
                                           {30.650, 104.090},  {30.650, 104.082}};
// A bow tie drawn in one stroke: its two diagonals cross at 30.655, 104.086.
const std::vector<kit::Coordinate> kEight{{30.650, 104.082}, {30.660, 104.090}, {30.660, 104.082}, {30.650, 104.090}};

QPainterPath mapPath(const std::vector<kit::Coordinate>& corners)
{
    QPainterPath path;
    for (size_t i = 0; i < corners.size(); ++i) {
        const kit::MapPoint p = kit::mapPointForCoordinate(corners[i]);
        if (i == 0)
            path.moveTo(p.x, p.y);
        else
            path.lineTo(p.x, p.y);
    }
    path.closeSubpath();
    return path;
}

// The numbers (from 1) of the sample places at these coordinates.
std::set<int> numbersOf(const std::vector<kit::Coordinate>& pins)
{
    const Value samples = DrawSearchModel::samplePoints();
    std::set<int> numbers;
    for (const kit::Coordinate& pin : pins) {
        for (qsizetype i = 0; i < samples.count(); ++i) {
            if (std::abs(samples.at(i)["latitude"].doubleValue() - pin.latitude) < 1e-5 &&
                std::abs(samples.at(i)["longitude"].doubleValue() - pin.longitude) < 1e-5)
                numbers.insert(static_cast<int>(i) + 1);
        }
    }
    return numbers;
}

std::set<int> allPlaces()
{
    std::set<int> all;
    for (int i = 1; i <= 24; ++i)
        all.insert(i);
    return all;
}

class DrawSearch : public MapScreenTest {
protected:
    std::shared_ptr<QVDrawSearchMapViewController> open()
    {
        auto screen = push(std::make_shared<QVDrawSearchMapViewController>());
        // The whole district in view, so that every corner can be reached with a finger.
        screen->mainMapView->setCenterCoordinate({30.660, 104.086});
        screen->mainMapView->setZoomLevel(14);
        return screen;
    }
    // Taps the draw button and draws through the corners with a finger.
    static void drawShape(QVDrawSearchMapViewController& screen, const std::vector<kit::Coordinate>& corners)
    {
        ASSERT_TRUE(kt::tap(screen.pathButton));
        MapPathView* layer = screen.drawingLayer();
        ASSERT_NE(layer, nullptr);
        std::vector<QPointF> points;
        points.reserve(corners.size());
        for (const kit::Coordinate& corner : corners)
            points.push_back(screen.mainMapView->convertCoordinate(corner, layer));
        stroke(layer, points);
        kt::settle();
    }
};

}  // namespace

TEST(DrawSearchModel, AShapeKeepsExactlyThePlacesInsideIt)
{
    std::vector<kit::Coordinate> twice = kBox;
    twice.insert(twice.end(), kBox.begin(), kBox.end());
    struct Case {
        const char* what;
        std::vector<kit::Coordinate> corners;
        std::set<int> kept;
    };
    const Case cases[] = {
        {"a box", kBox, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"a concave C", kCShape, {1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 13, 14, 15, 16, 17, 19, 20}},
        {"a self-crossing eight: both loops", kEight, {2, 3, 4, 9, 10}},
        {"a box traced twice", twice, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    };
    const Value samples = DrawSearchModel::samplePoints();
    ASSERT_EQ(samples.count(), 24);
    for (const Case& c : cases)
        EXPECT_EQ(numbersOf(DrawSearchModel::pinned(samples, mapPath(c.corners))), c.kept) << c.what;
    EXPECT_EQ(numbersOf(DrawSearchModel::pinned(samples, std::nullopt)), allPlaces());

    // The even-odd rule would have emptied the twice-traced box: the test above tells them apart.
    QPainterPath evenOdd = mapPath(twice);
    evenOdd.setFillRule(Qt::OddEvenFill);
    const kit::MapPoint middle = kit::mapPointForCoordinate({30.655, 104.086});
    EXPECT_FALSE(evenOdd.contains(QPointF(middle.x, middle.y)));

    // Places at latitude or longitude 0 are never pinned.
    const Value odd = Value::array({Value::dictionary({{"latitude", "0"}, {"longitude", "104.08"}}),
                                    Value::dictionary({{"latitude", "30.65"}, {"longitude", "abc"}})});
    EXPECT_TRUE(DrawSearchModel::pinned(odd, std::nullopt).empty());
}

TEST(DrawOverlayShape, PointsBoundsAndTheWayItIsDrawn)
{
    const kit::MapPoint one{100, 200};
    auto single = DrawOverlay::customWithPoints(&one, 1);
    EXPECT_EQ(single->pointCount(), 1);
    const kit::MapRect dot = single->boundingMapRect();
    EXPECT_DOUBLE_EQ(dot.origin.x, 100);
    EXPECT_DOUBLE_EQ(dot.size.width, 1);
    EXPECT_DOUBLE_EQ(dot.size.height, 1);
    const kit::MapPoint flat[] = {{10, 50}, {40, 50}, {25, 50}};
    const kit::MapRect line = DrawOverlay::customWithPoints(flat, 3)->boundingMapRect();
    EXPECT_DOUBLE_EQ(line.size.width, 30);
    EXPECT_DOUBLE_EQ(line.size.height, 1);
    EXPECT_EQ(DrawOverlay::customWithPoints(nullptr, 3)->pointCount(), 0);
    EXPECT_EQ(DrawOverlay::customWithPoints(flat, 0)->pointCount(), 0);
    const DrawOverlay centred(kit::Coordinate{30.65, 104.08});
    EXPECT_DOUBLE_EQ(centred.coordinate().latitude, 30.65);
    EXPECT_DOUBLE_EQ(centred.boundingMapRect().size.width, 1);

    // Two points are a stroked line; three or more a filled area, concave parts left out.
    kit::Window window;
    auto* map = new kit::MapView(QRectF(0, 20, 320, 500));
    map->setTileUrlTemplate(QString());
    map->setCenterCoordinate({30.655, 104.086});
    map->setZoomLevel(15);
    window.addSubview(map);
    window.makeKeyAndVisible();
    auto toPoints = [&](const std::vector<QPointF>& viewPoints) {
        std::vector<kit::MapPoint> points;
        points.reserve(viewPoints.size());
        for (const QPointF& p : viewPoints)
            points.push_back(map->mapPointForViewPoint(p));
        return points;
    };
    struct Painter : kit::MapViewDelegate {
        std::shared_ptr<kit::OverlayView> viewForOverlay(kit::MapView*, const std::shared_ptr<kit::Overlay>& o) override
        {
            auto view = std::make_shared<DrawOverlayView>(std::static_pointer_cast<DrawOverlay>(o));
            view->setStrokeColor(QColor(0, 0, 255));
            view->setFillColor(QColor(0, 200, 0));
            view->setLineWidth(8);
            return view;
        }
    } painter;
    map->setDelegate(&painter);
    const auto twoPoints = toPoints({{40, 100}, {280, 100}});
    map->addOverlay(DrawOverlay::customWithPoints(twoPoints.data(), 2));
    // A "C" whose mouth (x 160..280, y 260..340) stays open.
    const auto cPoints =
        toPoints({{40, 200}, {280, 200}, {280, 260}, {160, 260}, {160, 340}, {280, 340}, {280, 400}, {40, 400}});
    map->addOverlay(DrawOverlay::customWithPoints(cPoints.data(), static_cast<int>(cPoints.size())));
    const QImage shot = map->snapshot();
    auto at = [&](double x, double y) { return shot.pixelColor((QPointF(x, y) * shot.devicePixelRatio()).toPoint()); };
    EXPECT_EQ(at(160, 100), QColor(0, 0, 255));
    EXPECT_EQ(at(100, 300), QColor(0, 200, 0));
    EXPECT_EQ(at(220, 230), QColor(0, 200, 0));
    EXPECT_NE(at(220, 300), QColor(0, 200, 0));
    map->setDelegate(nullptr);
}

TEST_F(DrawSearch, AStrokeKeepsThePlacesInsideItsShapeAndCancelBringsAllBack)
{
    auto screen = open();
    // Every place is pinned at first, those out of view too.
    EXPECT_EQ(numbersOf(screen->pins()), allPlaces());
    EXPECT_EQ(screen->pins().size(), 24u);
    EXPECT_TRUE(screen->btnCancelPath->isHidden());

    drawShape(*screen, kCShape);
    EXPECT_EQ(screen->drawingLayer(), nullptr);
    ASSERT_TRUE(screen->pathOverlay());
    EXPECT_EQ(screen->mainMapView->overlays().size(), 1u);
    EXPECT_EQ(numbersOf(screen->pins()), (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 13, 14, 15, 16, 17, 19, 20}));
    EXPECT_TRUE(screen->pathButton->isSelected());
    EXPECT_FALSE(screen->btnCancelPath->isHidden());
    ASSERT_TRUE(kt::pumpUntil([&] { return screen->mainMapView->tilesLoaded(); }));
    kt::screenshot(window.get(), "draw_search_concave");
    // The shape's inside is tinted, its mouth is not.
    const QImage shot = screen->mainMapView->snapshot();
    auto blueness = [&](const kit::Coordinate& c) {
        const QColor pixel =
            shot.pixelColor((screen->mainMapView->convertCoordinate(c) * shot.devicePixelRatio()).toPoint());
        return pixel.blue() - pixel.red();
    };
    EXPECT_GT(blueness({30.667, 104.087}), blueness({30.660, 104.088}));

    // Drawing again replaces the shape: the pins follow the self-crossing eight.
    drawShape(*screen, kEight);
    EXPECT_EQ(screen->mainMapView->overlays().size(), 1u);
    EXPECT_EQ(numbersOf(screen->pins()), (std::set<int>{2, 3, 4, 9, 10}));
    kt::screenshot(window.get(), "draw_search_eight");

    // A tap is no shape: no overlay and no pins until the next stroke or the cancel button.
    drawShape(*screen, {{30.655, 104.086}});
    EXPECT_TRUE(screen->mainMapView->overlays().empty());
    EXPECT_FALSE(screen->pathOverlay());
    EXPECT_TRUE(screen->pins().empty());

    ASSERT_TRUE(kt::tap(screen->btnCancelPath));
    EXPECT_EQ(screen->pins().size(), 24u);
    EXPECT_FALSE(screen->pathButton->isSelected());
    EXPECT_TRUE(screen->btnCancelPath->isHidden());
    screen->btnClearShapePressed(screen->btnCancelPath);
    EXPECT_EQ(screen->pins().size(), 24u);
    EXPECT_EQ(numbersOf(screen->pins()), allPlaces());
}

TEST_F(DrawSearch, TheDiscoveryTabPageDrawsTheSameWay)
{
    auto screen = std::make_shared<FoundViewController>();
    EXPECT_EQ(screen->tabBarItem().title, QStringLiteral("更多"));
    EXPECT_EQ(screen->tabBarItem().tag, 4);
    push(screen);
    EXPECT_EQ(screen->btnCancelPath->frame().topLeft(), screen->view()->frame().topLeft() + QPointF(12, 100));
    screen->mainMapView->setCenterCoordinate({30.660, 104.086});
    screen->mainMapView->setZoomLevel(14);
    drawShape(*screen, kBox);
    EXPECT_EQ(numbersOf(screen->pins()), (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    ASSERT_TRUE(kt::pumpUntil([&] { return screen->mainMapView->tilesLoaded(); }));
    kt::screenshot(window.get(), "draw_search_found");
}
