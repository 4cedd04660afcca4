// The map view: its projection and conversions, region fitting, annotation views and their
// reuse, finger gestures, and tiles from the sample server (down, slow, working and kept on disk).
#include "kit/net/TileLoader.h"
#include "kit/testing/Interact.h"
#include "kit/testing/Pump.h"
#include "kit/testing/ServerFixture.h"
#include "kit/ui/MapView.h"
#include "kit/ui/Window.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <optional>
#include <set>

using namespace kit;
namespace kt = kit::testing;

namespace {

const Coordinate kChengdu{30.6570, 104.0660};
const Coordinate kBeijing{39.9042, 116.4074};
const QColor kBackground(242, 239, 233);
const QColor kGrid(220, 216, 208);
const double kNaN = std::numeric_limits<double>::quiet_NaN();

class MapRecorder : public MapViewDelegate {
public:
    int regionChanges = 0;
    std::vector<Coordinate> blankTaps;
    std::vector<AnnotationView*> selected;
    int viewsMade = 0;
    // Views of this identifier, dequeued when the map has one.
    QString identifier;

    AnnotationView* viewForAnnotation(MapView* map, const std::shared_ptr<Annotation>&) override
    {
        if (identifier.isEmpty())
            return nullptr;
        if (AnnotationView* view = map->dequeueReusableAnnotationView(identifier))
            return view;
        ++viewsMade;
        auto* view = new PinAnnotationView(identifier);
        return view;
    }
    void regionDidChange(MapView*, bool) override { ++regionChanges; }
    void didSelectAnnotationView(MapView*, AnnotationView* view) override { selected.push_back(view); }
    void onClickedMapBlank(MapView*, const Coordinate& coordinate) override { blankTaps.push_back(coordinate); }
};

std::shared_ptr<PointAnnotation> pointAt(const Coordinate& c)
{
    auto annotation = std::make_shared<PointAnnotation>();
    annotation->setCoordinate(c);
    return annotation;
}

void expectNear(const QPointF& actual, const QPointF& expected, double tolerance, const std::string& what)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance) << what;
    EXPECT_NEAR(actual.y(), expected.y(), tolerance) << what;
}

// Pixels of `image` (in view points of `rect`) that are neither the map's background nor its grid.
double tileShare(const QImage& image, const QRectF& rect)
{
    const double ratio = image.devicePixelRatio();
    const QRect pixels = QRectF(rect.topLeft() * ratio, rect.size() * ratio).toAlignedRect() & image.rect();
    int other = 0, all = 0;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            const QRgb c = image.pixel(x, y) & 0xffffff;
            ++all;
            if (c != (kBackground.rgb() & 0xffffff) && c != (kGrid.rgb() & 0xffffff))
                ++other;
        }
    }
    return all ? static_cast<double>(other) / all : 0;
}

// The rectangle in `map` of tile x, y at zoom z.
QRectF tileRect(const MapView& map, int z, int x, int y)
{
    const double side = MapView::kWorldSize / std::ldexp(1.0, z);
    const QPointF a = map.convertCoordinate(MapView::coordinateForMapPoint({x * side, y * side}));
    const QPointF b = map.convertCoordinate(MapView::coordinateForMapPoint({(x + 1) * side, (y + 1) * side}));
    return QRectF(a, b);
}

std::pair<int, int> tileOf(const Coordinate& c, int z)
{
    const MapPoint p = MapView::mapPointForCoordinate(c);
    const double side = MapView::kWorldSize / std::ldexp(1.0, z);
    return {static_cast<int>(p.x / side), static_cast<int>(p.y / side)};
}

