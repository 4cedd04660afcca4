// The map tiles under map/tile: what they show of the seeded cities, that the same square always
// gives the same picture, and what a malformed or out-of-range address gets.
#include "ServerTestSupport.h"

#include "server/data/CitySeed.h"
#include "server/data/GeoSeed.h"
#include "server/data/Seeder.h"
#include "server/map/CityMap.h"
#include "server/map/MapTiles.h"

#include <SQLiteCpp/Database.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineF>
#include <QPolygonF>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

using namespace quvan::server;
using namespace servertest;

namespace {

struct Tile {
    int z, x, y;
};

// The tile holding a point, by the usual Web Mercator numbering (computed here apart from the
// server's own projection).
Tile tileAt(double lat, double lng, int z)
{
    const double n = std::ldexp(1.0, z);
    const double phi = lat * std::numbers::pi / 180;
    const int x = static_cast<int>(std::floor((lng + 180) / 360 * n));
    const int y = static_cast<int>(std::floor((1 - std::asinh(std::tan(phi)) / std::numbers::pi) / 2 * n));
    return {z, x, y};
}

QString tilePath(const Tile& t)
{
    return QStringLiteral("map/tile/%1/%2/%3.png").arg(t.z).arg(t.x).arg(t.y);
}

std::vector<CityMap> seededCities()
{
    static const std::vector<CityMap> cities = [] {
        auto db = route::seededDatabase(1, [](Seeder& seeder) {
            seeder.add(std::make_unique<CitySeed>());
            seeder.add(std::make_unique<GeoSeed>());
        });
        return CityMap::load(*db);
    }();
    return cities;
}

int distinctColours(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    return static_cast<int>(colours.size());
}

}  // namespace

TEST(MapTiles, EverySeededCityIsDrawnWithItsStreetsAndRiver)
{
    const std::vector<CityMap> cities = seededCities();
    ASSERT_GE(cities.size(), 10u);
    for (const CityMap& city : cities) {
        SCOPED_TRACE(city.name.toStdString());
        EXPECT_FALSE(city.river.points.empty());
        EXPECT_FALSE(city.metro.empty());
        EXPECT_FALSE(city.parks.empty());
        EXPECT_TRUE(std::any_of(city.roads.begin(), city.roads.end(), [](const CityMap::Road& r) {
            return r.kind == CityMap::RoadKind::Main && !r.name.isEmpty();
        }));
        // A city's middle at street level is more than one flat colour, and far out at sea it is.
        const QImage street = MapTiles::draw(cities, 14, tileAt(city.centre.lat, city.centre.lng, 14).x,
                                             tileAt(city.centre.lat, city.centre.lng, 14).y);
        EXPECT_EQ(street.size(), QSize(256, 256));
        EXPECT_GT(distinctColours(street), 20);
    }
    const Tile pacific = tileAt(0, -150, 12);
    EXPECT_EQ(distinctColours(MapTiles::draw(cities, pacific.z, pacific.x, pacific.y)), 1);

    // The labels are the districts' and roads' names: without them the tile is another picture.
    const CityMap& chengdu = cities.front();
    ASSERT_EQ(chengdu.name, u"成都");
    std::vector<CityMap> unnamed = cities;
    for (CityMap::District& d : unnamed.front().districts)
        d.name.clear();
    for (CityMap::Road& r : unnamed.front().roads)
        r.name.clear();
    for (const int z : {12, 14}) {
        const Tile t = tileAt(30.6561, 104.0832, z);  // 锦江区, on 红星路
        EXPECT_NE(MapTiles::draw(cities, t.z, t.x, t.y), MapTiles::draw(unnamed, t.z, t.x, t.y)) << z;
    }
}

