// The map view's layers above its tiles: overlays and their views, selection with callouts, the
// region callbacks, fitting annotations and the user-location layer.
#include "kit/testing/Interact.h"
#include "kit/testing/Pump.h"
#include "kit/ui/MapView.h"
#include "kit/ui/Window.h"

#include <QPainterPath>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace kit;
namespace kt = kit::testing;

namespace {

const Coordinate kLayersCentre{30.6570, 104.0660};

class LayersRecorder : public MapViewDelegate {
public:
    std::vector<QString> events;
    std::vector<AnnotationView*> selected;
    std::vector<AnnotationView*> callouts;
    bool giveViews = true;
    // Annotation views of this size that give way to each other (or nudge, when `nudging`); the
    // standard pin when empty.
    QSizeF tagSize;
    bool nudging = false;

    AnnotationView* viewForAnnotation(MapView* map, const std::shared_ptr<Annotation>&) override
    {
        if (tagSize.isEmpty())
            return nullptr;
        if (AnnotationView* view = map->dequeueReusableAnnotationView(QStringLiteral("tag")))
            return view;
        auto* view = new AnnotationView(QStringLiteral("tag"));
        QImage plate(tagSize.toSize(), QImage::Format_ARGB32_Premultiplied);
        plate.fill(QColor(40, 90, 200));
        view->setImage(plate);
        view->setCollides(!nudging);
        view->setNudges(nudging);
        return view;
    }

    std::shared_ptr<OverlayView> viewForOverlay(MapView*, const std::shared_ptr<Overlay>& overlay) override
    {
        if (!giveViews)
            return nullptr;
        if (auto circle = std::dynamic_pointer_cast<CircleOverlay>(overlay)) {
            auto view = std::make_shared<CircleView>(circle);
            view->setFillColor(QColor(255, 0, 0));
            return view;
        }
        if (auto polygon = std::dynamic_pointer_cast<PolygonOverlay>(overlay)) {
            auto view = std::make_shared<PolygonView>(polygon);
            view->setFillColor(QColor(0, 0, 255));
            view->setLineWidth(0);
            return view;
        }
        if (auto line = std::dynamic_pointer_cast<PolylineOverlay>(overlay)) {
            auto view = std::make_shared<PolylineView>(line);
            view->setStrokeColor(QColor(0, 160, 0));
            view->setLineWidth(6);
            return view;
        }
        return nullptr;
    }
    void regionWillChange(MapView*, bool) override { events.push_back(QStringLiteral("will")); }
    void regionDidChange(MapView*, bool) override { events.push_back(QStringLiteral("did")); }
    void didSelectAnnotationView(MapView*, AnnotationView* view) override { selected.push_back(view); }
    void didDeselectAnnotationView(MapView*, AnnotationView*) override { events.push_back(QStringLiteral("deselect")); }
    void calloutTapped(MapView*, AnnotationView* view) override { callouts.push_back(view); }
    void onClickedMapBlank(MapView*, const Coordinate&) override { events.push_back(QStringLiteral("blank")); }
};

struct LayersShown {
    Window window;
    MapView* map = new MapView(QRectF(0, 20, 320, 500));
    LayersRecorder recorder;

    LayersShown()
    {
        map->setTileUrlTemplate(QString());
        map->setDelegate(&recorder);
        map->setCenterCoordinate(kLayersCentre);
        map->setZoomLevel(15);
        window.addSubview(map);
        window.makeKeyAndVisible();
        recorder.events.clear();
    }
};

QColor pixelAt(const QImage& image, const QPointF& point)
{
    return image.pixelColor((point * image.devicePixelRatio()).toPoint());
}

std::shared_ptr<PointAnnotation> titledPoint(const Coordinate& c, const QString& title, const QString& subtitle)
{
    auto annotation = std::make_shared<PointAnnotation>();
    annotation->setCoordinate(c);
    annotation->setTitle(title);
    annotation->setSubtitle(subtitle);
    return annotation;
}

}  // namespace