void sendWheel(MapView* map, const QPointF& at, int angle, Qt::KeyboardModifiers modifiers)
{
    QWheelEvent event(at, map->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton, modifiers, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(map, &event);
}

// A map on a shown window, drawing its grid until a test gives it tiles.
struct Shown {
    Window window;
    MapView* map = new MapView(QRectF(0, 20, 320, 500));
    MapRecorder recorder;

    Shown()
    {
        map->setTileUrlTemplate(QString());
        map->setDelegate(&recorder);
        window.addSubview(map);
        window.makeKeyAndVisible();
    }
};

// Both tile caches emptied, so that every tile is downloaded again.
void clearTileCaches()
{
    TileLoader::shared().clearMemory();
    TileLoader::shared().forgetFailures();
    bool cleared = false;
    TileLoader::shared().clearDisk([&] { cleared = true; });
    ASSERT_TRUE(kt::pumpUntil([&] { return cleared; }));
}

// A tile server that can go down: it passes every connection on to the sample server until
// goDown(), after which its port refuses them.
class Relay {
public:
    Relay()
    {
        EXPECT_TRUE(listener_.listen(QHostAddress::LocalHost));
        port_ = listener_.serverPort();
        QObject::connect(&listener_, &QTcpServer::newConnection, &listener_, [this] {
            while (QTcpSocket* client = listener_.nextPendingConnection()) {
                auto* upstream = new QTcpSocket(&listener_);
                upstream->connectToHost(QHostAddress::LocalHost, kt::SampleServer::shared().port());
                pipe(client, upstream);
                pipe(upstream, client);
            }
        });
    }
    QString tileTemplate() const { return QStringLiteral("http://127.0.0.1:%1/map/tile/{z}/{x}/{y}.png").arg(port_); }
    void goDown()
    {
        listener_.close();
        for (QTcpSocket* socket : listener_.findChildren<QTcpSocket*>())
            socket->abort();
    }

private:
    static void pipe(QTcpSocket* from, QTcpSocket* to)
    {
        QObject::connect(from, &QTcpSocket::readyRead, to, [from, to] { to->write(from->readAll()); });
        QObject::connect(from, &QTcpSocket::disconnected, to, [to] { to->disconnectFromHost(); });
    }
    QTcpServer listener_;
    quint16 port_ = 0;  // kept: a closed listener has none
};

// A tile server whose every tile is one flat colour. Its address names the colour, so that no
// tile kept on disk from another colour is taken for one of these.
class FlatTiles {
public:
    explicit FlatTiles(const QColor& colour) : colour_(colour)
    {
        QImage tile(256, 256, QImage::Format_RGB32);
        tile.fill(colour);
        QBuffer buffer(&png_);
        buffer.open(QIODevice::WriteOnly);
        tile.save(&buffer, "PNG");
        EXPECT_TRUE(listener_.listen(QHostAddress::LocalHost));
        QObject::connect(&listener_, &QTcpServer::newConnection, &listener_, [this] {
            while (QTcpSocket* client = listener_.nextPendingConnection()) {
                auto request = std::make_shared<QByteArray>();
                QObject::connect(client, &QTcpSocket::readyRead, client, [this, client, request] {
                    request->append(client->readAll());
                    if (!request->contains("\r\n\r\n"))
                        return;
                    client->write(
                        "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nConnection: close\r\nContent-Length: " +
                        QByteArray::number(png_.size()) + "\r\n\r\n" + png_);
                    client->disconnectFromHost();
                });
                QObject::connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
            }
        });
    }
    QString tileTemplate() const
    {
        return QStringLiteral("http://127.0.0.1:%1/flat/%2/{z}/{x}/{y}.png")
            .arg(listener_.serverPort())
            .arg(colour_.name().mid(1));
    }

private:
    QColor colour_;
    QByteArray png_;
    QTcpServer listener_;
};

// The tile GETs the sample server received since its last reset.
QStringList tileGets()
{
    QStringList paths;
    const Value log = kt::SampleServer::shared().requests();
    for (qsizetype i = 0; i < log.count(); ++i) {
        const QString path = log.at(i)["path"].toString();
        if (log.at(i)["method"].toString() == u"GET" && path.startsWith(u"/map/tile/"))
            paths << path;
    }
    return paths;
}

}  // namespace

TEST(MapView, ProjectionRoundTripsAndClampsAtThePoles)
{
    const double world = MapView::kWorldSize;
    // Where the usual Web Mercator formulas put a point, worked out here apart from the map's own.
    auto expected = [&](const Coordinate& c) {
        const double phi = c.latitude * std::numbers::pi / 180;
        return MapPoint{(c.longitude + 180) / 360 * world,
                        (1 - std::asinh(std::tan(phi)) / std::numbers::pi) / 2 * world};
    };
    const Coordinate points[] = {{0, 0},        kChengdu,        kBeijing,         {-33.8688, 151.2093},
                                 {51.5, -0.12}, {85.05, 179.99}, {-85.05, -179.99}};
    for (const Coordinate& c : points) {
        const MapPoint p = MapView::mapPointForCoordinate(c);
        EXPECT_NEAR(p.x, expected(c).x, 1e-6) << c.latitude << "," << c.longitude;
        EXPECT_NEAR(p.y, expected(c).y, 1e-6) << c.latitude << "," << c.longitude;
        const Coordinate back = MapView::coordinateForMapPoint(p);
        EXPECT_NEAR(back.latitude, c.latitude, 1e-9);
        EXPECT_NEAR(back.longitude, c.longitude, 1e-9);
    }
    // Beyond Web Mercator's edge a point lands on the edge, not past it.
    EXPECT_NEAR(MapView::mapPointForCoordinate({89.9, 10}).y, 0, 1e-6);
    EXPECT_NEAR(MapView::mapPointForCoordinate({-90, 10}).y, world, 1e-6);
    EXPECT_NEAR(MapView::coordinateForMapPoint({0, 0}).latitude, 85.0511287798, 1e-9);
    EXPECT_TRUE(std::isnan(MapView::mapPointForCoordinate({kNaN, 0}).x));
}

