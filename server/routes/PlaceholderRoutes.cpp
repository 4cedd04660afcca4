#include "PlaceholderRoutes.h"

#include "server/ApiCall.h"
#include "server/Paging.h"
#include "server/Router.h"

namespace quvan::server {

using kit::Value;

void PlaceholderRoutes::install(Router& router)
{
    const auto emptyPage = [](ApiCall& call) { return ApiOutcome::ok(Paging::from(call.request).wrap(Value::array(), 0)); };
    const auto noOffer = [](ApiCall&) { return ApiOutcome::refuse(QStringLiteral("优惠不存在")); };
    for (const char* kind : {"coupon", "seckill", "grouppurchase"}) {
        router.add(QStringLiteral("newhouse/%1/list").arg(QLatin1String(kind)), emptyPage);
        router.add(QStringLiteral("newhouse/%1/show").arg(QLatin1String(kind)), noOffer);
    }

    const auto noOrder = [](ApiCall&) { return ApiOutcome::refuse(QStringLiteral("订单不存在")); };
    for (const char* path : {"user/mycoupon/availablefavs", "user/mycoupon/group", "user/mycoupon/house",
                             "alipay/update", "newhouse/grouppurchase/enroll", "user/bill/apply"})
        router.add(QString::fromLatin1(path), noOrder);
    router.add(QStringLiteral("user/myrecommend/add"),
               [](ApiCall&) { return ApiOutcome::refuse(QStringLiteral("暂无推荐")); });
}

}  // namespace quvan::server
