/*
 * Serves customer referral and the list of projects open for room subscription. A user picks a row
 * of `referral_projects`, and addReferral stores a customer against that row's id in `referrals`
 * with state 1; the list and detail handlers read it back through one shared set of columns and
 * joins. The stored `state` drives what is shown: the step name, the commission and the timeline,
 * whose dates are computed from the creation time. Project lists are limited to the city of the
 * request, referral records to the calling user.
 */
#include "ReferralRoutes.h"

#include "ProjectRows.h"
#include "server/AccountAccess.h"
#include "server/ApiCall.h"
#include "server/CityLookup.h"
#include "server/Paging.h"
#include "server/Router.h"
#include "server/ServerTime.h"
#include "server/Sql.h"
#include "server/WriteLimits.h"
#include "server/data/ReferralSeed.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

namespace quvan::server {

using kit::Value;

namespace {

// Three days, 259200 seconds: the distance between two steps in the timeline that referral builds.
constexpr qint64 kStepSeconds = 3 * 24 * 3600;

// Each filter is settled before any project is read, so a wrong `type`, `htype` or `areakey` is
// refused with its own message and does not come back as an empty list.
ApiOutcome referralProjects(ApiCall& call)
{
    const auto type = call.request.integer(QStringLiteral("type"));
    // NOLINTNEXTLINE(misc-redundant-expression): the check takes optional's two comparisons for one
    if (type != 1 && type != 2)
        return ApiOutcome::refuse(QStringLiteral("推荐类型不正确"));
    // "0" is accepted here as every kind; other texts go through ProjectFilter::kind, and one it
    // yields no value for is refused.
    const QString kindText = call.request.text(QStringLiteral("htype"));
    const auto kind = kindText == u"0" ? std::optional<int>(0) : ProjectFilter::kind(kindText, 0);
    if (!kind)
        return ApiOutcome::refuse(QStringLiteral("楼盘类型不正确"));
    const Place city = ProjectRows::siteCity(call);
    const QString areaText = call.request.text(QStringLiteral("areakey"));
    // 0 stands for the whole city and switches the district condition off in the query below.
    qint64 district = 0;
    if (!areaText.isEmpty() && areaText != u"0") {
        // A text that is not a number leaves `area` empty; 0 is bound in its place only to fill
        // the parameter, since the test of `area` refuses before the query runs. A district of
        // another city is refused as well.
        const auto area = call.request.integer(QStringLiteral("areakey"));
        SQLite::Statement inCity(call.db, "SELECT 1 FROM districts WHERE areaid = ? AND cityid = ?");
        inCity.bind(1, static_cast<int64_t>(area.value_or(0)));
        inCity.bind(2, static_cast<int64_t>(city.cityId));
        if (!area || !inCity.executeStep())
            return ApiOutcome::refuse(QStringLiteral("区域不存在"));
        district = *area;
    }
    // Count and page share this text, so they cannot filter differently. The numbered parameters
    // let one bound value serve twice: with kind 0, `?3 = 0` is true and every `htype` passes,
    // while with kind 2 only projects of `htype` 2 remain. The page query adds its own ?5 and ?6
    // after these four.
    const char* const where =
        "FROM referral_projects r JOIN projects p ON p.hid = r.hid JOIN districts d ON d.areaid = "
        "p.areaid WHERE r.type = ?1 AND p.cityid = ?2 AND (?3 = 0 OR p.htype = ?3) AND (?4 = 0 "
        "OR p.areaid = ?4)";
    // Fills ?1 to ?4 in the order of the shared text and must run on both statements. The
    // dereferences rely on the refusals above.
    auto bindFilter = [&](SQLite::Statement& s) {
        s.bind(1, static_cast<int64_t>(*type));
        s.bind(2, static_cast<int64_t>(city.cityId));
        s.bind(3, *kind);
        s.bind(4, static_cast<int64_t>(district));
    };
    const Paging paging = Paging::from(call.request);
    SQLite::Statement total(call.db, QStringLiteral("SELECT count(*) %1").arg(QLatin1String(where)).toStdString());
    bindFilter(total);
    total.executeStep();
    SQLite::Statement rows(call.db,
                           QStringLiteral("SELECT r.id, p.hid, p.htype, p.name, p.averageprice_cents, d.aname, "
                                          "p.imgurl, r.commission %1 ORDER BY r.sortorder LIMIT ?5 OFFSET ?6")
                               .arg(QLatin1String(where))
                               .toStdString());
    bindFilter(rows);
    rows.bind(5, paging.size);
    rows.bind(6, static_cast<int64_t>(paging.offset()));
    Value list = Value::array();
    // `id` is the key of the `referral_projects` row, and it is what addReferral expects back;
    // `hid` is the project's own key and would not do there.
    while (rows.executeStep()) {
        list.append(Value::dictionary({
            {QStringLiteral("id"), QString::number(rows.getColumn(0).getInt64())},
            {QStringLiteral("hid"), QString::number(rows.getColumn(1).getInt64())},
            {QStringLiteral("htype"), rows.getColumn(2).getInt()},
            {QStringLiteral("buildingname"), Sql::text(rows.getColumn(3))},
            {QStringLiteral("price"), ProjectRows::averagePriceOrPending(rows, 4)},
            {QStringLiteral("areaname"), Sql::text(rows.getColumn(5))},
            {QStringLiteral("img"), Sql::text(rows.getColumn(6))},
            {QStringLiteral("commission"), Sql::text(rows.getColumn(7))},
        }));
    }
    return ApiOutcome::ok(paging.wrap(list, total.getColumn(0).getInt64()));
}

// Input is checked in full before the insert, and the first fault found decides the message. The
// new row starts at state 1, the first step of the timeline.
ApiOutcome addReferral(ApiCall& call)
{
    const qint64 user = call.caller();
    SQLite::Statement exists(call.db, "SELECT 1 FROM referral_projects WHERE id = ?");
    const qint64 project = call.load(exists, QStringLiteral("id"), QStringLiteral("推荐楼盘不存在"));
    const QString name = call.storedText(QStringLiteral("runame"), QStringLiteral("客户姓名"));
    // The length is counted in UTF-16 units, as QString::size does, and 20 still passes. An
    // overlong name gets the same message as an empty one.
    if (name.isEmpty() || name.size() > ReferralRoutes::kMaxNameLength)
        return ApiOutcome::refuse(QStringLiteral("请输入客户姓名"));
    const QString tel = call.request.text(QStringLiteral("rutel")).trimmed();
    if (!AccountAccess::isMobile(tel))
        return ApiOutcome::refuse(QStringLiteral("请输入正确的手机号码"));
    const auto area = call.request.integer(QStringLiteral("area"));
    const auto houseType = call.request.integer(QStringLiteral("housetype"));
    // 0 is a valid choice for both fields, so a missing value must be refused and not defaulted to
    // 0. The emptiness tests come first in each pair because the comparisons dereference the
    // optional.
    if (!area || *area < 0 || *area > 7 || !houseType || *houseType < 0 || *houseType > 3)
        return ApiOutcome::refuse(QStringLiteral("请选择意向面积和户型"));
    // As with the grant of a red packet, OR IGNORE turns a clash with a uniqueness rule of the
    // table into 0 changed rows, which is answered as already referred.
    SQLite::Statement insert(call.db,
                             "INSERT OR IGNORE INTO referrals (userid, referralid, cname, ctel, area, "
                             "housetype, state, created_at) VALUES (?, ?, ?, ?, ?, ?, 1, ?)");
    insert.bind(1, static_cast<int64_t>(user));
    insert.bind(2, static_cast<int64_t>(project));
    Sql::bind(insert, 3, name);
    Sql::bind(insert, 4, tel);
    insert.bind(5, static_cast<int64_t>(*area));
    insert.bind(6, static_cast<int64_t>(*houseType));
    insert.bind(7, static_cast<int64_t>(ServerTime::now()));
    if (insert.exec() == 0)
        return ApiOutcome::refuse(QStringLiteral("该客户已被推荐过这个楼盘"));
    // The row id is read only once exec has reported a new row; after an ignored insert it would
    // still be that of an earlier one.
    return ApiOutcome::ok(Value::dictionary({{QStringLiteral("id"), QString::number(call.db.getLastInsertRowid())}}),
                          QStringLiteral("推荐成功"));
}

// The list and the detail read these columns by position, for example 9 for the state, 10 for the
// creation time and 11 for the commission. Add new columns at the end, or the numbers in both
// handlers shift.
const char* const kReferralColumns = "f.id, f.cname, f.ctel, p.name, p.hid, p.htype, f.area, f.housetype, f.adutel, "
                                     "f.state, f.created_at, r.commission";
// The commission is joined from the referral project and not stored with the referral, so a
// changed offer also shows on referrals made before.
const char* const kReferralJoins =
    "FROM referrals f JOIN referral_projects r ON r.id = f.referralid JOIN projects p ON p.hid = r.hid";

// The offer is shown from state 5 on; at states 1 to 4 the text says that the deal is still to
// come.
QString commissionText(int state, const QString& offered)
{
    return state >= 5 ? offered : QStringLiteral("待成交");
}

ApiOutcome referrals(ApiCall& call)
{
    const qint64 user = call.caller();
    const Paging paging = Paging::from(call.request);
    SQLite::Statement total(call.db, "SELECT count(*) FROM referrals WHERE userid = ?");
    total.bind(1, static_cast<int64_t>(user));
    total.executeStep();
    SQLite::Statement rows(call.db,
                           QStringLiteral("SELECT %1 %2 WHERE f.userid = ? ORDER BY f.created_at DESC, f.id "
                                          "DESC LIMIT ? OFFSET ?")
                               .arg(QLatin1String(kReferralColumns), QLatin1String(kReferralJoins))
                               .toStdString());
    rows.bind(1, static_cast<int64_t>(user));
    rows.bind(2, paging.size);
    rows.bind(3, static_cast<int64_t>(paging.offset()));
    Value list = Value::array();
    while (rows.executeStep()) {
        // States count from 1 and the name list from 0, so state 1 takes name 0.
        // QStringList::value gives an empty string for a state outside the list, where indexing
        // with [] would be invalid.
        const int state = rows.getColumn(9).getInt();
        list.append(Value::dictionary({
            {QStringLiteral("id"), QString::number(rows.getColumn(0).getInt64())},
            {QStringLiteral("cname"), Sql::text(rows.getColumn(1))},
            {QStringLiteral("ctel"), Sql::text(rows.getColumn(2))},
            {QStringLiteral("housename"), Sql::text(rows.getColumn(3))},
            {QStringLiteral("htype"), rows.getColumn(5).getInt()},
            {QStringLiteral("commission"), commissionText(state, Sql::text(rows.getColumn(11)))},
            {QStringLiteral("statename"), ReferralSeed::stateNames().value(state - 1)},
        }));
    }
    return ApiOutcome::ok(paging.wrap(list, total.getColumn(0).getInt64()));
}

// Builds the timeline from two stored values, the state and the creation time; no date is stored
// per step.
ApiOutcome referral(ApiCall& call)
{
    const qint64 user = call.caller();
    SQLite::Statement row(call.db,
                          QStringLiteral("SELECT %1 %2 WHERE f.id = ? AND f.userid = ?")
                              .arg(QLatin1String(kReferralColumns), QLatin1String(kReferralJoins))
                              .toStdString());
    // The first placeholder is left for call.load and the request's `id`. The user in the
    // condition makes another user's referral count as not found.
    row.bind(2, static_cast<int64_t>(user));
    call.load(row, QStringLiteral("id"), QStringLiteral("推荐记录不存在"));
    const int state = row.getColumn(9).getInt();
    const qint64 made = row.getColumn(10).getInt64();
    Value states = Value::array();
    const QStringList& names = ReferralSeed::stateNames();
    for (int step = 1; step <= names.size(); ++step) {
        // Steps up to the current state are done, and each is dated three days after the one
        // before. At state 3, steps 1, 2 and 3 get the creation time, plus 3 days and plus 6 days;
        // later steps are sent with `success` false and an empty time.
        const bool reached = step <= state;
        states.append(Value::dictionary({
            {QStringLiteral("statename"), names[step - 1]},
            {QStringLiteral("success"), reached},
            {QStringLiteral("time"), reached ? ServerTime::format(made + (step - 1) * kStepSeconds) : QString()},
        }));
    }
    return ApiOutcome::ok(Value::dictionary({
        {QStringLiteral("id"), QString::number(row.getColumn(0).getInt64())},
        {QStringLiteral("cname"), Sql::text(row.getColumn(1))},
        {QStringLiteral("ctel"), Sql::text(row.getColumn(2))},
        {QStringLiteral("housename"), Sql::text(row.getColumn(3))},
        {QStringLiteral("hid"), QString::number(row.getColumn(4).getInt64())},
        {QStringLiteral("htype"), row.getColumn(5).getInt()},
        {QStringLiteral("roareaom"), row.getColumn(6).getInt()},
        {QStringLiteral("room"), row.getColumn(7).getInt()},
        {QStringLiteral("adutel"), Sql::value(row.getColumn(8))},
        {QStringLiteral("statename"), names.value(state - 1)},
        {QStringLiteral("commission"), commissionText(state, Sql::text(row.getColumn(11)))},
        {QStringLiteral("states"), states},
    }));
}

// Takes projects of `htype` 1 that have at least one unsold room. EXISTS keeps one row per project
// however many rooms are left, where a join would repeat it for each room. The answer is a plain
// array without paging, cut at kSubscriptionProjects in ranking order.
ApiOutcome subscriptionProjects(ApiCall& call)
{
    const Place city = ProjectRows::siteCity(call);
    SQLite::Statement rows(call.db,
                           "SELECT p.hid, p.htype, p.name, p.address, p.averageprice_cents, p.imgurl, p.phone FROM "
                           "projects p WHERE p.cityid = ? AND p.htype = 1 AND EXISTS (SELECT 1 FROM rooms r "
                           "WHERE r.hid = p.hid AND r.sold = 0) ORDER BY p.ranking, p.hid LIMIT ?");
    rows.bind(1, static_cast<int64_t>(city.cityId));
    rows.bind(2, ReferralRoutes::kSubscriptionProjects);
    Value list = Value::array();
    while (rows.executeStep()) {
        // The same text is sent under both `name` and `title`.
        const QString name = Sql::text(rows.getColumn(2));
        list.append(Value::dictionary({
            {QStringLiteral("hid"), QString::number(rows.getColumn(0).getInt64())},
            {QStringLiteral("htype"), rows.getColumn(1).getInt()},
            {QStringLiteral("name"), name},
            {QStringLiteral("title"), name},
            {QStringLiteral("address"), Sql::text(rows.getColumn(3))},
            {QStringLiteral("averageprice"), Sql::money(rows.getColumn(4)).toValue()},
            {QStringLiteral("imgurl"), Sql::text(rows.getColumn(5))},
            {QStringLiteral("phone"), Sql::text(rows.getColumn(6))},
        }));
    }
    return ApiOutcome::ok(list);
}

}  // namespace

void ReferralRoutes::install(Router& router)
{
    // Of the five handlers only addReferral writes, and it is the one registered with a daily
    // limit.
    router.add(QStringLiteral("user/marketing/houses/list"), referralProjects);
    // A buyer refers the friends and family who look for a home, a few at a time; thirty
    // referrals in a day is far beyond that.
    router.add(QStringLiteral("user/myrecommend/add"),
               WriteLimits::guard({.kind = QStringLiteral("referral"),
                                   .perDay = 30,
                                   .refusal = QStringLiteral("今天的推荐次数已达上限，请明天再试")},
                                  addReferral));
    router.add(QStringLiteral("user/myrecommend/list"), referrals);
    router.add(QStringLiteral("user/myrecommend/show"), referral);
    router.add(QStringLiteral("subhouse/list"), subscriptionProjects);
}

}  // namespace quvan::server