TEST(MapView, ConvertsBetweenCoordinatesAndPointsAtEveryZoom)
{
    MapView map(QRectF(0, 0, 320, 240));
    map.setCenterCoordinate(kChengdu);
    for (const double zoom : {3.0, 7.5, 12.0, 16.25, 19.0}) {
        map.setZoomLevel(zoom);
        const std::string at = "zoom " + std::to_string(zoom);
        EXPECT_DOUBLE_EQ(map.zoomLevel(), zoom);
        expectNear(map.convertCoordinate(kChengdu), QPointF(160, 120), 1e-6, at);
        for (const QPointF p : {QPointF(0, 0), QPointF(319, 239), QPointF(10, 200)})
            expectNear(map.convertCoordinate(map.convertPoint(p)), p, 1e-6, at);
        // 256 points across are 360 / 2^zoom degrees of longitude, at any zoom.
        EXPECT_NEAR(map.convertPoint(QPointF(160 + 256, 120)).longitude - kChengdu.longitude, 360 / std::pow(2.0, zoom),
                    1e-9)
            << at;
    }

    // The zoom levels run from 3 to 19.
    for (const auto& [asked, got] :
         std::vector<std::pair<double, double>>{{25, 19}, {0, 3}, {-1e300, 3}, {14.5, 14.5}}) {
        map.setZoomLevel(asked);
        EXPECT_EQ(map.zoomLevel(), got) << asked;
    }

    // What is not a place on the earth changes nothing and converts to nothing.
    map.setZoomLevel(12);
    const Coordinate before = map.centerCoordinate();
    for (const Coordinate& bad : {Coordinate{kNaN, 104}, Coordinate{30, kNaN}, Coordinate{91, 0}, Coordinate{0, 181},
                                  Coordinate{std::numeric_limits<double>::infinity(), 0}}) {
        map.setCenterCoordinate(bad);
        map.setRegion({bad, {0.1, 0.1}});
        EXPECT_NEAR(map.centerCoordinate().latitude, before.latitude, 1e-9);
        EXPECT_NEAR(map.centerCoordinate().longitude, before.longitude, 1e-9);
        EXPECT_EQ(map.zoomLevel(), 12);
        const QPointF p = map.convertCoordinate(bad);
        EXPECT_TRUE(std::isnan(p.x()) && std::isnan(p.y()));
    }
    map.setZoomLevel(kNaN);
    map.setZoomLevel(std::numeric_limits<double>::infinity());
    EXPECT_EQ(map.zoomLevel(), 12);
    EXPECT_FALSE(map.convertPoint(QPointF(kNaN, 3)).isValid());
    // A region with a good centre and a useless span moves the map but keeps its zoom.
    map.setRegion({kBeijing, {kNaN, -1}});
    EXPECT_NEAR(map.centerCoordinate().latitude, kBeijing.latitude, 1e-9);
    EXPECT_EQ(map.zoomLevel(), 12);
    // An annotation in no place gets no view, and the map still draws.
    auto lost = pointAt({kNaN, kNaN});
    map.addAnnotation(lost);
    EXPECT_EQ(map.viewForAnnotation(lost), nullptr);
    EXPECT_FALSE(map.snapshot().isNull());
}

