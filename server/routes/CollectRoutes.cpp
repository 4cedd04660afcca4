/*
 * Keeps and counts a user's favourites as rows of `favourites`, each naming a user, a type and a
 * target id. Adding and cancelling both start in targetOf, which settles those three values, and
 * both reply through answer. Adding also resolves the target to its project, which proves that it
 * exists and supplies the `hid` stored beside it. The database is the only state the handlers
 * share.
 */
#include "CollectRoutes.h"

#include "ProjectRows.h"
#include "server/ApiCall.h"
#include "server/Router.h"
#include "server/ServerTime.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

namespace quvan::server {

using kit::Value;

namespace {

// The project a favourite's target belongs to; nothing when the target does not exist.
std::optional<qint64> projectOfTarget(SQLite::Database& db, int type, qint64 target)
{
    // Indexed by type - 1, so the order must follow the type numbers: type 2 reads the second
    // query and looks in `unit_types`.
    static const char* const queries[] = {
        "SELECT hid FROM projects WHERE hid = ?",
        "SELECT hid FROM unit_types WHERE id = ?",
        "SELECT hid FROM rooms WHERE id = ?",
    };
    // The index is not checked here. `type` must be 1 to 3, which targetOf ensures for a type from
    // the request and install for the fixed one.
    SQLite::Statement s(db, queries[type - 1]);
    s.bind(1, static_cast<int64_t>(target));
    if (!s.executeStep())
        return std::nullopt;
    return s.getColumn(0).getInt64();
}

// A favourite as the request names it. The id has not been looked up yet, so the target may not
// exist.
struct Target {
    qint64 user;
    int type;
    qint64 id;
};

// A fixed type wins, and the request's `type` is then not read at all.
Target targetOf(ApiCall& call, std::optional<int> fixedType)
{
    const qint64 user = call.caller();
    int type = 0;
    if (fixedType) {
        type = *fixedType;
    } else {
        const auto given = call.request.integer(QStringLiteral("type"));
        // The range is tested on the wide integer, before the cast to int, and it is what keeps
        // the lookup by type in projectOfTarget within its three queries.
        if (!given || *given < 1 || *given > 3)
            ApiCall::refuse(QStringLiteral("收藏类型不正确"));
        type = static_cast<int>(*given);
    }
    const qint64 id = ApiCall::need(call.id(QStringLiteral("id")), QStringLiteral("收藏的对象不存在"));
    return Target{user, type, id};
}

Value answer(const Target& target, bool collected)
{
    return Value::dictionary({{QStringLiteral("iscollect"), collected},
                              {QStringLiteral("type"), target.type},
                              {QStringLiteral("id"), QString::number(target.id)}});
}

ApiOutcome addFavourite(ApiCall& call, std::optional<int> fixedType)
{
    const Target target = targetOf(call, fixedType);
    // Resolved before the insert, so an id that matches nothing is refused and leaves no row
    // behind.
    const qint64 hid =
        ApiCall::need(projectOfTarget(call.db, target.type, target.id), QStringLiteral("收藏的对象不存在"));
    SQLite::Statement insert(call.db,
                             "INSERT OR IGNORE INTO favourites (userid, type, targetid, hid, created_at) "
                             "VALUES (?, ?, ?, ?, ?)");
    insert.bind(1, static_cast<int64_t>(target.user));
    insert.bind(2, target.type);
    insert.bind(3, static_cast<int64_t>(target.id));
    insert.bind(4, static_cast<int64_t>(hid));
    insert.bind(5, ServerTime::nowPrecise());
    // OR IGNORE turns a duplicate into zero changed rows, so the second add of the same target
    // still succeeds and differs only in its message.
    const bool added = insert.exec() > 0;
    return ApiOutcome::ok(answer(target, true), added ? QStringLiteral("收藏成功") : QStringLiteral("已收藏"));
}

ApiOutcome cancel(ApiCall& call)
{
    const Target target = targetOf(call, std::nullopt);
    // The target itself is not looked up, so a favourite can be cancelled even after its project,
    // unit type or room is gone.
    SQLite::Statement remove(call.db, "DELETE FROM favourites WHERE userid = ? AND type = ? AND targetid = ?");
    remove.bind(1, static_cast<int64_t>(target.user));
    remove.bind(2, target.type);
    remove.bind(3, static_cast<int64_t>(target.id));
    if (remove.exec() == 0)
        return ApiOutcome::refuse(QStringLiteral("尚未收藏"));
    return ApiOutcome::ok(answer(target, false), QStringLiteral("已取消收藏"));
}

ApiOutcome count(ApiCall& call)
{
    const qint64 user = call.caller();
    SQLite::Statement s(call.db, "SELECT type, count(*) FROM favourites WHERE userid = ? GROUP BY type");
    s.bind(1, static_cast<int64_t>(user));
    // Indexed by type, with slot 0 left out of the answer. A type without favourites yields no
    // group and stays 0: one project and two rooms give {0, 1, 0, 2} and a count of 3.
    long long byType[4] = {};
    while (s.executeStep())
        byType[s.getColumn(0).getInt()] = s.getColumn(1).getInt64();
    return ApiOutcome::ok(Value::dictionary({{QStringLiteral("count"), byType[1] + byType[2] + byType[3]},
                                             {QStringLiteral("newhouse"), byType[1]},
                                             {QStringLiteral("typehouse"), byType[2]},
                                             {QStringLiteral("room"), byType[3]}}));
}

}  // namespace

void CollectRoutes::install(Router& router)
{
    router.add(QStringLiteral("collect/add"), [](ApiCall& call) { return addFavourite(call, std::nullopt); });
    router.add(QStringLiteral("collect/cancel"), cancel);
    router.add(QStringLiteral("newhouse/room/collect"), [](ApiCall& call) { return addFavourite(call, 3); });
    router.add(QStringLiteral("user/favorable/count"), count);
}

}  // namespace quvan::server
