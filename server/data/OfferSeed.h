#pragma once

#include "SeedModule.h"

namespace quvan::server {

// The offers the operator sells on the seeded projects: coupons, group purchases, flash sales of
// single rooms and room-number queue bookings. Each is upcoming, running or ended at the moment
// of seeding (its times are that moment plus or minus whole offsets drawn from the seed), so the
// lists show every state of a countdown. Projects with a running coupon or group purchase get
// their `hui` tag, projects with a flash sale not yet over their `qiang` tag.
//
// Tables (made here):
// coupons (id, hid, title, price_cents, valuetype, value, privilegeinfo, total, sold, starts_at,
//          ends_at, content, imgurl)
//          A coupon costs `price_cents` cents and is worth `value`, a decimal text: yuan off the room
//          for valuetype 1 ("15000"), a discount ("9.8" = 98 %) for valuetype 2. `total` were issued, `sold` are gone;
//          orders raise `sold`.
// group_purchases (id, hid, title, discount, starts_at, ends_at, signs_by, joined, content, imgurl)
//          `signs_by` is the last moment to sign up (before `ends_at`); `joined` counts the people
//          who signed up before the app's users (group_signups holds those).
// group_signups (groupid, userid, name, tel, created_at)   one per user and group purchase.
// seckills (id, hid, roomid, title, oldprice_cents, newprice_cents, starts_at, ends_at, content, imgurl,
//          sold)
//          One room (of the same project, for sale) at `newprice_cents` cents; `sold` once ordered.
// queue_offers (id, hid, title, price_cents, total, sold, starts_at, ends_at, content)
//          Room-number queue booking of a project not yet open: a deposit of `price_cents` cents
//          secures a place in the queue.
// offer_favourites (userid, couponid, created_at)   the coupons users keep among their favourites.
// offer_shares (id, userid, sid, shared_at)   the share activities users report having shared.
// Times are seconds since 1970.
class OfferSeed final : public SeedModule {
public:
    QString name() const override { return QStringLiteral("offers"); }
    void seed(SeedContext& context) const override;
    std::vector<TimeColumn> timeColumns() const override;

    static void createTables(SQLite::Database& db);
};

}  // namespace quvan::server