TEST(MapView, RegionsFitAtTheDeepestWholeZoomThatShowsThemWhole)
{
    MapView map(QRectF(0, 0, 320, 240));
    // A span of exactly 320 points at zoom 12 fits there, and a hair more needs zoom 11.
    const double atTwelve = 360 / std::pow(2.0, 12) * 320 / 256;
    struct Case {
        CoordinateRegion wanted;
        std::optional<double> zoom;  // known answer, where there is one
    };
    const Case cases[] = {
        {{kChengdu, {1e-4, atTwelve}}, 12},
        {{kChengdu, {1e-4, atTwelve * 1.001}}, 11},
        {{kChengdu, {0.1, 0.1}}, std::nullopt},
        {{kChengdu, {0.5, 0.01}}, std::nullopt},  // tall
        {{kChengdu, {0.001, 2.0}}, std::nullopt},  // wide
        {{kChengdu, {1e-7, 1e-7}}, 19},  // smaller than the deepest level shows
        {{{0, 0}, {170, 350}}, 3},  // more than the shallowest level shows
        {{{84, 10}, {10, 10}}, std::nullopt},  // reaching past the pole
    };
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.wanted.span.latitudeDelta) + " x " +
            std::to_string(c.wanted.span.longitudeDelta) + " at " + std::to_string(c.wanted.center.latitude);
        const CoordinateRegion fitted = map.regionThatFits(c.wanted);
        EXPECT_NEAR(fitted.center.latitude, c.wanted.center.latitude, 1e-9) << what;
        EXPECT_NEAR(fitted.center.longitude, c.wanted.center.longitude, 1e-9) << what;
        map.setRegion(c.wanted);
        const double zoom = map.zoomLevel();
        EXPECT_EQ(zoom, std::floor(zoom)) << what;
        if (c.zoom) {
            EXPECT_EQ(zoom, *c.zoom) << what;
        }
        const CoordinateRegion shown = map.region();
        EXPECT_NEAR(shown.span.latitudeDelta, fitted.span.latitudeDelta, 1e-9) << what;
        EXPECT_NEAR(shown.span.longitudeDelta, fitted.span.longitudeDelta, 1e-9) << what;
        if (zoom > MapView::kMinZoomLevel) {
            // All of it shows ...
            const double northEdge = std::min(c.wanted.center.latitude + c.wanted.span.latitudeDelta / 2, 85.05);
            EXPECT_LE(map.convertCoordinate({northEdge, c.wanted.center.longitude}).y(), 240 / 2.0 + 1e-6) << what;
            EXPECT_GE(shown.span.longitudeDelta, c.wanted.span.longitudeDelta - 1e-9) << what;
            EXPECT_GE(map.convertCoordinate(
                             {c.wanted.center.latitude - c.wanted.span.latitudeDelta / 2, c.wanted.center.longitude})
                          .y(),
                      -1e-6)
                << what;
        }
        if (zoom < MapView::kMaxZoomLevel) {
            // ... and one level deeper it would not.
            MapView deeper(QRectF(0, 0, 320, 240));
            deeper.setCenterCoordinate(c.wanted.center);
            deeper.setZoomLevel(zoom + 1);
            const CoordinateRegion tooNear = deeper.region();
            EXPECT_TRUE(tooNear.span.longitudeDelta < c.wanted.span.longitudeDelta ||
                        tooNear.span.latitudeDelta < c.wanted.span.latitudeDelta - 1e-9)
                << what;
        }
    }
}

TEST(MapView, AnnotationViewsOutOfSightOrRemovedAreReused)
{
    MapView map(QRectF(0, 0, 320, 240));
    MapRecorder recorder;
    recorder.identifier = QStringLiteral("house");
    map.setDelegate(&recorder);
    map.setCenterCoordinate(kChengdu);
    map.setZoomLevel(14);

    std::vector<std::shared_ptr<PointAnnotation>> houses;
    for (const double east : {-0.004, 0.0, 0.004}) {
        houses.push_back(pointAt({kChengdu.latitude, kChengdu.longitude + east}));
        map.addAnnotation(houses.back());
    }
    std::set<AnnotationView*> views;
    for (const auto& house : houses) {
        AnnotationView* view = map.viewForAnnotation(house);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->annotation(), house);
        expectNear(view->center() - view->centerOffset(), map.convertCoordinate(house->coordinate()), 1, "placed");
        views.insert(view);
    }
    EXPECT_EQ(recorder.viewsMade, 3);

    // Out of sight: the views go back to the queue; in sight again, they come out of it.
    map.setCenterCoordinate(kBeijing);
    for (const auto& house : houses)
        EXPECT_EQ(map.viewForAnnotation(house), nullptr);
    map.setCenterCoordinate(kChengdu);
    for (const auto& house : houses)
        EXPECT_TRUE(views.count(map.viewForAnnotation(house)));
    EXPECT_EQ(recorder.viewsMade, 3);

    // A removed annotation's view shows the next one added, and nothing points at the old one.
    AnnotationView* freed = map.viewForAnnotation(houses[1]);
    map.removeAnnotation(houses[1]);
    EXPECT_EQ(map.viewForAnnotation(houses[1]), nullptr);
    EXPECT_EQ(freed->annotation(), nullptr);
    auto newcomer = pointAt({kChengdu.latitude + 0.002, kChengdu.longitude});
    map.addAnnotation(newcomer);
    EXPECT_EQ(map.viewForAnnotation(newcomer), freed);
    EXPECT_EQ(recorder.viewsMade, 3);

    // Views of another identifier are not handed out for this one; a delegate with no view of
    // its own gets the standard pin, reused as well.
    EXPECT_EQ(map.dequeueReusableAnnotationView(QStringLiteral("other")), nullptr);
    recorder.identifier.clear();
    auto plain = pointAt(kChengdu);
    map.addAnnotation(plain);
    AnnotationView* pin = map.viewForAnnotation(plain);
    ASSERT_NE(dynamic_cast<PinAnnotationView*>(pin), nullptr);
    map.removeAnnotations();
    EXPECT_TRUE(map.annotations().empty());
    map.addAnnotation(plain);
    EXPECT_EQ(map.viewForAnnotation(plain), pin);
}