TEST(MapLayers, OverlaysDrawThroughTheirViewsWhereTheirShapesLie)
{
    LayersShown s;
    MapView* map = s.map;
    // A 300 m circle round the centre, a triangle to its east and a line to its west.
    auto circle = CircleOverlay::circleWithCenterCoordinate(kLayersCentre, 300);
    const QPointF middle = map->convertCoordinate(kLayersCentre);
    auto triangle = PolygonOverlay::polygonWithCoordinates({map->convertPoint(middle + QPointF(80, -40)),
                                                            map->convertPoint(middle + QPointF(140, 0)),
                                                            map->convertPoint(middle + QPointF(80, 40))});
    auto line = PolylineOverlay::polylineWithCoordinates(
        {map->convertPoint(middle + QPointF(-140, -60)), map->convertPoint(middle + QPointF(-140, 60))});
    map->addOverlay(circle);
    map->addOverlay(triangle);
    map->addOverlay(line);
    ASSERT_EQ(map->overlays().size(), 3u);
    ASSERT_NE(map->viewForOverlay(circle), nullptr);
    EXPECT_EQ(map->viewForOverlay(circle)->mapView(), map);

    // The circle's radius on screen is 300 m at this zoom.
    const double metersPerPoint = metersPerMapPointAtLatitude(kLayersCentre.latitude) / map->pointsPerMapPoint();
    const double radius = 300 / metersPerPoint;
    QImage shot = map->snapshot();
    EXPECT_EQ(pixelAt(shot, middle + QPointF(radius - 3, 0)).red(), 255);
    EXPECT_NE(pixelAt(shot, middle + QPointF(radius + 3, 0)), QColor(255, 0, 0));
    EXPECT_EQ(pixelAt(shot, middle + QPointF(100, 0)), QColor(0, 0, 255));
    EXPECT_NE(pixelAt(shot, middle + QPointF(100, -38)), QColor(0, 0, 255));
    EXPECT_EQ(pixelAt(shot, middle + QPointF(-140, 0)), QColor(0, 160, 0));

    // The shapes move with the map.
    map->setCenterCoordinate(map->convertPoint(middle + QPointF(50, 0)));
    shot = map->snapshot();
    EXPECT_EQ(pixelAt(shot, middle + QPointF(50, 0)), QColor(0, 0, 255));

    // Removed, or given no view, a shape is not drawn.
    map->removeOverlay(triangle);
    EXPECT_EQ(map->viewForOverlay(triangle), nullptr);
    EXPECT_NE(pixelAt(map->snapshot(), middle + QPointF(50, 0)), QColor(0, 0, 255));
    s.recorder.giveViews = false;
    map->addOverlay(triangle);
    EXPECT_EQ(map->viewForOverlay(triangle), nullptr);
    EXPECT_NE(pixelAt(map->snapshot(), middle + QPointF(50, 0)), QColor(0, 0, 255));
    map->removeOverlays();
    EXPECT_TRUE(map->overlays().empty());
    EXPECT_EQ(map->viewForOverlay(circle), nullptr);
}

TEST(MapLayers, PolygonsHoldPointsByTheNonZeroWindingRule)
{
    // A concave "C" and a figure eight drawn in one stroke whose loops both turn the same way.
    const std::vector<MapPoint> cShape{{0, 0}, {30, 0}, {30, 10}, {10, 10}, {10, 20}, {30, 20}, {30, 30}, {0, 30}};
    const std::vector<MapPoint> eight{{0, 0}, {20, 0}, {20, 20}, {40, 20}, {40, 40}, {20, 40}, {20, 20}, {0, 20}};
    // A star drawn as one pentagram: its middle is wound twice, inside by non-zero, outside by even-odd.
    std::vector<MapPoint> star;
    for (int i = 0; i < 5; ++i) {
        const double angle = -M_PI / 2 + i * 4 * M_PI / 5;
        star.push_back({100 + 50 * std::cos(angle), 100 + 50 * std::sin(angle)});
    }
    struct Case {
        const char* what;
        const std::vector<MapPoint>* shape;
        MapPoint point;
        bool inside;
    };
    const Case cases[] = {
        {"C: in its back", &cShape, {5, 15}, true},
        {"C: in its upper arm", &cShape, {25, 5}, true},
        {"C: in its mouth", &cShape, {20, 15}, false},
        {"C: outside", &cShape, {40, 15}, false},
        {"eight: first loop", &eight, {10, 10}, true},
        {"eight: second loop", &eight, {30, 30}, true},
        {"eight: beside the loops", &eight, {30, 10}, false},
        {"star: its middle", &star, {100, 100}, true},
        {"star: a point", &star, {100, 60}, true},
        {"star: between two points", &star, {140, 140}, false},
    };
    for (const Case& c : cases) {
        const auto polygon = PolygonOverlay::polygonWithPoints(*c.shape);
        EXPECT_EQ(polygon->containsMapPoint(c.point), c.inside) << c.what;
    }
    EXPECT_FALSE(PolygonOverlay::polygonWithPoints({{0, 0}, {10, 10}})->containsMapPoint({5, 5}));
}

