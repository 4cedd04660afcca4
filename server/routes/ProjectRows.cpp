/*
 * Reads the project tables into Values and builds the conditions that narrow a project query.
 * summaryColumns(), summaryJoins() and summary() belong together: the SQL text fixes the column
 * order and summary() reads by position. ProjectFilter gathers clauses and their values in
 * matching order; a caller puts where() into its SQL, then calls bind() on the prepared statement.
 * The clauses use the alias p, so the query has to select FROM projects p. Request values that
 * fail a check leave the route through ApiCall::need() or ApiCall::refuse().
 */
#include "ProjectRows.h"

#include "server/ApiCall.h"
#include "server/CityLookup.h"
#include "server/ServerDatabase.h"
#include "server/ServerTime.h"
#include "server/Sql.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <cmath>

namespace quvan::server {

using kit::Value;

// summary() reads these columns by index, 0 to 26, so a column put in the middle shifts all later
// ones, and a new one also changes kSummaryColumnCount. The opening time is selected twice on
// purpose of position: column 6 becomes `openingtime` and column 7 `submittedtime`.
const char* ProjectRows::summaryColumns()
{
    // The row's date line is the opening date the project's page states (开盘时间). The 抢 tag is
    // the seeded one while a sale of the project is still to be had: a sale whose room was taken
    // is over.
    return "p.hid, p.htype, p.name, p.address, d.aname, ifnull(b.name, ''), p.openingtime, p.openingtime, p.features, "
           "p.averageprice_cents, p.imgurl, p.ce, p.hui, "
           "(p.qiang != 0 AND EXISTS (SELECT 1 FROM seckills k WHERE k.hid = p.hid AND k.sold = 0)), p.yesmarket, "
           "p.tagtype, p.dcrc, p.video, p.state, "
           "p.hasdwell, p.hasshop, p.hasoffice, p.lng, p.lat, p.ispoop, p.areaid, ifnull(p.circleid, 0)";
}

// The inner join drops a project whose district row is missing. The left join keeps a project
// without a business circle, whose name then comes out empty through ifnull.
const char* ProjectRows::summaryJoins()
{
    return "JOIN districts d ON d.areaid = p.areaid LEFT JOIN business_circles b ON b.id = p.circleid";
}

// `first` is the index of p.hid in the caller's SELECT, so a query may put its own columns in
// front: with three of them, `first` is 3 and the name is read from column 5.
Value ProjectRows::summary(SQLite::Statement& s, int first)
{
    auto text = [&](int i) { return Sql::text(s.getColumn(first + i)); };
    auto number = [&](int i) { return static_cast<long long>(s.getColumn(first + i).getInt64()); };
    // Longitude comes before latitude, each with six decimals: 104.06 and 30.67 give
    // "104.060000,30.670000".
    const QString coord = QString::number(s.getColumn(first + 22).getDouble(), 'f', 6) + u',' +
        QString::number(s.getColumn(first + 23).getDouble(), 'f', 6);
    return Value::dictionary({
        {QStringLiteral("hid"), QString::number(number(0))},
        {QStringLiteral("htype"), number(1)},
        {QStringLiteral("name"), text(2)},
        {QStringLiteral("address"), text(3)},
        {QStringLiteral("areaname"), text(4)},
        {QStringLiteral("area"), text(4)},
        {QStringLiteral("business"), text(5)},
        {QStringLiteral("openingtime"), text(6)},
        {QStringLiteral("submittedtime"), text(7)},
        {QStringLiteral("features"), text(8)},
        {QStringLiteral("averageprice"), Sql::money(s.getColumn(first + 9)).toValue()},
        {QStringLiteral("imgurl"), text(10)},
        {QStringLiteral("ce"), number(11) != 0},
        {QStringLiteral("hui"), number(12) != 0},
        {QStringLiteral("qiang"), number(13) != 0},
        {QStringLiteral("yesmarket"), number(14)},
        {QStringLiteral("tagtype"), number(15)},
        {QStringLiteral("dcrc"), number(16)},
        {QStringLiteral("video"), number(17)},
        {QStringLiteral("state"), number(18)},
        {QStringLiteral("htypes"),
         Value::dictionary({{QStringLiteral("hasdwell"), number(19)},
                            {QStringLiteral("hasshop"), number(20)},
                            {QStringLiteral("hasoffice"), number(21)}})},
        {QStringLiteral("coord"), coord},
        {QStringLiteral("ispoop"), number(24)},
        {QStringLiteral("areaid"), QString::number(number(25))},
        {QStringLiteral("businessid"), number(26) ? QString::number(number(26)) : QString()},
    });
}

std::optional<Value> ProjectRows::summaryOf(SQLite::Database& db, qint64 hid)
{
    // Built on the first call and kept, which works because only constant texts go into it; the
    // project id is bound anew each time.
    static const std::string text = QStringLiteral("SELECT %1 FROM projects p %2 WHERE p.hid = ?")
                                        .arg(QString::fromLatin1(summaryColumns()), QString::fromLatin1(summaryJoins()))
                                        .toStdString();
    const auto s = ServerDatabase::prepared(db, text);
    s->bind(1, static_cast<int64_t>(hid));
    if (!s->executeStep())
        return std::nullopt;
    return summary(*s, 0);
}

Place ProjectRows::siteCity(const ApiCall& call)
{
    const QString key = call.request.text(QStringLiteral("websitecode"));
    return ApiCall::need(key.isEmpty() ? CityLookup::defaultPlace(call.db) : CityLookup::find(call.db, key),
                         QStringLiteral("未找到该城市"));
}

// Also serves project() as its test that a project exists.
std::optional<int> ProjectRows::kindOf(SQLite::Database& db, qint64 hid)
{
    const auto s = ServerDatabase::prepared(db, "SELECT htype FROM projects WHERE hid = ?");
    s->bind(1, static_cast<int64_t>(hid));
    if (!s->executeStep())
        return std::nullopt;
    return s->getColumn(0).getInt();
}

qint64 ProjectRows::project(const ApiCall& call, const QString& key)
{
    const auto hid = call.id(key);
    // A key that yields no id is refused before any query, with the same words as an id that names
    // no project.
    if (!hid || !kindOf(call.db, *hid))
        ApiCall::refuse(QStringLiteral("楼盘不存在"));
    return *hid;
}

// A caller without a user has no favourites, and no query is run. The type is part of the match,
// so a target kept under one type does not count under another.
bool ProjectRows::isFavourite(SQLite::Database& db, std::optional<qint64> user, int type, qint64 target)
{
    if (!user)
        return false;
    const auto s =
        ServerDatabase::prepared(db, "SELECT 1 FROM favourites WHERE userid = ? AND type = ? AND targetid = ?");
    s->bind(1, static_cast<int64_t>(*user));
    s->bind(2, type);
    s->bind(3, static_cast<int64_t>(target));
    return s->executeStep();
}

Value ProjectRows::grade(SQLite::Database& db, qint64 hid)
{
    const auto s = ServerDatabase::prepared(
        db,
        // An aspect rated 0 was left out by its rater, so it does not pull the average down.
        "SELECT count(*), avg(nullif(total, 0)), avg(nullif(planning, 0)), avg(nullif(mating, 0)), "
        "avg(nullif(traffic, 0)), avg(nullif(environment, 0)) FROM project_ratings WHERE hid = ?");
    s->bind(1, static_cast<int64_t>(hid));
    // An aggregate without GROUP BY gives one row even when no rating matches, so the result of
    // the step needs no check. The count in that row tells whether there were ratings.
    s->executeStep();
    const long long number = s->getColumn(0).getInt64();
    if (number == 0)
        return Value::null();
    // Rounds to one decimal: 4.26 becomes 42.6, then 43, then 4.3. When all raters left an aspect
    // out, its average is NULL, which SQLite reads as 0, so the score is 0.
    auto score = [&](int column) { return std::round(s->getColumn(column).getDouble() * 10) / 10; };
    // The `planning` average goes out under the key `housetype`. `number` counts all rating rows,
    // including those that left an aspect out.
    return Value::dictionary({{QStringLiteral("total"), score(1)},
                              {QStringLiteral("housetype"), score(2)},
                              {QStringLiteral("mating"), score(3)},
                              {QStringLiteral("traffic"), score(4)},
                              {QStringLiteral("environment"), score(5)},
                              {QStringLiteral("number"), number}});
}

// Builds the groups in one pass by comparing each row's tname with that of the row before. The
// rows come ordered by rooms and sortorder, not by tname, so a name forms a single group only
// while its rows stand next to each other in that order.
Value ProjectRows::unitTypeGroups(SQLite::Database& db, qint64 hid)
{
    const auto s = ServerDatabase::prepared(
        db,
        "SELECT id, name, tname, apartmenttype, area, img, totalprice_cents, rooms FROM unit_types "
        "WHERE hid = ? ORDER BY rooms, sortorder");
    s->bind(1, static_cast<int64_t>(hid));
    Value groups = Value::array();
    Value current;
    QString currentName;
    while (s->executeStep()) {
        const QString tname = Sql::text(s->getColumn(2));
        // `current` is absent before the first row, so a first tname that is empty still opens a
        // group, although it equals the empty currentName.
        if (current.isAbsent() || tname != currentName) {
            current = Value::dictionary({{QStringLiteral("tname"), tname}, {QStringLiteral("data"), Value::array()}});
            currentName = tname;
            groups.append(current);
        }
        Value data = current[QStringLiteral("data")];
        data.append(Value::dictionary({
            {QStringLiteral("aid"), QString::number(s->getColumn(0).getInt64())},
            {QStringLiteral("name"), Sql::text(s->getColumn(1))},
            {QStringLiteral("tname"), tname},
            {QStringLiteral("apartmenttype"), Sql::text(s->getColumn(3))},
            {QStringLiteral("area"), s->getColumn(4).getDouble()},
            {QStringLiteral("img"), Sql::text(s->getColumn(5))},
            {QStringLiteral("totalprice"), Sql::money(s->getColumn(6)).toValue()},
        }));
    }
    return groups;
}

// Joins the table to itself: p is the given project, o the others that share its district and
// kind. The lowest `ranking` comes first, and an unknown hid gives an empty array.
Value ProjectRows::equalHouses(SQLite::Database& db, qint64 hid, int limit)
{
    const auto s = ServerDatabase::prepared(
        db,
        "SELECT o.hid, o.htype, o.name, o.averageprice_cents, o.address, o.imgurl FROM projects p "
        "JOIN projects o ON o.areaid = p.areaid AND o.htype = p.htype AND o.hid <> p.hid "
        "WHERE p.hid = ? ORDER BY o.ranking LIMIT ?");
    s->bind(1, static_cast<int64_t>(hid));
    s->bind(2, limit);
    Value rows = Value::array();
    while (s->executeStep()) {
        rows.append(Value::dictionary({
            {QStringLiteral("hid"), QString::number(s->getColumn(0).getInt64())},
            {QStringLiteral("htype"), static_cast<long long>(s->getColumn(1).getInt64())},
            {QStringLiteral("title"), Sql::text(s->getColumn(2))},
            {QStringLiteral("price"), Sql::money(s->getColumn(3)).toValue()},
            {QStringLiteral("address"), Sql::text(s->getColumn(4))},
            {QStringLiteral("img"), Sql::text(s->getColumn(5))},
        }));
    }
    return rows;
}

// A NULL nickname falls back to the username, while one stored as empty text stays empty.
Value ProjectRows::consultants(SQLite::Database& db)
{
    const auto s =
        ServerDatabase::prepared(db,
                                 "SELECT username, ifnull(nickname, username), ifnull(headimg, ''), ifnull(tel, '') "
                                 "FROM users WHERE isadviser = 1 ORDER BY userid");
    Value rows = Value::array();
    while (s->executeStep()) {
        rows.append(Value::dictionary({{QStringLiteral("username"), Sql::text(s->getColumn(0))},
                                       {QStringLiteral("nickname"), Sql::text(s->getColumn(1))},
                                       {QStringLiteral("headimg"), Sql::text(s->getColumn(2))},
                                       {QStringLiteral("tel"), Sql::text(s->getColumn(3))}}));
    }
    return rows;
}

// Takes 80 percent of the built area and rounds to one decimal: 95.3 gives 76.24, then 76.2.
double ProjectRows::innerArea(double buildArea)
{
    return std::round(buildArea * 0.8 * 10) / 10;
}

QString ProjectRows::timeText(qint64 seconds)
{
    return ServerTime::format(seconds);
}

// The date is the first ten characters of the text timeText() gives, so both agree on the day.
QString ProjectRows::dateText(qint64 seconds)
{
    return ServerTime::format(seconds).left(10);
}

// The result is a number or a text, depending on the row. Zero counts as not fixed, so it is never
// sent as a price of 0.
Value ProjectRows::averagePriceOrPending(SQLite::Statement& statement, int column)
{
    const kit::Money price = Sql::money(statement.getColumn(column));
    return price > kit::Money() ? price.toValue() : Value(QStringLiteral("待定"));
}

// SQLite reads NULL as 0 through getInt64(), so without the NULL test a missing value would look
// like a stored 0.
Value ProjectRows::numberOrEmpty(SQLite::Statement& statement, int column)
{
    const SQLite::Column c = statement.getColumn(column);
    if (c.isNull())
        return Value(QStringLiteral(""));
    return Value(static_cast<long long>(c.getInt64()));
}

// A clause must hold as many ? marks as there are values, in the same order, since bind() numbers
// them straight through. where() joins the clauses with AND, so a clause with OR inside needs its
// own parentheses.
void ProjectFilter::add(const QString& clause, std::vector<Bound> values)
{
    clauses_ << clause;
    for (Bound& v : values)
        values_.push_back(std::move(v));
}

QString ProjectFilter::where() const
{
    return clauses_.isEmpty() ? QString() : QStringLiteral("WHERE ") + clauses_.join(QStringLiteral(" AND "));
}

// `first` is the number of the first parameter in the WHERE text. Parameters after it start at
// first + count(): with three values bound from 1, a LIMIT ? is number 4.
void ProjectFilter::bind(SQLite::Statement& statement, int first) const
{
    int index = first;
    for (const Bound& v : values_) {
        if (const qint64* n = std::get_if<qint64>(&v))
            statement.bind(index++, static_cast<int64_t>(*n));
        else
            Sql::bind(statement, index++, std::get<QString>(v));
    }
}

// `fallback` is returned as it is, without the range check. Text that is no number, or lies
// outside 1 to 3, gives nothing, which fromRequest() turns into a refusal.
std::optional<int> ProjectFilter::kind(const QString& text, int fallback)
{
    if (text.isEmpty())
        return fallback;
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < 1 || value > 3)
        return std::nullopt;
    return value;
}