// The side streets run in a grid a kilometre apart. Drawn white straight across the water and the
// parks they read as seams between the tiles; they stop at the river's banks and the parks' edges,
// and a casing on each side makes them streets.
TEST(MapTiles, SideStreetsStopAtTheRiverAndTheParksAndHaveACasing)
{
    // 成都 with only its ground, river, parks and side streets: no name or other line lies where a
    // pixel is read.
    CityMap city = seededCities().front();
    ASSERT_EQ(city.name, u"成都");
    city.river.name.clear();
    city.metro.clear();
    for (CityMap::District& d : city.districts)
        d.name.clear();
    for (CityMap::Park& park : city.parks)
        park.name.clear();
    std::erase_if(city.roads, [](const CityMap::Road& r) { return r.kind != CityMap::RoadKind::Minor; });
    ASSERT_GT(city.roads.size(), 10u);
    const std::vector<CityMap> plain{city};

    // Where the side streets cross the river's middle, and where they run well inside a park.
    auto lngLat = [](const GeoPoint& g) { return QPointF(g.lng, g.lat); };
    std::vector<GeoPoint> overWater, inParks, onLand;
    for (const CityMap::Road& road : city.roads) {
        const QLineF street(lngLat(road.points.front()), lngLat(road.points.back()));
        for (size_t i = 1; i < city.river.points.size(); ++i) {
            QPointF at;
            const QLineF reach(lngLat(city.river.points[i - 1]), lngLat(city.river.points[i]));
            if (street.intersects(reach, &at) == QLineF::BoundedIntersection)
                overWater.push_back({at.y(), at.x()});
        }
        for (int step = 1; step < 400; ++step) {
            const QPointF at = street.pointAt(step / 400.0);
            // About 100 m of park on every side.
            auto deepIn = [&](const QPolygonF& outline) {
                const QPointF around[] = {{0, 0}, {0.001, 0}, {-0.001, 0}, {0, 0.001}, {0, -0.001}};
                return std::all_of(std::begin(around), std::end(around),
                                   [&](const QPointF& d) { return outline.containsPoint(at + d, Qt::OddEvenFill); });
            };
            bool parked = false;
            for (const CityMap::Park& park : city.parks) {
                QPolygonF outline;
                for (const GeoPoint& g : park.outline)
                    outline << lngLat(g);
                parked = parked || outline.boundingRect().adjusted(-0.01, -0.01, 0.01, 0.01).contains(at);
                if (deepIn(outline))
                    inParks.push_back({at.y(), at.x()});
            }
            // Half a kilometre from the river and the parks, on a street running east and west.
            const bool farFromWater =
                std::all_of(city.river.points.begin(), city.river.points.end(),
                            [&](const GeoPoint& g) { return QLineF(lngLat(g), at).length() > 0.005; });
            if (!parked && farFromWater && street.dy() == 0 && onLand.size() < 3)
                onLand.push_back({at.y(), at.x()});
        }
    }
    ASSERT_GE(overWater.size(), 3u);
    ASSERT_GE(inParks.size(), 3u);
    ASSERT_FALSE(onLand.empty());

    // The colour at a point of the map at zoom z, and the point itself in its tile's pixels.
    auto colourAt = [&](const GeoPoint& g, int z, QPointF shift = {}) {
        const double n = std::ldexp(1.0, z) * MapTiles::kTileSize;
        const double phi = g.lat * std::numbers::pi / 180;
        const QPointF world((g.lng + 180) / 360 * n + shift.x(),
                            (1 - std::asinh(std::tan(phi)) / std::numbers::pi) / 2 * n + shift.y());
        const int tx = static_cast<int>(std::floor(world.x() / MapTiles::kTileSize));
        const int ty = static_cast<int>(std::floor(world.y() / MapTiles::kTileSize));
        const QImage tile = MapTiles::draw(plain, z, tx, ty);
        return tile.pixelColor(static_cast<int>(world.x()) - tx * MapTiles::kTileSize,
                               static_cast<int>(world.y()) - ty * MapTiles::kTileSize);
    };
    auto near = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) <= 12;
    };
    const QColor water(166, 205, 238), park(196, 226, 178);
    auto sum = [](const QColor& c) { return c.red() + c.green() + c.blue(); };
    for (const int z : {14, 15, 17}) {
        SCOPED_TRACE(z);
        for (size_t i = 0; i < std::min<size_t>(overWater.size(), 4); ++i)
            EXPECT_TRUE(near(colourAt(overWater[i], z), water)) << colourAt(overWater[i], z).name().toStdString();
        for (size_t i = 0; i < std::min<size_t>(inParks.size(), 4); ++i)
            EXPECT_TRUE(near(colourAt(inParks[i], z), park)) << colourAt(inParks[i], z).name().toStdString();
        // Across a street: white in its middle, darker at its edges than the street and the ground
        // beside. Street widths: 0.012 km of the level, from 2 to 10 pixels.
        const double perKm = std::ldexp(1.0, z) * MapTiles::kTileSize /
            (40075.016686 * std::cos(city.centre.lat * std::numbers::pi / 180));
        const double half = std::clamp(0.012 * perKm, 2.0, 10.0) / 2;
        for (const GeoPoint& g : onLand) {
            const QColor middle = colourAt(g, z);
            EXPECT_TRUE(near(middle, Qt::white)) << middle.name().toStdString();
            for (const double side : {-1.0, 1.0}) {
                const QColor edge = colourAt(g, z, QPointF(0, side * (half + 0.5)));
                const QColor ground = colourAt(g, z, QPointF(0, side * (half + 6)));
                EXPECT_GE(sum(ground) - sum(edge), 20)
                    << edge.name().toStdString() << " " << ground.name().toStdString();
            }
        }
    }
}

