#pragma once

namespace quvan::server {

class Router;

// Customer referral and the room-subscription project list.
//
// "user/marketing/houses/list"  paged; `type` (1 old-brings-new, 2 customer referral), `htype` (0 or
//                               empty: every kind), `areakey` (0 or empty: the whole city, else a
//                               district of it), the city from `websitecode` (成都 without);
//                               data.list: ReferralProjectRow {id, hid, htype, buildingname, price (a
//                               number per square metre, or "待定"),
//                               areaname, img, commission}
// "user/myrecommend/add"        `id` (a referral project), `runame`, `rutel` (a mobile number not yet
//                               referred for that project), `area` (0..7), `housetype` (0..3)
// "user/myrecommend/list"       paged, newest first; data.list: {id, cname, ctel, housename, htype,
//                               commission, statename}
// "user/myrecommend/show"       `id` of one of the user's referrals; data: {id, cname, ctel, housename,
//                               hid, htype, room (the house-type index), roareaom (the area index),
//                               adutel (NULL until an analyst follows the customer), statename,
//                               states: [{statename, success, time}] one per step}
// "subhouse/list"               the residential projects of the city (`websitecode`) with rooms left to
//                               subscribe; data: [{hid, htype, name, title, address, averageprice,
//                               imgurl, phone}]
// The referral endpoints act for a user (HousekeeperRoutes::member).
class ReferralRoutes {
public:
    static constexpr int kMaxNameLength = 20;
    static constexpr int kSubscriptionProjects = 20;
    static void install(Router& router);
};

}  // namespace quvan::server