TEST(MapLayers, ATapSelectsShowsTheCalloutAndATapOnItReachesTheDelegate)
{
    LayersShown s;
    MapView* map = s.map;
    auto house =
        titledPoint(map->convertPoint(QPointF(160, 300)), QStringLiteral("锦城府"), QStringLiteral("18000元/平"));
    auto silent = titledPoint(map->convertPoint(QPointF(80, 400)), QString(), QString());
    map->addAnnotations({house, silent});
    AnnotationView* view = map->viewForAnnotation(house);
    ASSERT_NE(view, nullptr);
    view->setCanShowCallout(true);

    kt::tap(view);
    ASSERT_EQ(s.recorder.selected.size(), 1u);
    EXPECT_TRUE(view->isSelected());
    ASSERT_EQ(map->selectedAnnotations().size(), 1u);
    EXPECT_EQ(map->selectedAnnotations()[0], house);
    CalloutView* callout = map->calloutView();
    ASSERT_NE(callout, nullptr);
    EXPECT_EQ(callout->title(), QStringLiteral("锦城府"));
    EXPECT_EQ(callout->subtitle(), QStringLiteral("18000元/平"));
    EXPECT_LT(callout->frame().bottom(), view->frame().top() + 4);
    kt::screenshot(&s.window, "map_callout");

    kt::tap(callout);
    ASSERT_EQ(s.recorder.callouts.size(), 1u);
    EXPECT_EQ(s.recorder.callouts[0], view);

    // Another pin takes the selection; without a title it shows no callout.
    kt::tap(map->viewForAnnotation(silent));
    EXPECT_FALSE(view->isSelected());
    EXPECT_EQ(map->calloutView(), nullptr);
    EXPECT_EQ(map->selectedAnnotations()[0], silent);

    // A blank tap deselects; an annotation removed while selected is deselected with it.
    s.recorder.events.clear();
    kt::tapAt(map, QPointF(300, 40));
    EXPECT_EQ(s.recorder.events, (std::vector<QString>{QStringLiteral("deselect"), QStringLiteral("blank")}));
    EXPECT_TRUE(map->selectedAnnotations().empty());
    map->selectAnnotation(house);
    EXPECT_NE(map->calloutView(), nullptr);
    map->removeAnnotation(house);
    EXPECT_TRUE(map->selectedAnnotations().empty());
    EXPECT_EQ(map->calloutView(), nullptr);
}

namespace {

// The frames of the views of `annotations` that the map shows now.
std::vector<QRectF> visibleFrames(MapView* map, const std::vector<std::shared_ptr<Annotation>>& annotations)
{
    std::vector<QRectF> frames;
    for (const auto& a : annotations) {
        AnnotationView* view = map->viewForAnnotation(a);
        if (view && !view->isHidden() && view->frame().intersects(map->bounds()))
            frames.push_back(view->frame());
    }
    return frames;
}

bool anyTwoOverlap(const std::vector<QRectF>& frames)
{
    for (size_t i = 0; i < frames.size(); ++i) {
        for (size_t j = i + 1; j < frames.size(); ++j) {
            if (frames[i].intersects(frames[j]))
                return true;
        }
    }
    return false;
}

}  // namespace

