#include "HouseRoutes.h"

#include "server/ApiCall.h"
#include "server/Paging.h"
#include "server/Router.h"

namespace quvan::server {

using kit::Value;

namespace {

ApiOutcome projectList(ApiCall& call)
{
    // Projects are not part of the sample data yet: every page is empty.
    return ApiOutcome::ok(Paging::from(call.request).wrap(Value::array(), 0));
}

}  // namespace

void HouseRoutes::install(Router& router)
{
    router.add(QStringLiteral("newhouse/list"), projectList);
}

}  // namespace quvan::server
