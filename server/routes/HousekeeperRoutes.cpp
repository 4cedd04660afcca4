#include "HousekeeperRoutes.h"

#include "server/ApiCall.h"
#include "server/Router.h"
#include "server/ServerTime.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <limits>

namespace quvan::server {

using kit::Value;

namespace {

ApiOutcome unreadCounts(ApiCall& call)
{
    qint64 since = std::numeric_limits<qint64>::min();
    const QString time = call.request.text(QStringLiteral("time"));
    if (!time.isEmpty()) {
        const auto parsed = ServerTime::parse(time);
        if (!parsed)
            return ApiOutcome::refuse(QStringLiteral("时间格式不正确"));
        since = *parsed;
    }
    std::optional<qint64> user;
    if (call.request.hasText(QStringLiteral("userid"))) {
        ApiOutcome refusal;
        user = call.user(ApiCall::UserSource::Parameter, &refusal);
        if (!user)
            return refusal;
    } else {
        user = call.session.userId;
    }
    SQLite::Statement count(call.db,
                            "SELECT count(*) FROM housekeeper_messages WHERE type = ?1 AND created_at > ?2 "
                            "AND (userid IS NULL OR userid = ?3)");
    Value rows = Value::array();
    for (const int type : {1, 2, 5}) {
        count.bind(1, type);
        count.bind(2, static_cast<int64_t>(since));
        if (user)
            count.bind(3, static_cast<int64_t>(*user));
        else
            count.bind(3);
        count.executeStep();
        rows.append(
            Value::dictionary({{QStringLiteral("type"), type},
                               {QStringLiteral("count"), static_cast<long long>(count.getColumn(0).getInt64())}}));
        count.reset();
    }
    return ApiOutcome::ok(rows);
}

}  // namespace

void HousekeeperRoutes::install(Router& router)
{
    router.add(QStringLiteral("housekeeper/statistics"), unreadCounts);
}

}  // namespace quvan::server
