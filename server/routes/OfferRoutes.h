#pragma once

namespace quvan::server {

class Router;

// Offers (flash sales, group purchases, coupons) and share activities are not part of the sample
// data yet. Until they are, these endpoints answer as an operator with none would: the detail
// of any offer is refused with "该优惠不存在", the offer list is empty, and favourites and share
// reports of offers or activities that do not exist are refused.
//   "seckill/show", "grouppurchase/show", "coupon/show"  `id`
//   "favorable/list"                                      paged, always empty
//   "favorablelist/add"                                   `id` (signed in)
//   "user/websiteshare/share"                             `id` of a share activity (signed in)
class OfferRoutes {
public:
    static void install(Router& router);
};

}  // namespace quvan::server
