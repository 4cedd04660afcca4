#pragma once

#include "kit/foundation/Value.h"

namespace SQLite {
class Database;
}

namespace quvan::server {

class Router;

// Offers of the seeded projects (server/data/OfferSeed.h): the lists for the city or one project,
// the details, the group-purchase sign-up, the offers a room subscription can use, and keeping
// coupons among one's favourites.
//   "coupon/list", "seckill/list", "grouppurchase/list"      paged; the city's offers (`websitecode`)
//   "newhouse/coupon/list", ".../seckill/list", ".../grouppurchase/list"
//                                                            paged; one project's (`hid`, `htype`)
//   "coupon/show", "seckill/show", "grouppurchase/show"      `id` (and the "newhouse/..." spellings)
//   "favorable/list"                                         paged; the city's coupons
//   "favorablelist/add"                                      `id` of a coupon (signed in)
//   "newhouse/grouppurchase/enroll"                          `id` of a group purchase (signed in)
//   "user/mycoupon/availablefavs"                            the buyer's paid coupons for `hid`
//   "user/mycoupon/group"                                    the buyer's group purchases of `hid`
//   "user/myshare/sharerecord"                               `sid` shared by `userid` (signed in)
// Lists leave out what has ended, except flash sales of the last three days, which show as ended;
// a flash sale sold while it ran shows ended in its place among the running ones.
class OfferRoutes {
public:
    static void install(Router& router);

    // For the project page: the project's one offer to show, by what is most pressing (a running
    // flash sale, ftype 3; one to come, 4; one sold before its end, 5, shown ended until its end;
    // an open group purchase, 2; a coupon on sale, 1) as {title, ftype, privilegeinfo, price,
    // endtime, surplustime, fid}; JSON null when none.
    static kit::Value exclusiveOffer(SQLite::Database& db, qint64 hid, qint64 now);
    // Its room-number queue not yet over as {id, title, price, rtype (2 not yet open, 1 open),
    // number (places taken), isstart, surplustime (seconds to the opening while not open)}; JSON
    // null when none.
    static kit::Value roomNumberQueue(SQLite::Database& db, qint64 hid, qint64 now);
};

}  // namespace quvan::server
