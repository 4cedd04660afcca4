/*
 * Answers the map lookups under "map/": a place for a point, a point for an address, the places
 * near a point, and a driving route. MapRoutes::answer normalises the path, picks a handler from
 * kRoutes and turns an exception into a 500. The handlers share one pattern: read and check the
 * parameters, refuse with 400 at a bad one, then read the database and reply with status 0, even
 * when nothing was found. Requests share no state apart from the road graphs that roadGraphOf
 * keeps behind a mutex, since the rest is read from the database each time.
 */
#include "MapRoutes.h"

#include "server/ApiRequest.h"
#include "server/Router.h"
#include "server/Sql.h"
#include "server/data/MapPlaceSeed.h"
#include "server/map/CityMap.h"
#include "server/map/RoadGraph.h"

#include "kit/foundation/Log.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QUrlQuery>

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <numbers>
#include <optional>
#include <tuple>
#include <vector>

namespace quvan::server {

using kit::Value;

namespace {

// A seeded city or district with its centre and the names above it.
struct GeoPlace {
    qint64 cityId = 0;
    QString city;  // "成都市"
    QString cityStem;  // "成都", as the city table names it
    QString province;
    // Set by districts() and left empty by cities(); placeValue tests it to decide whether the
    // answer names a district.
    std::optional<qint64> districtId;
    QString district;
    // Stays empty for a row from cities(), and placeValue then leaves the key out.
    QString street;
    double lat = 0;
    double lng = 0;
};

// "成都" becomes "成都市", while a name that already ends in 市 is returned as it is, so the suffix is
// not doubled.
QString withCitySuffix(const QString& name)
{
    return name.endsWith(u'市') ? name : name + u'市';
}

// A point needs both its district and its city to appear here, but one without a province still
// gives a row. The order, by city and then by district, matters to callers: geocode keeps it among
// names of equal length.
std::vector<GeoPlace> districts(SQLite::Database& db)
{
    SQLite::Statement query(db,
                            "SELECT c.areaid, c.cityname, p.name, d.areaid, d.aname, g.street, g.lat, g.lng "
                            "FROM geo_points g JOIN districts d ON d.areaid = g.areaid "
                            "JOIN cities c ON c.areaid = d.cityid LEFT JOIN geo_provinces p ON p.areaid = c.pid "
                            "ORDER BY c.sortorder, d.sortorder");
    std::vector<GeoPlace> places;
    while (query.executeStep()) {
        GeoPlace place;
        place.cityId = query.getColumn(0).getInt64();
        place.cityStem = Sql::text(query.getColumn(1));
        place.city = withCitySuffix(place.cityStem);
        place.province = Sql::text(query.getColumn(2));
        place.districtId = query.getColumn(3).getInt64();
        place.district = Sql::text(query.getColumn(4));
        place.street = Sql::text(query.getColumn(5));
        place.lat = query.getColumn(6).getDouble();
        place.lng = query.getColumn(7).getDouble();
        places.push_back(place);
    }
    return places;
}

// Reads the same points table as districts(), but joined on the city's own id, so each row is the
// centre of a whole city and its district and street stay unset.
std::vector<GeoPlace> cities(SQLite::Database& db)
{
    SQLite::Statement query(db,
                            "SELECT c.areaid, c.cityname, p.name, g.lat, g.lng FROM geo_points g "
                            "JOIN cities c ON c.areaid = g.areaid LEFT JOIN geo_provinces p ON p.areaid = c.pid "
                            "ORDER BY c.sortorder");
    std::vector<GeoPlace> places;
    while (query.executeStep()) {
        GeoPlace place;
        place.cityId = query.getColumn(0).getInt64();
        place.cityStem = Sql::text(query.getColumn(1));
        place.city = withCitySuffix(place.cityStem);
        place.province = Sql::text(query.getColumn(2));
        place.lat = query.getColumn(3).getDouble();
        place.lng = query.getColumn(4).getDouble();
        places.push_back(place);
    }
    return places;
}

// `location` is where the answer says the place is: the asked point for a reverse lookup, the
// centre for a forward one.
Value placeValue(const GeoPlace& place, double lat, double lng)
{
    Value v = Value::dictionary(
        {{QStringLiteral("location"), Value::dictionary({{QStringLiteral("lat"), lat}, {QStringLiteral("lng"), lng}})},
         {QStringLiteral("country"), QStringLiteral("中国")},
         {QStringLiteral("country_code"), QStringLiteral("CN")},
         {QStringLiteral("city"), place.city},
         {QStringLiteral("cityid"), place.cityId}});
    // A municipality is its own province; the address names it once.
    QString address = place.province == place.city ? place.city : place.province + place.city;
    if (!place.province.isEmpty())
        v.set(QStringLiteral("province"), place.province);
    // The name ends up as the finest part known: the street if there is one, else the district,
    // else the city. The address grows in the same order, for example 四川省, 成都市, 锦江区 and then the
    // street.
    QString name = place.city;
    if (place.districtId) {
        v.set(QStringLiteral("district"), place.district);
        v.set(QStringLiteral("districtid"), *place.districtId);
        address += place.district;
        name = place.district;
    }
    if (!place.street.isEmpty()) {
        v.set(QStringLiteral("street"), place.street);
        address += place.street;
        name = place.street;
    }
    v.set(QStringLiteral("name"), name);
    v.set(QStringLiteral("formatted_address"), address);
    return v;
}

// An empty list goes out with HTTP 200 and status 0 too, so a client tells "nothing found" by the
// list and not by the status.
HttpAnswer results(const Value& list)
{
    return HttpAnswer::json(200, Value::dictionary({{QStringLiteral("status"), 0}, {QStringLiteral("results"), list}}));
}

// Carries two codes: the HTTP status and the body's own one, which is 1 for a bad parameter or
// method, 2 for an unknown path and 3 for an exception in a handler.
HttpAnswer refusal(int httpStatus, int status, const QString& message)
{
    return HttpAnswer::json(
        httpStatus, Value::dictionary({{QStringLiteral("status"), status}, {QStringLiteral("message"), message}}));
}

// A parameter from the form body, else from the query; nothing when given in neither.
std::optional<QString> parameter(const ApiRequest& request, const QString& key)
{
    // A text in the form wins over the query even when it is empty. A value that is neither a text
    // nor a container falls through to the query.
    const Value fromForm = request.params[key];
    if (fromForm.isString())
        return fromForm.toString().trimmed();
    if (fromForm.isContainer())
        return QString();  // "lat[]=1": given, but not as a text
    const QUrlQuery query(request.query);
    // QUrlQuery does not read "+" as a space, so a plus sign in the query stays a plus; percent
    // escapes are decoded here, before the trimming.
    if (query.hasQueryItem(key))
        return query.queryItemValue(key, QUrl::FullyDecoded).trimmed();
    return std::nullopt;
}

// A finite decimal within [-limit, limit]; `refusal` says what is wrong otherwise.
std::optional<double> coordinate(const ApiRequest& request, const QString& key, double limit, QString* refusal)
{
    // In this function the name refusal is the output text and hides the function refusal(); the
    // callers build the 400 answer from it.
    const std::optional<QString> text = parameter(request, key);
    if (!text || text->isEmpty()) {
        *refusal = QStringLiteral("缺少参数 %1").arg(key);
        return std::nullopt;
    }
    bool ok = false;
    // A text longer than 32 characters is not parsed at all; ok then stays false and the test
    // below refuses it.
    const double value = text->size() <= 32 ? text->toDouble(&ok) : 0.0;
    // The finite test is needed besides the limit: NaN compares false with everything, so "value >
    // limit" alone would let it through.
    if (!ok || !std::isfinite(value) || std::fabs(value) > limit) {
        *refusal = QStringLiteral("参数 %1 不正确").arg(key);
        return std::nullopt;
    }
    return value;
}

// Looks for the nearest district first and for a city only when no district is close enough, so
// the answer is as fine as the data allows. A point far from both gives an empty list.
HttpAnswer reverseGeocode(const ApiRequest& request, SQLite::Database& db)
{
    QString problem;
    const std::optional<double> lat = coordinate(request, QStringLiteral("lat"), 90.0, &problem);
    if (!lat)
        return refusal(400, 1, problem);
    const std::optional<double> lng = coordinate(request, QStringLiteral("lng"), 180.0, &problem);
    if (!lng)
        return refusal(400, 1, problem);

    // The search starts with the radius as the distance to beat, so a place outside it cannot win.
    // Because of "<=", a place exactly on the radius counts, and of two equally near places the
    // later one is kept.
    auto nearest = [&](const std::vector<GeoPlace>& places, double radiusKm) -> std::optional<GeoPlace> {
        std::optional<GeoPlace> best;
        double bestKm = radiusKm;
        for (const GeoPlace& place : places) {
            const double km = MapRoutes::distanceKm(*lat, *lng, place.lat, place.lng);
            if (km <= bestKm) {
                bestKm = km;
                best = place;
            }
        }
        return best;
    };
    // The two tables are searched apart on purpose: in one list, a city centre that happens to be
    // nearer than the district's would hide the district.
    std::optional<GeoPlace> found = nearest(districts(db), MapRoutes::kDistrictRadiusKm);
    if (!found)
        found = nearest(cities(db), MapRoutes::kCityRadiusKm);
    Value list = Value::array();
    if (found)
        list.append(placeValue(*found, *lat, *lng));
    return results(list);
}

// Works in stages: find the city that is named, match districts by name, drop those of other
// cities, put the longest names first, and fall back to the city itself. Several results are
// possible when the address names more than one district.
HttpAnswer geocode(const ApiRequest& request, SQLite::Database& db)
{
    const std::optional<QString> address = parameter(request, QStringLiteral("address"));
    if (!address || address->isEmpty())
        return refusal(400, 1, QStringLiteral("缺少参数 address"));
    if (address->size() > MapRoutes::kMaxAddressLength)
        return refusal(400, 1, QStringLiteral("参数 address 过长"));
    const QString cityHint = parameter(request, QStringLiteral("city")).value_or(QString());

    // The city the text or the hint names, if any: its districts come first.
    const std::vector<GeoPlace> allCities = cities(db);
    // The address and the hint count alike, and the loop does not stop at the first hit, so when
    // several cities are named the last in sort order stays.
    std::optional<qint64> namedCity;
    for (const GeoPlace& city : allCities) {
        if (address->contains(city.cityStem) || (!cityHint.isEmpty() && cityHint.contains(city.cityStem)))
            namedCity = city.cityId;
    }

    // A district named in full ("锦江区"), or by its stem ("锦江") when no full name matches.
    std::vector<GeoPlace> matches;
    // The second pass runs only when the first found nothing, so a full name is not mixed with
    // looser matches by stem.
    for (const bool byStem : {false, true}) {
        for (const GeoPlace& place : districts(db)) {
            QString name = place.district;
            if (byStem) {
                // The longer ending has to be tested first, because "新区" also ends in "区". "天府新区"
                // becomes "天府" and "锦江区" becomes "锦江"; names with other endings stay whole.
                if (name.endsWith(QStringLiteral("新区")))
                    name.chop(2);
                else if (name.endsWith(u'区'))
                    name.chop(1);
                // A stem of one character, such as "东" from "东区", would turn up in far too many
                // addresses, so it is not tried.
                if (name.size() < 2)
                    continue;
            }
            if (address->contains(name))
                matches.push_back(place);
        }
        if (!matches.empty())
            break;
    }
    // This can empty the list, when the matching names all belong to other cities; the named
    // city's own centre is then the answer.
    if (namedCity)
        std::erase_if(matches, [&](const GeoPlace& p) { return p.cityId != *namedCity; });
    // A longer name is the more exact match. The sort must be stable, so that names of equal
    // length keep the city and district order of the query.
    std::stable_sort(matches.begin(), matches.end(),
                     [](const GeoPlace& a, const GeoPlace& b) { return a.district.size() > b.district.size(); });
    // With neither a district nor a city recognised, the loop adds nothing and the result is an
    // empty list.
    if (matches.empty()) {
        for (const GeoPlace& city : allCities) {
            if (namedCity && city.cityId == *namedCity)
                matches.push_back(city);
        }
    }
    Value list = Value::array();
    for (const GeoPlace& place : matches)
        list.append(placeValue(place, place.lat, place.lng));
    return results(list);
}

// A whole number within [low, high], or the fallback when not given; `problem` says what is
// wrong with a number that is given but unusable.
std::optional<int> wholeNumber(const ApiRequest& request, const QString& key, int fallback, int low, int high,
                               QString* problem)
{
    const std::optional<QString> text = parameter(request, key);
    if (!text || text->isEmpty())
        return fallback;
    bool ok = false;
    // Nine characters hold at most 999999999, which fits an int. A longer text is not parsed and
    // leaves ok false, so it is refused.
    const int value = text->size() <= 9 ? text->toInt(&ok) : 0;
    if (!ok || value < low || value > high) {
        *problem = QStringLiteral("参数 %1 不正确").arg(key);
        return std::nullopt;
    }
    return value;
}

// What a keyword asks for: a category by any of its everyday words, else nothing (then the
// keyword is looked for in the places' names).
std::optional<QString> categoryOf(const QString& keyword)
{
    // The keyword must equal a word here exactly; a longer text that merely contains one is
    // searched for in the names instead.
    static const std::pair<const char16_t*, const char*> words[] = {
        {u"地铁", "metro"},
        {u"地铁站", "metro"},
        {u"交通", "metro"},
        {u"轨道交通", "metro"},
        {u"学校", "school"},
        {u"小学", "school"},
        {u"中学", "school"},
        {u"教育", "school"},
        {u"医院", "hospital"},
        {u"医疗", "hospital"},
        {u"银行", "bank"},
        {u"餐饮", "restaurant"},
        {u"美食", "restaurant"},
        {u"餐厅", "restaurant"},
        {u"超市", "shop"},
        {u"购物", "shop"},
        {u"商场", "shop"},
        {u"公园", "park"},
        {u"娱乐", "entertainment"},
        {u"休闲娱乐", "entertainment"},
        {u"电影院", "entertainment"},
    };
    for (const auto& [word, category] : words) {
        if (keyword == QStringView(word))
            return QString::fromLatin1(category);
    }
    // The category codes themselves are accepted as well, which is what a client sends in the
    // category parameter.
    if (MapPlaceSeed::categories().contains(keyword))
        return keyword;
    return std::nullopt;
}

// "50%_off" -> "50\%\_off": a name search that takes the text as it is.
QString likePattern(const QString& text)
{
    QString escaped;
    for (const QChar c : text) {
        // The backslash is escaped too, because the query names it as its ESCAPE character: a
        // keyword ending in one would otherwise turn the closing "%" into a literal percent sign.
        if (c == u'%' || c == u'_' || c == u'\\')
            escaped += u'\\';
        escaped += c;
    }
    return u'%' + escaped + u'%';
}

// Searches either by category or by name. The database narrows the rows to a square, the loop cuts
// that to a circle, and sorting and paging happen in memory afterwards, since the distance is
// known only here.
HttpAnswer nearby(const ApiRequest& request, SQLite::Database& db)
{
    QString problem;
    const std::optional<double> lat = coordinate(request, QStringLiteral("lat"), 90.0, &problem);
    if (!lat)
        return refusal(400, 1, problem);
    const std::optional<double> lng = coordinate(request, QStringLiteral("lng"), 180.0, &problem);
    if (!lng)
        return refusal(400, 1, problem);
    const QString keyword = parameter(request, QStringLiteral("keyword")).value_or(QString());
    const QString category = parameter(request, QStringLiteral("category")).value_or(QString());
    if (keyword.isEmpty() && category.isEmpty())
        return refusal(400, 1, QStringLiteral("缺少参数 keyword"));
    if (keyword.size() > MapRoutes::kMaxKeywordLength)
        return refusal(400, 1, QStringLiteral("参数 keyword 过长"));
    // A category takes precedence: when both are given, the keyword only has its length checked
    // and does not narrow the search.
    const std::optional<QString> wanted = categoryOf(category.isEmpty() ? keyword : category);
    // Only an unknown category is an error; a keyword that names no category is a normal search by
    // name.
    if (!category.isEmpty() && !wanted)
        return refusal(400, 1, QStringLiteral("参数 category 不正确"));
    // The three numbers are read before any is checked, so when several are wrong the message
    // names the last of them.
    const std::optional<int> radius = wholeNumber(request, QStringLiteral("radius"), MapRoutes::kDefaultRadiusMeters, 1,
                                                  MapRoutes::kMaxRadiusMeters, &problem);
    const std::optional<int> page = wholeNumber(request, QStringLiteral("page"), 1, 1, 100000, &problem);
    const std::optional<int> pageSize =
        wholeNumber(request, QStringLiteral("pagesize"), 10, 1, MapRoutes::kMaxPageSize, &problem);
    if (!radius || !page || !pageSize)
        return refusal(400, 1, problem);

    // The square around the circle first (the index's work), then the circle itself.
    const double radiusKm = *radius / 1000.0;
    // Kilometres to degrees: a degree of latitude is about 110.574 km, one of longitude about
    // 111.320 km times the cosine of the latitude. For 1000 m at latitude 30.65 that gives about
    // 0.0090 degrees north and south and 0.0104 east and west.
    const double dLat = radiusKm / 110.574;
    // Near the poles the cosine goes to zero; the floor of 0.01 keeps the division below from
    // giving a huge or infinite width.
    const double cosLat = std::max(0.01, std::cos(*lat * std::numbers::pi / 180));
    const double dLng = radiusKm / (111.320 * cosLat);
    // Both statements take their parameters in the same order, one text and then the four bounds,
    // so the binds below serve either. Keep them in step when changing one.
    SQLite::Statement query(db,
                            wanted ? "SELECT id, name, address, category, lat, lng FROM map_places WHERE "
                                     "category = ? AND lat BETWEEN ? AND ? AND lng BETWEEN ? AND ?"
                                   : "SELECT id, name, address, category, lat, lng FROM map_places WHERE "
                                     "name LIKE ? ESCAPE '\\' AND lat BETWEEN ? AND ? AND lng BETWEEN ? AND ?");
    Sql::bind(query, 1, wanted ? *wanted : likePattern(keyword));
    query.bind(2, *lat - dLat);
    query.bind(3, *lat + dLat);
    query.bind(4, *lng - dLng);
    query.bind(5, *lng + dLng);
    struct Found {
        double meters = 0;
        qint64 id = 0;
        Value place;
    };
    std::vector<Found> found;
    while (query.executeStep()) {
        const double placeLat = query.getColumn(4).getDouble();
        const double placeLng = query.getColumn(5).getDouble();
        const double meters = MapRoutes::distanceKm(*lat, *lng, placeLat, placeLng) * 1000.0;
        // A corner of the square is about 1.41 times the radius away, so rows that passed the
        // query can still be too far.
        if (meters > *radius)
            continue;
        const qint64 id = query.getColumn(0).getInt64();
        Value place = Value::dictionary(
            {{QStringLiteral("uid"), QString::number(id)},
             {QStringLiteral("name"), Sql::text(query.getColumn(1))},
             {QStringLiteral("address"), Sql::text(query.getColumn(2))},
             {QStringLiteral("category"), Sql::text(query.getColumn(3))},
             {QStringLiteral("location"),
              Value::dictionary({{QStringLiteral("lat"), placeLat}, {QStringLiteral("lng"), placeLng}})},
             {QStringLiteral("distance"), static_cast<long long>(std::llround(meters))}});
        found.push_back(Found{meters, id, std::move(place)});
    }
    // The id settles equal distances. Each page is a separate request that sorts again, and
    // without a fixed order a place could show on two pages or on none.
    std::sort(found.begin(), found.end(),
              [](const Found& a, const Found& b) { return std::tie(a.meters, a.id) < std::tie(b.meters, b.id); });
    Value list = Value::array();
    // Page 3 with a page size of 10 starts at index 20. A page past the end gives an empty list,
    // while total still counts all the matches.
    const std::size_t first = static_cast<std::size_t>(*page - 1) * static_cast<std::size_t>(*pageSize);
    for (std::size_t i = first; i < found.size() && i < first + static_cast<std::size_t>(*pageSize); ++i)
        list.append(found[i].place);
    return HttpAnswer::json(200,
                            Value::dictionary({{QStringLiteral("status"), 0},
                                               {QStringLiteral("total"), static_cast<long long>(found.size())},
                                               {QStringLiteral("page"), *page},
                                               {QStringLiteral("pagesize"), *pageSize},
                                               {QStringLiteral("results"), list}}));
}

// "30.65,104.06" as a point; nothing for anything else.
std::optional<GeoPoint> geoPointFrom(const QString& text)
{
    // Anything but two parts, or a text over 64 characters, is not parsed; both flags then stay
    // false and the test below refuses it. Spaces around either number are allowed.
    const QStringList parts = text.split(u',');
    bool latOk = false;
    bool lngOk = false;
    const double lat = parts.size() == 2 && text.size() <= 64 ? parts[0].trimmed().toDouble(&latOk) : 0.0;
    const double lng = parts.size() == 2 && text.size() <= 64 ? parts[1].trimmed().toDouble(&lngOk) : 0.0;
    if (!latOk || !lngOk || !std::isfinite(lat) || !std::isfinite(lng) || std::fabs(lat) > 90 || std::fabs(lng) > 180)
        return std::nullopt;
    return GeoPoint{lat, lng};
}

// Tells a missing point from a malformed one in the message; in both cases the result is empty and
// the problem is set.
std::optional<GeoPoint> pointParameter(const ApiRequest& request, const QString& key, QString* problem)
{
    const std::optional<QString> text = parameter(request, key);
    if (!text || text->isEmpty()) {
        *problem = QStringLiteral("缺少参数 %1").arg(key);
        return std::nullopt;
    }
    const std::optional<GeoPoint> point = geoPointFrom(*text);
    if (!point)
        *problem = QStringLiteral("参数 %1 不正确").arg(key);
    return point;
}

// "30.65,104.06|30.66,104.07" as points, at most kMaxWaypoints; none when the key is missing or
// empty, nothing (and a problem) for anything else.
std::optional<std::vector<GeoPoint>> waypointsParameter(const ApiRequest& request, QString* problem)
{
    constexpr qsizetype kMaxWaypoints = 10;
    const std::optional<QString> text = parameter(request, QStringLiteral("waypoints"));
    std::vector<GeoPoint> points;
    if (!text || text->isEmpty())
        return points;
    // Empty parts are kept by the split, so "30.65,104.06|" has a second, empty part and is
    // refused as malformed.
    const QStringList parts = text->split(u'|');
    if (parts.size() > kMaxWaypoints) {
        *problem = QStringLiteral("途经点最多%1个").arg(kMaxWaypoints);
        return std::nullopt;
    }
    for (const QString& part : parts) {
        const std::optional<GeoPoint> point = geoPointFrom(part);
        if (!point) {
            *problem = QStringLiteral("参数 waypoints 不正确");
            return std::nullopt;
        }
        points.push_back(*point);
    }
    return points;
}

// The road graphs of the cities asked about so far, by the city and where its map lies.
std::shared_ptr<const RoadGraph> roadGraphOf(const CityMap& city)
{
    using Key = std::tuple<qint64, qint64, qint64, std::size_t>;
    // The lock and the map are shared by all requests and live as long as the process; entries are
    // added but not removed.
    static std::mutex lock;
    static std::map<Key, std::shared_ptr<const RoadGraph>> graphs;
    // The centre is rounded to a millionth of a degree, 30.65 becoming 30650000, so the key
    // compares whole numbers. A map that moves or gains roads gets a new key and so a new graph.
    const Key key{city.cityId, std::llround(city.centre.lat * 1e6), std::llround(city.centre.lng * 1e6),
                  city.roads.size()};
    // Held while the graph is built, so two requests for a new city build it once, and requests
    // for other cities wait meanwhile.
    const std::lock_guard<std::mutex> hold(lock);
    auto& graph = graphs[key];
    // If building throws, the entry stays empty and the next request tries again.
    if (!graph)
        graph = std::make_shared<const RoadGraph>(RoadGraph::build(city));
    return graph;
}

// Each word covers 45 degrees centred on its direction: 340 / 45 rounds to 8, which wraps to 0, 北.
// The bearing must not be negative, or the index would be too; bearingOf sees to that.
QString headingWord(double bearing)
{
    static const char16_t* const words[] = {u"北", u"东北", u"东", u"东南", u"南", u"西南", u"西", u"西北"};
    const int index = static_cast<int>(std::lround(bearing / 45.0)) % 8;
    return QString::fromUtf16(words[index]);
}

// Degrees clockwise from north, [0, 360).
double bearingOf(const QPointF& from, const QPointF& to)
{
    // The arguments are x and then y, the reverse of the usual order, which puts zero at north and
    // counts clockwise: a move straight along x gives 90. Two equal points give 0.
    const double degrees = std::atan2(to.x() - from.x(), to.y() - from.y()) * 180.0 / std::numbers::pi;
    return degrees < 0 ? degrees + 360.0 : degrees;
}

// How a driver leaves one road for the next, by the change of heading.
QString turnWords(double fromBearing, double toBearing)
{
    // Brings the change into [-180, 180), with right turns positive. From 350 to 10 it is -340 +
    // 540 = 200, less 180 = 20, a slight right and not a wide left. Adding 540 keeps the value
    // positive, since fmod keeps the sign of its first argument.
    double change = std::fmod(toBearing - fromBearing + 540.0, 360.0) - 180.0;
    const bool right = change > 0;
    change = std::fabs(change);
    if (change < 25)
        return QStringLiteral("直行进入");
    if (change < 60)
        return right ? QStringLiteral("向右前方行驶进入") : QStringLiteral("向左前方行驶进入");
    if (change < 150)
        return right ? QStringLiteral("右转进入") : QStringLiteral("左转进入");
    return QStringLiteral("掉头进入");
}

// Metres are rounded to tens and are at least 10, so 344 reads 340米 and 3 reads 10米; 1234 reads
// 1.2公里.
QString distanceWords(double meters)
{
    if (meters < 1000)
        return QStringLiteral("%1米").arg(std::max(10LL, std::llround(meters / 10.0) * 10));
    return QStringLiteral("%1公里").arg(QString::number(meters / 1000.0, 'f', 1));
}

// A negative road index marks a stretch off the roads, which has no entry in graph.roads() and
// must not be used as an index.
double speedKmPerHour(int road, const RoadGraph& graph)
{
    return road < 0 ? RoadGraph::kOffRoadKmPerHour
                    : RoadGraph::speedKmPerHour(graph.roads()[static_cast<std::size_t>(road)].kind);
}

// Picks the city, routes from stop to stop on its graph, folds stretches off the roads into their
// neighbours, and then words each remaining leg as one step. Geometry is in the city's kilometre
// plane until geo() turns it back into degrees.
HttpAnswer drivingRoute(const ApiRequest& request, SQLite::Database& db)
{
    QString problem;
    const std::optional<GeoPoint> origin = pointParameter(request, QStringLiteral("origin"), &problem);
    if (!origin)
        return refusal(400, 1, problem);
    const std::optional<GeoPoint> destination = pointParameter(request, QStringLiteral("destination"), &problem);
    if (!destination)
        return refusal(400, 1, problem);
    const std::optional<std::vector<GeoPoint>> waypoints = waypointsParameter(request, &problem);
    if (!waypoints)
        return refusal(400, 1, problem);
    // The answer when no city holds the start or some stretch cannot be routed: a success with an
    // empty list, not an error.
    const Value none = Value::dictionary({{QStringLiteral("status"), 0}, {QStringLiteral("routes"), Value::array()}});

    // The city whose map holds the start; the end must lie on the same roads.
    const std::vector<CityMap> cities = CityMap::load(db);
    // Points into the vector above, which therefore has to stay alive and unchanged until the
    // answer is built.
    const CityMap* city = nullptr;
    double closest = 0;
    for (const CityMap& c : cities) {
        const double km = MapRoutes::distanceKm(origin->lat, origin->lng, c.centre.lat, c.centre.lng);
        // The snap distance is added because a start just outside the map may still reach one of
        // its roads. Where maps overlap, the nearest centre wins.
        if (km <= c.radiusKm + MapRoutes::kMaxSnapKm && (!city || km < closest)) {
            city = &c;
            closest = km;
        }
    }
    if (!city)
        return HttpAnswer::json(200, none);
    const std::shared_ptr<const RoadGraph> graph = roadGraphOf(*city);
    const QPointF from = city->kmFrom(*origin);
    const QPointF to = city->kmFrom(*destination);
    // By way of the waypoints, in order: one route a stop, its legs one after the other.
    std::vector<QPointF> stops{from};
    for (const GeoPoint& waypoint : *waypoints)
        stops.push_back(city->kmFrom(waypoint));
    stops.push_back(to);
    std::optional<RoadGraph::Route> found;
    // Each neighbouring pair is routed on its own, so one waypoint makes two parts. A single part
    // without a route fails the whole request.
    for (std::size_t i = 0; i + 1 < stops.size(); ++i) {
        const std::optional<RoadGraph::Route> part = graph->route(stops[i], stops[i + 1], MapRoutes::kMaxSnapKm);
        if (!part)
            return HttpAnswer::json(200, none);
        if (!found)
            found = part;
        else
            found->legs.insert(found->legs.end(), part->legs.begin(), part->legs.end());
    }

    // Steps are the legs on roads; the way onto the first road and off the last belong to them.
    std::vector<RoadGraph::Leg> legs;
    std::vector<QPointF> leadIn;
    for (const RoadGraph::Leg& leg : found->legs) {
        // No road leg exists yet to take these points, so they wait in leadIn for the first one.
        if (leg.road < 0 && legs.empty()) {
            leadIn = leg.points;
            continue;
        }
        if (leg.road < 0) {
            // A leg is taken to begin where the one before ended, so its first point is skipped.
            // This branch also takes the way to and from a waypoint that lies beside the road.
            legs.back().points.insert(legs.back().points.end(), leg.points.begin() + 1, leg.points.end());
            legs.back().km += leg.km;
            continue;
        }
        legs.push_back(leg);
        if (!leadIn.empty()) {
            // The last lead-in point is left out, as the road leg starts there. A doubled point
            // would make the bearing of a zero-length segment, which reads as north.
            legs.back().points.insert(legs.back().points.begin(), leadIn.begin(), leadIn.end() - 1);
            legs.back().km +=
                std::hypot(leadIn.back().x() - leadIn.front().x(), leadIn.back().y() - leadIn.front().y());
            // Cleared so that only the first road leg gets the lead-in.
            leadIn.clear();
        }
    }
    if (legs.empty()) {
        // Start and end by the same spot of road: one step straight there.
        RoadGraph::Leg only;
        // The loop below reads points[1] and the last point but one, so every leg needs at least
        // two points.
        only.points = {from, to};
        only.km = std::hypot(to.x() - from.x(), to.y() - from.y());
        legs.push_back(only);
    }

    // Both a stretch off the roads and a road without a name in the data read 无名路, so an
    // instruction does not show an empty name.
    auto roadName = [&](int road) {
        const QString name = road >= 0 ? graph->roads()[static_cast<std::size_t>(road)].name : QString();
        return name.isEmpty() ? QStringLiteral("无名路") : name;
    };
    auto geo = [&](const QPointF& km) {
        const GeoPoint p = city->offset(km.x(), km.y());
        return Value::dictionary({{QStringLiteral("lat"), p.lat}, {QStringLiteral("lng"), p.lng}});
    };
    Value steps = Value::array();
    Value polyline = Value::array();
    double totalMeters = 0;
    double totalSeconds = 0;
    for (std::size_t i = 0; i < legs.size(); ++i) {
        const RoadGraph::Leg& leg = legs[i];
        const double meters = leg.km * 1000.0;
        // 1.5 km at 30 km/h gives 180 seconds. Stretches folded into a road leg count at that
        // road's speed.
        const double seconds = leg.km / speedKmPerHour(leg.road, *graph) * 3600.0;
        // The direction of the first segment only, since a road may bend later; the turn into this
        // leg depends on how it starts.
        const double bearing = bearingOf(leg.points.front(), leg.points[1]);
        const QString road = roadName(leg.road);
        QString entrance;
        QString instruction;
        if (i == 0) {
            entrance = QStringLiteral("从起点向%1出发").arg(headingWord(bearing));
            instruction = QStringLiteral("从起点向%1出发，沿<b>%2</b>行驶%3")
                              .arg(headingWord(bearing), road, distanceWords(meters));
        } else {
            const RoadGraph::Leg& before = legs[i - 1];
            // The last segment of the leg before gives the heading on arrival. Arriving at 90 and
            // leaving at 180 is a change of 90, a right turn.
            const double arriving = bearingOf(before.points[before.points.size() - 2], before.points.back());
            entrance = turnWords(arriving, bearing) + road;
            instruction = QStringLiteral("沿<b>%1</b>行驶%2").arg(road, distanceWords(meters));
        }
        // The coming turn is told at the end of this step and again as the next step's entrance,
        // both from the same two segments, so the texts agree.
        if (i + 1 < legs.size()) {
            const RoadGraph::Leg& next = legs[i + 1];
            const double arriving = bearingOf(leg.points[leg.points.size() - 2], leg.points.back());
            instruction +=
                QStringLiteral("，%1<b>%2</b>")
                    .arg(turnWords(arriving, bearingOf(next.points.front(), next.points[1])), roadName(next.road));
        } else {
            instruction += QStringLiteral("，到达终点");
        }
        Value path = Value::array();
        for (std::size_t k = 0; k < leg.points.size(); ++k) {
            const Value point = geo(leg.points[k]);
            path.append(point);
            // Later legs skip their first point in the overall line, because it repeats the end of
            // the leg before. Legs of 3 and 4 points give a line of 6, while each step's own path
            // stays complete.
            if (k > 0 || i == 0)
                polyline.append(point);
        }
        // The direction is the bearing in steps of 30 degrees, 0 to 11: 90 gives 3, and 350 rounds
        // to 12 and wraps to 0.
        steps.append(
            Value::dictionary({{QStringLiteral("instruction"), instruction},
                               {QStringLiteral("entrance_instruction"), entrance},
                               {QStringLiteral("road"), road},
                               {QStringLiteral("direction"), static_cast<int>(std::lround(bearing / 30.0)) % 12},
                               {QStringLiteral("distance"), static_cast<long long>(std::llround(meters))},
                               {QStringLiteral("duration"), static_cast<long long>(std::llround(seconds))},
                               {QStringLiteral("start_location"), geo(leg.points.front())},
                               {QStringLiteral("end_location"), geo(leg.points.back())},
                               {QStringLiteral("path"), path}}));
        // Summed before rounding, so the total can differ by a few units from the sum of the
        // rounded steps.
        totalMeters += meters;
        totalSeconds += seconds;
    }
    // The waypoints go back as they were asked for, not moved onto a road, and numbered from 1 in
    // the order of travel.
    Value passed = Value::array();
    for (std::size_t i = 0; i < waypoints->size(); ++i) {
        const GeoPoint& p = (*waypoints)[i];
        passed.append(
            Value::dictionary({{QStringLiteral("location"),
                                Value::dictionary({{QStringLiteral("lat"), p.lat}, {QStringLiteral("lng"), p.lng}})},
                               {QStringLiteral("name"), QStringLiteral("途经点%1").arg(i + 1)}}));
    }
    const Value route =
        Value::dictionary({{QStringLiteral("distance"), static_cast<long long>(std::llround(totalMeters))},
                           {QStringLiteral("waypoints"), passed},
                           {QStringLiteral("duration"), static_cast<long long>(std::llround(totalSeconds))},
                           {QStringLiteral("origin"), geo(from)},
                           {QStringLiteral("destination"), geo(to)},
                           {QStringLiteral("steps"), steps},
                           {QStringLiteral("polyline"), polyline}});
    return HttpAnswer::json(
        200, Value::dictionary({{QStringLiteral("status"), 0}, {QStringLiteral("routes"), Value::array({route})}}));
}

using Handler = HttpAnswer (*)(const ApiRequest&, SQLite::Database&);

struct Route {
    // Compared exactly with the normalised request path, so it has to be written in the form
    // Router::normalise returns.
    const char* path;
    Handler handler;
};

// A new lookup needs an entry here; answer() then gives it the method check and the exception
// handling.
const Route kRoutes[] = {
    {"map/reversegeocode", reverseGeocode},
    {"map/geocode", geocode},
    {"map/nearby", nearby},
    {"map/route", drivingRoute},
};

}  // namespace

// Claims "map" itself and everything below "map/", but not a path like "mapping". Paths missing
// from kRoutes are claimed too, and answer() gives them its 404.
bool MapRoutes::handles(QStringView path)
{
    const QString normal = Router::normalise(path);
    return normal == u"map" || normal.startsWith(QStringLiteral("map/"));
}

HttpAnswer MapRoutes::answer(const ApiRequest& request, SQLite::Database& db)
{
    const QString path = Router::normalise(request.path);
    const Route* route = nullptr;
    for (const Route& r : kRoutes) {
        if (path == QLatin1String(r.path))
            route = &r;
    }
    // Checked before the method, so an unknown path is a 404 whatever the method was.
    if (!route)
        return refusal(404, 2, QStringLiteral("服务不存在"));
    // Only these two are let through, so HEAD gets the 405 as well. HTTP asks for an Allow header
    // with that status.
    if (request.method != u"GET" && request.method != u"POST") {
        HttpAnswer answer = refusal(405, 1, QStringLiteral("请使用GET或POST方式请求"));
        answer.extraHeaders.append(qMakePair(QByteArray("Allow"), QByteArray("GET, POST")));
        return answer;
    }
    // SQLiteCpp reports database errors as exceptions derived from std::exception. The detail goes
    // to the log, and the client gets only a general message.
    try {
        return route->handler(request, db);
    } catch (const std::exception& e) {
        kit::log(QStringLiteral("error in %1: %2").arg(path, QString::fromUtf8(e.what())));
        return refusal(500, 3, QStringLiteral("服务器内部错误"));
    }
}

// Great-circle distance by the haversine formula, on a sphere with the Earth's mean radius. One
// degree of latitude comes to about 111.2 km.
double MapRoutes::distanceKm(double lat1, double lng1, double lat2, double lng2)
{
    constexpr double kEarthRadiusKm = 6371.0088;
    constexpr double kRadians = M_PI / 180.0;
    const double dLat = (lat2 - lat1) * kRadians;
    const double dLng = (lng2 - lng1) * kRadians;
    const double a = std::sin(dLat / 2) * std::sin(dLat / 2) +
        std::cos(lat1 * kRadians) * std::cos(lat2 * kRadians) * std::sin(dLng / 2) * std::sin(dLng / 2);
    // Rounding can push the root slightly above 1 for points on opposite sides of the globe; asin
    // would then give NaN, and the distance comparisons of the callers would all be false.
    return 2.0 * kEarthRadiusKm * std::asin(std::min(1.0, std::sqrt(a)));
}

}  // namespace quvan::server
