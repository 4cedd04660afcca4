/*
 * Serves the offers of housing projects (coupons, flash sales and group purchases) as lists,
 * detail pages and the actions around them, such as signing up, keeping a coupon and reporting a
 * share. install ties request paths to handlers that share one shape: read the parameters and the
 * user from the ApiCall, run SQL on its database, and wrap the rows in an ApiOutcome. The three
 * lists run through one path, offerList, which takes its scope from scopeOf, its SQL pieces from
 * queryOf and its rows from listRow. Handlers keep no state between calls; what lasts is in the
 * database. exclusiveOffer and roomNumberQueue stand outside the routes: they take a project and a
 * time and return one offer or null.
 */
#include "OfferRoutes.h"

#include "OrderRows.h"
#include "ProjectRows.h"
#include "server/ApiCall.h"
#include "server/CityLookup.h"
#include "server/Paging.h"
#include "server/Router.h"
#include "server/ServerTime.h"
#include "server/Sql.h"
#include "server/WriteLimits.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <algorithm>
#include <cmath>

namespace quvan::server {

using kit::Value;

namespace {

// Chooses the SQL in queryOf, the extra fields in listRow and the time window in offerList. A new
// kind needs its own case in both switches: in queryOf an unhandled one would fall through to the
// group purchase query.
enum class OfferKind { Coupon, Seckill, GroupPurchase };

// Flash sales that ended within this long still show, as ended.
constexpr qint64 kEndedShown = 3 * 24 * 3600;

// When a flash sale's room was taken: the time of the live order (waiting or paid) that holds it,
// NULL for a sale whose room is free. `now` is the parameter that stands for now, `o` the sale.
QString seckillTakenAt(const char* now)
{
    // The CASE has no ELSE, so an unsold sale gives NULL. When the sale is marked sold but no live
    // order is found, max() over no rows is NULL and coalesce puts the current time in its place,
    // so a sold sale still gets a time. The argument is spliced in as SQL text, so it must be a
    // placeholder the caller binds, such as "?1".
    return QStringLiteral("CASE WHEN o.sold != 0 THEN coalesce((SELECT max(d.created_at) FROM orders d WHERE d.type "
                          "= 4 AND d.offerid = o.id AND d.state IN (1, 3, 5)), %1) END")
        .arg(QLatin1String(now));
}

// The times a flash sale is shown with. A sale whose room is taken is over: it ended the second
// before the room went (so a page opened in that very second reads it as passed, and every answer
// after gives the same end), and it started no later than that.
struct SaleTimes {
    // Both are in seconds, on the same clock as ServerTime::now, and startsAt is not after endsAt
    // when the stored times are in order.
    qint64 startsAt;
    qint64 endsAt;
};

// Without a taken time the stored times pass through. With 100 to 200 stored and the room taken at
// 150, the result is 100 to 149. Taken at 100, the end becomes 99, and the start is pulled back to
// 99 as well so that it does not fall after the end. A taken time later than the stored end
// changes nothing, because the earlier of the two ends wins.
SaleTimes shownTimes(qint64 startsAt, qint64 endsAt, std::optional<qint64> takenAt)
{
    if (!takenAt)
        return {startsAt, endsAt};
    const qint64 ended = std::min(endsAt, *takenAt - 1);
    return {std::min(startsAt, ended), ended};
}

// Reads the column built by seckillTakenAt. The NULL test has to come first: SQLite reads NULL as
// the integer 0, which shownTimes would take for a room sold at the epoch.
std::optional<qint64> takenAtOf(SQLite::Statement& s, int column)
{
    if (s.getColumn(column).isNull())
        return std::nullopt;
    return s.getColumn(column).getInt64();
}

// Which offers a list asks for: the city's, or one project's.
struct Scope {
    // When set it takes precedence over cityId: offerList filters on o.hid instead of p.cityid and
    // binds this value.
    std::optional<qint64> hid;
    // Stays 0 when hid is set, since scopeOf returns before it looks up the city.
    qint64 cityId = 0;
    // Empty means every kind of project. offerList binds that as 0, which its condition "?3 = 0"
    // lets through.
    std::optional<int> htype;
};

// The project kind is read before the scope splits, so it narrows a project's list as well as a
// city's. Only the per-project paths look at `hid`; on the plain paths it is ignored and the city
// decides.
Scope scopeOf(ApiCall& call, bool perProject)
{
    Scope scope;
    const QString htype = call.request.text(QStringLiteral("htype"));
    // A missing or empty `htype` is no filter, while one that is present has to be a known kind.
    if (!htype.isEmpty())
        scope.htype = ApiCall::need(ProjectFilter::kind(htype), QStringLiteral("楼盘类型不正确"));
    // The per-project paths carry an empty `hid` when the screen shows the whole city.
    if (perProject && call.request.hasText(QStringLiteral("hid"))) {
        scope.hid = ProjectRows::project(call);
        return scope;
    }
    scope.cityId = ProjectRows::siteCity(call).cityId;
    return scope;
}

// What a coupon is worth as the app reads it: `valuetype` 1 a share of the house price off, in
// percent; 2 yuan off. The seed keeps yuan off as 1 and a discount as 2 ("9.8" pays 98 %, so 2 %
// off), each as a decimal text.
std::pair<int, Value> couponWorth(int storedType, const QString& storedValue)
{
    // Stored and answered codes are swapped: stored 2 (a discount) goes out as 1, and any other
    // stored type goes out as 2 with its text read as money. Passing the stored code straight
    // through would turn a percentage into yuan.
    if (storedType == 2) {
        // A discount of d tenths (d = n / m) leaves 10·d per cent to pay: 100 − 10n/m off.
        const auto tenths = kit::Money::Rate::decimal(storedValue);
        // A discount text that cannot be read counts as 0 percent off, so the coupon is still
        // listed.
        if (!tenths)
            return {1, 0};
        // Kept as an integer scaled by the denominator, so no rounding enters before the division.
        // For "9.8" as 98/10 this is 100 * 10 - 10 * 98 = 20, and 20 / 10 gives 2 percent.
        const qint64 off = 100 * tenths->denominator - 10 * tenths->numerator;
        if (off % tenths->denominator == 0)
            return {1, static_cast<long long>(off / tenths->denominator)};
        // Reached only when the percentage is not whole. For "8.55" as 855/100, off is 10000 -
        // 8550 = 1450, which leaves 50 over 100, so the answer is 14.5.
        return {1, static_cast<double>(off) / static_cast<double>(tenths->denominator)};
    }
    return {2, kit::Money::parse(storedValue).value_or(kit::Money()).toValue()};
}

// The parts of a list query that differ by kind; offerList supplies the joins, the conditions and
// the paging. The pointers refer to string literals, which live as long as the program, so the
// struct can be returned and copied freely.
struct ListQuery {
    // listRow reads these by position. The first eight are the same for every kind, and the rest
    // begin at index 8.
    const char* columns;
    const char* table;
    // May use ?1, the current time, because offerList binds it for every kind.
    const char* order;
};

// The texts rely on the aliases offerList sets up, o for the offer and p for its project. Changing
// a column's place here means changing the matching index in listRow.
ListQuery queryOf(OfferKind kind)
{
    switch (kind) {
    case OfferKind::Coupon:
        return {"o.id, o.hid, p.htype, p.name, o.title, o.imgurl, o.starts_at, o.ends_at, o.total, o.sold, "
                "o.price_cents, o.privilegeinfo, o.valuetype, o.value",
                "coupons", "o.ends_at, o.id"};
    case OfferKind::Seckill:
        // These are eleven columns, 0 to 10. offerList appends the taken time after them as column
        // 11, so a column added here moves that index in listRow too. In the ordering, ended sales
        // sort by the negated end, which puts the latest first: ends of 90 and 95 become -90 and
        // -95, and 95 comes out ahead.
        return {"o.id, o.hid, p.htype, p.name, o.title, o.imgurl, o.starts_at, o.ends_at, o.oldprice_cents, "
                "o.newprice_cents, o.sold",
                "seckills",
                // Running first, then upcoming, then ended; each by its next moment. A sale sold while
                // it ran keeps its place (shown ended) until its time is up, so a buyer finds it where
                // it was.
                "CASE WHEN o.ends_at <= ?1 THEN 2 WHEN o.starts_at > ?1 THEN 1 ELSE 0 END, "
                "CASE WHEN o.ends_at <= ?1 THEN -o.ends_at WHEN o.starts_at > ?1 THEN o.starts_at ELSE "
                "o.ends_at END, o.id"};
    case OfferKind::GroupPurchase: break;
    }
    // The people joined are the stored figure plus the rows that enroll has added, so a sign-up
    // shows in the count without the stored figure being updated.
    return {"o.id, o.hid, p.htype, p.name, o.title, o.imgurl, o.starts_at, o.ends_at, o.signs_by, o.joined + (SELECT "
            "count(*) FROM group_signups s WHERE s.groupid = o.id), o.discount",
            "group_purchases", "o.ends_at, o.id"};
}

// Turns the current row of the statement into the answer's form without stepping it. Fields common
// to all kinds are set first, then those of the kind. The indexes must follow the columns in
// queryOf.
Value listRow(OfferKind kind, SQLite::Statement& s, qint64 now)
{
    qint64 startsAt = s.getColumn(6).getInt64();
    qint64 endsAt = s.getColumn(7).getInt64();
    // Replaced before anything else uses them, so that the times, the phase and the countdown of
    // one row agree with each other.
    if (kind == OfferKind::Seckill) {
        const SaleTimes shown = shownTimes(startsAt, endsAt, takenAtOf(s, 11));
        startsAt = shown.startsAt;
        endsAt = shown.endsAt;
    }
    Value row = Value::dictionary({{QStringLiteral("id"), QString::number(s.getColumn(0).getInt64())},
                                   {QStringLiteral("hid"), QString::number(s.getColumn(1).getInt64())},
                                   {QStringLiteral("htype"), s.getColumn(2).getInt()},
                                   {QStringLiteral("buildingname"), Sql::text(s.getColumn(3))},
                                   {QStringLiteral("title"), Sql::text(s.getColumn(4))},
                                   {QStringLiteral("imgurl"), Sql::text(s.getColumn(5))},
                                   {QStringLiteral("starttime"), ServerTime::format(startsAt)},
                                   {QStringLiteral("endtime"), ServerTime::format(endsAt)}});
    switch (kind) {
    case OfferKind::Coupon: {
        const qint64 total = s.getColumn(8).getInt64();
        const qint64 sold = s.getColumn(9).getInt64();
        row.set(QStringLiteral("fid"), row[QStringLiteral("id")]);
        row.set(QStringLiteral("salenumber"), static_cast<long long>(sold));
        // What is still to be had, not the size of the issue: 100 issued and 30 sold gives 70.
        row.set(QStringLiteral("maxnumber"), static_cast<long long>(total - sold));
        row.set(QStringLiteral("price"), Sql::money(s.getColumn(10)).toValue());
        row.set(QStringLiteral("privilegeinfo"), Sql::text(s.getColumn(11)));
        const auto [valuetype, value] = couponWorth(s.getColumn(12).getInt(), Sql::text(s.getColumn(13)));
        row.set(QStringLiteral("valuetype"), valuetype);
        row.set(QStringLiteral("value"), value);
        break;
    }
    case OfferKind::Seckill: {
        const auto phase = OrderRows::phaseOf(startsAt, endsAt, now);
        row.set(QStringLiteral("oldprice"), Sql::money(s.getColumn(8)).toValue());
        row.set(QStringLiteral("currentprice"), Sql::money(s.getColumn(9)).toValue());
        row.set(QStringLiteral("stype"), static_cast<int>(phase));
        // Seconds to the next change: with now at 1000, a sale starting at 1600 answers 600, and a
        // running one ending at 1900 answers 900. After the end there is nothing to count down to,
        // so the value is null rather than a negative number.
        row.set(QStringLiteral("surplustime"),
                phase == OrderRows::Upcoming      ? Value(static_cast<long long>(startsAt - now))
                    : phase == OrderRows::Running ? Value(static_cast<long long>(endsAt - now))
                                                  : Value::null());
        row.set(QStringLiteral("issold"), s.getColumn(10).getInt() != 0);
        break;
    }
    case OfferKind::GroupPurchase:
        row.set(QStringLiteral("signtime"), ServerTime::format(s.getColumn(8).getInt64()));
        row.set(QStringLiteral("joinnum"), static_cast<long long>(s.getColumn(9).getInt64()));
        row.set(QStringLiteral("discount"), Sql::text(s.getColumn(10)));
        break;
    }
    return row;
}

// Runs two statements over the same FROM and WHERE, one for the total and one for the page, so the
// total counts exactly the rows that paging walks through.
ApiOutcome offerList(ApiCall& call, OfferKind kind, bool perProject)
{
    const Scope scope = scopeOf(call, perProject);
    // Read once and used for the filter, the ordering, the taken time and the phase. Separate
    // readings could put a sale on one side of its end in the query and on the other in its row.
    const qint64 now = ServerTime::now();
    const ListQuery q = queryOf(kind);
    // ?1 now, ?2 the project or city, ?3 the kind (0: any).
    QString where = kind == OfferKind::Seckill ? QStringLiteral("o.ends_at > ?1 - %1").arg(kEndedShown)
                                               : QStringLiteral("o.ends_at > ?1");
    where += scope.hid ? QStringLiteral(" AND o.hid = ?2") : QStringLiteral(" AND p.cityid = ?2");
    where += QStringLiteral(" AND (?3 = 0 OR p.htype = ?3)");
    // Shared by both statements, hence the numbered parameters: ?1 to ?3 mean the same in each,
    // and ?4 and ?5 are left for the page.
    const QString from =
        QStringLiteral(" FROM %1 o JOIN projects p ON p.hid = o.hid WHERE %2").arg(QString::fromLatin1(q.table), where);
    // Must be applied to both statements before they are stepped. A single value serves ?2 because
    // the condition chosen above compares it with either the project or the city.
    const auto bindScope = [&](SQLite::Statement& s) {
        s.bind(1, static_cast<int64_t>(now));
        s.bind(2, static_cast<int64_t>(scope.hid.value_or(scope.cityId)));
        s.bind(3, scope.htype.value_or(0));
    };
    SQLite::Statement count(call.db, (QStringLiteral("SELECT count(*)") + from).toStdString());
    bindScope(count);
    count.executeStep();
    const Paging paging = Paging::from(call.request);
    // The taken time reuses ?1, so it needs no binding of its own. The three pieces go in through
    // one arg call, which fills all places in a single pass and does not rescan text already
    // inserted.
    SQLite::Statement rows(
        call.db,
        QStringLiteral("SELECT %1%2 ORDER BY %3 LIMIT ?4 OFFSET ?5")
            .arg(QString::fromLatin1(q.columns) +
                     (kind == OfferKind::Seckill ? QStringLiteral(", ") + seckillTakenAt("?1") : QString()),
                 from, QString::fromLatin1(q.order))
            .toStdString());
    bindScope(rows);
    rows.bind(4, paging.size);
    rows.bind(5, static_cast<int64_t>(paging.offset()));
    Value list = Value::array();
    while (rows.executeStep())
        list.append(listRow(kind, rows, now));
    // The count statement still stands on its single row here, so it must not be reset or stepped
    // again before this read.
    return ApiOutcome::ok(paging.wrap(list, count.getColumn(0).getInt64()));
}

// Whether the viewer holds a live order (waiting or paid) of an offer.
bool holdsOrder(SQLite::Database& db, std::optional<qint64> viewer, int type, qint64 offer)
{
    if (!viewer)
        return false;
    SQLite::Statement s(db,
                        "SELECT 1 FROM orders WHERE userid = ? AND type = ? AND offerid = ? AND state IN (1, 3, 5)");
    s.bind(1, static_cast<int64_t>(*viewer));
    s.bind(2, type);
    s.bind(3, static_cast<int64_t>(offer));
    return s.executeStep();
}

// The missing id is refused first with its own message, and load deals with an id that matches no
// coupon. After load the statement stands on the coupon's row, from which the columns are read by
// position. The page also opens without an account, in which case `isenroll` is false.
ApiOutcome couponDetail(ApiCall& call)
{
    if (!call.request.hasText(QStringLiteral("id")))
        return ApiOutcome::refuse(QStringLiteral("缺少优惠编号"));
    SQLite::Statement s(call.db,
                        "SELECT o.id, o.hid, p.htype, p.name, o.title, o.imgurl, o.starts_at, o.ends_at, "
                        "o.total, o.sold, o.price_cents, o.valuetype, o.value, o.content, o.privilegeinfo FROM coupons "
                        "o JOIN projects p ON p.hid = o.hid WHERE o.id = ?");
    const qint64 id = call.load(s, QStringLiteral("id"), QStringLiteral("该优惠不存在"));
    const qint64 total = s.getColumn(8).getInt64();
    const qint64 sold = s.getColumn(9).getInt64();
    const auto [valuetype, value] = couponWorth(s.getColumn(11).getInt(), Sql::text(s.getColumn(12)));
    return ApiOutcome::ok(Value::dictionary({
        {QStringLiteral("id"), QString::number(id)},
        {QStringLiteral("fid"), QString::number(id)},
        {QStringLiteral("hid"), QString::number(s.getColumn(1).getInt64())},
        {QStringLiteral("htype"), s.getColumn(2).getInt()},
        {QStringLiteral("hname"), Sql::text(s.getColumn(3))},
        {QStringLiteral("title"), Sql::text(s.getColumn(4))},
        {QStringLiteral("image"), Sql::text(s.getColumn(5))},
        {QStringLiteral("starttime"), ServerTime::format(s.getColumn(6).getInt64())},
        {QStringLiteral("endtime"), ServerTime::format(s.getColumn(7).getInt64())},
        {QStringLiteral("salenumber"), static_cast<long long>(sold)},
        {QStringLiteral("maxnumber"), static_cast<long long>(total - sold)},
        {QStringLiteral("price"), Sql::money(s.getColumn(10)).toValue()},
        {QStringLiteral("valuetype"), valuetype},
        {QStringLiteral("value"), value},
        {QStringLiteral("content"), Sql::text(s.getColumn(13))},
        {QStringLiteral("privilegeinfo"), Sql::text(s.getColumn(14))},
        {QStringLiteral("isenroll"), holdsOrder(call.db, call.viewer(), 2, id)},
        {QStringLiteral("shareurl"), Value::null()},
    }));
}

// Shows the sale with the room it sells. The joins are inner ones, so a sale is found only if its
// room, building, unit and unit type all exist.
ApiOutcome seckillDetail(ApiCall& call)
{
    if (!call.request.hasText(QStringLiteral("id")))
        return ApiOutcome::refuse(QStringLiteral("缺少优惠编号"));
    SQLite::Statement s(
        call.db,
        "SELECT o.id, o.hid, p.htype, p.name, o.title, o.imgurl, o.starts_at, o.ends_at, o.oldprice_cents, "
        "o.newprice_cents, o.content, o.sold, r.id, r.number, r.floor, r.area, b.name, u.name, t.apartmenttype, "
        "t.name, " +
            seckillTakenAt("?2").toStdString() +
            " FROM seckills o JOIN projects p ON p.hid = o.hid JOIN rooms r ON r.id = o.roomid JOIN "
            "buildings b ON b.id = r.buildingid JOIN building_units u ON u.id = r.unitid JOIN unit_types t "
            "ON t.id = r.unittypeid WHERE o.id = ?1");
    const qint64 now = ServerTime::now();
    // Bound before load, because SQLite accepts no new bindings once a statement is being stepped.
    // ?1 is left for the id.
    s.bind(2, static_cast<int64_t>(now));
    const qint64 id = call.load(s, QStringLiteral("id"), QStringLiteral("该优惠不存在"));
    // Column 20 is the taken time, placed after the twenty named columns. From here on the shown
    // times are used in place of the stored ones, as in listRow, so list and detail page give the
    // same end.
    const SaleTimes shown = shownTimes(s.getColumn(6).getInt64(), s.getColumn(7).getInt64(), takenAtOf(s, 20));
    const qint64 startsAt = shown.startsAt;
    const qint64 endsAt = shown.endsAt;
    // Answered as it is and again as an inner area rounded to one decimal: 123.45 * 0.8 = 98.76,
    // times 10 and rounded is 988, which gives 98.8.
    const double area = s.getColumn(15).getDouble();
    const QString building = Sql::text(s.getColumn(16));
    const QString unit = Sql::text(s.getColumn(17));
    const QString number = Sql::text(s.getColumn(13));
    return ApiOutcome::ok(Value::dictionary({
        {QStringLiteral("id"), QString::number(id)},
        {QStringLiteral("hid"), QString::number(s.getColumn(1).getInt64())},
        {QStringLiteral("htype"), s.getColumn(2).getInt()},
        {QStringLiteral("hname"), Sql::text(s.getColumn(3))},
        {QStringLiteral("title"), Sql::text(s.getColumn(4))},
        {QStringLiteral("image"), Sql::text(s.getColumn(5))},
        {QStringLiteral("starttime"), ServerTime::format(startsAt)},
        {QStringLiteral("endtime"), ServerTime::format(endsAt)},
        {QStringLiteral("stype"), static_cast<int>(OrderRows::phaseOf(startsAt, endsAt, now))},
        {QStringLiteral("oldprice"), Sql::money(s.getColumn(8)).toValue()},
        {QStringLiteral("newprice"), Sql::money(s.getColumn(9)).toValue()},
        {QStringLiteral("content"), Sql::text(s.getColumn(10))},
        {QStringLiteral("issold"), s.getColumn(11).getInt() != 0},
        {QStringLiteral("rid"), QString::number(s.getColumn(12).getInt64())},
        {QStringLiteral("roomname"), QStringLiteral("%1栋%2单元%3").arg(building, unit, number)},
        {QStringLiteral("building"), building},
        {QStringLiteral("danyuan"), unit},
        {QStringLiteral("floor"), s.getColumn(14).getInt()},
        {QStringLiteral("roomnumber"), number},
        {QStringLiteral("housetype"),
         QStringLiteral("%1 %2").arg(Sql::text(s.getColumn(19)), Sql::text(s.getColumn(18)))},
        // The room's building area, and its inner area (about four fifths of it).
        {QStringLiteral("area"), area},
        {QStringLiteral("tarea"), std::round(area * 0.8 * 10) / 10},
        {QStringLiteral("shareurl"), Value::null()},
    }));
}

// Used by groupDetail to mark the page and by enroll to turn away a second sign-up. Without a
// viewer the answer is false.
bool signedUp(SQLite::Database& db, std::optional<qint64> viewer, qint64 group)
{
    if (!viewer)
        return false;
    SQLite::Statement s(db, "SELECT 1 FROM group_signups WHERE groupid = ? AND userid = ?");
    s.bind(1, static_cast<int64_t>(group));
    s.bind(2, static_cast<int64_t>(*viewer));
    return s.executeStep();
}

// The count of people joined is worked out as in queryOf, so the list and this page agree.
// `signtime` is the last moment to sign up, which is kept apart from `endtime`, the end of the
// purchase itself.
ApiOutcome groupDetail(ApiCall& call)
{
    if (!call.request.hasText(QStringLiteral("id")))
        return ApiOutcome::refuse(QStringLiteral("缺少优惠编号"));
    SQLite::Statement s(call.db,
                        "SELECT o.id, o.hid, p.htype, p.name, o.title, o.imgurl, o.starts_at, o.ends_at, "
                        "o.signs_by, o.joined + (SELECT count(*) FROM group_signups g WHERE g.groupid = o.id), "
                        "o.content, p.averageprice_cents, o.discount FROM group_purchases o JOIN projects p ON p.hid = "
                        "o.hid WHERE o.id = ?");
    const qint64 id = call.load(s, QStringLiteral("id"), QStringLiteral("该优惠不存在"));
    return ApiOutcome::ok(Value::dictionary({
        {QStringLiteral("id"), QString::number(id)},
        {QStringLiteral("hid"), QString::number(s.getColumn(1).getInt64())},
        {QStringLiteral("htype"), s.getColumn(2).getInt()},
        {QStringLiteral("hname"), Sql::text(s.getColumn(3))},
        {QStringLiteral("title"), Sql::text(s.getColumn(4))},
        {QStringLiteral("imgurl"), Sql::text(s.getColumn(5))},
        {QStringLiteral("starttime"), ServerTime::format(s.getColumn(6).getInt64())},
        {QStringLiteral("endtime"), ServerTime::format(s.getColumn(7).getInt64())},
        {QStringLiteral("signtime"), ServerTime::format(s.getColumn(8).getInt64())},
        {QStringLiteral("joinnum"), static_cast<long long>(s.getColumn(9).getInt64())},
        {QStringLiteral("content"), Sql::text(s.getColumn(10))},
        {QStringLiteral("averageprice"), ProjectRows::averagePriceOrPending(s, 11)},
        {QStringLiteral("discount"), Sql::text(s.getColumn(12))},
        {QStringLiteral("isenroll"), signedUp(call.db, call.viewer(), id)},
        {QStringLiteral("shareurl"), Value::null()},
    }));
}

// Checks run from the group to the user: it must exist, be open, and not already hold this user's
// sign-up. Only then is the name looked at and the row written, so a refusal leaves no sign-up
// behind.
ApiOutcome enroll(ApiCall& call)
{
    const qint64 user = call.caller();
    SQLite::Statement s(call.db, "SELECT starts_at, signs_by FROM group_purchases WHERE id = ?");
    const qint64 id = call.load(s, QStringLiteral("id"), QStringLiteral("该团购不存在"));
    const qint64 now = ServerTime::now();
    // Sign-up is open from starts_at up to but not including signs_by: with 100 and 200, the times
    // 100 to 199 pass and 200 is refused.
    if (now < s.getColumn(0).getInt64())
        return ApiOutcome::refuse(QStringLiteral("团购尚未开始"));
    if (now >= s.getColumn(1).getInt64())
        return ApiOutcome::refuse(QStringLiteral("报名已截止"));
    if (signedUp(call.db, user, id))
        return ApiOutcome::refuse(QStringLiteral("您已报名该团购"));
    // The sign-up carries the buyer's real name, which the sales office reads: one kept before
    // names were judged, and not a name, is put right in the profile first. Without one the
    // account's user name stands in, as it always has.
    SQLite::Statement realname(call.db, "SELECT ifnull(realname, '') FROM users WHERE userid = ?");
    realname.bind(1, static_cast<int64_t>(user));
    if (realname.executeStep() && !Sql::text(realname.getColumn(0)).isEmpty())
        ApiCall::needPersonName(Sql::text(realname.getColumn(0)));
    // Name and telephone are copied from the account at this moment, so later profile changes do
    // not reach the sign-up. The placeholders are bound in the order they stand in the text:
    // group, time, user.
    SQLite::Statement insert(call.db,
                             "INSERT INTO group_signups (groupid, userid, name, tel, created_at) SELECT ?, "
                             "userid, ifnull(realname, username), ifnull(tel, ''), ? FROM users WHERE userid = ?");
    insert.bind(1, static_cast<int64_t>(id));
    insert.bind(2, ServerTime::nowPrecise());
    insert.bind(3, static_cast<int64_t>(user));
    insert.exec();
    return ApiOutcome::ok(Value::dictionary({{QStringLiteral("id"), QString::number(id)}}), QStringLiteral("报名成功"));
}

// The buyer's paid coupons of a project that no subscription has used yet: what a room
// subscription can take off its price.
ApiOutcome availableCoupons(ApiCall& call)
{
    const qint64 user = call.caller();
    const qint64 hid = ProjectRows::project(call);
    SQLite::Statement s(call.db,
                        "SELECT o.orderid, c.title, c.valuetype, c.value FROM orders o JOIN coupons c ON c.id = "
                        "o.offerid WHERE o.userid = ? AND o.type = 2 AND o.state = 3 AND c.hid = ? AND NOT EXISTS "
                        "(SELECT 1 FROM orders u WHERE u.type = 1 AND u.state IN (1, 3, 5) AND "
                        "json_extract(u.form, '$.fid') = CAST(o.orderid AS TEXT)) ORDER BY o.orderid");
    s.bind(1, static_cast<int64_t>(user));
    s.bind(2, static_cast<int64_t>(hid));
    Value list = Value::array();
    while (s.executeStep()) {
        const auto [valuetype, value] = couponWorth(s.getColumn(2).getInt(), Sql::text(s.getColumn(3)));
        // This `id` is the coupon's order, not the coupon, and it is the value the query above
        // compares with a subscription's `fid`.
        list.append(Value::dictionary({{QStringLiteral("id"), QString::number(s.getColumn(0).getInt64())},
                                       {QStringLiteral("title"), Sql::text(s.getColumn(1))},
                                       {QStringLiteral("valuetype"), valuetype},
                                       {QStringLiteral("value"), value}}));
    }
    return ApiOutcome::ok(list);
}

// Filters on the end of the purchase and not on the sign-up deadline, so a group the user joined
// stays listed after sign-up has closed.
ApiOutcome myGroupPurchases(ApiCall& call)
{
    const qint64 user = call.caller();
    const qint64 hid = ProjectRows::project(call);
    SQLite::Statement s(call.db,
                        "SELECT g.id, g.title FROM group_signups x JOIN group_purchases g ON g.id = x.groupid "
                        "WHERE x.userid = ? AND g.hid = ? AND g.ends_at > ? ORDER BY g.id");
    s.bind(1, static_cast<int64_t>(user));
    s.bind(2, static_cast<int64_t>(hid));
    s.bind(3, static_cast<int64_t>(ServerTime::now()));
    Value list = Value::array();
    while (s.executeStep())
        list.append(Value::dictionary({{QStringLiteral("id"), QString::number(s.getColumn(0).getInt64())},
                                       {QStringLiteral("title"), Sql::text(s.getColumn(1))}}));
    return ApiOutcome::ok(Value::dictionary({{QStringLiteral("list"), list}}));
}

// Keeping a coupon twice is not an error. The insert skips a row the table's unique key already
// holds, and both cases answer `iscollect` true.
ApiOutcome keepCoupon(ApiCall& call)
{
    const qint64 user = call.caller();
    SQLite::Statement exists(call.db, "SELECT 1 FROM coupons WHERE id = ?");
    const qint64 id = call.load(exists, QStringLiteral("id"), QStringLiteral("该优惠不存在"));
    SQLite::Statement insert(call.db,
                             "INSERT OR IGNORE INTO offer_favourites (userid, couponid, created_at) VALUES (?, ?, ?)");
    insert.bind(1, static_cast<int64_t>(user));
    insert.bind(2, static_cast<int64_t>(id));
    insert.bind(3, ServerTime::nowPrecise());
    // exec returns the number of rows changed: 1 for a new favourite, 0 for an ignored repeat.
    // Only the message depends on it.
    const bool added = insert.exec() > 0;
    return ApiOutcome::ok(Value::dictionary({{QStringLiteral("iscollect"), true}}),
                          added ? QStringLiteral("收藏成功") : QStringLiteral("已收藏"));
}

// Every call adds a row, so repeated shares of one activity are all kept. The daily limit is not
// here but in the guard that install wraps around this handler.
ApiOutcome shareRecord(ApiCall& call)
{
    const qint64 user = call.caller();
    SQLite::Statement activity(call.db, "SELECT 1 FROM share_activities WHERE id = ?");
    const qint64 sid = call.load(activity, QStringLiteral("sid"), QStringLiteral("分享活动不存在"));
    SQLite::Statement insert(call.db, "INSERT INTO offer_shares (userid, sid, shared_at) VALUES (?, ?, ?)");
    insert.bind(1, static_cast<int64_t>(user));
    insert.bind(2, static_cast<int64_t>(sid));
    insert.bind(3, ServerTime::nowPrecise());
    insert.exec();
    return ApiOutcome::ok(Value::dictionary({{QStringLiteral("sid"), QString::number(sid)}}),
                          QStringLiteral("分享成功"));
}

}  // namespace

Value OfferRoutes::exclusiveOffer(SQLite::Database& db, qint64 hid, qint64 now)
{
    // ?1 the project, ?2 now; one row per candidate, the most pressing first. A flash sale sold
    // while it ran (ftype 5) stays the project's offer, shown ended, where it stood among the
    // offers until its time is up: after the sales still to be had, before the rest.
    SQLite::Statement s(
        db,
        "SELECT ftype, id, title, info, price, endsat, surplus FROM (SELECT 3 AS ftype, 0 AS rank, id, title, "
        "'' AS info, newprice_cents AS price, ends_at AS endsat, ends_at - ?2 AS surplus FROM seckills WHERE "
        "hid = ?1 AND starts_at <= ?2 AND ends_at > ?2 AND sold = 0 UNION ALL SELECT 4, 1, id, title, '', "
        "newprice_cents, ends_at, starts_at - ?2 FROM seckills WHERE hid = ?1 AND starts_at > ?2 AND sold = 0 "
        "UNION ALL SELECT 5, 2, id, title, '', newprice_cents, ends_at, 0 FROM seckills WHERE hid = ?1 AND "
        "ends_at > ?2 AND sold != 0 UNION ALL SELECT 2, 3, id, title, discount, 0, signs_by, signs_by - ?2 FROM "
        "group_purchases WHERE hid = ?1 AND starts_at <= ?2 AND signs_by > ?2 UNION ALL SELECT 1, 4, id, title, "
        "privilegeinfo, price_cents, ends_at, ends_at - ?2 FROM coupons WHERE hid = ?1 AND starts_at <= ?2 AND "
        "ends_at > ?2 AND sold < total) ORDER BY rank, surplus, id LIMIT 1");
    // Rank is compared before the time left, so a running flash sale with a day to go beats a
    // coupon that ends in ten seconds; time left and then id decide only within a rank. The
    // SELECTs of the union match by position and take their names from the first. A group purchase
    // has no price, so it gives 0, and its `endtime` is the sign-up deadline.
    s.bind(1, static_cast<int64_t>(hid));
    s.bind(2, static_cast<int64_t>(now));
    if (!s.executeStep())
        return Value::null();
    return Value::dictionary({{QStringLiteral("ftype"), s.getColumn(0).getInt()},
                              {QStringLiteral("fid"), QString::number(s.getColumn(1).getInt64())},
                              {QStringLiteral("title"), Sql::text(s.getColumn(2))},
                              {QStringLiteral("privilegeinfo"), Sql::text(s.getColumn(3))},
                              {QStringLiteral("price"), Sql::money(s.getColumn(4)).toValue()},
                              {QStringLiteral("endtime"), ServerTime::format(s.getColumn(5).getInt64())},
                              {QStringLiteral("surplustime"), static_cast<long long>(s.getColumn(6).getInt64())}});
}

// Picks the earliest starting queue offer of the project that has not ended, so one already open
// comes before one still to come. Returns null when there is none.
Value OfferRoutes::roomNumberQueue(SQLite::Database& db, qint64 hid, qint64 now)
{
    SQLite::Statement s(
        db,
        "SELECT id, title, price_cents, sold, starts_at FROM queue_offers WHERE hid = ? AND ends_at > ? "
        "ORDER BY starts_at, id LIMIT 1");
    s.bind(1, static_cast<int64_t>(hid));
    s.bind(2, static_cast<int64_t>(now));
    if (!s.executeStep())
        return Value::null();
    const qint64 startsAt = s.getColumn(4).getInt64();
    // The start second itself counts as open. Starting at 1000 with now at 940, the answer is
    // `rtype` 2 and 60 seconds to wait; from 1000 on it is `rtype` 1 and 0.
    const bool open = startsAt <= now;
    return Value::dictionary({{QStringLiteral("id"), QString::number(s.getColumn(0).getInt64())},
                              {QStringLiteral("title"), Sql::text(s.getColumn(1))},
                              {QStringLiteral("price"), Sql::money(s.getColumn(2)).toValue()},
                              {QStringLiteral("rtype"), open ? 1 : 2},
                              {QStringLiteral("number"), static_cast<long long>(s.getColumn(3).getInt64())},
                              {QStringLiteral("isstart"), open},
                              {QStringLiteral("surplustime"), static_cast<long long>(open ? 0 : startsAt - now)}});
}

// Each kind gets four paths. The two lists differ in the flag that lets scopeOf read `hid`, while
// both detail paths run the same function.
void OfferRoutes::install(Router& router)
{
    const struct {
        const char* name;
        OfferKind kind;
        ApiOutcome (*detail)(ApiCall&);
    } kinds[] = {{"coupon", OfferKind::Coupon, couponDetail},
                 {"seckill", OfferKind::Seckill, seckillDetail},
                 {"grouppurchase", OfferKind::GroupPurchase, groupDetail}};
    for (const auto& k : kinds) {
        const QString name = QString::fromLatin1(k.name);
        // Copied so that the handlers can capture it by value. The table is local to this
        // function, and a reference into it would dangle when a request arrives later.
        const OfferKind kind = k.kind;
        router.add(name + QStringLiteral("/list"), [kind](ApiCall& call) { return offerList(call, kind, false); });
        router.add(QStringLiteral("newhouse/") + name + QStringLiteral("/list"),
                   [kind](ApiCall& call) { return offerList(call, kind, true); });
        router.add(name + QStringLiteral("/show"), k.detail);
        router.add(QStringLiteral("newhouse/") + name + QStringLiteral("/show"), k.detail);
    }
    // Another path to the city's coupon list, with the same answer as coupon/list.
    router.add(QStringLiteral("favorable/list"),
               [](ApiCall& call) { return offerList(call, OfferKind::Coupon, false); });
    router.add(QStringLiteral("favorablelist/add"), keepCoupon);
    router.add(QStringLiteral("newhouse/grouppurchase/enroll"), enroll);
    router.add(QStringLiteral("user/mycoupon/availablefavs"), availableCoupons);
    router.add(QStringLiteral("user/mycoupon/group"), myGroupPurchases);
    // As the red packets' share reports (RedPacketRoutes): one per share made by hand.
    router.add(QStringLiteral("user/myshare/sharerecord"),
               WriteLimits::guard({.kind = QStringLiteral("share-report"),
                                   .perDay = 100,
                                   .refusal = QStringLiteral("今天的分享次数已达上限，请明天再试")},
                                  shareRecord));
}

}  // namespace quvan::server
