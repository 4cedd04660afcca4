/*
 * Answers read-only lookups of cities, districts, business circles and sites from the database,
 * and echoes one request value back. Routes that concern a single city first resolve it through
 * placeOf, which may end the call with a refusal before any list is queried. Each list route then
 * steps through one sorted query and turns every row into a dictionary. install binds the paths to
 * these functions, which keep no state between calls.
 */
#include "AppRoutes.h"

#include "server/ApiCall.h"
#include "server/CityLookup.h"
#include "server/Router.h"
#include "server/Sql.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

namespace quvan::server {

using kit::Value;

namespace {

// Serves both refusals in placeOf: a given key that matches no place, and a default city that
// cannot be found.
const QString kUnknownCity = QStringLiteral("未找到该城市");

// The place named by the first of `keys` the request gives; the default city when it gives
// none. A given key that names no known place ends the route with a refusal.
Place placeOf(ApiCall& call, std::initializer_list<const char*> keys)
{
    // The order of the keys is their priority, and the first non-empty value decides alone. An
    // unknown `cityid` beside a valid `websitecode` is therefore refused, not retried with the
    // second key. An empty value counts as not given.
    for (const char* key : keys) {
        const QString value = call.request.text(QString::fromLatin1(key));
        if (!value.isEmpty())
            return ApiCall::need(CityLookup::find(call.db, value), kUnknownCity);
    }
    return ApiCall::need(CityLookup::defaultPlace(call.db), kUnknownCity);
}

ApiOutcome cityList(ApiCall& call)
{
    // A city without a site gets empty texts for its site name and code, while `wid` is passed
    // through unchanged, so a null stays null for the app.
    SQLite::Statement rows(
        call.db,
        "SELECT areaid, pid, cityname, citysort, wid, ifnull(sitename, ''), ifnull(websitecode, ''), "
        "ishot FROM cities ORDER BY sortorder");
    Value list = Value::array();
    while (rows.executeStep()) {
        // The column numbers follow the order of the SELECT list, so a column inserted there
        // shifts every number after it.
        list.append(Value::dictionary({{QStringLiteral("areaid"), Sql::value(rows.getColumn(0))},
                                       {QStringLiteral("pid"), Sql::value(rows.getColumn(1))},
                                       {QStringLiteral("cityname"), Sql::value(rows.getColumn(2))},
                                       {QStringLiteral("citysort"), Sql::value(rows.getColumn(3))},
                                       {QStringLiteral("wid"), Sql::value(rows.getColumn(4))},
                                       {QStringLiteral("name"), Sql::value(rows.getColumn(5))},
                                       {QStringLiteral("websitecode"), Sql::value(rows.getColumn(6))},
                                       {QStringLiteral("ishot"), Sql::value(rows.getColumn(7))}}));
    }
    return ApiOutcome::ok(list);
}

ApiOutcome districtList(ApiCall& call)
{
    const Place place = placeOf(call, {"cityid", "websitecode"});
    SQLite::Statement rows(call.db, "SELECT aname, areaid, cityid FROM districts WHERE cityid = ? ORDER BY sortorder");
    // Only the city part of the place is used: a key that names a district still lists all the
    // districts of its city.
    rows.bind(1, static_cast<int64_t>(place.cityId));
    Value list = Value::array();
    while (rows.executeStep()) {
        list.append(Value::dictionary({{QStringLiteral("aname"), Sql::value(rows.getColumn(0))},
                                       {QStringLiteral("areaid"), Sql::value(rows.getColumn(1))},
                                       {QStringLiteral("cityid"), Sql::value(rows.getColumn(2))}}));
    }
    return ApiOutcome::ok(list);
}

ApiOutcome businessList(ApiCall& call)
{
    const Place place = placeOf(call, {"cityid", "areaid", "websitecode"});
    // A circle row carries only its district, so the join is what ties it to a city. Circles come
    // out grouped by district, in each district's own order.
    SQLite::Statement rows(
        call.db,
        "SELECT b.name, b.areaid, b.id FROM business_circles b JOIN districts d ON d.areaid = b.areaid "
        "WHERE d.cityid = ?1 AND (?2 IS NULL OR d.areaid = ?2) ORDER BY d.sortorder, b.sortorder");
    rows.bind(1, static_cast<int64_t>(place.cityId));
    // A parameter left unbound is NULL in SQLite, which switches the district filter off. A place
    // with district 12 yields that district's circles alone; one without a district yields the
    // whole city's.
    if (place.districtId)
        rows.bind(2, static_cast<int64_t>(*place.districtId));
    Value list = Value::array();
    while (rows.executeStep()) {
        list.append(Value::dictionary({{QStringLiteral("name"), Sql::value(rows.getColumn(0))},
                                       {QStringLiteral("areaid"), Sql::value(rows.getColumn(1))},
                                       {QStringLiteral("id"), Sql::value(rows.getColumn(2))}}));
    }
    return ApiOutcome::ok(list);
}

// The served sites: one per city with a site code, as the home page's first-run sync stores them.
ApiOutcome websiteList(ApiCall& call)
{
    // The ifnull makes a null code and an empty one equal, so both kinds of city are left out.
    // websitevestinList repeats this condition; the two must agree, or links would name sites
    // missing from this list.
    SQLite::Statement rows(call.db,
                           "SELECT wid, areaid, sitename, websitecode, ishot FROM cities "
                           "WHERE ifnull(websitecode, '') <> '' ORDER BY sortorder");
    Value list = Value::array();
    while (rows.executeStep()) {
        list.append(Value::dictionary({{QStringLiteral("wid"), Sql::value(rows.getColumn(0))},
                                       {QStringLiteral("areaid"), Sql::value(rows.getColumn(1))},
                                       {QStringLiteral("name"), Sql::value(rows.getColumn(2))},
                                       {QStringLiteral("websitecode"), Sql::value(rows.getColumn(3))},
                                       {QStringLiteral("ishot"), Sql::value(rows.getColumn(4))}}));
    }
    return ApiOutcome::ok(list);
}

// The links between areas and sites: each served city's districts belong to its site.
ApiOutcome websitevestinList(ApiCall& call)
{
    SQLite::Statement rows(call.db,
                           "SELECT d.areaid, c.wid FROM districts d JOIN cities c ON c.areaid = d.cityid "
                           "WHERE ifnull(c.websitecode, '') <> '' ORDER BY c.sortorder, d.sortorder");
    Value list = Value::array();
    while (rows.executeStep()) {
        list.append(Value::dictionary({{QStringLiteral("aid"), Sql::value(rows.getColumn(0))},
                                       {QStringLiteral("wid"), Sql::value(rows.getColumn(1))}}));
    }
    return ApiOutcome::ok(list);
}

ApiOutcome echoTest(ApiCall& call)
{
    // A missing `p` is answered as an explicit null, so the key is present in the reply either
    // way.
    const Value p = call.request.params[QStringLiteral("p")];
    return ApiOutcome::ok(Value::dictionary({{QStringLiteral("p"), p.isAbsent() ? Value::null() : p}}));
}

}  // namespace

// cityList is registered under two paths, so a change to its rows reaches both.
void AppRoutes::install(Router& router)
{
    router.add(QStringLiteral("app/city/list"), cityList);
    router.add(QStringLiteral("app/cityarea/list"), districtList);
    router.add(QStringLiteral("app/business/list"), businessList);
    router.add(QStringLiteral("app/website/list"), websiteList);
    router.add(QStringLiteral("app/websitevestin/list"), websitevestinList);
    // The old sign-in path that answers with the city list; no screen sends it.
    router.add(QStringLiteral("user/loginp"), cityList);
    router.add(QStringLiteral("test"), echoTest);
}

}  // namespace quvan::server
