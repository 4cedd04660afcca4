/*
 * Finds projects for the search, list, radar and map requests, keeping nothing between calls.
 * search and searchList fill a ProjectFilter and share resultPage, which counts the matches and
 * then fetches one page of them. radar writes its own WHERE clause and returns at most ten
 * projects beside the full count. map first settles on a city, from a point or from the request,
 * and then groups that city's projects by district. Bad input ends a call with a refusal before
 * the project queries run.
 */
#include "SearchRoutes.h"

#include "ProjectRows.h"
#include "server/ApiCall.h"
#include "server/CityLookup.h"
#include "server/Paging.h"
#include "server/Router.h"
#include "server/Sql.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace quvan::server {

using kit::Value;

namespace {

// toStdString() converts to UTF-8, so the assembled SQL reaches SQLite in that encoding.
std::string searchSql(const QString& text)
{
    return text.toStdString();
}

double distanceMetres(double lat1, double lng1, double lat2, double lng2)
{
    constexpr double kPi = 3.14159265358979323846;
    const double dy = (lat1 - lat2) * 110570.0;
    const double dx = (lng1 - lng2) * 111320.0 * std::cos((lat1 + lat2) / 2 * kPi / 180);
    return std::sqrt(dx * dx + dy * dy);
}

ApiOutcome resultPage(ApiCall& call, const ProjectFilter& filter)
{
    const Paging paging = Paging::from(call.request);
    // This query has no joins, so the filter's conditions can name columns of p but not the joined
    // tables. The statement stays on its row, and the count is read at the end.
    SQLite::Statement count(call.db, searchSql(QStringLiteral("SELECT count(*) FROM projects p ") + filter.where()));
    filter.bind(count);
    count.executeStep();
    SQLite::Statement rows(
        call.db,
        searchSql(QStringLiteral("SELECT %1 FROM projects p %2 %3 ORDER BY p.ranking LIMIT ? OFFSET ?")
                      .arg(QString::fromLatin1(ProjectRows::summaryColumns()),
                           QString::fromLatin1(ProjectRows::summaryJoins()), filter.where())));
    filter.bind(rows);
    // The filter's values take parameters 1 to count(), so the page size and offset follow
    // directly after. With two conditions of one value each, they are parameters 3 and 4. This
    // holds as long as count() matches the placeholders in where().
    rows.bind(filter.count() + 1, paging.size);
    rows.bind(filter.count() + 2, static_cast<int64_t>(paging.offset()));
    Value list = Value::array();
    while (rows.executeStep())
        list.append(ProjectRows::summary(rows, 0));
    return ApiOutcome::ok(paging.wrap(list, count.getColumn(0).getInt64()));
}

ApiOutcome search(ApiCall& call)
{
    ProjectFilter filter = ProjectFilter::fromRequest(call, QStringLiteral("housetype"));
    const QString keyword = call.request.text(QStringLiteral("searchkey"));
    // The length is checked before the keyword enters the filter. QString::size() counts UTF-16
    // units, so a character outside the basic plane counts as two.
    if (keyword.size() > SearchRoutes::kMaxKeywordLength)
        return ApiOutcome::refuse(QStringLiteral("关键字太长"));
    filter.addKeyword(keyword);
    return resultPage(call, filter);
}

// Both the kind and the city are required: if either can't be resolved the call is refused, not
// widened to other projects.
ApiOutcome searchList(ApiCall& call)
{
    const auto kind = ProjectFilter::kind(call.request.text(QStringLiteral("housetype")));
    if (!kind)
        return ApiOutcome::refuse(QStringLiteral("楼盘类型不正确"));
    const auto city = CityLookup::asked(call.db, call.request);
    if (!city)
        return ApiOutcome::refuse(QStringLiteral("未找到该城市"));
    ProjectFilter filter;
    filter.add(QStringLiteral("p.htype = ?"), {qint64{*kind}});
    filter.add(QStringLiteral("p.cityid = ?"), {city->cityId});
    return resultPage(call, filter);
}

// Address and price are optional and narrow the result when given. The list stops at ten projects,
// but "count" is the number of all matches.
ApiOutcome radar(ApiCall& call)
{
    const auto kind = ProjectFilter::kind(call.request.text(QStringLiteral("housetype")));
    if (!kind)
        return ApiOutcome::refuse(QStringLiteral("楼盘类型不正确"));
    const QString address = call.request.text(QStringLiteral("address"));
    if (address.size() > SearchRoutes::kMaxKeywordLength)
        return ApiOutcome::refuse(QStringLiteral("地址太长"));
    const QString price = call.request.text(QStringLiteral("price"));
    std::optional<std::pair<kit::Money, kit::Money>> band;
    if (!price.isEmpty()) {
        band = ProjectFilter::band(price);
        if (!band)
            return ApiOutcome::refuse(QStringLiteral("价格区间不正确"));
    }
    // Written out here: the address condition reaches into the joined district and circle.
    QString where = QStringLiteral("WHERE p.htype = ?1");
    if (!address.isEmpty())
        where += QStringLiteral(" AND (p.address LIKE ?2 ESCAPE '\\' OR d.aname LIKE ?2 ESCAPE '\\' OR "
                                "ifnull(b.name, '') LIKE ?2 ESCAPE '\\')");
    // The band includes its lower bound and excludes its upper one, so neighbouring bands don't
    // share a project. The separate test above 0 keeps a project with price 0 out even when the
    // band starts at 0.
    if (band)
        where += QStringLiteral(
            " AND p.averageprice_cents > 0 AND p.averageprice_cents >= ?3 AND p.averageprice_cents < ?4");
    // Serves both statements, since they share the same WHERE text. The numbers are fixed, so a
    // missing address leaves 2 unused and the band still binds to 3 and 4. The conditions here
    // must mirror those above: binding a number beyond the highest one in the SQL makes SQLite
    // report an error.
    auto bindAll = [&](SQLite::Statement& s) {
        s.bind(1, *kind);
        if (!address.isEmpty())
            Sql::bind(s, 2, ProjectFilter::containsPattern(address));
        if (band) {
            Sql::bind(s, 3, band->first);
            Sql::bind(s, 4, band->second);
        }
    };
    const QString joins = QString::fromLatin1(ProjectRows::summaryJoins());
    SQLite::Statement count(call.db,
                            searchSql(QStringLiteral("SELECT count(*) FROM projects p %1 %2").arg(joins, where)));
    bindAll(count);
    count.executeStep();
    SQLite::Statement rows(call.db,
                           searchSql(QStringLiteral("SELECT %1 FROM projects p %2 %3 ORDER BY p.ranking LIMIT 10")
                                         .arg(QString::fromLatin1(ProjectRows::summaryColumns()), joins, where)));
    bindAll(rows);
    Value list = Value::array();
    while (rows.executeStep())
        list.append(ProjectRows::summary(rows, 0));
    return ApiOutcome::ok(
        Value::dictionary({{QStringLiteral("list"), list},
                           {QStringLiteral("count"), static_cast<long long>(count.getColumn(0).getInt64())}}));
}

std::optional<double> coordinateParam(const ApiCall& call, const QString& key, double limit)
{
    const QString text = call.request.text(key);
    if (text.isEmpty() || text.size() > 32)
        return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value) || std::fabs(value) > limit)
        return std::nullopt;
    return value;
}