TEST(MapLayers, CollidingViewsGiveWayToTheFirstAddedOrTheSelectedOne)
{
    LayersShown s;
    MapView* map = s.map;
    s.recorder.tagSize = QSizeF(100, 40);
    // A heap: twelve tags 40 points apart across and 14 down, each overlapping its neighbours.
    std::vector<std::shared_ptr<Annotation>> heap;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column)
            heap.push_back(titledPoint(map->convertPoint(QPointF(100 + 40 * column, 200 + 14 * row)), {}, {}));
    }
    map->addAnnotations(heap);
    const auto first = heap[0];
    const auto second = heap[1];
    AnnotationView* firstView = map->viewForAnnotation(first);
    AnnotationView* secondView = map->viewForAnnotation(second);
    ASSERT_TRUE(firstView && secondView);
    EXPECT_FALSE(firstView->isHidden());
    EXPECT_TRUE(secondView->isHidden());
    EXPECT_TRUE(secondView->isGivingWay());
    EXPECT_FALSE(anyTwoOverlap(visibleFrames(map, heap)));
    // Every view that gives way overlaps one that is shown: none is hidden without need.
    const std::vector<QRectF> shown = visibleFrames(map, heap);
    EXPECT_GE(shown.size(), 2u);
    for (const auto& a : heap) {
        AnnotationView* view = map->viewForAnnotation(a);
        if (view->isHidden()) {
            EXPECT_TRUE(
                std::any_of(shown.begin(), shown.end(), [&](const QRectF& f) { return f.intersects(view->frame()); }));
        }
    }

    // A hidden view is not drawn and takes no tap: where only it lies, the finger finds bare map.
    const QRectF firstFrame = firstView->frame();
    QPointF onlySecond(-1, -1);
    for (double x = secondView->frame().left() + 2; x < secondView->frame().right(); x += 4) {
        const QPointF at(x, secondView->frame().center().y());
        if (std::none_of(shown.begin(), shown.end(), [&](const QRectF& f) { return f.contains(at); }))
            onlySecond = at;
    }
    ASSERT_TRUE(secondView->frame().contains(onlySecond));
    EXPECT_NE(pixelAt(map->snapshot(), onlySecond), QColor(40, 90, 200));
    s.recorder.events.clear();
    kt::tapAt(map, onlySecond);
    EXPECT_TRUE(s.recorder.selected.empty());
    EXPECT_EQ(s.recorder.events, std::vector<QString>{QStringLiteral("blank")});
    // A shown one takes its tap.
    kt::tapAt(map, firstFrame.center());
    ASSERT_EQ(s.recorder.selected.size(), 1u);
    EXPECT_EQ(s.recorder.selected[0], firstView);

    // Selected, a view takes its room from those added before it; deselected, it gives way again.
    map->selectAnnotation(second);
    EXPECT_FALSE(secondView->isHidden());
    EXPECT_TRUE(firstView->isHidden());
    EXPECT_FALSE(anyTwoOverlap(visibleFrames(map, heap)));
    map->deselectAnnotation(second);
    EXPECT_FALSE(firstView->isHidden());
    EXPECT_TRUE(secondView->isHidden());

    // A pan that takes the first one out of sight leaves the second room: both lie on one row, the
    // second 40 points east, so with the first's right edge 10 points off the left the second shows.
    const QPointF firstCentre = map->convertCoordinate(first->coordinate());
    map->setCenterCoordinate(map->convertPoint(QPointF(160 + firstCentre.x() + 60, 250)));
    ASSERT_LT(map->convertCoordinate(first->coordinate()).x() + 50, 0);
    secondView = map->viewForAnnotation(second);
    ASSERT_NE(secondView, nullptr);
    ASSERT_GT(secondView->frame().right(), 0);
    EXPECT_FALSE(secondView->isHidden());
    EXPECT_FALSE(anyTwoOverlap(visibleFrames(map, heap)));

    // Zoomed in far enough, they all stand apart and all show.
    map->setCenterCoordinate(heap[5]->coordinate());
    map->setZoomLevel(18.5);
    for (const auto& a : heap) {
        AnnotationView* view = map->viewForAnnotation(a);
        if (view) {
            EXPECT_FALSE(view->isHidden());
        }
    }
    EXPECT_FALSE(anyTwoOverlap(visibleFrames(map, heap)));

    // A view that does not collide is drawn over the others and hides none.
    map->setZoomLevel(15);
    map->setCenterCoordinate(kLayersCentre);
    s.recorder.tagSize = QSizeF();
    auto pin = titledPoint(first->coordinate(), {}, {});
    map->addAnnotation(pin);
    ASSERT_NE(map->viewForAnnotation(pin), nullptr);
    EXPECT_FALSE(map->viewForAnnotation(pin)->isHidden());
    EXPECT_FALSE(map->viewForAnnotation(first)->isHidden());
}

