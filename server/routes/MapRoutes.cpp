#include "MapRoutes.h"

#include "server/ApiRequest.h"
#include "server/Router.h"
#include "server/Sql.h"

#include "kit/foundation/Log.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QUrlQuery>

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>
#include <vector>

namespace quvan::server {

using kit::Value;

namespace {

// A seeded city or district with its centre and the names above it.
struct Place {
    qint64 cityId = 0;
    QString city;  // "成都市"
    QString cityStem;  // "成都", as the city table names it
    QString province;
    std::optional<qint64> districtId;
    QString district;
    QString street;
    double lat = 0;
    double lng = 0;
};

QString withCitySuffix(const QString& name)
{
    return name.endsWith(u'市') ? name : name + u'市';
}

std::vector<Place> districts(SQLite::Database& db)
{
    SQLite::Statement query(db,
                            "SELECT c.areaid, c.cityname, p.name, d.areaid, d.aname, g.street, g.lat, g.lng "
                            "FROM geo_points g JOIN districts d ON d.areaid = g.areaid "
                            "JOIN cities c ON c.areaid = d.cityid LEFT JOIN geo_provinces p ON p.areaid = c.pid "
                            "ORDER BY c.sortorder, d.sortorder");
    std::vector<Place> places;
    while (query.executeStep()) {
        Place place;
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

std::vector<Place> cities(SQLite::Database& db)
{
    SQLite::Statement query(db,
                            "SELECT c.areaid, c.cityname, p.name, g.lat, g.lng FROM geo_points g "
                            "JOIN cities c ON c.areaid = g.areaid LEFT JOIN geo_provinces p ON p.areaid = c.pid "
                            "ORDER BY c.sortorder");
    std::vector<Place> places;
    while (query.executeStep()) {
        Place place;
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
Value placeValue(const Place& place, double lat, double lng)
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

HttpAnswer results(const Value& list)
{
    return HttpAnswer::json(200, Value::dictionary({{QStringLiteral("status"), 0}, {QStringLiteral("results"), list}}));
}

HttpAnswer refusal(int httpStatus, int status, const QString& message)
{
    return HttpAnswer::json(
        httpStatus, Value::dictionary({{QStringLiteral("status"), status}, {QStringLiteral("message"), message}}));
}

// A parameter from the form body, else from the query; nothing when given in neither.
std::optional<QString> parameter(const ApiRequest& request, const QString& key)
{
    const Value fromForm = request.params[key];
    if (fromForm.isString())
        return fromForm.toString().trimmed();
    if (fromForm.isContainer())
        return QString();  // "lat[]=1": given, but not as a text
    const QUrlQuery query(request.query);
    if (query.hasQueryItem(key))
        return query.queryItemValue(key, QUrl::FullyDecoded).trimmed();
    return std::nullopt;
}

// A finite decimal within [-limit, limit]; `refusal` says what is wrong otherwise.
std::optional<double> coordinate(const ApiRequest& request, const QString& key, double limit, QString* refusal)
{
    const std::optional<QString> text = parameter(request, key);
    if (!text || text->isEmpty()) {
        *refusal = QStringLiteral("缺少参数 %1").arg(key);
        return std::nullopt;
    }
    bool ok = false;
    const double value = text->size() <= 32 ? text->toDouble(&ok) : 0.0;
    if (!ok || !std::isfinite(value) || std::fabs(value) > limit) {
        *refusal = QStringLiteral("参数 %1 不正确").arg(key);
        return std::nullopt;
    }
    return value;
}

HttpAnswer reverseGeocode(const ApiRequest& request, SQLite::Database& db)
{
    QString problem;
    const std::optional<double> lat = coordinate(request, QStringLiteral("lat"), 90.0, &problem);
    if (!lat)
        return refusal(400, 1, problem);
    const std::optional<double> lng = coordinate(request, QStringLiteral("lng"), 180.0, &problem);
    if (!lng)
        return refusal(400, 1, problem);

    auto nearest = [&](const std::vector<Place>& places, double radiusKm) -> std::optional<Place> {
        std::optional<Place> best;
        double bestKm = radiusKm;
        for (const Place& place : places) {
            const double km = MapRoutes::distanceKm(*lat, *lng, place.lat, place.lng);
            if (km <= bestKm) {
                bestKm = km;
                best = place;
            }
        }
        return best;
    };
    std::optional<Place> found = nearest(districts(db), MapRoutes::kDistrictRadiusKm);
    if (!found)
        found = nearest(cities(db), MapRoutes::kCityRadiusKm);
    Value list = Value::array();
    if (found)
        list.append(placeValue(*found, *lat, *lng));
    return results(list);
}

HttpAnswer geocode(const ApiRequest& request, SQLite::Database& db)
{
    const std::optional<QString> address = parameter(request, QStringLiteral("address"));
    if (!address || address->isEmpty())
        return refusal(400, 1, QStringLiteral("缺少参数 address"));
    if (address->size() > MapRoutes::kMaxAddressLength)
        return refusal(400, 1, QStringLiteral("参数 address 过长"));
    const QString cityHint = parameter(request, QStringLiteral("city")).value_or(QString());

    // The city the text or the hint names, if any: its districts come first.
    const std::vector<Place> allCities = cities(db);
    std::optional<qint64> namedCity;
    for (const Place& city : allCities) {
        if (address->contains(city.cityStem) || (!cityHint.isEmpty() && cityHint.contains(city.cityStem)))
            namedCity = city.cityId;
    }

    // A district named in full ("锦江区"), or by its stem ("锦江") when no full name matches.
    std::vector<Place> matches;
    for (const bool byStem : {false, true}) {
        for (const Place& place : districts(db)) {
            QString name = place.district;
            if (byStem) {
                if (name.endsWith(QStringLiteral("新区")))
                    name.chop(2);
                else if (name.endsWith(u'区'))
                    name.chop(1);
                if (name.size() < 2)
                    continue;
            }
            if (address->contains(name))
                matches.push_back(place);
        }
        if (!matches.empty())
            break;
    }
    if (namedCity)
        std::erase_if(matches, [&](const Place& p) { return p.cityId != *namedCity; });
    std::stable_sort(matches.begin(), matches.end(),
                     [](const Place& a, const Place& b) { return a.district.size() > b.district.size(); });
    if (matches.empty()) {
        for (const Place& city : allCities) {
            if (namedCity && city.cityId == *namedCity)
                matches.push_back(city);
        }
    }
    Value list = Value::array();
    for (const Place& place : matches)
        list.append(placeValue(place, place.lat, place.lng));
    return results(list);
}

using Handler = HttpAnswer (*)(const ApiRequest&, SQLite::Database&);

struct Route {
    const char* path;
    Handler handler;
};

// New services (nearby places, routes, tiles) join this table.
const Route kRoutes[] = {
    {"map/reversegeocode", reverseGeocode},
    {"map/geocode", geocode},
};

}  // namespace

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
    if (!route)
        return refusal(404, 2, QStringLiteral("服务不存在"));
    if (request.method != u"GET" && request.method != u"POST") {
        HttpAnswer answer = refusal(405, 1, QStringLiteral("请使用GET或POST方式请求"));
        answer.extraHeaders.append(qMakePair(QByteArray("Allow"), QByteArray("GET, POST")));
        return answer;
    }
    try {
        return route->handler(request, db);
    } catch (const std::exception& e) {
        kit::log(QStringLiteral("error in %1: %2").arg(path, QString::fromUtf8(e.what())));
        return refusal(500, 3, QStringLiteral("服务器内部错误"));
    }
}

double MapRoutes::distanceKm(double lat1, double lng1, double lat2, double lng2)
{
    constexpr double kEarthRadiusKm = 6371.0088;
    constexpr double kRadians = M_PI / 180.0;
    const double dLat = (lat2 - lat1) * kRadians;
    const double dLng = (lng2 - lng1) * kRadians;
    const double a = std::sin(dLat / 2) * std::sin(dLat / 2) +
        std::cos(lat1 * kRadians) * std::cos(lat2 * kRadians) * std::sin(dLng / 2) * std::sin(dLng / 2);
    return 2.0 * kEarthRadiusKm * std::asin(std::min(1.0, std::sqrt(a)));
}

}  // namespace quvan::server
