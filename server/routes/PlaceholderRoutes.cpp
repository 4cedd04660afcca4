/*
 * Registers four paths with fixed answers that read no database: two refuse with a message, two
 * give an empty list.
 */
#include "PlaceholderRoutes.h"

#include "server/ApiCall.h"
#include "server/Paging.h"
#include "server/Router.h"

namespace quvan::server {

using kit::Value;

void PlaceholderRoutes::install(Router& router)
{
    router.add(QStringLiteral("user/myrecommend/add"),
               [](ApiCall&) { return ApiOutcome::refuse(QStringLiteral("暂无推荐")); });
    router.add(QStringLiteral("user/websiteshare/share"),
               [](ApiCall&) { return ApiOutcome::refuse(QStringLiteral("该分享活动不存在")); });
    router.add(QStringLiteral("subhouse/list"), [](ApiCall&) { return ApiOutcome::ok(Value::array()); });
    // Unlike "subhouse/list", this one passes its empty array through Paging, set up from the
    // request.
    router.add(QStringLiteral("subhouse/seach"),
               [](ApiCall& call) { return ApiOutcome::ok(Paging::from(call.request).wrap(Value::array(), 0)); });
}

}  // namespace quvan::server
