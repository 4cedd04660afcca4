// The map tiles under map/tile: what they show of the seeded cities, that the same square always
// gives the same picture, and what a malformed or out-of-range address gets.
#include "ServerTestSupport.h"

#include "server/data/CitySeed.h"
#include "server/data/GeoSeed.h"
#include "server/data/Seeder.h"
#include "server/map/CityMap.h"
#include "server/map/MapTiles.h"

#include <SQLiteCpp/Database.h>

#include <QImage>
#include <QSet>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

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

TEST(MapTiles, TheServerAnswersTheSamePngEveryTime)
{
    const std::vector<CityMap> cities = seededCities();
    for (const Tile& t : {tileAt(30.6570, 104.0660, 13), tileAt(39.9042, 116.4074, 11), tileAt(30.6570, 104.0660, 5)}) {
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