TEST(MapTiles, TheServerAnswersTheSamePngEveryTime)
{
    // A few tiles of the levels the app shows (the shared server may take them from the tiles the
    // build drew ahead: they must be what this drawing draws).
    const std::vector<CityMap> cities = seededCities();
    for (const Tile& t :
         {tileAt(30.6570, 104.0660, 13), tileAt(39.9042, 116.4074, 11), tileAt(30.6450, 104.0480, 17)}) {
        const QString path = tilePath(t);
        const HttpResult first = request("GET", path);
        ASSERT_EQ(first.status, 200) << path.toStdString();
        EXPECT_EQ(first.contentType, "image/png");
        EXPECT_TRUE(first.header("Cache-Control").contains("max-age")) << path.toStdString();
        const QImage image = QImage::fromData(first.body, "PNG");
        ASSERT_EQ(image.size(), QSize(256, 256)) << path.toStdString();
        // Drawn again in another process, and asked again of the server: the same picture.
        EXPECT_EQ(image.convertToFormat(QImage::Format_RGB32),
                  MapTiles::draw(cities, t.z, t.x, t.y).convertToFormat(QImage::Format_RGB32))
            << path.toStdString();
        EXPECT_EQ(request("GET", path).body, first.body) << path.toStdString();
        const HttpResult head = request("HEAD", path);
        EXPECT_EQ(head.status, 200);
        EXPECT_TRUE(head.body.isEmpty());
    }
}

TEST(MapTiles, ADrawnTileIsKeptInTheStoreAndTakenFromThere)
{
    auto db = route::seededDatabase(1, [](Seeder& seeder) {
        seeder.add(std::make_unique<CitySeed>());
        seeder.add(std::make_unique<GeoSeed>());
    });
    const std::vector<CityMap> cities = CityMap::load(*db);
    QTemporaryDir store;
    const QString folder = MapTiles::tileFolder(store.path(), cities);
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_TRUE(folder.startsWith(store.path()));
    const Tile t = tileAt(30.6570, 104.0660, 14);
    const QString file = QStringLiteral("%1/%2/%3/%4.png").arg(folder).arg(t.z).arg(t.x).arg(t.y);

    // Drawn once and written whole, with nothing left beside it.
    const std::optional<QByteArray> drawn = MapTiles(*db, store.path()).png(t.z, t.x, t.y);
    ASSERT_TRUE(drawn);
    QFile kept(file);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), *drawn);
    kept.close();
    EXPECT_EQ(QDir(QFileInfo(file).absolutePath()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QFileInfo(file).fileName()});

    // Another server of the same cities takes it from there instead of drawing it: a tile put in
    // its place is what it answers.
    const std::optional<QByteArray> other = MapTiles(*db).png(t.z, t.x + 1, t.y);
    ASSERT_TRUE(other && *other != *drawn);
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly | QIODevice::Truncate));
    kept.write(*other);
    kept.close();
    EXPECT_EQ(MapTiles(*db, store.path()).png(t.z, t.x, t.y), other);

    // Other cities draw other tiles: they keep them apart.
    std::vector<CityMap> renamed = cities;
    renamed.front().districts.front().name = QStringLiteral("新区");
    EXPECT_NE(MapTiles::tileFolder(store.path(), renamed), folder);

    // A store that cannot be written leaves the tiles in memory, drawn as ever.
    QTemporaryDir blocked;
    QFile wall(blocked.filePath(QStringLiteral("tiles")));
    ASSERT_TRUE(wall.open(QIODevice::WriteOnly));
    wall.close();
    EXPECT_EQ(MapTiles(*db, wall.fileName()).png(t.z, t.x, t.y), drawn);
}

