#include "RedPacketRoutes.h"

#include "server/ApiCall.h"
#include "server/Paging.h"
#include "server/Router.h"

namespace quvan::server {

using kit::Value;

namespace {

// Red packets are not part of the sample data yet: the list is empty and no packet can be
// applied for, but both answer with the shapes the app reads.
ApiOutcome messageList(ApiCall& call)
{
    return ApiOutcome::ok(Paging::from(call.request).wrap(Value::array(), 0));
}

ApiOutcome apply(ApiCall& call)
{
    ApiOutcome refusal;
    if (!call.user(ApiCall::UserSource::ParameterOrSession, &refusal))
        return refusal;
    if (!call.request.integer(QStringLiteral("id")))
        return ApiOutcome::refuse(QStringLiteral("缺少红包编号"));
    return ApiOutcome::refuse(QStringLiteral("红包不存在"));
}

}  // namespace

void RedPacketRoutes::install(Router& router)
{
    router.add(QStringLiteral("redpackets/messagelist"), messageList);
    router.add(QStringLiteral("redpackets/applying"), apply);
}

}  // namespace quvan::server