// Place names set apart: each rectangle that would cover one placed before it moves to the nearest
// place beside them, inside the view when there is room there.
TEST(MapLayers, SpreadApartMovesEachRectangleTheLeastThatUncoversTheOthers)
{
    const QRectF view(0, 0, 320, 500);
    struct Case {
        const char* what;
        std::vector<QRectF> rects;
        // The largest move a rectangle may make.
        double most;
    };
    const Case cases[] = {
        {"apart already", {{10, 10, 100, 100}, {150, 10, 100, 100}, {10, 150, 100, 100}}, 0},
        {"touching is no overlap", {{10, 10, 100, 100}, {110, 10, 100, 100}}, 0},
        {"a little over", {{100, 100, 100, 100}, {180, 110, 100, 100}}, 20},
        {"against the right edge", {{200, 100, 100, 100}, {215, 100, 100, 100}}, 115},
        {"a heap on one spot", std::vector<QRectF>(6, QRectF(110, 200, 100, 100)), 200},
        {"a row crowding in",
         {{60, 200, 100, 100}, {90, 210, 100, 100}, {120, 190, 100, 100}, {150, 205, 100, 100}},
         160},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<QRectF> spread = spreadApart(c.rects, view);
        ASSERT_EQ(spread.size(), c.rects.size());
        EXPECT_EQ(spread.front(), c.rects.front());
        EXPECT_FALSE(anyTwoOverlap(spread));
        for (size_t i = 0; i < spread.size(); ++i) {
            EXPECT_EQ(spread[i].size(), c.rects[i].size());
            EXPECT_TRUE(view.contains(spread[i])) << i;
            const QPointF moved = spread[i].topLeft() - c.rects[i].topLeft();
            EXPECT_LE(std::hypot(moved.x(), moved.y()), c.most + 1e-9) << i;
        }
    }
    // Just beside: the least move that uncovers the first, here to the right.
    const std::vector<QRectF> pair = spreadApart({{100, 100, 100, 100}, {180, 110, 100, 100}}, view);
    EXPECT_EQ(pair[1], QRectF(200, 110, 100, 100));
}

// Views that nudge stay shown and move apart; the first added keeps its place; a pan lays them
// out again from their points.
TEST(MapLayers, NudgingViewsMoveApartAndStayShown)
{
    LayersShown s;
    MapView* map = s.map;
    s.recorder.tagSize = QSizeF(80, 80);
    s.recorder.nudging = true;
    std::vector<std::shared_ptr<Annotation>> close;
    close.reserve(5);
    for (int i = 0; i < 5; ++i)
        close.push_back(titledPoint(map->convertPoint(QPointF(130 + 15 * i, 230 + 10 * i)), {}, {}));
    map->addAnnotations(close);
    EXPECT_EQ(visibleFrames(map, close).size(), close.size());
    EXPECT_FALSE(anyTwoOverlap(visibleFrames(map, close)));
    EXPECT_EQ(map->viewForAnnotation(close[0])->frame().center(), map->convertCoordinate(close[0]->coordinate()));
    for (const auto& a : close) {
        AnnotationView* view = map->viewForAnnotation(a);
        EXPECT_FALSE(view->isGivingWay());
        const QPointF off = view->frame().center() - map->convertCoordinate(a->coordinate());
        EXPECT_LE(std::hypot(off.x(), off.y()), 2 * 80.0);
    }
    map->setCenterCoordinate(map->convertPoint(map->bounds().center() + QPointF(-40, 25)));
    EXPECT_EQ(map->viewForAnnotation(close[0])->frame().center(), map->convertCoordinate(close[0]->coordinate()));
    EXPECT_FALSE(anyTwoOverlap(visibleFrames(map, close)));
}

