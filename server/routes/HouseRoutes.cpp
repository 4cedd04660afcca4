/*
 * Answers the requests about housing projects: paged lists, keyword search, recommendations, the
 * detail, basic-information and comparison replies, project dynamics and star ratings.
 * HouseRoutes::install hands the handlers to the router; a request then reaches one as an ApiCall
 * and leaves as an ApiOutcome with either data or a refusal text. The list handlers share
 * projectPage, which runs a ProjectFilter as a count and as one page of rows. The detail,
 * basic-information and comparison handlers load the same ProjectDetail through loadProject and
 * arrange its fields in their own way. The handlers keep no state between calls; of the SQL
 * written here, only the statement in rate changes rows.
 */
#include "HouseRoutes.h"

#include "OfferRoutes.h"
#include "ProjectRows.h"
#include "SearchRoutes.h"
#include "server/ApiCall.h"
#include "server/CityLookup.h"
#include "server/Paging.h"
#include "server/Router.h"
#include "server/ServerDatabase.h"
#include "server/ServerTime.h"
#include "server/Sql.h"
#include "server/data/ProjectPageSeed.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

namespace quvan::server {

using kit::Value;

namespace {

// Converts to UTF-8, the encoding SQLite expects for statement text, so non-ASCII characters in a
// clause built as a QString survive.
std::string projectSql(const QString& text)
{
    return text.toStdString();
}

// One page of the projects the filter lets through, with the count of all of them.
ApiOutcome projectPage(ApiCall& call, const ProjectFilter& filter)
{
    const Paging paging = Paging::from(call.request);
    // The same clause goes into the count and the page query, so the total and the rows describe
    // one set of projects. Both queries call the table `p`; keep that alias the same in both, as
    // the clause is shared.
    const QString where = filter.where();
    const auto count =
        ServerDatabase::prepared(call.db, projectSql(QStringLiteral("SELECT count(*) FROM projects p ") + where));
    // Bound values belong to one statement, so the filter has to be bound again for the page query
    // below.
    filter.bind(*count);
    // count(*) without grouping yields one row even when nothing matches, so the result of the
    // step needs no check.
    count->executeStep();
    const qint64 total = count->getColumn(0).getInt64();

    // The three-argument arg() fills %1, %2 and %3 in a single pass. Chained arg() calls would
    // search text already inserted, so a percent sign followed by a digit in the filter's clause
    // could be taken for a placeholder.
    const auto rows = ServerDatabase::prepared(
        call.db,
        projectSql(QStringLiteral("SELECT %1 FROM projects p %2 %3 ORDER BY p.ranking LIMIT ? OFFSET ?")
                       .arg(QString::fromLatin1(ProjectRows::summaryColumns()),
                            QString::fromLatin1(ProjectRows::summaryJoins()), where)));
    filter.bind(*rows);
    // The filter's values take the first count() parameters and the page's two come after them:
    // with three filter values, the size is parameter 4 and the offset 5. This holds as long as
    // the columns and joins placed before the clause bring no `?` of their own.
    rows->bind(filter.count() + 1, paging.size);
    rows->bind(filter.count() + 2, static_cast<int64_t>(paging.offset()));
    Value list = Value::array();
    while (rows->executeStep())
        list.append(ProjectRows::summary(*rows, 0));
    // A page beyond the last match gives an empty list, still with the full total.
    return ApiOutcome::ok(paging.wrap(list, total));
}

// Takes its whole selection from the request; keywordSearch differs from it only by the keyword it
// adds to the filter.
ApiOutcome projectList(ApiCall& call)
{
    return projectPage(call, ProjectFilter::fromRequest(call));
}

// The results page's keyword search: projects of one kind and city that the keyword finds
// (ProjectFilter::addKeyword), with the count of all matches.
ApiOutcome keywordSearch(ApiCall& call)
{
    const QString keyword = call.request.text(QStringLiteral("searchkey"));
    // Checked before any SQL is built. QString::size() counts UTF-16 units, so a common Chinese
    // character counts as one, not as its three UTF-8 bytes. The limit is the one SearchRoutes
    // declares.
    if (keyword.size() > SearchRoutes::kMaxKeywordLength)
        return ApiOutcome::refuse(QStringLiteral("关键字太长"));
    ProjectFilter filter = ProjectFilter::fromRequest(call);
    // Must come before projectPage, which reads the filter's clause, values and value count; a
    // condition added later would not reach the queries.
    filter.addKeyword(keyword);
    return projectPage(call, filter);
}

// Builds at most five short entries for a city: up to three openings (type 1), then up to two
// offers (type 2). A project already listed for its opening is not repeated for its offer.
ApiOutcome recommended(ApiCall& call)
{
    // `cityid` wins when both keys are sent. With neither, the key is empty and the default city
    // is used; a key that finds no city is refused rather than replaced by the default.
    const QString key = call.request.hasText(QStringLiteral("cityid"))
        ? call.request.text(QStringLiteral("cityid"))
        : call.request.text(QStringLiteral("websitecode"));
    const auto city = key.isEmpty() ? CityLookup::defaultPlace(call.db) : CityLookup::find(call.db, key);
    if (!city)
        return ApiOutcome::refuse(QStringLiteral("未找到该城市"));
    Value list = Value::array();
    // The newest openings first, then projects with an offer of their own.
    const auto opening =
        ServerDatabase::prepared(call.db,
                                 "SELECT hid, name, openingtime FROM projects WHERE cityid = ? AND htype = 1 AND "
                                 "ispoop = 0 ORDER BY openingtime DESC, hid LIMIT 3");
    opening->bind(1, static_cast<int64_t>(city->cityId));
    // Remembers the projects listed as openings, so that the second loop can skip them.
    QList<qint64> shown;
    while (opening->executeStep()) {
        const qint64 hid = opening->getColumn(0).getInt64();
        shown << hid;
        const QString date = Sql::text(opening->getColumn(2));
        // Cuts month and day out of a date written as yyyy-MM-dd: for "2020-09-24", mid(5, 2) is
        // "09" and mid(8, 2) is "24", so the title ends in "09月24日开盘". The descending sort on the
        // same text also relies on this layout to put the newest first.
        list.append(Value::dictionary({{QStringLiteral("title"),
                                        Sql::text(opening->getColumn(1)) + date.mid(5, 2) + QStringLiteral("月") +
                                            date.mid(8, 2) + QStringLiteral("日开盘")},
                                       {QStringLiteral("type"), 1},
                                       {QStringLiteral("hid"), QString::number(hid)},
                                       {QStringLiteral("htype"), 1}}));
    }
    // Five rows are enough: at most three of them can be projects already shown, which leaves two
    // to list. Raising either the three openings or the two offers means raising this limit as
    // well.
    const auto offer =
        ServerDatabase::prepared(call.db,
                                 "SELECT hid, name, favorable FROM projects WHERE cityid = ? AND htype = 1 AND "
                                 "favorable IS NOT NULL ORDER BY ranking LIMIT 5");
    offer->bind(1, static_cast<int64_t>(city->cityId));
    int offers = 0;
    while (offer->executeStep() && offers < 2) {
        const qint64 hid = offer->getColumn(0).getInt64();
        if (shown.contains(hid))
            continue;
        // Counted after the duplicate check, so a skipped project does not use up one of the two
        // places.
        ++offers;
        list.append(
            Value::dictionary({{QStringLiteral("title"),
                                Sql::text(offer->getColumn(1)) + QStringLiteral("：") + Sql::text(offer->getColumn(2))},
                               {QStringLiteral("type"), 2},
                               {QStringLiteral("hid"), QString::number(hid)},
                               {QStringLiteral("htype"), 1}}));
    }
    return ApiOutcome::ok(list);
}

// Folds the picture rows into [{tname, imgurl: [paths]}] in one pass. A new group starts whenever
// the name differs from the row before, so the pictures of a group have to be neighbours in
// `sortorder`: rows named A, A, B give A with two paths and B with one.
Value pictureGroups(SQLite::Database& db, qint64 hid)
{
    const auto s =
        ServerDatabase::prepared(db, "SELECT groupname, path FROM project_pictures WHERE hid = ? ORDER BY sortorder");
    s->bind(1, static_cast<int64_t>(hid));
    Value groups = Value::array();
    Value current;
    QString currentName;
    while (s->executeStep()) {
        const QString name = Sql::text(s->getColumn(0));
        // The isAbsent() test opens the first group even if its name is empty; comparing names
        // alone would find it equal to the initial empty currentName.
        if (current.isAbsent() || name != currentName) {
            current = Value::dictionary({{QStringLiteral("tname"), name}, {QStringLiteral("imgurl"), Value::array()}});
            currentName = name;
            groups.append(current);
        }
        // The group is already in `groups` and nothing is written back after the append, so this
        // depends on `paths`, `current` and the element in `groups` referring to the same array.
        Value paths = current[QStringLiteral("imgurl")];
        paths.append(Sql::text(s->getColumn(1)));
    }
    // A project without pictures gets null, not an empty array.
    return groups.isEmpty() ? Value::null() : groups;
}

// Takes comments on the project as a whole; those tied to a unit type are left out by `unittypeid
// IS NULL`. Equal publish times are ordered by the higher id, so the choice under the limit stays
// the same from call to call. No comments gives an empty array, unlike pictureGroups.
Value newestComments(SQLite::Database& db, qint64 hid, int limit)
{
    const auto s = ServerDatabase::prepared(
        db,
        "SELECT headimg, username, content, publishtime FROM project_comments WHERE hid = ? AND "
        "unittypeid IS NULL ORDER BY publishtime DESC, id DESC LIMIT ?");
    s->bind(1, static_cast<int64_t>(hid));
    s->bind(2, limit);
    Value rows = Value::array();
    while (s->executeStep()) {
        rows.append(
            Value::dictionary({{QStringLiteral("headimg"), Sql::text(s->getColumn(0))},
                               {QStringLiteral("username"), Sql::text(s->getColumn(1))},
                               {QStringLiteral("content"), Sql::text(s->getColumn(2))},
                               {QStringLiteral("publishtime"), ProjectRows::timeText(s->getColumn(3).getInt64())}}));
    }
    return rows;
}

// Reads by position, so a statement passed in must select id, title, content, img, publishtime,
// hid in this order. newestDynamic, dynamicList and dynamicDetail all do; a column added to one
// has to be added to the others too.
Value dynamicRow(SQLite::Statement& s)
{
    return Value::dictionary({{QStringLiteral("id"), QString::number(s.getColumn(0).getInt64())},
                              {QStringLiteral("title"), Sql::text(s.getColumn(1))},
                              {QStringLiteral("content"), Sql::text(s.getColumn(2))},
                              {QStringLiteral("img"), Sql::value(s.getColumn(3))},
                              {QStringLiteral("publishtime"), ProjectRows::timeText(s.getColumn(4).getInt64())},
                              {QStringLiteral("hid"), QString::number(s.getColumn(5).getInt64())}});
}

// Sorts as dynamicList does, so the entry on the detail page is the one that opens the first page
// of the list. Null when the project has none.
Value newestDynamic(SQLite::Database& db, qint64 hid)
{
    const auto s =
        ServerDatabase::prepared(db,
                                 "SELECT id, title, content, img, publishtime, hid FROM project_dynamics WHERE hid = ? "
                                 "ORDER BY publishtime DESC, id LIMIT 1");
    s->bind(1, static_cast<int64_t>(hid));
    return s->executeStep() ? dynamicRow(*s) : Value::null();
}

// The inner query keeps the newest `months` rows and the outer one turns them back to oldest
// first, as a chart needs them. With 30 stored rows and a limit of 24, the six oldest drop out.
// The limit counts rows, not calendar months, so a gap in the data makes the series reach further
// back. The caller names the two keys because the detail and comparison replies spell them
// differently.
Value priceSeries(SQLite::Database& db, qint64 hid, int months, const char* timeKey, const char* priceKey)
{
    const auto s = ServerDatabase::prepared(
        db,
        "SELECT month, price_cents FROM (SELECT month, price_cents FROM project_prices WHERE hid = ? "
        "ORDER BY month DESC LIMIT ?) ORDER BY month");
    s->bind(1, static_cast<int64_t>(hid));
    s->bind(2, months);
    Value points = Value::array();
    while (s->executeStep()) {
        points.append(Value::dictionary({{QString::fromLatin1(timeKey), Sql::text(s->getColumn(0))},
                                         {QString::fromLatin1(priceKey), Sql::money(s->getColumn(1)).toValue()}}));
    }
    return points;
}

// The project row with its facts, for the detail, basic-information and comparison replies.
struct ProjectDetail {
    // The columns up to `issandmap` come from the project with its district and business circle,
    // the rest from project_facts. `business` is empty for a project outside any circle, and
    // `favorable` is empty when there is no offer text.
    qint64 hid = 0;
    int htype = 0;
    QString name, address, areaname, business, openingtime, submittime, developer, propertycompany, phone, features,
        imgurl, traffic, favorable;
    // Kept as Values because numberOrEmpty supplies them ready for the reply; the handlers pass
    // them on unchanged.
    Value allfund, mortgage, staging;
    kit::Money averageprice;
    double lat = 0, lng = 0;
    bool issandmap = false;
    // facts
    QString propertytype, btype, decorationstate, volumerate, greenrate, propertyage, targetproperty, supporting, level,
        propertycosts, prelicense, construction, completion, bayarea, shoptype, officetype, hospital, school, bus,
        subway, bank, supermarkets, description;
    int hnum = 0, parkingnum = 0, elevatornum = 0, floors = 0;
    bool isdivisible = false;
};

// Loads one project with its facts, or nothing. The joins to project_facts and districts are
// inner, so a project lacking either row counts as not found, while a missing business circle
// merely leaves its name empty.
std::optional<ProjectDetail> loadProject(SQLite::Database& db, qint64 hid)
{
    // The column order here is the contract with the assignments below, which read by a running
    // index. Insert a column and its assignment at the same place in both, or the fields after it
    // receive their neighbours' values.
    const auto s = ServerDatabase::prepared(
        db,
        "SELECT p.hid, p.htype, p.name, p.address, d.aname, ifnull(b.name, ''), p.openingtime, "
        "p.submittime, p.developer, p.propertycompany, p.phone, p.features, p.imgurl, p.traffic, "
        "ifnull(p.favorable, ''), p.allfund, p.mortgage, p.staging, p.averageprice_cents, p.lat, p.lng, "
        "p.issandmap, f.propertytype, f.btype, f.decorationstate, f.volumerate, f.greenrate, "
        "f.propertyage, ifnull(f.targetproperty, ''), f.supporting, ifnull(f.level, ''), "
        "f.propertycosts, f.prelicense, f.construction, f.completion, ifnull(f.bayarea, ''), "
        "ifnull(f.shoptype, ''), ifnull(f.officetype, ''), f.hospital, f.school, f.bus, f.subway, "
        "f.bank, f.supermarkets, f.description, f.hnum, f.parkingnum, f.elevatornum, f.floors, "
        "f.isdivisible FROM projects p JOIN project_facts f ON f.hid = p.hid "
        "JOIN districts d ON d.areaid = p.areaid LEFT JOIN business_circles b ON b.id = p.circleid "
        "WHERE p.hid = ?");
    s->bind(1, static_cast<int64_t>(hid));
    if (!s->executeStep())
        return std::nullopt;
    ProjectDetail p;
    // Shared by the lambdas and the direct reads, and moved on by one for each column. Keep one
    // read per statement: two in a single expression could run in an order the language does not
    // fix.
    int c = 0;
    auto text = [&] { return Sql::text(s->getColumn(c++)); };
    auto integer = [&] { return s->getColumn(c++).getInt(); };
    p.hid = s->getColumn(c++).getInt64();
    p.htype = integer();
    p.name = text();
    p.address = text();
    p.areaname = text();
    p.business = text();
    p.openingtime = text();
    p.submittime = text();
    p.developer = text();
    p.propertycompany = text();
    p.phone = text();
    p.features = text();
    p.imgurl = text();
    p.traffic = text();
    p.favorable = text();
    // The index is passed and advanced by hand here, since the helper takes the statement and a
    // column number instead of a column.
    p.allfund = ProjectRows::numberOrEmpty(*s, c++);
    p.mortgage = ProjectRows::numberOrEmpty(*s, c++);
    p.staging = ProjectRows::numberOrEmpty(*s, c++);
    p.averageprice = Sql::money(s->getColumn(c++));
    p.lat = s->getColumn(c++).getDouble();
    p.lng = s->getColumn(c++).getDouble();
    p.issandmap = integer() != 0;
    p.propertytype = text();
    p.btype = text();
    p.decorationstate = text();
    p.volumerate = text();
    p.greenrate = text();
    p.propertyage = text();
    p.targetproperty = text();
    p.supporting = text();
    p.level = text();
    p.propertycosts = text();
    p.prelicense = text();
    p.construction = text();
    p.completion = text();
    p.bayarea = text();
    p.shoptype = text();
    p.officetype = text();
    p.hospital = text();
    p.school = text();
    p.bus = text();
    p.subway = text();
    p.bank = text();
    p.supermarkets = text();
    p.description = text();
    p.hnum = integer();
    p.parkingnum = integer();
    p.elevatornum = integer();
    p.floors = integer();
    p.isdivisible = integer() != 0;
    return p;
}

// Longitude first, then latitude, with six fixed decimals: lng 104.0657 and lat 30.6595 become
// "104.065700,30.659500". The 'f' format keeps small values out of exponent notation.
QString coordinateText(const ProjectDetail& p)
{
    return QString::number(p.lng, 'f', 6) + u',' + QString::number(p.lat, 'f', 6);
}

// Gathers the whole project page in one reply, so the page needs no further request for its
// sections. Sections without content are mostly sent as null instead of an empty list.
ApiOutcome projectDetail(ApiCall& call)
{
    const qint64 hid = ProjectRows::project(call);
    const auto p = loadProject(call.db, hid);
    if (!p)
        return ApiOutcome::refuse(QStringLiteral("楼盘不存在"));
    // Fetched ahead of the dictionary because their emptiness decides between the list and null
    // further down.
    const Value groups = ProjectRows::unitTypeGroups(call.db, p->hid);
    const Value equal = ProjectRows::equalHouses(call.db, p->hid);
    const Value consultants = ProjectRows::consultants(call.db);
    // Read once, so the offer and the queue are judged against the same moment even if the clock
    // moves on between the two queries.
    const qint64 now = ServerTime::now();
    Value data = Value::dictionary({
        {QStringLiteral("hid"), QString::number(p->hid)},
        {QStringLiteral("htype"), p->htype},
        {QStringLiteral("title"), p->name},
        {QStringLiteral("averageprive"), p->averageprice.toValue()},
        {QStringLiteral("openingtime"), p->openingtime},
        {QStringLiteral("submittime"), p->submittime},
        {QStringLiteral("traffic"), p->traffic},
        {QStringLiteral("address"), p->address},
        {QStringLiteral("bayarea"), p->bayarea},
        {QStringLiteral("district"), p->business.isEmpty() ? p->areaname : p->business},
        {QStringLiteral("shoptype"), p->shoptype},
        {QStringLiteral("officetype"), p->officetype},
        {QStringLiteral("allfund"), p->allfund},
        {QStringLiteral("mortgage"), p->mortgage},
        {QStringLiteral("staging"), p->staging},
        {QStringLiteral("favorable"), p->favorable.isEmpty() ? Value::null() : Value(p->favorable)},
        // Null hides the offer and queue sections of the page.
        {QStringLiteral("newfavorable"), OfferRoutes::exclusiveOffer(call.db, p->hid, now)},
        {QStringLiteral("rownumber"), OfferRoutes::roomNumberQueue(call.db, p->hid, now)},
        {QStringLiteral("housetype"), groups.isEmpty() ? Value::null() : groups},
        {QStringLiteral("issandmap"), p->htype == 1 && p->issandmap},
        {QStringLiteral("grade"), ProjectRows::grade(call.db, p->hid)},
        {QStringLiteral("comment"), newestComments(call.db, p->hid, 3)},
        {QStringLiteral("coordinate"), coordinateText(*p)},
        {QStringLiteral("averagepricechats"), priceSeries(call.db, p->hid, 24, "AdjustTime", "AveragePrice")},
        {QStringLiteral("stnew"), newestDynamic(call.db, p->hid)},
        {QStringLiteral("equalhouse"), equal.isEmpty() ? Value::null() : equal},
        {QStringLiteral("lineuser"), consultants.isEmpty() ? Value::null() : consultants},
        {QStringLiteral("iscollect"), ProjectRows::isFavourite(call.db, call.viewer(), 1, p->hid)},
        {QStringLiteral("picture"), pictureGroups(call.db, p->hid)},
        {QStringLiteral("phone"), p->phone},
        {QStringLiteral("shareurl"), Value::null()},
        {QStringLiteral("areaname"), p->areaname},
        {QStringLiteral("business"), p->business},
        {QStringLiteral("featuresStr"), p->features},
        {QStringLiteral("imgurl"), p->imgurl},
    });
    // Runs on the complete dictionary just before it is returned. An entry added to `data` after
    // this call would not be seen by it.
    ProjectPageSeed::dressDetail(call.db, p->hid, data);
    return ApiOutcome::ok(data);
}

// The facts sheet. Here `htype` carries the property type as text, whereas in the detail reply the
// same key is the numeric kind; `opentime` and `intime` are the opening and submit times under
// other names.
ApiOutcome basicInformation(ApiCall& call)
{
    const qint64 hid = ProjectRows::project(call);
    const auto p = loadProject(call.db, hid);
    if (!p)
        return ApiOutcome::refuse(QStringLiteral("楼盘不存在"));
    return ApiOutcome::ok(Value::dictionary({
        {QStringLiteral("hid"), QString::number(p->hid)},
        {QStringLiteral("title"), p->name},
        {QStringLiteral("htype"), p->propertytype},
        {QStringLiteral("btype"), p->btype},
        {QStringLiteral("decorationstate"), p->decorationstate},
        {QStringLiteral("hnum"), p->hnum},
        {QStringLiteral("volumerate"), p->volumerate},
        {QStringLiteral("greenrate"), p->greenrate},
        {QStringLiteral("parkingnum"), p->parkingnum},
        {QStringLiteral("propertyage"), p->propertyage},
        {QStringLiteral("areaname"), p->areaname},
        {QStringLiteral("targetproperty"), p->targetproperty},
        {QStringLiteral("elevatornum"), p->elevatornum},
        {QStringLiteral("supporting"), p->supporting},
        {QStringLiteral("level"), p->level},
        {QStringLiteral("isdivisible"), p->isdivisible},
        {QStringLiteral("floors"), p->floors},
        {QStringLiteral("developers"), p->developer},
        {QStringLiteral("propertycompany"), p->propertycompany},
        {QStringLiteral("propertycosts"), p->propertycosts},
        {QStringLiteral("prelicense"), p->prelicense},
        {QStringLiteral("opentime"), p->openingtime},
        {QStringLiteral("intime"), p->submittime},
    }));
}

// One project's side of a comparison, with its fields sorted into general, price, progress,
// periphery, score and apartment. It handles one project per call.
ApiOutcome comparison(ApiCall& call)
{
    const qint64 hid = ProjectRows::project(call);
    const auto p = loadProject(call.db, hid);
    if (!p)
        return ApiOutcome::refuse(QStringLiteral("楼盘不存在"));
    Value pricetrends = Value::array();
    for (const Value& point : priceSeries(call.db, p->hid, 6, "time", "price").elements())
        pricetrends.append(point);

    // An unrated project has a null grade; it is replaced by {number: 0}, so the reply holds an
    // object with a number in either case.
    Value score = ProjectRows::grade(call.db, p->hid);
    if (score.isNull())
        score = Value::dictionary({{QStringLiteral("number"), 0}});

    // Sorting by rooms first brings the unit types out from fewest rooms to most. The grouping
    // below compares `tname` with the row before, as pictureGroups does, so types sharing a name
    // form one group only while they are adjacent in this order.
    const auto types =
        ServerDatabase::prepared(call.db,
                                 "SELECT tname, name, img, totalprice_cents, area, giftarea, roomsize FROM unit_types "
                                 "WHERE hid = ? ORDER BY rooms, sortorder");
    types->bind(1, static_cast<int64_t>(p->hid));
    Value apartment = Value::array();
    Value current;
    QString currentName;
    while (types->executeStep()) {
        const QString tname = Sql::text(types->getColumn(0));
        if (current.isAbsent() || tname != currentName) {
            current = Value::dictionary({{QStringLiteral("tname"), tname}, {QStringLiteral("data"), Value::array()}});
            currentName = tname;
            apartment.append(current);
        }
        // As in pictureGroups, the row is added through a second handle after the group has joined
        // `apartment`, so both must refer to the same array.
        Value data = current[QStringLiteral("data")];
        data.append(Value::dictionary({{QStringLiteral("name"), Sql::text(types->getColumn(1))},
                                       {QStringLiteral("img"), Sql::text(types->getColumn(2))},
                                       {QStringLiteral("totalprice"), Sql::money(types->getColumn(3)).toValue()},
                                       {QStringLiteral("builtupbrea"), types->getColumn(4).getDouble()},
                                       {QStringLiteral("giftarea"), types->getColumn(5).getDouble()},
                                       {QStringLiteral("roomsize"), types->getColumn(6).getDouble()}}));
    }

    // The price is sent as text with its unit. One that is not above zero becomes a bare "0",
    // without the unit.
    const QString price =
        p->averageprice > kit::Money() ? p->averageprice.decimal() + QStringLiteral("元/平方米") : QStringLiteral("0");
    return ApiOutcome::ok(Value::dictionary({
        {QStringLiteral("hid"), QString::number(p->hid)},
        {QStringLiteral("name"), p->name},
        {QStringLiteral("iamge"), p->imgurl},
        {QStringLiteral("general"),
         Value::dictionary({{QStringLiteral("companyname"), p->developer},
                            {QStringLiteral("buidingtype"), p->btype},
                            {QStringLiteral("feature"), p->features},
                            {QStringLiteral("propertyright"), p->propertyage},
                            {QStringLiteral("volumerate"), p->volumerate},
                            {QStringLiteral("greenrate"), p->greenrate},
                            {QStringLiteral("householdnumber"), p->hnum}})},
        {QStringLiteral("price"),
         Value::dictionary({{QStringLiteral("averageprice"), price},
                            {QStringLiteral("propertycharges"), p->propertycosts + QStringLiteral("元/平方米·月")},
                            {QStringLiteral("favourable"), p->favorable},
                            // The payment plans, as the project page has them.
                            {QStringLiteral("allfund"), p->allfund},
                            {QStringLiteral("mortgage"), p->mortgage},
                            {QStringLiteral("staging"), p->staging},
                            {QStringLiteral("pricetrends"), pricetrends}})},
        {QStringLiteral("progress"),
         Value::dictionary({{QStringLiteral("construction"), p->construction},
                            {QStringLiteral("completion"), p->completion},
                            {QStringLiteral("opening"), p->openingtime},
                            {QStringLiteral("occupancy"), p->submittime}})},
        {QStringLiteral("periphery"),
         Value::dictionary({{QStringLiteral("areaname"), p->areaname},
                            {QStringLiteral("address"), p->address},
                            {QStringLiteral("hospital"), p->hospital},
                            {QStringLiteral("school"), p->school},
                            {QStringLiteral("bus"), p->bus},
                            {QStringLiteral("subway"), p->subway},
                            {QStringLiteral("bank"), p->bank},
                            {QStringLiteral("supermarkets"), p->supermarkets}})},
        {QStringLiteral("score"), score},
        {QStringLiteral("apartment"), apartment},
    }));
}

// A project without dynamics gives a total of 0 and an empty list.
ApiOutcome dynamicList(ApiCall& call)
{
    const qint64 hid = ProjectRows::project(call);
    const Paging paging = Paging::from(call.request);
    const auto count = ServerDatabase::prepared(call.db, "SELECT count(*) FROM project_dynamics WHERE hid = ?");
    count->bind(1, static_cast<int64_t>(hid));
    count->executeStep();
    // The id settles equal publish times; without it, entries of the same second could change
    // places between two requests and show up on two pages or on none.
    const auto rows =
        ServerDatabase::prepared(call.db,
                                 "SELECT id, title, content, img, publishtime, hid FROM project_dynamics WHERE hid = ? "
                                 "ORDER BY publishtime DESC, id LIMIT ? OFFSET ?");
    rows->bind(1, static_cast<int64_t>(hid));
    rows->bind(2, paging.size);
    rows->bind(3, static_cast<int64_t>(paging.offset()));
    Value list = Value::array();
    while (rows->executeStep())
        list.append(dynamicRow(*rows));
    // The total is read from `count` only now, so that statement has to stay on its row until
    // here: do not step or reset it earlier.
    return ApiOutcome::ok(paging.wrap(list, count->getColumn(0).getInt64()));
}

// A request without a usable id and an id that matches no row get the same refusal. The lookup is
// by the entry's own id, and the project it belongs to is returned as `hid`.
ApiOutcome dynamicDetail(ApiCall& call)
{
    const auto id = call.id(QStringLiteral("id"));
    if (!id)
        return ApiOutcome::refuse(QStringLiteral("动态不存在"));
    const auto s = ServerDatabase::prepared(
        call.db, "SELECT id, title, content, img, publishtime, hid FROM project_dynamics WHERE id = ?");
    s->bind(1, static_cast<int64_t>(*id));
    if (!s->executeStep())
        return ApiOutcome::refuse(QStringLiteral("动态不存在"));
    return ApiOutcome::ok(dynamicRow(*s));
}

// Stores one rating per user and project, then answers with the project's grade. All five keys
// must be present: 5, 0, 0, 0, 0 is accepted, five zeros are refused by the second check, and a 6
// or a missing key by the first.
ApiOutcome rate(ApiCall& call)
{
    const qint64 user = call.caller();
    const qint64 hid = ProjectRows::project(call);
    // The app sends whatever its stars show: whole scores of one to five, and 0 for an aspect
    // left unrated (a rating may cover one aspect alone, but not none).
    static const char* const keys[] = {"total", "planning", "mating", "traffic", "environment"};
    int scores[5] = {};
    bool rated = false;
    for (int n = 0; n < 5; ++n) {
        const auto score = call.request.integer(QString::fromLatin1(keys[n]));
        // The range is tested on the value as received, before the cast to int, so a huge number
        // is refused instead of being cut down to one that fits.
        if (!score || *score < 0 || *score > 5)
            return ApiOutcome::refuse(QStringLiteral("请为每一项打1到5分"));
        scores[n] = static_cast<int>(*score);
        rated = rated || *score != 0;
    }
    if (!rated)
        return ApiOutcome::refuse(QStringLiteral("请先打分！"));
    // Rating again replaces the earlier scores and time instead of adding a row. The ON CONFLICT
    // clause needs a unique index or primary key on (hid, userid); SQLite rejects the statement
    // without one.
    const auto upsert = ServerDatabase::prepared(
        call.db,
        "INSERT INTO project_ratings (hid, userid, total, planning, mating, traffic, environment, "
        "rated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (hid, userid) DO UPDATE SET "
        "total = excluded.total, planning = excluded.planning, mating = excluded.mating, "
        "traffic = excluded.traffic, environment = excluded.environment, "
        "rated_at = excluded.rated_at");
    upsert->bind(1, static_cast<int64_t>(hid));
    upsert->bind(2, static_cast<int64_t>(user));
    // `keys` lists the aspects in the order of the INSERT columns, so scores 0 to 4 land on
    // parameters 3 to 7 and leave 8 for `rated_at`. Reordering one list without the other would
    // store scores under the wrong aspect.
    for (int n = 0; n < 5; ++n)
        upsert->bind(3 + n, scores[n]);
    upsert->bind(8, static_cast<int64_t>(ServerTime::now()));
    upsert->exec();
    // Read after the write, so the grade is worked out with the new rating already stored.
    return ApiOutcome::ok(ProjectRows::grade(call.db, hid), QStringLiteral("评分成功"));
}

}  // namespace

// The handlers have internal linkage, so this registration is the one way to reach them from
// outside. A new handler needs a line here to be served.
void HouseRoutes::install(Router& router)
{
    router.add(QStringLiteral("newhouse/list"), projectList);
    router.add(QStringLiteral("newhouse/recommend"), recommended);
    router.add(QStringLiteral("subhouse/seach"), keywordSearch);
    router.add(QStringLiteral("newhouse/show"), projectDetail);
    router.add(QStringLiteral("newhouse/baseinfo"), basicInformation);
    router.add(QStringLiteral("newhouse/contrast/show"), comparison);
    router.add(QStringLiteral("newhouse/dynamic/list"), dynamicList);
    router.add(QStringLiteral("newhouse/dynamic/show"), dynamicDetail);
    router.add(QStringLiteral("newhouse/mark"), rate);
}

}  // namespace quvan::server
