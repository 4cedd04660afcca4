#pragma once

#include "kit/foundation/Money.h"

#include <QString>
#include <QtGlobal>

namespace quvan::server {

class Router;

// Orders for the offers and their online payment (server/data/OrderSeed.h). Every order form
// answers the new order's id as `data` and the seconds it waits for its payment as `message`; the
// same form sent again by the same buyer (the same coupon, sale, queue or room, the same way of
// paying) while that order waits for its payment answers that order with the seconds it has left.
//   "user/mycoupon/favour"    a coupon (`id`)
//   "user/coupon/add"         a coupon (`fid`, `number` of them)
//   "user/mycoupon/skill"     a flash sale (`id`, `paytype`)
//   "user/mycoupon/number"    a place in a room-number queue (`id`, `paytype`, the wished rooms)
//   "user/mycoupon/house"     a room subscription (`id` the room, `otype`, `rate`, `fid` a coupon)
//   "user/payhouse/add"       the same in the older form (`rid`, `certificate`, `subtype`)
//   "user/payhouse/payadd"    what subscribing to the room `rid` costs
//   "user/order/list"         paged; `type` "" all, "1" waiting for payment, "2" paid
//   "user/order/show"         one order (`orderid`)
//   "alipay/pay"              the payment order text of a waiting online order (`orderid`)
//   "alipay/update"           the app's report of a payment (`keyword` "resultStatus={..};memo={..};
//                             result={..}"): recorded and answered with the order's `state`; only the
//                             provider settles an order, and a success without the provider's signed
//                             result is refused
//   "radar/add"               a location-based house-hunting wish
// Buyers fill in `name`, `tel` (a mobile number), `ctype` (1 identity card, 2 passport, 3 business
// licence) with `idnumber`, and optionally `sex`, `address`, `equipment`.
class OrderRoutes {
public:
    static void install(Router& router);

    // The payment order text the server hands out for an order: Alipay's key="value" pairs, with
    // the order id as `out_trade_no` and a signature over the rest.
    static QString tradeText(qint64 orderid, const QString& subject, kit::Money amount);
    // Whether an order text carries the operator's signature over its content.
    static bool signedByOperator(const QString& trade);
};

}  // namespace quvan::server