// The scale bar is drawn over the annotation views on a plate of its own: a pin standing where it
// is neither hides it nor shows through.
TEST(MapLayers, TheScaleBarStaysClearOverAPin)
{
    LayersShown s;
    MapView* map = s.map;
    s.recorder.tagSize = QSizeF(120, 40);
    map->setShowsScaleBar(true);
    ScaleBarView* bar = map->scaleBarView();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->text(), QStringLiteral("200米"));
    // A tag on the bar, and a view of its own (drawn as a widget, not in the map's pass) beside it.
    auto tag = titledPoint(map->convertPoint(bar->frame().center()), {}, {});
    map->addAnnotation(tag);
    ASSERT_TRUE(map->viewForAnnotation(tag)->frame().contains(bar->frame().center()));
    for (const double ratio : {2.0, 1.625, 1.0}) {
        SCOPED_TRACE(ratio);
        QImage shot((map->bounds().size() * ratio).toSize(), QImage::Format_RGB32);
        shot.setDevicePixelRatio(ratio);
        map->render(&shot);
        // The plate inside its rounded corners.
        const QRectF plate = bar->frame().adjusted(3, 3, -3, -3);
        const QRect pixels = QRectF(plate.topLeft() * ratio, plate.size() * ratio).toAlignedRect() & shot.rect();
        int tagPixels = 0;
        for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
            for (int x = pixels.left(); x <= pixels.right(); ++x)
                tagPixels += (shot.pixel(x, y) & 0xffffff) == (QColor(40, 90, 200).rgb() & 0xffffff) ? 1 : 0;
        }
        EXPECT_EQ(tagPixels, 0);
        // The bar's line, dark across the middle of its length.
        const QPointF line(bar->frame().left() + 4 + bar->length() / 2, bar->frame().bottom() - 5);
        EXPECT_LT(pixelAt(shot, line).lightness(), 100);
    }
    kt::screenshot(&s.window, "map_scale_bar_over_pin");
    // The bar takes no touch: a tap on it reaches the tag beneath.
    ASSERT_TRUE(kt::tapAt(map, bar->frame().center()));
    ASSERT_EQ(s.recorder.selected.size(), 1u);
    EXPECT_EQ(s.recorder.selected.front(), map->viewForAnnotation(tag));
}

TEST(MapLayers, RegionCallbacksComeInPairsForCodeAndGestures)
{
    LayersShown s;
    MapView* map = s.map;
    const std::vector<QString> pair{QStringLiteral("will"), QStringLiteral("did")};
    map->setCenterCoordinate({30.66, 104.07}, true);
    EXPECT_EQ(s.recorder.events, pair);
    s.recorder.events.clear();
    map->setZoomLevel(16);
    EXPECT_EQ(s.recorder.events, pair);
    s.recorder.events.clear();
    ASSERT_TRUE(kt::drag(map, QPointF(100, 300), QPointF(200, 200), 8));
    EXPECT_EQ(s.recorder.events, pair);

    // With scrolling off a drag moves nothing and is no region change.
    s.recorder.events.clear();
    map->setScrollEnabled(false);
    const Coordinate before = map->centerCoordinate();
    ASSERT_TRUE(kt::drag(map, QPointF(100, 300), QPointF(200, 200), 8));
    EXPECT_DOUBLE_EQ(map->centerCoordinate().latitude, before.latitude);
    EXPECT_TRUE(std::find(s.recorder.events.begin(), s.recorder.events.end(), QStringLiteral("will")) ==
                s.recorder.events.end());
}