TEST(MapView, FingerDragsPanAndTapsReachTheDelegate)
{
    Shown s;
    MapView* map = s.map;
    map->setCenterCoordinate(kChengdu);
    map->setZoomLevel(12);
    s.recorder.regionChanges = 0;

    // The place under the finger stays under it; the delegate hears of it once, at the end.
    const QPointF from(100, 300), to(220, 140);
    const Coordinate grabbed = map->convertPoint(from);
    ASSERT_TRUE(kt::drag(map, from, to, 10));
    expectNear(map->convertCoordinate(grabbed), to, 1e-6, "dragged");
    EXPECT_EQ(s.recorder.regionChanges, 1);
    EXPECT_TRUE(s.recorder.blankTaps.empty());
    EXPECT_TRUE(s.recorder.selected.empty());

    // A tap on bare map tells where; a tap on the pin selects its view and is no blank tap.
    const QPointF bare(40, 60);
    kt::tapAt(map, bare);
    ASSERT_EQ(s.recorder.blankTaps.size(), 1u);
    EXPECT_NEAR(s.recorder.blankTaps[0].latitude, map->convertPoint(bare).latitude, 1e-9);
    EXPECT_NEAR(s.recorder.blankTaps[0].longitude, map->convertPoint(bare).longitude, 1e-9);
    auto house = pointAt(map->convertPoint(QPointF(200, 260)));
    map->addAnnotation(house);
    AnnotationView* pin = map->viewForAnnotation(house);
    ASSERT_NE(pin, nullptr);
    kt::tap(pin);
    ASSERT_EQ(s.recorder.selected.size(), 1u);
    EXPECT_EQ(s.recorder.selected[0], pin);
    EXPECT_EQ(s.recorder.blankTaps.size(), 1u);
    EXPECT_EQ(s.recorder.regionChanges, 1);
}

