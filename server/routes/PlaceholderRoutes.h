#pragma once

namespace quvan::server {

class Router;

// Endpoints the app already calls whose data belongs to families not built yet: they answer a
// well-formed empty list or refusal, so that a request reaches its callback as a real answer.
// Installed before every other family: a family that serves one of these paths for real adds its
// route later and replaces the placeholder.
//
// Offers of one project (empty pages; details "优惠不存在"):
//   "newhouse/coupon/list|show", "newhouse/seckill/list|show", "newhouse/grouppurchase/list|show"
// Orders and payment ("订单不存在"): "user/mycoupon/availablefavs", "user/mycoupon/group",
//   "user/mycoupon/house", "alipay/update", "newhouse/grouppurchase/enroll", "user/bill/apply"
// Referral ("暂无推荐"): "user/myrecommend/add"
class PlaceholderRoutes {
public:
    static void install(Router& router);
};

}  // namespace quvan::server
