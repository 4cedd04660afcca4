#pragma once

namespace quvan::server {

class Router;

// The signed-in user's own records, paged (both page-key spellings):
//   "user/mycollection/newhouse"   favourite projects (project list rows)
//   "user/mycollection/typehouse"  favourite unit types {tid, hname, htype, title, tprice (per square metre),
//                                  buildarea, area, roomtype, mortgage, allfund, staging, favorable, imgurl}
//   "user/mycollection/room"       favourite rooms, the same with `rid` (`tprice` the room's total price)
//   "user/mycollection/new"        kept news articles
//   "user/mycollection/activity"   the group purchases the user signed up for
//   "user/mycollection/favorable"  the coupons the user keeps
//   "user/coment/list"             the user's comments: `type` 1 on projects (with `house`), 2 on unit
//                                  types (with `apartment`)
//   "user/housebus/list"           the user's viewing-bus sign-ups: each its trip as "newhouse/housebus/list"
//                                  gives it, with the sign-up's `name`, `phone` (also `tel`), `applynumber`
//                                  and `time` (the trip's gathering time)
class RecordsRoutes {
public:
    static void install(Router& router);
};

}  // namespace quvan::server