TEST(MapView, CtrlWheelPinchesAroundThePointerWithinTheZoomLevels)
{
    kt::VirtualClock clock;
    Shown s;
    MapView* map = s.map;
    map->setCenterCoordinate(kChengdu);
    map->setZoomLevel(12);
    s.recorder.regionChanges = 0;

    const QPointF pointer(90, 380);
    const Coordinate under = map->convertPoint(pointer);
    sendWheel(map, pointer, 120, Qt::ControlModifier);
    sendWheel(map, pointer, 120, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(map->zoomLevel(), 13);
    expectNear(map->convertCoordinate(under), pointer, 1e-6, "pinched");
    // One gesture, told once the wheel rests.
    EXPECT_EQ(s.recorder.regionChanges, 0);
    clock.advance(1);
    EXPECT_TRUE(kt::pumpUntil([&] { return s.recorder.regionChanges > 0; }));
    kt::settle();
    EXPECT_EQ(s.recorder.regionChanges, 1);

    for (int i = 0; i < 30; ++i)
        sendWheel(map, pointer, 120, Qt::ControlModifier);
    EXPECT_EQ(map->zoomLevel(), MapView::kMaxZoomLevel);
    sendWheel(map, pointer, -120 * 80, Qt::ControlModifier);
    EXPECT_EQ(map->zoomLevel(), MapView::kMinZoomLevel);
    // A plain wheel is the page's, not the map's.
    sendWheel(map, pointer, 120, Qt::NoModifier);
    EXPECT_EQ(map->zoomLevel(), MapView::kMinZoomLevel);
    clock.advance(1);
    EXPECT_TRUE(kt::pumpUntil([&] { return s.recorder.regionChanges > 1; }));
    kt::settle();
    EXPECT_EQ(s.recorder.regionChanges, 2);
}

TEST(MapView, ATileServerThatIsDownLeavesTheGrid)
{
    TileLoader::shared().clearMemory();
    const quint16 closedPort = kt::closedPort();
    Shown s;
    MapView* map = s.map;
    map->setCenterCoordinate(kChengdu);
    map->setZoomLevel(11);
    for (const QString& address : {QStringLiteral("http://127.0.0.1:%1/{z}/{x}/{y}.png").arg(closedPort),
                                   QStringLiteral("not an address {z}/{x}/{y}")}) {
        map->setTileUrlTemplate(address);
        EXPECT_TRUE(kt::pumpUntil([] { return TileLoader::shared().pendingCount() == 0; })) << address.toStdString();
        EXPECT_FALSE(map->tilesLoaded());
        EXPECT_EQ(tileShare(map->snapshot(), map->bounds()), 0) << address.toStdString();
        // A failed square is not asked for again at every repaint.
        map->setZoomLevel(11);
        EXPECT_EQ(TileLoader::shared().pendingCount(), 0);
    }
    // The server back: its tiles cover the grid.
    map->setTileUrlTemplate(kt::SampleServer::shared().root() + QStringLiteral("map/tile/{z}/{x}/{y}.png"));
    EXPECT_TRUE(kt::pumpUntil([&] { return map->tilesLoaded(); }));
    EXPECT_GT(tileShare(map->snapshot(), map->bounds()), 0.95);
}

TEST(MapView, ASlowTileLeavesItsSquareToTheGridUntilItArrives)
{
    kt::SampleServer& server = kt::SampleServer::shared();
    server.reset();
    clearTileCaches();
    const int z = 13;
    const auto [x, y] = tileOf(kBeijing, z);
    const QString slowPath = QStringLiteral("map/tile/%1/%2/%3.png").arg(z).arg(x).arg(y);
    server.injectFault(slowPath, kt::SampleServer::Fault::Delay, 1, 12.0);

    Shown s;
    MapView* map = s.map;
    map->setCenterCoordinate(kBeijing);
    map->setZoomLevel(z);
    map->setTileUrlTemplate(server.root() + QStringLiteral("map/tile/{z}/{x}/{y}.png"));
    // Every other square gets its tile while the slow one is still on its way.
    ASSERT_TRUE(kt::pumpUntil([] { return TileLoader::shared().pendingCount() == 1; }));
    EXPECT_FALSE(map->tilesLoaded());
    const QRectF slowSquare = tileRect(*map, z, x, y).intersected(map->bounds());
    ASSERT_FALSE(slowSquare.isEmpty());
    QImage shot = map->snapshot();
    EXPECT_EQ(tileShare(shot, slowSquare.adjusted(1, 1, -1, -1)), 0);
    // The neighbour that shows most.
    QRectF elsewhere;
    for (const auto& [dx, dy] : {std::pair(1, 0), std::pair(-1, 0), std::pair(0, 1), std::pair(0, -1)}) {
        const QRectF part = map->bounds().intersected(tileRect(*map, z, x + dx, y + dy));
        if (part.width() * part.height() > elsewhere.width() * elsewhere.height())
            elsewhere = part;
    }
    ASSERT_GT(elsewhere.width() * elsewhere.height(), 2000);
    EXPECT_GT(tileShare(shot, elsewhere), 0.9);
    kt::screenshot(&s.window, "map_slow_tile");

    // Its answer comes at last and fills the square.
    server.advanceClock(12.5);
    EXPECT_TRUE(kt::pumpUntil([&] { return map->tilesLoaded(); }));
    EXPECT_GT(tileShare(map->snapshot(), slowSquare), 0.95);
}

TEST(MapView, TilesThatLeaveTheViewAreNoLongerWaitedFor)
{
    TileLoader::shared().clearMemory();
    // A server that takes every connection and never answers.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    std::vector<QTcpSocket*> held;
    QObject::connect(&silent, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* socket = silent.nextPendingConnection())
            held.push_back(socket);
    });
    Shown s;
    MapView* map = s.map;
    map->setCenterCoordinate(kChengdu);
    map->setZoomLevel(12);
    map->setTileUrlTemplate(QStringLiteral("http://127.0.0.1:%1/{z}/{x}/{y}.png").arg(silent.serverPort()));
    const std::size_t running =
        std::min<std::size_t>(TileLoader::shared().pendingCount(), TileLoader::kMaxConcurrentDownloads);
    ASSERT_GT(running, 0u);
    ASSERT_TRUE(kt::pumpUntil([&] { return held.size() >= running; }));
    EXPECT_EQ(tileShare(map->snapshot(), map->bounds()), 0);

    // Far away, the old squares' downloads are aborted (their connections close) and the new
    // squares are asked for in their place.
    const std::vector<QTcpSocket*> first = held;
    map->setCenterCoordinate(kBeijing);
    EXPECT_LE(TileLoader::shared().pendingCount(), 9);  // what a 320 x 500 view can show
    EXPECT_TRUE(kt::pumpUntil([&] {
        return std::all_of(first.begin(), first.end(),
                           [](QTcpSocket* socket) { return socket->state() == QAbstractSocket::UnconnectedState; });
    }));
    const auto [bx, by] = tileOf(kBeijing, 12);
    const QByteArray beijing = QStringLiteral("GET /12/%1/%2.png ").arg(bx).arg(by).toLatin1();
    QByteArray asked;
    EXPECT_TRUE(kt::pumpUntil([&] {
        for (QTcpSocket* socket : held)
            asked += socket->readAll();
        return asked.contains(beijing);
    }));
    // A map that goes away lets go of everything.
    delete map;
    EXPECT_EQ(TileLoader::shared().pendingCount(), 0);
}