std::optional<std::pair<kit::Money, kit::Money>> ProjectFilter::band(const QString& text)
{
    // "8000-12000" gives two parts. "-5-10" gives three, so a negative lower bound already fails
    // on the count, and "8000-8000" fails because the upper bound must be greater.
    const QStringList parts = text.split(u'-');
    if (parts.size() != 2)
        return std::nullopt;
    bool okLow = false;
    bool okHigh = false;
    const qint64 low = parts[0].trimmed().toLongLong(&okLow);
    const qint64 high = parts[1].trimmed().toLongLong(&okHigh);
    if (!okLow || !okHigh || low < 0 || high <= low)
        return std::nullopt;
    return std::make_pair(kit::Money::fromYuan(low), kit::Money::fromYuan(high));
}

// The backslash is escaped along with the two wildcards, or it would act on the character after
// it. "50%_a" becomes "%50\%\_a%". The query must name the backslash in its ESCAPE clause for this
// to work.
QString ProjectFilter::containsPattern(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size() + 2);
    for (const QChar c : text) {
        if (c == u'%' || c == u'_' || c == u'\\')
            escaped += u'\\';
        escaped += c;
    }
    return u'%' + escaped + u'%';
}

void ProjectFilter::addKeyword(const QString& keyword)
{
    if (keyword.isEmpty())
        return;
    const QString pattern = containsPattern(keyword);
    // The outer parentheses keep the OR parts together; without them a hit on the name would
    // bypass the other conditions. The subqueries find the district and circle names themselves,
    // so the clause also works in a query without summaryJoins(). One pattern is passed for each
    // of the four marks.
    add(QStringLiteral(
            "(p.name LIKE ? ESCAPE '\\' OR p.address LIKE ? ESCAPE '\\' OR "
            "EXISTS (SELECT 1 FROM districts kd WHERE kd.areaid = p.areaid AND kd.aname LIKE ? ESCAPE '\\') OR "
            "EXISTS (SELECT 1 FROM business_circles kb WHERE kb.id = p.circleid AND kb.name LIKE ? "
            "ESCAPE '\\'))"),
        {pattern, pattern, pattern, pattern});
}