TEST(MapTiles, TheNeededTilesCoverWhatTheMapScreensShowFirst)
{
    auto db = route::seededDatabase(1, [](Seeder& seeder) {
        seeder.add(std::make_unique<CitySeed>());
        seeder.add(std::make_unique<GeoSeed>());
    });
    const std::vector<CityMap> cities = CityMap::load(*db);
    const std::vector<MapTiles::Tile> needed = MapTiles::neededTiles(*db, cities);
    const auto has = [&](const Tile& t) {
        return std::binary_search(needed.begin(), needed.end(), MapTiles::Tile{t.z, t.x, t.y});
    };
    ASSERT_TRUE(std::is_sorted(needed.begin(), needed.end()));
    EXPECT_EQ(std::adjacent_find(needed.begin(), needed.end()), needed.end());
    for (const MapTiles::Tile& t : needed)
        EXPECT_TRUE(MapTiles::isTile(t.z, t.x, t.y));
    for (const CityMap& city : cities) {
        SCOPED_TRACE(city.name.toStdString());
        for (int z = 10; z <= 14; ++z) {
            // The city's middle and the screen around it: a tile to each side, two above and below.
            const Tile middle = tileAt(city.centre.lat, city.centre.lng, z);
            EXPECT_TRUE(has(middle)) << z;
            EXPECT_TRUE(has({z, middle.x - 1, middle.y}) || has({z, middle.x + 1, middle.y})) << z;
            EXPECT_TRUE(has({z, middle.x, middle.y - 1}) && has({z, middle.x, middle.y + 1})) << z;
        }
        // The default city's districts, where the house finder steps in.
        if (city.name == u"成都") {
            for (const CityMap::District& d : city.districts)
                EXPECT_TRUE(has(tileAt(d.centre.lat, d.centre.lng, 15))) << d.name.toStdString();
        }
    }
    EXPECT_FALSE(has(tileAt(30.6570, 104.0660, 18))) << "no level the screens do not open at";
}

TEST(MapTiles, MalformedOrOutOfRangeAddressesAreRefused)
{
    struct Case {
        const char* path;
        int status;
    };
    const Case cases[] = {
        {"map/tile/2/1/1.png", 400},  // below the zoom levels
        {"map/tile/20/1/1.png", 400},  // above them
        {"map/tile/3/8/0.png", 400},  // x one past the last column
        {"map/tile/3/0/8.png", 400},
        {"map/tile/3/-1/0.png", 400},
        {"map/tile/3/+1/0.png", 400},
        {"map/tile/3/1/1.jpg", 400},
        {"map/tile/3/1.png", 400},
        {"map/tile/3/1/1/1.png", 400},
        {"map/tile/x/1/1.png", 400},
        {"map/tile/3/1/99999999999999999999.png", 400},
        {"map/tile/3/0x1/1.png", 400},
        {"map/tile", 400},
        {"map/tile/19/524287/524287.png", 200},  // the last tile there is
        {"map/tile/3/0/0.png", 200},
    };
    for (const Case& c : cases) {
        const HttpResult answer = request("GET", QString::fromLatin1(c.path));
        EXPECT_EQ(answer.status, c.status) << c.path;
        if (c.status == 400) {
            EXPECT_EQ(answer.json()["status"], kit::Value(1)) << c.path;
            EXPECT_FALSE(answer.json()["message"].toString().isEmpty()) << c.path;
        }
    }
    const HttpResult posted = request("POST", QStringLiteral("map/tile/3/0/0.png"));
    EXPECT_EQ(posted.status, 405);
}