TEST(MapView, ChengduFromTheServersTilesWithAPin)
{
    kt::SampleServer& server = kt::SampleServer::shared();
    server.reset();
    Shown s;
    MapView* map = s.map;
    map->setTileUrlTemplate(server.root() + QStringLiteral("map/tile/{z}/{x}/{y}.png"));
    map->setCenterCoordinate(kChengdu);
    map->setZoomLevel(13);
    map->addAnnotation(pointAt({30.6561, 104.0832}));  // 锦江区
    ASSERT_TRUE(kt::pumpUntil([&] { return map->tilesLoaded(); }));
    kt::screenshot(&s.window, "map_chengdu_13");

    const QImage shot = map->snapshot();
    EXPECT_GT(tileShare(shot, map->bounds()), 0.97);
    QSet<QRgb> colours;
    for (int y = 0; y < shot.height(); y += 3)
        for (int x = 0; x < shot.width(); x += 3)
            colours.insert(shot.pixel(x, y));
    EXPECT_GT(colours.size(), 100);
    // The pin stands on its place: red just above the point.
    const QPointF at = map->convertCoordinate({30.6561, 104.0832});
    const QColor pin = shot.pixelColor((at + QPointF(0, -8)).toPoint() * shot.devicePixelRatio());
    EXPECT_GT(pin.red(), 200);
    EXPECT_LT(pin.green(), 100);

    // Between whole levels the nearer level's tiles are scaled: nothing to wait for.
    map->setZoomLevel(12.7);
    EXPECT_TRUE(map->tilesLoaded());
    map->setZoomLevel(12.2);
    ASSERT_TRUE(kt::pumpUntil([&] { return map->tilesLoaded(); }));
    kt::screenshot(&s.window, "map_chengdu_12");
    EXPECT_GT(tileShare(map->snapshot(), map->bounds()), 0.97);
}

TEST(MapView, TilesKeptOnDiskAreDrawnWhileTheServerIsDownAndSpoiltOnesFetchedAgain)
{
    kt::SampleServer& server = kt::SampleServer::shared();
    server.reset();
    clearTileCaches();
    Relay relay;
    const int z = 14;
    const auto [x, y] = tileOf(kChengdu, z);
    auto show = [&](Shown& s) {
        s.map->setCenterCoordinate(kChengdu);
        s.map->setZoomLevel(z);
        s.map->setTileUrlTemplate(relay.tileTemplate());
        return kt::pumpUntil([&] { return s.map->tilesLoaded(); });
    };
    auto fileOf = [&](int tx, int ty) {
        return TileLoader::diskCachePath(QUrl(relay.tileTemplate()
                                                  .replace(QStringLiteral("{z}"), QString::number(z))
                                                  .replace(QStringLiteral("{x}"), QString::number(tx))
                                                  .replace(QStringLiteral("{y}"), QString::number(ty))));
    };
    // The centre's square and the neighbour that shows most get spoilt below.
    std::pair<int, int> neighbour;
    {
        Shown first;
        ASSERT_TRUE(show(first));
        double most = 0;
        for (const auto& [dx, dy] : {std::pair(1, 0), std::pair(-1, 0), std::pair(0, 1), std::pair(0, -1)}) {
            const QRectF part = first.map->bounds().intersected(tileRect(*first.map, z, x + dx, y + dy));
            if (part.width() * part.height() > most) {
                most = part.width() * part.height();
                neighbour = {x + dx, y + dy};
            }
        }
    }
    ASSERT_GT(tileGets().size(), 3);
    const QString centre = fileOf(x, y);
    const QString beside = fileOf(neighbour.first, neighbour.second);
    // Written off the main thread: each file appears whole (renamed into place) or not at all.
    ASSERT_TRUE(kt::pumpUntil([&] { return QFile::exists(centre) && QFile::exists(beside); }));

    // One file cut short, one changed in the middle: each is downloaded again, nothing else is.
    {
        QFile cut(centre);
        ASSERT_TRUE(cut.open(QIODevice::ReadWrite));
        ASSERT_TRUE(cut.resize(cut.size() / 2));
        QFile changed(beside);
        ASSERT_TRUE(changed.open(QIODevice::ReadWrite));
        ASSERT_TRUE(changed.seek(changed.size() / 2));
        ASSERT_EQ(changed.write(QByteArray("\xff\x00\xff\x00", 4)), 4);
    }
    server.reset();
    TileLoader::shared().clearMemory();
    {
        Shown second;
        ASSERT_TRUE(show(second));
        EXPECT_GT(tileShare(second.map->snapshot(), second.map->bounds()), 0.97);
    }
    const QStringList fetched = tileGets();
    EXPECT_EQ(fetched.size(), 2) << fetched.join(u' ').toStdString();
    EXPECT_TRUE(fetched.contains(QStringLiteral("/map/tile/%1/%2/%3.png").arg(z).arg(x).arg(y)));
    EXPECT_TRUE(
        fetched.contains(QStringLiteral("/map/tile/%1/%2/%3.png").arg(z).arg(neighbour.first).arg(neighbour.second)));

    // With the server down a later run draws every tile from the disk, the two mended ones too.
    relay.goDown();
    server.reset();
    TileLoader::shared().clearMemory();
    Shown third;
    ASSERT_TRUE(show(third));
    EXPECT_GT(tileShare(third.map->snapshot(), third.map->bounds()), 0.97);
    EXPECT_TRUE(tileGets().isEmpty());
    kt::screenshot(&third.window, "map_tiles_from_disk");
}