ApiOutcome map(ApiCall& call)
{
    const auto kind = ProjectFilter::kind(call.request.text(QStringLiteral("htype")));
    if (!kind)
        return ApiOutcome::refuse(QStringLiteral("楼盘类型不正确"));
    const QString ispoop = call.request.text(QStringLiteral("ispoop"));
    if (!ispoop.isEmpty() && ispoop != u"0" && ispoop != u"1")
        return ApiOutcome::refuse(QStringLiteral("楼盘类别不正确"));

    // A point, when given, picks the city and may bound the answer.
    const bool pointGiven = call.request.hasText(QStringLiteral("lat")) || call.request.hasText(QStringLiteral("lng"));
    const auto lat = coordinateParam(call, QStringLiteral("lat"), 90);
    const auto lng = coordinateParam(call, QStringLiteral("lng"), 180);
    // One coordinate without a usable other one is refused, so the code below tests lat alone
    // before reading both.
    if (pointGiven && (!lat || !lng))
        return ApiOutcome::refuse(QStringLiteral("坐标不正确"));
    std::optional<double> distance;
    if (call.request.hasText(QStringLiteral("distance"))) {
        // The shared helper would let 0 and negative numbers through, so they are refused here. A
        // distance also needs a point to be measured from.
        distance = coordinateParam(call, QStringLiteral("distance"), SearchRoutes::kMaxDistanceMetres);
        if (!distance || *distance <= 0 || !lat)
            return ApiOutcome::refuse(QStringLiteral("范围不正确"));
    }

    std::optional<qint64> cityId;
    if (lat) {
        // Scans the cities that have a websitecode and a geo point, and keeps the nearest. The
        // first row is taken unconditionally, and the strict comparison leaves the earlier city in
        // place on a tie.
        SQLite::Statement cities(call.db,
                                 "SELECT c.areaid, g.lat, g.lng FROM cities c JOIN geo_points g ON g.areaid = c.areaid "
                                 "WHERE c.websitecode IS NOT NULL");
        double nearest = 0;
        while (cities.executeStep()) {
            const double d =
                distanceMetres(*lat, *lng, cities.getColumn(1).getDouble(), cities.getColumn(2).getDouble());
            if (!cityId || d < nearest) {
                cityId = cities.getColumn(0).getInt64();
                nearest = d;
            }
        }
    } else {
        const auto place = CityLookup::asked(call.db, call.request);
        if (place)
            cityId = place->cityId;
    }
    if (!cityId)
        return ApiOutcome::refuse(QStringLiteral("未找到该城市"));
    SQLite::Statement city(call.db, "SELECT cityname FROM cities WHERE areaid = ?");
    city.bind(1, static_cast<int64_t>(*cityId));
    city.executeStep();
    const QString cityName = Sql::text(city.getColumn(0));

    // The district's point is added right after the summary columns. The LEFT JOIN keeps projects
    // whose district has no point. Parameter 3 is -1 when ispoop wasn't sent, which switches that
    // condition off; otherwise it is 0 or 1 and must match.
    SQLite::Statement rows(
        call.db,
        searchSql(QStringLiteral("SELECT %1, gp.lat, gp.lng FROM projects p %2 "
                                 "LEFT JOIN geo_points gp ON gp.areaid = p.areaid WHERE p.cityid = ? AND "
                                 "p.htype = ? AND (?3 < 0 OR p.ispoop = ?3) ORDER BY d.sortorder, p.ranking")
                      .arg(QString::fromLatin1(ProjectRows::summaryColumns()),
                           QString::fromLatin1(ProjectRows::summaryJoins()))));
    rows.bind(1, static_cast<int64_t>(*cityId));
    rows.bind(2, *kind);
    rows.bind(3, ispoop.isEmpty() ? -1 : ispoop.toInt());

    struct Building {
        double fromCentre;
        Value row;
    };
    struct Area {
        QString name;
        qint64 id;
        std::vector<Building> buildings;
    };
    std::vector<Area> areas;
    std::map<qint64, size_t> areaIndex;
    long long count = 0;
    while (rows.executeStep()) {
        const Value summary = ProjectRows::summary(rows, 0);
        // Positions 23 and 22 depend on the column order of ProjectRows::summaryColumns(), with
        // latitude after longitude. A change to that list must be carried over here.
        const double projectLat = rows.getColumn(23).getDouble();
        const double projectLng = rows.getColumn(22).getDouble();
        // Projects out of range are skipped before their district is registered, so a district
        // with none in range doesn't appear, and count covers just the projects kept.
        if (distance && distanceMetres(*lat, *lng, projectLat, projectLng) > *distance)
            continue;
        const qint64 areaId = summary[QStringLiteral("areaid")].integerValue();
        // The size taken before push_back is the index the new district will get: 0 for the first,
        // 1 for the second. An index stays valid when the vector grows, which a pointer to an
        // element wouldn't.
        auto [it, inserted] = areaIndex.try_emplace(areaId, areas.size());
        if (inserted)
            areas.push_back({summary[QStringLiteral("areaname")].toString(), areaId, {}});
        constexpr int centre = ProjectRows::kSummaryColumnCount;
        // Without a district point the project stands in for its own centre, so its distance
        // becomes 0.
        const double centreLat = rows.getColumn(centre).isNull() ? projectLat : rows.getColumn(centre).getDouble();
        const double centreLng =
            rows.getColumn(centre + 1).isNull() ? projectLng : rows.getColumn(centre + 1).getDouble();
        const Value building = Value::dictionary({{QStringLiteral("hid"), summary[QStringLiteral("hid")]},
                                                  {QStringLiteral("point"), summary[QStringLiteral("coord")]},
                                                  {QStringLiteral("buildingname"), summary[QStringLiteral("name")]},
                                                  {QStringLiteral("price"), summary[QStringLiteral("averageprice")]},
                                                  {QStringLiteral("types"), summary}});
        areas[it->second].buildings.push_back({distanceMetres(centreLat, centreLng, projectLat, projectLng), building});
        ++count;
    }
    Value arealist = Value::array();
    for (Area& area : areas) {
        // The screen puts a district's marker on its first project: the one nearest the centre.
        std::stable_sort(area.buildings.begin(), area.buildings.end(),
                         [](const Building& a, const Building& b) { return a.fromCentre < b.fromCentre; });
        Value buildings = Value::array();
        for (const Building& b : area.buildings)
            buildings.append(b.row);
        arealist.append(Value::dictionary({{QStringLiteral("areaname"), area.name},
                                           {QStringLiteral("areaid"), QString::number(area.id)},
                                           {QStringLiteral("buildings"), buildings}}));
    }
    return ApiOutcome::ok(Value::dictionary({{QStringLiteral("cityname"), cityName},
                                             {QStringLiteral("cityid"), QString::number(*cityId)},
                                             {QStringLiteral("count"), count},
                                             {QStringLiteral("arealist"), arealist}}));
}

}  // namespace

void SearchRoutes::install(Router& router)
{
    router.add(QStringLiteral("newhouse/seach"), search);
    router.add(QStringLiteral("newhouse/seach/list"), searchList);
    router.add(QStringLiteral("radarhouse"), radar);
    router.add(QStringLiteral("newhouse/map"), map);
}

}  // namespace quvan::server
