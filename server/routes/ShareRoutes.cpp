/*
 * Answers the three paged lists about shared activities straight from the database. Each handler
 * runs a count, reads one page of rows into an array and gives both to Paging::wrap, which makes
 * the answer's data. The activity list asks for no caller, while the other two bind call.caller()
 * into their SQL, so a user sees only their own rows. Pictures and links are stored as paths, and
 * wholeAddress turns them into full addresses where a list promises one. The handlers only read,
 * so they may run in any order.
 */
#include "ShareRoutes.h"

#include "ProjectRows.h"
#include "server/ApiCall.h"
#include "server/Paging.h"
#include "server/Router.h"
#include "server/ServerTime.h"
#include "server/Sql.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

namespace quvan::server {

using kit::Value;

namespace {

// Puts the site's root before a stored path and adds the slash between them when the path has
// none: "img/a.png" and "/img/a.png" both end as root + "/img/a.png". The path must be relative to
// the site, since the root is put before whatever it holds.
QString wholeAddress(const ApiCall& call, const QString& path)
{
    // Without this an empty path would become the root and a slash, a link to the front page
    // instead of no link.
    if (path.isEmpty())
        return path;
    return call.siteRoot() + (path.startsWith(u'/') ? path : u'/' + path);
}

// An activity's link to share, a full address on this server (the table keeps the page's path);
// JSON null for an activity without a page.
Value shareLink(const ApiCall& call, const SQLite::Column& path)
{
    // Only SQL NULL becomes JSON null. An empty but present path goes on to wholeAddress, which
    // returns it empty.
    if (path.isNull())
        return Value::null();
    return wholeAddress(call, Sql::text(path));
}

ApiOutcome shareActivities(ApiCall& call)
{
    const Paging paging = Paging::from(call.request, 5);
    SQLite::Statement total(call.db, "SELECT count(*) FROM share_activities");
    total.executeStep();
    // The views are the activity's own figure plus those of its rows in shares: 100 with shares of
    // 3 and 4 gives 107. The sum over no rows is NULL, and NULL would swallow the 100 as well,
    // hence ifnull. The id after created_at settles ties, so activities made at the same moment
    // keep their places from page to page.
    SQLite::Statement rows(call.db,
                           "SELECT s.id, s.title, s.award, s.looknum + (SELECT ifnull(sum(x.looknum), 0) FROM "
                           "shares x WHERE x.activityid = s.id), s.imgrul, s.hid, p.htype, s.shareurl, s.content "
                           "FROM share_activities s JOIN projects p ON p.hid = s.hid ORDER BY s.created_at DESC, "
                           "s.id LIMIT ? OFFSET ?");
    rows.bind(1, paging.size);
    rows.bind(2, static_cast<int64_t>(paging.offset()));
    Value list = Value::array();
    while (rows.executeStep()) {
        list.append(Value::dictionary({
            {QStringLiteral("id"), QString::number(rows.getColumn(0).getInt64())},
            {QStringLiteral("title"), Sql::text(rows.getColumn(1))},
            {QStringLiteral("award"), Sql::text(rows.getColumn(2))},
            {QStringLiteral("looknum"), static_cast<long long>(rows.getColumn(3).getInt64())},
            {QStringLiteral("imgrul"), Sql::text(rows.getColumn(4))},
            {QStringLiteral("hid"), QString::number(rows.getColumn(5).getInt64())},
            {QStringLiteral("htype"), rows.getColumn(6).getInt()},
            {QStringLiteral("shareurl"), shareLink(call, rows.getColumn(7))},
            {QStringLiteral("content"), Sql::text(rows.getColumn(8))},
        }));
    }
    // The count statement was stepped once and not reset, so its single row can still be read
    // here.
    return ApiOutcome::ok(paging.wrap(list, total.getColumn(0).getInt64()));
}

// Asks SQLite's own catalogue, so a missing table is a plain false and not an error. Only tables
// count, not views, and the name must match in case too.
bool tableExists(SQLite::Database& db, const char* name)
{
    SQLite::Statement s(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?");
    s.bind(1, name);
    return s.executeStep();
}

// Gathers the user's shares from up to two tables, folds them to one row per activity and pages
// the result by the latest share. An activity with 12 views shared at 1000, then reported again at
// 2000, comes out once with 12 views and time 2000: reported shares carry 0 views, and max() keeps
// the larger figure.
ApiOutcome myShares(ApiCall& call)
{
    const qint64 user = call.caller();
    const Paging paging = Paging::from(call.request, 5);
    // One row per activity the user shared: the seeded shares, and the shares the app reports
    // through "user/myshare/sharerecord" (kept with the offers).
    const QString reported = tableExists(call.db, "offer_shares")
        ? QStringLiteral("UNION ALL SELECT sid, 0, CAST(shared_at AS INTEGER) FROM offer_shares "
                         "WHERE userid = ?1")
        : QString();
    // SQLite refuses to prepare a statement that names a missing table, so the second half is put
    // in only when offer_shares exists. Both halves use ?1, so one bind of the user serves them
    // both.
    const QString mine =
        QStringLiteral("WITH mine (activityid, looknum, at) AS (SELECT activityid, looknum, created_at "
                       "FROM shares WHERE userid = ?1 %1), latest AS (SELECT activityid, max(looknum) "
                       "AS looknum, max(at) AS at FROM mine GROUP BY activityid) ")
            .arg(reported);
    // Shared by the count and the page, so the total agrees with the rows: a share whose activity
    // or project is gone drops out of both.
    const QString joins =
        QStringLiteral("FROM latest JOIN share_activities s ON s.id = latest.activityid JOIN projects "
                       "p ON p.hid = s.hid");
    // A WITH clause lives only as long as its statement, so it is put before the count here and
    // before the page query again below.
    SQLite::Statement total(call.db, (mine + QStringLiteral("SELECT count(*) ") + joins).toStdString());
    total.bind(1, static_cast<int64_t>(user));
    total.executeStep();
    SQLite::Statement rows(call.db,
                           (mine +
                            QStringLiteral("SELECT s.id, p.name, s.award, latest.looknum, s.imgrul, "
                                           "p.hid, p.htype ") +
                            joins + QStringLiteral(" ORDER BY latest.at DESC, s.id DESC LIMIT ?2 OFFSET ?3"))
                               .toStdString());
    rows.bind(1, static_cast<int64_t>(user));
    rows.bind(2, paging.size);
    rows.bind(3, static_cast<int64_t>(paging.offset()));
    Value list = Value::array();
    while (rows.executeStep()) {
        list.append(Value::dictionary({
            {QStringLiteral("id"), QString::number(rows.getColumn(0).getInt64())},
            {QStringLiteral("title"), Sql::text(rows.getColumn(1))},
            {QStringLiteral("award"), Sql::text(rows.getColumn(2))},
            {QStringLiteral("looknum"), static_cast<long long>(rows.getColumn(3).getInt64())},
            {QStringLiteral("imgrul"), Sql::text(rows.getColumn(4))},
            {QStringLiteral("hid"), QString::number(rows.getColumn(5).getInt64())},
            {QStringLiteral("htype"), rows.getColumn(6).getInt()},
        }));
    }
    return ApiOutcome::ok(paging.wrap(list, total.getColumn(0).getInt64()));
}

// Lists the user's rewards of one type. A missing type is an empty optional, which differs from
// both 1 and 2 and is refused, so *type has a value in the binds below.
ApiOutcome rewards(ApiCall& call)
{
    const qint64 user = call.caller();
    const auto type = call.request.integer(QStringLiteral("type"));
    // NOLINTNEXTLINE(misc-redundant-expression): the check takes optional's two comparisons for one
    if (type != 1 && type != 2)
        return ApiOutcome::refuse(QStringLiteral("奖励类型不正确"));
    const Paging paging = Paging::from(call.request);
    SQLite::Statement total(call.db, "SELECT count(*) FROM share_rewards WHERE userid = ? AND type = ?");
    total.bind(1, static_cast<int64_t>(user));
    total.bind(2, static_cast<int64_t>(*type));
    total.executeStep();
    // The LEFT JOIN keeps a reward whose user has no row in shares for that activity, and its
    // looknum is then 0. The reported shares that myShares adds are not looked at here.
    SQLite::Statement rows(call.db,
                           "SELECT s.title, w.award, w.awardnumber, ifnull(x.looknum, 0), s.imgrul FROM "
                           "share_rewards w JOIN share_activities s ON s.id = w.activityid LEFT JOIN shares x ON "
                           "x.activityid = w.activityid AND x.userid = w.userid WHERE w.userid = ? AND w.type = ? "
                           "ORDER BY w.created_at DESC, w.id DESC LIMIT ? OFFSET ?");
    rows.bind(1, static_cast<int64_t>(user));
    rows.bind(2, static_cast<int64_t>(*type));
    rows.bind(3, paging.size);
    rows.bind(4, static_cast<int64_t>(paging.offset()));
    Value list = Value::array();
    while (rows.executeStep()) {
        list.append(Value::dictionary({
            {QStringLiteral("title"), Sql::text(rows.getColumn(0))},
            {QStringLiteral("award"), Sql::text(rows.getColumn(1))},
            {QStringLiteral("awardnumber"), static_cast<long long>(rows.getColumn(2).getInt64())},
            {QStringLiteral("looknum"), static_cast<long long>(rows.getColumn(3).getInt64())},
            // A reward's picture is its whole address.
            {QStringLiteral("imgrul"), wholeAddress(call, Sql::text(rows.getColumn(4)))},
        }));
    }
    return ApiOutcome::ok(paging.wrap(list, total.getColumn(0).getInt64()));
}

}  // namespace

// The handlers have internal linkage, so other files reach them only through the routes added
// here.
void ShareRoutes::install(Router& router)
{
    router.add(QStringLiteral("user/websiteshare/list"), shareActivities);
    router.add(QStringLiteral("user/myshare/list"), myShares);
    router.add(QStringLiteral("user/myshare/bill"), rewards);
}

}  // namespace quvan::server