// The filter it returns holds the kind and exactly one place condition, be it district, business
// circle or city. The other conditions are added only when the request carries them.
ProjectFilter ProjectFilter::fromRequest(const ApiCall& call, const QString& kindKey)
{
    ProjectFilter filter;
    const int htype = ApiCall::need(kind(call.request.text(kindKey)), QStringLiteral("楼盘类型不正确"));
    filter.add(QStringLiteral("p.htype = ?"), {qint64{htype}});

    const QString ispoop = call.request.text(QStringLiteral("ispoop"));
    // Compared as text, so "01" is refused. An empty value adds no condition and both categories
    // are found.
    if (ispoop == u"0" || ispoop == u"1")
        filter.add(QStringLiteral("p.ispoop = ?"), {qint64{ispoop.toInt()}});
    else if (!ispoop.isEmpty())
        ApiCall::refuse(QStringLiteral("楼盘类别不正确"));

    // The area key names a district or one of its business circles; "0" or nothing is the city.
    const QString area = call.request.text(QStringLiteral("areakey"));
    // Set once a district or circle is found. That condition then stands in place of the city's,
    // and the city is not looked up.
    bool placed = false;
    if (!area.isEmpty() && area != u"0") {
        bool numeric = false;
        const qint64 areaId = area.toLongLong(&numeric);
        if (numeric && areaId > 0) {
            // Districts and business circles are asked for by the same number, and the district is
            // tried first, so it wins if both tables hold the id.
            const auto district = ServerDatabase::prepared(call.db, "SELECT 1 FROM districts WHERE areaid = ?");
            district->bind(1, static_cast<int64_t>(areaId));
            if (district->executeStep()) {
                filter.add(QStringLiteral("p.areaid = ?"), {areaId});
                placed = true;
            } else {
                const auto circle = ServerDatabase::prepared(call.db, "SELECT 1 FROM business_circles WHERE id = ?");
                circle->bind(1, static_cast<int64_t>(areaId));
                if (circle->executeStep()) {
                    filter.add(QStringLiteral("p.circleid = ?"), {areaId});
                    placed = true;
                }
            }
        }
        // "abc", "-3" and an id in neither table end here; the search is not widened to the whole
        // city.
        if (!placed)
            ApiCall::refuse(QStringLiteral("未找到该区域"));
    }
    if (!placed) {
        const Place city = ApiCall::need(CityLookup::asked(call.db, call.request), QStringLiteral("未找到该城市"));
        filter.add(QStringLiteral("p.cityid = ?"), {city.cityId});
    }

    const QString price = call.request.text(QStringLiteral("pricekey"));
    if (!price.isEmpty()) {
        // The lower bound is included and the upper one is not, so a project at 12000 is in
        // "12000-15000" and not also in "8000-12000".
        const auto range = ApiCall::need(band(price), QStringLiteral("价格区间不正确"));
        // A price that is not fixed yet is in no band.
        filter.add(
            QStringLiteral("p.averageprice_cents > 0 AND p.averageprice_cents >= ? AND p.averageprice_cents < ?"),
            {range.first.cents(), range.second.cents()});
    }

    // The tag is not checked against a list, so an unknown one finds no projects and causes no
    // refusal. EXISTS keeps a project to one row however many tag rows match.
    const QString feature = call.request.text(QStringLiteral("featurekey"));
    if (!feature.isEmpty())
        filter.add(QStringLiteral("EXISTS (SELECT 1 FROM project_tags t WHERE t.hid = p.hid AND t.tag = ?)"),
                   {feature});
    return filter;
}

}  // namespace quvan::server