TEST(MapLayers, ShowAnnotationsFitsThemAllAtTheDeepestZoom)
{
    LayersShown s;
    MapView* map = s.map;
    std::vector<std::shared_ptr<Annotation>> spread;
    for (const auto& [north, east] : {std::pair{0.0, 0.0}, {0.05, 0.02}, {-0.03, 0.08}, {0.01, -0.06}})
        spread.push_back(titledPoint({kLayersCentre.latitude + north, kLayersCentre.longitude + east}, {}, {}));
    map->addAnnotations(spread);
    map->showAnnotations(spread);
    const double fitted = map->zoomLevel();
    auto allShown = [&] {
        for (const auto& a : spread) {
            if (!map->bounds().contains(map->convertCoordinate(a->coordinate())))
                return false;
        }
        return true;
    };
    EXPECT_TRUE(allShown());
    for (const auto& a : spread)
        EXPECT_NE(map->viewForAnnotation(a), nullptr);
    map->setZoomLevel(fitted + 1);
    EXPECT_FALSE(allShown());
}

TEST(MapLayers, TheUserLocationLayerFollowsAndOutlivesTheAnnotations)
{
    LayersShown s;
    MapView* map = s.map;
    const Coordinate here{30.6420, 104.0430};
    map->updateLocationData(here, 200);
    EXPECT_FALSE(map->isUserLocationVisible());  // not shown yet
    map->setShowsUserLocation(true);
    map->setUserTrackingMode(MapView::UserTrackingMode::Follow);
    EXPECT_NEAR(map->centerCoordinate().latitude, here.latitude, 1e-9);
    EXPECT_TRUE(map->isUserLocationVisible());
    const QPointF dot = map->convertCoordinate(here);
    QImage shot = map->snapshot();
    EXPECT_GT(pixelAt(shot, dot).blue(), 200);
    EXPECT_LT(pixelAt(shot, dot).red(), 100);
    // The accuracy circle tints the ground 20 points out; hidden, it does not.
    const QColor tinted = pixelAt(shot, dot + QPointF(20, 0));
    map->setShowsAccuracyCircle(false);
    EXPECT_NE(pixelAt(map->snapshot(), dot + QPointF(20, 0)), tinted);

    map->removeAnnotations();
    EXPECT_TRUE(map->isUserLocationVisible());
    // Following, a new fix moves the map; not following, it does not.
    const Coordinate there{30.6500, 104.0500};
    map->updateLocationData(there);
    EXPECT_NEAR(map->centerCoordinate().longitude, there.longitude, 1e-9);
    map->setUserTrackingMode(MapView::UserTrackingMode::None);
    map->updateLocationData(here);
    EXPECT_NEAR(map->centerCoordinate().longitude, there.longitude, 1e-9);
    EXPECT_NEAR(map->userLocation().latitude, here.latitude, 1e-12);
}

TEST(MapLayers, MapRectsAndRegionsConvertBothWays)
{
    const MapPoint a = mapPointForCoordinate({30.70, 104.00});
    const MapPoint b = mapPointForCoordinate({30.60, 104.12});
    MapRect rect{a, {0, 0}};
    rect = mapRectUnion(rect, b);
    EXPECT_DOUBLE_EQ(rect.minX(), a.x);
    EXPECT_DOUBLE_EQ(rect.maxY(), b.y);
    const CoordinateRegion region = regionForMapRect(rect);
    EXPECT_NEAR(region.span.latitudeDelta, 0.10, 1e-9);
    EXPECT_NEAR(region.span.longitudeDelta, 0.12, 1e-9);
    const MapRect back = mapRectForRegion(region);
    EXPECT_NEAR(back.size.width, rect.size.width, 1e-6);
    EXPECT_NEAR(back.size.height, rect.size.height, rect.size.height * 1e-3);
    // 1 km east at the equator is about 1 km.
    EXPECT_NEAR(metersBetweenCoordinates({0, 0}, {0, 0.008983}), 1000, 1);
}