// The tile layer kept between frames is moved, not redrawn, when the map pans by whole points:
// after a walk of such pans it must show exactly what a map opened where the walk ended draws.
TEST(MapView, APannedMapDrawsExactlyWhatAMapOpenedWhereItStoppedDraws)
{
    const QString tiles = kt::SampleServer::shared().root() + QStringLiteral("map/tile/{z}/{x}/{y}.png");
    for (const double zoom : {14.0, 13.25}) {
        SCOPED_TRACE(zoom);
        Shown walked;
        walked.map->setTileUrlTemplate(tiles);
        walked.map->setCenterCoordinate(kChengdu);
        walked.map->setZoomLevel(zoom);
        ASSERT_TRUE(kt::pumpUntil([&] { return walked.map->tilesLoaded(); }));
        (void)walked.map->snapshot();
        const QPointF middle = walked.map->bounds().center();
        for (int step = 0; step < 12; ++step) {
            walked.map->setCenterCoordinate(walked.map->convertPoint(middle + QPointF(step % 2 ? 7 : -3, 5)));
            ASSERT_TRUE(kt::pumpUntil([&] { return walked.map->tilesLoaded(); }));
            (void)walked.map->snapshot();
        }
        Shown opened;
        opened.map->setTileUrlTemplate(tiles);
        opened.map->setCenterCoordinate(walked.map->centerCoordinate());
        opened.map->setZoomLevel(zoom);
        ASSERT_TRUE(kt::pumpUntil([&] { return opened.map->tilesLoaded(); }));
        EXPECT_TRUE(walked.map->snapshot() == opened.map->snapshot());
    }
}

// Tiles meet edge to edge at every scale level the map search steps through (2 km to 50 m on its
// bar), between levels and at every scale the window may be drawn at: over tiles of one flat
// colour every pixel of the map is that colour, so a line of the ground, the grid or a blend with
// either along a tile's edge shows at once.
TEST(MapView, TilesMeetWithoutASeamAtEveryZoomAndScale)
{
    const QColor flat(96, 128, 160);
    FlatTiles server(flat);
    Shown s;
    MapView* map = s.map;
    map->setTileUrlTemplate(server.tileTemplate());
    map->setCenterCoordinate(kChengdu);
    for (const double zoom : {12.0, 13.0, 14.0, 15.0, 16.0, 17.0, 18.0, 12.4, 13.7, 14.25, 15.5, 16.8}) {
        map->setZoomLevel(zoom);
        ASSERT_TRUE(kt::pumpUntil([&] { return map->tilesLoaded(); })) << zoom;
        // A centre that lands between pixels, as a pan leaves it.
        map->setCenterCoordinate(map->convertPoint(map->bounds().center() + QPointF(0.37, 0.61)));
        ASSERT_TRUE(kt::pumpUntil([&] { return map->tilesLoaded(); })) << zoom;
        for (const double ratio : {1.0, 1.25, 1.5, 1.625, 1.75, 2.0}) {
            SCOPED_TRACE(::testing::Message() << "zoom " << zoom << " at " << ratio);
            QImage shot((map->bounds().size() * ratio).toSize(), QImage::Format_RGB32);
            shot.setDevicePixelRatio(ratio);
            shot.fill(Qt::white);
            map->render(&shot);
            int off = 0;
            QPoint first(-1, -1);
            for (int y = 0; y < shot.height(); ++y) {
                const auto* line = reinterpret_cast<const QRgb*>(shot.constScanLine(y));
                for (int x = 0; x < shot.width(); ++x) {
                    const QRgb c = line[x];
                    if (std::abs(qRed(c) - flat.red()) + std::abs(qGreen(c) - flat.green()) +
                            std::abs(qBlue(c) - flat.blue()) >
                        3) {
                        if (off++ == 0)
                            first = QPoint(x, y);
                    }
                }
            }
            EXPECT_EQ(off, 0) << "first at " << first.x() << "," << first.y() << " of " << shot.width() << "x"
                              << shot.height();
        }
    }
}
