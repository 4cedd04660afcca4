#pragma once

#include "SeedModule.h"

#include "kit/foundation/Money.h"

namespace quvan::server {

// Orders for the offers (server/data/OfferSeed.h) and what their payment leaves behind, with a
// history for the demo user so that the order pages have something in every state.
//
// Tables (made here):
// orders (orderid, userid, type, offerid, hid, roomid, name, count, price_cents, total_cents, paytype,
//         state, buyer, tel, ctype, idnumber, sex, address, equipment, form, created_at, lock_until,
//         paytime)
//         type 1 room subscription (offerid NULL, roomid the room), 2 coupon (offerid -> coupons),
//         3 room-number queue booking (offerid -> queue_offers), 4 flash sale (offerid -> seckills,
//         roomid its room). `name` is the goods' text, `price_cents` what one costs and
//         `total_cents` what the order comes to (the amount to pay), in whole cents (kit::Money). state 1 waiting for
//         payment (until `lock_until`), 2 cancelled, 3 paid, 4 refunded, 5 completed, 6 lapsed. paytype 1 online, 2
//         offline. `form` keeps the other fields of the order form as JSON. An order waiting for payment holds its
//         goods (a coupon, a place in the queue, the room); a lapsed one gives them back.
// payments (orderid, trade, issued_at, reported, reported_at)
//         The payment order text handed out for an order and the last result reported for it.
// house_wishes (id, userid, address, housetype, area, mappoint, price, created_at)
//         The location-based house-hunting wishes.
class OrderSeed final : public SeedModule {
public:
    QString name() const override { return QStringLiteral("orders"); }
    void seed(SeedContext& context) const override;
    std::vector<TimeColumn> timeColumns() const override;

    static void createTables(SQLite::Database& db);

    static constexpr qint64 kFirstOrderId = 20151001;
    static constexpr qint64 kLockSeconds = 1800;  // an online order waits this long for its payment
    static constexpr qint64 kOfflineLockSeconds = 3 * 24 * 3600;  // an offline one, for the visit
    // What a flash-sale order and a room subscription cost (a deposit: the rest is paid at signing).
    static constexpr kit::Money kSeckillDeposit = kit::Money::fromYuan(20000);
    static constexpr kit::Money kSubscriptionDeposit = kit::Money::fromYuan(50000);
};

}  // namespace quvan::server
