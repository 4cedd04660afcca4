#include "ApiCall.h"

#include "UserTable.h"

namespace quvan::server {

std::optional<qint64> ApiCall::user(UserSource source, ApiOutcome* refusal) const
{
    const QString given = request.text(QStringLiteral("userid"));
    if (!given.isEmpty()) {
        const auto id = request.integer(QStringLiteral("userid"));
        if (id && *id > 0 && UserTable::exists(db, *id))
            return id;
        if (refusal)
            *refusal = ApiOutcome::refuse(QStringLiteral("用户不存在"));
        return std::nullopt;
    }
    if (source == UserSource::ParameterOrSession && session.userId)
        return session.userId;
    if (refusal)
        *refusal = ApiOutcome::refuse(QStringLiteral("请先登录"));
    return std::nullopt;
}

}  // namespace quvan::server
