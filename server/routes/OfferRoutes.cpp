#include "OfferRoutes.h"

#include "server/AccountAccess.h"
#include "server/ApiCall.h"
#include "server/Paging.h"
#include "server/Router.h"

namespace quvan::server {

using kit::Value;

namespace {

ApiOutcome offerDetail(ApiCall& call)
{
    if (!call.request.integer(QStringLiteral("id")))
        return ApiOutcome::refuse(QStringLiteral("缺少优惠编号"));
    return ApiOutcome::refuse(QStringLiteral("该优惠不存在"));
}

ApiOutcome offerList(ApiCall& call)
{
    return ApiOutcome::ok(Paging::from(call.request).wrap(Value::array(), 0));
}

// Something the signed-in user does with an offer or activity `id`, none of which exist.
ApiOutcome actOnMissing(ApiCall& call, const QString& missingMessage)
{
    ApiOutcome refusal;
    if (!AccountAccess::caller(call, &refusal))
        return refusal;
    if (!call.request.integer(QStringLiteral("id")))
        return ApiOutcome::refuse(QStringLiteral("缺少编号"));
    return ApiOutcome::refuse(missingMessage);
}

}  // namespace

void OfferRoutes::install(Router& router)
{
    router.add(QStringLiteral("seckill/show"), offerDetail);
    router.add(QStringLiteral("grouppurchase/show"), offerDetail);
    router.add(QStringLiteral("coupon/show"), offerDetail);
    router.add(QStringLiteral("favorable/list"), offerList);
    router.add(QStringLiteral("favorablelist/add"),
               [](ApiCall& call) { return actOnMissing(call, QStringLiteral("该优惠不存在")); });
    router.add(QStringLiteral("user/websiteshare/share"),
               [](ApiCall& call) { return actOnMissing(call, QStringLiteral("该分享活动不存在")); });
}

}  // namespace quvan::server
