/*
 * Turns the city and district points in the database into city maps whose rivers, parks, rings,
 * side streets and metro lines are computed, not surveyed. CityMap::load reads each city with its
 * districts, calls build for the computed shapes and then adds the main roads. Shapes are laid out
 * in kilometres east and north of the centre; offset turns these into coordinates and kmFrom turns
 * them back, so centre must be set first. Random values come from a generator derived from the
 * city's id, so the order of the draws is part of the result.
 */
#include "CityMap.h"

#include "server/Sql.h"
#include "server/data/SeedRandom.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

namespace quvan::server {

namespace {

constexpr double kKmPerDegreeLatitude = 110.574;
// Meridians draw together towards the poles, so this is multiplied by the cosine of the latitude:
// at 30 degrees a degree of longitude is about 96.4 km.
constexpr double kKmPerDegreeLongitudeAtEquator = 111.320;
// The shapes do not follow the data seed: a city's id alone decides them.
constexpr std::uint64_t kMapSeed = 0x6d61'70'5eed'c17eULL;

// Takes one draw in steps of a millionth of the range; low can come out, high cannot.
double uniform(SeedRandom& random, double low, double high)
{
    return low + (high - low) * static_cast<double>(random.below(1'000'000)) / 1'000'000.0;
}

// The river through each city, by the city's area id; a city not listed gets a plain name.
QString riverName(qint64 cityId)
{
    static const std::map<qint64, const char16_t*> names = {
        {510100, u"锦江"},   {110100, u"永定河"}, {310100, u"黄浦江"}, {440100, u"珠江"}, {440300, u"深圳河"},
        {500100, u"嘉陵江"}, {330100, u"钱塘江"}, {420100, u"长江"},   {610100, u"渭河"}, {320100, u"秦淮河"},
        {510700, u"涪江"},   {510600, u"石亭江"}, {511100, u"岷江"},
    };
    const auto it = names.find(cityId);
    return it == names.end() ? QStringLiteral("城河") : QString::fromUtf16(it->second);
}

// "锦江区" -> "锦江"; names too short to lose their last character stay whole.
QString stem(const QString& district)
{
    // The two-character ending is tested first, because such a name also ends in 区 and would lose
    // only that. "天府新区" becomes "天府", while "高新区" would shrink to "高" and so stays whole.
    QString name = district;
    if (name.endsWith(QStringLiteral("新区")))
        name.chop(2);
    else if (name.endsWith(u'区') || name.endsWith(u'县') || name.endsWith(u'市'))
        name.chop(1);
    return name.size() < 2 ? district : name;
}

// A circle with three shallow bulges, as a point every 3.75 degrees. The first point is not
// repeated at the end, so the caller has to mark the road closed.
std::vector<GeoPoint> ring(const CityMap& city, double radiusKm, double wobble, double phase)
{
    std::vector<GeoPoint> points;
    constexpr int kSteps = 96;
    for (int i = 0; i < kSteps; ++i) {
        const double theta = 2 * std::numbers::pi * i / kSteps;
        const double r = radiusKm * (1 + wobble * std::sin(3 * theta + phase));
        points.push_back(city.offset(r * std::cos(theta), r * std::sin(theta)));
    }
    return points;
}

// Needs cityId, centre and districts filled in; sets the radius and adds everything but the main
// roads.
void build(CityMap& city)
{
    // Each city has a generator of its own, so adding or removing a city leaves the shapes of the
    // others alone.
    SeedRandom random = SeedRandom(kMapSeed).derive(QStringLiteral("city/") + QString::number(city.cityId));

    double farthest = 0;
    for (const CityMap::District& d : city.districts) {
        const QPointF km = city.kmFrom(d.centre);
        farthest = std::max(farthest, std::hypot(km.x(), km.y()));
    }
    // Leaves 4 km beyond the farthest district centre. A city without districts gets the minimum
    // of 10.
    city.radiusKm = std::clamp(farthest + 4, 10.0, 45.0);

    // Rings: the inner two always, the expressway when the districts reach that far.
    const double phase = uniform(random, 0, 2 * std::numbers::pi);
    // All rings share one phase and wobble, so they bulge together and cannot cross. The 15 km
    // ring needs a district centre at least 11 km out.
    const std::pair<double, const char16_t*> rings[] = {{4.0, u"二环路"}, {8.5, u"三环路"}, {15.0, u"绕城高速"}};
    for (const auto& [radius, name] : rings) {
        if (radius > city.radiusKm)
            continue;
        CityMap::Road road;
        road.kind = CityMap::RoadKind::Ring;
        road.name = QString::fromUtf16(name);
        road.points = ring(city, radius, 0.05, phase);
        road.closed = true;
        city.roads.push_back(road);
    }

    // A grid of side streets inside the third ring.
    constexpr double kGridKm = 1.0;
    constexpr double kGridRadiusKm = 8.0;
    // Lines run at -7.5, -6.5 and so on to 7.5, and each is cut to the chord of the 8 km circle:
    // at 7.5 it reaches about 2.78 km to either side. The third ring comes no closer than 8.5 *
    // 0.95 = 8.075 km, so the streets stay inside it.
    for (double c = -kGridRadiusKm + kGridKm / 2; c < kGridRadiusKm; c += kGridKm) {
        const double half = std::sqrt(kGridRadiusKm * kGridRadiusKm - c * c);
        CityMap::Road eastWest;
        eastWest.kind = CityMap::RoadKind::Minor;
        eastWest.points = {city.offset(-half, c), city.offset(half, c)};
        city.roads.push_back(eastWest);
        CityMap::Road northSouth;
        northSouth.kind = CityMap::RoadKind::Minor;
        northSouth.points = {city.offset(c, -half), city.offset(c, half)};
        city.roads.push_back(northSouth);
    }

    // The river: a meander across the whole city, passing close to its middle.
    const double angle = uniform(random, 0.35, 1.2);
    // Both phases also shape the metro lines below, so changing them moves those too.
    const double phase1 = uniform(random, 0, 2 * std::numbers::pi);
    const double phase2 = uniform(random, 0, 2 * std::numbers::pi);
    city.river.name = riverName(city.cityId);
    // Runs 6 km past the radius at both ends, so the river does not stop within the city.
    const double reach = city.radiusKm + 6;
    for (double t = -reach; t <= reach; t += 0.4) {
        // Two waves of different length keep the bends uneven; together they push the river at
        // most 1.5 km off its straight course, which runs from the north-west to the south-east.
        const double side = 1.1 * std::sin(t / 3.2 + phase1) + 0.4 * std::sin(t / 1.3 + phase2);
        const double east = t * std::cos(angle) + side * std::sin(angle) + 0.6;
        const double north = -t * std::sin(angle) + side * std::cos(angle) - 0.4;
        city.river.points.push_back(city.offset(east, north));
    }

    // Parks: one in the middle, one beside each of the first districts away from it.
    auto park = [&](const QString& name, double east, double north, double radius) {
        CityMap::Park p;
        p.name = name;
        p.centre = city.offset(east, north);
        const double wobblePhase = uniform(random, 0, 2 * std::numbers::pi);
        // The outline is an oval 1.3 times as wide as it is high, with its radius varied by up to
        // 18 percent.
        for (int i = 0; i < 24; ++i) {
            const double theta = 2 * std::numbers::pi * i / 24;
            const double r = radius * (1 + 0.18 * std::sin(2 * theta + wobblePhase));
            p.outline.push_back(city.offset(east + r * 1.3 * std::cos(theta), north + r * std::sin(theta)));
        }
        city.parks.push_back(p);
    };
    park(QStringLiteral("人民公园"), -0.9, 0.55, 0.35);
    int parks = 0;
    for (const CityMap::District& d : city.districts) {
        const QPointF km = city.kmFrom(d.centre);
        // Districts within 2.5 km are left to the park in the middle, and at most three others get
        // one, in the order the districts were loaded.
        if (std::hypot(km.x(), km.y()) < 2.5 || parks == 3)
            continue;
        park(stem(d.name) + QStringLiteral("公园"), km.x() + uniform(random, 0.6, 1.2),
             km.y() + uniform(random, 0.5, 1.0), uniform(random, 0.4, 0.8));
        ++parks;
    }

    // Two metro lines crossing in the middle.
    const double metroReach = std::min(city.radiusKm, 18.0);
    CityMap::Metro one;
    one.name = QStringLiteral("地铁1号线");
    one.colour = QColor(22, 98, 186);
    CityMap::Metro two;
    two.name = QStringLiteral("地铁2号线");
    two.colour = QColor(238, 122, 30);
    // Line one runs south to north and line two west to east, so t is the northing of one and the
    // easting of the other. The small tolerance keeps the last point when repeated adding
    // overshoots slightly.
    for (double t = -metroReach; t <= metroReach + 1e-9; t += 0.5) {
        one.points.push_back(city.offset(0.25 + 0.7 * std::sin(t / 5.0 + phase1), t));
        two.points.push_back(city.offset(t, -0.3 + 0.6 * std::sin(t / 4.0 + phase2)));
    }
    // Uses the same curves as the tracks, so a change to either has to be made in both or the
    // stations leave their lines. Every third track step has a station.
    for (double t = -metroReach; t <= metroReach + 1e-9; t += 1.5) {
        one.stations.push_back(city.offset(0.25 + 0.7 * std::sin(t / 5.0 + phase1), t));
        two.stations.push_back(city.offset(t, -0.3 + 0.6 * std::sin(t / 4.0 + phase2)));
    }
    city.metro = {one, two};
}

}  // namespace

// Treats the city as flat, with the longitude scale of its centre used throughout. The scale must
// match kmPerDegreeLongitude(), so that kmFrom undoes this conversion.
GeoPoint CityMap::offset(double eastKm, double northKm) const
{
    const double kmPerDegreeLongitude = kKmPerDegreeLongitudeAtEquator * std::cos(centre.lat * std::numbers::pi / 180);
    return {centre.lat + northKm / kKmPerDegreeLatitude, centre.lng + eastKm / kmPerDegreeLongitude};
}

double CityMap::kmPerDegreeLongitude() const
{
    return kKmPerDegreeLongitudeAtEquator * std::cos(centre.lat * std::numbers::pi / 180);
}

QPointF CityMap::kmFrom(const GeoPoint& point) const
{
    return {(point.lng - centre.lng) * kmPerDegreeLongitude(), (point.lat - centre.lat) * kKmPerDegreeLatitude};
}

std::vector<CityMap> CityMap::load(SQLite::Database& db)
{
    std::vector<CityMap> cities;
    // The inner join leaves out a city that has no point of its own.
    SQLite::Statement cityQuery(db,
                                "SELECT c.areaid, c.cityname, g.lat, g.lng FROM geo_points g "
                                "JOIN cities c ON c.areaid = g.areaid ORDER BY c.sortorder, c.areaid");
    while (cityQuery.executeStep()) {
        CityMap city;
        city.cityId = cityQuery.getColumn(0).getInt64();
        city.name = Sql::text(cityQuery.getColumn(1));
        city.centre = {cityQuery.getColumn(2).getDouble(), cityQuery.getColumn(3).getDouble()};
        cities.push_back(city);
    }

    SQLite::Statement districtQuery(db,
                                    "SELECT d.aname, g.lat, g.lng, g.street FROM geo_points g "
                                    "JOIN districts d ON d.areaid = g.areaid WHERE d.cityid = ? "
                                    "ORDER BY d.sortorder, d.areaid");
    // One prepared statement serves all cities, with the city id bound anew on each pass.
    for (CityMap& city : cities) {
        districtQuery.bind(1, static_cast<int64_t>(city.cityId));
        std::vector<std::pair<GeoPoint, QString>> streets;
        while (districtQuery.executeStep()) {
            District d;
            d.name = Sql::text(districtQuery.getColumn(0));
            d.centre = {districtQuery.getColumn(1).getDouble(), districtQuery.getColumn(2).getDouble()};
            city.districts.push_back(d);
            const QString street = Sql::text(districtQuery.getColumn(3));
            if (!street.isEmpty())
                streets.emplace_back(d.centre, street);
        }
        // Must precede the next bind, which SQLite refuses on a statement that has been stepped
        // and not reset.
        districtQuery.reset();
        // Comes after the districts, which decide the radius and the parks, and before the main
        // roads, which therefore follow the rings and side streets in the list.
        build(city);

        // A main road out from the middle through each district with a known street; cities that
        // know few streets get two axes of their own.
        if (streets.size() < 3) {
            const GeoPoint east = city.offset(8, 0.15);
            const GeoPoint north = city.offset(-0.2, 8);
            streets.emplace_back(east, QStringLiteral("中山大道"));
            streets.emplace_back(north, QStringLiteral("解放路"));
        }
        for (const auto& [towards, name] : streets) {
            const QPointF km = city.kmFrom(towards);
            const double length = std::hypot(km.x(), km.y());
            // A point this close to the centre gives no useful direction, and at the centre itself
            // the division below would be by zero.
            if (length < 0.3)
                continue;
            // The road goes on past its district and is at least 8 km long: a district 10 km out
            // gives 13, one 3 km out gives 8.
            const double reach = std::max(length * 1.3, 8.0);
            Road road;
            road.kind = RoadKind::Main;
            road.name = name;
            // From just outside the middle, so that the roads do not all meet in one point.
            const double start = std::min(1.2 / reach, 0.5);
            // t is a fraction of reach. With a reach of 8 it starts at 0.15, which is 1.2 km out,
            // and the tolerance lets it still include 1.0 after the rounding of repeated steps.
            for (double t = start; t <= 1.0 + 1e-9; t += 0.05)
                road.points.push_back(city.offset(km.x() / length * reach * t, km.y() / length * reach * t));
            city.roads.push_back(road);
        }
    }
    return cities;
}

}  // namespace quvan::server
