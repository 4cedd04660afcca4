/*
 * Takes the buyer's orders, shows them back, and hands out and hears about payments. Room
 * subscriptions (type 1), coupons (2), queue places (3) and flash sales (4) run one course:
 * caller, lapsing of expired orders, the offer or room, the form, a waiting order given back on a
 * repeat, the refusals, the stock taken, and one shared insert in state 1. For payment, a waiting
 * online order gets a signed text that is kept in `payments`, and a later report is held against
 * that text. The order of these steps matters, since the stock is taken by plain updates that test
 * nothing themselves.
 */
#include "OrderRoutes.h"

#include "OrderRows.h"
#include "ProjectRows.h"
#include "ProviderRoutes.h"
#include "server/AccountAccess.h"
#include "server/ApiCall.h"
#include "server/Paging.h"
#include "server/Router.h"
#include "server/ServerTime.h"
#include "server/Sql.h"
#include "server/WriteLimits.h"
#include "server/data/OrderSeed.h"

#include "kit/foundation/Log.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QCryptographicHash>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace quvan::server {

using kit::Value;

namespace {

// How a form writes the buyer's sex. The flash-sale form sends 0 for a woman and 1 for a man,
// the room-number and room subscription forms 1 for a man and 2 for a woman. Orders keep it one
// way: 1 a man, 2 a woman, 0 not given.
enum class SexCoding { ZeroFemale, OneMale };

// The buyer's part of an order form, checked.
struct BuyerForm {
    QString name;
    QString tel;
    // 1 to 3. Kind 1 is the identity card, whose number has to pass isIdentityNumber; the other
    // two take any number of 1 to 30 characters.
    int ctype = 1;
    QString idnumber;
    int sex = 0;
    QString address;
    QString equipment;
    // 1 pays online, 2 pays at the sales office. It picks the lock time in place(), and
    // paymentOrder hands out a payment text for 1 only.
    int paytype = 1;
};

// Reads and checks the fields the order forms have in common. ApiCall::refuse ends the route, so a
// form that is returned has passed every check here and the callers test nothing again. `idKey` is
// the request's name for the certificate number, which differs between routes; with
// `choosesPaytype` false the request's `paytype` is not read and stays 1.
BuyerForm buyerForm(const ApiCall& call, const QString& idKey = "idnumber", bool choosesPaytype = true,
                    SexCoding sexCoding = SexCoding::OneMale)
{
    BuyerForm f;
    f.name = call.storedText(QStringLiteral("name"), QStringLiteral("姓名"));
    if (f.name.isEmpty())
        ApiCall::refuse(QStringLiteral("请输入姓名"));
    // QString::size counts UTF-16 units, so a rare character outside the basic plane takes two of
    // the 20.
    if (f.name.size() > 20)
        ApiCall::refuse(QStringLiteral("姓名不能超过20个字"));
    ApiCall::needPersonName(f.name);
    f.tel = call.request.text(QStringLiteral("tel")).trimmed();
    if (!AccountAccess::isMobile(f.tel))
        ApiCall::refuse(QStringLiteral("请输入正确的手机号码"));
    // The room subscription form has no choice of certificate: an identity card.
    if (call.request.hasText(QStringLiteral("ctype"))) {
        // An empty optional stands for text that is no integer, so it is tested before the range.
        // Without a `ctype` the default 1 stays and the identity card check below applies.
        const auto ctype = call.request.integer(QStringLiteral("ctype"));
        if (!ctype || *ctype < 1 || *ctype > 3)
            ApiCall::refuse(QStringLiteral("证件类型不正确"));
        f.ctype = static_cast<int>(*ctype);
    }
    f.idnumber = call.storedText(idKey, QStringLiteral("证件号码"));
    // The condition picks the test as well as the outcome: kind 1 goes to isIdentityNumber, kinds
    // 2 and 3 only to the length limits.
    if (f.ctype == 1 ? !AccountAccess::isIdentityNumber(f.idnumber) : (f.idnumber.isEmpty() || f.idnumber.size() > 30))
        ApiCall::refuse(QStringLiteral("请输入正确的证件号码"));
    if (call.request.hasText(QStringLiteral("sex"))) {
        const auto sex = call.request.integer(QStringLiteral("sex"));
        // Both codings end as 1 or 2: with ZeroFemale a sent 0 becomes 2 and 1 stays 1, with
        // OneMale the value is kept. A form without `sex` leaves 0, which is why a sent 0 must not
        // be stored as it came.
        if (sexCoding == SexCoding::ZeroFemale) {
            if (!sex || (*sex != 0 && *sex != 1))
                ApiCall::refuse(QStringLiteral("性别不正确"));
            f.sex = *sex == 1 ? 1 : 2;
        } else {
            if (!sex || (*sex != 1 && *sex != 2))
                ApiCall::refuse(QStringLiteral("性别不正确"));
            f.sex = static_cast<int>(*sex);
        }
    }
    f.address = call.storedText(QStringLiteral("address"), QStringLiteral("地址"));
    if (f.address.size() > 100)
        ApiCall::refuse(QStringLiteral("地址不能超过100个字"));
    // Cut to 50 characters rather than refused, unlike the address above: a long device text does
    // not stop an order.
    f.equipment = call.storedText(QStringLiteral("equipment"), QStringLiteral("设备信息")).left(50);
    // A missing `paytype` is refused here, not defaulted, since it decides how long the stock
    // stays locked.
    if (choosesPaytype) {
        const auto paytype = call.request.integer(QStringLiteral("paytype"));
        if (!paytype || (*paytype != 1 && *paytype != 2))
            ApiCall::refuse(QStringLiteral("请选择支付方式"));
        f.paytype = static_cast<int>(*paytype);
    }
    return f;
}

// What place() needs to write one order. The callers fill it by position in braces, so a field
// added or moved here has to be added or moved in each of them.
struct NewOrder {
    qint64 userid;
    int type;
    // The coupon, queue offer or flash sale, by `type`; empty for a room subscription, which is
    // known by its room.
    std::optional<qint64> offerid;
    qint64 hid;
    // Set for subscriptions and flash sales, empty for coupons and queue places.
    std::optional<qint64> roomid;
    QString name;
    int count;
    kit::Money price;  // what one costs
    // Not always the price of what is bought: for a flash sale or a subscription both amounts are
    // the deposit.
    kit::Money totalprice;  // what the order comes to: the amount to pay
    BuyerForm buyer;
    // What only this kind of form has, stored as JSON: the wishes of a queue order, the terms of a
    // subscription.
    Value form;
};

// Inserts the order in state 1 and answers its id with the seconds left to pay. It checks nothing
// and takes no stock: the caller has done both by now.
ApiOutcome place(ApiCall& call, const NewOrder& o)
{
    const qint64 now = ServerTime::now();
    // Paying at the sales office has its own lock time, as the buyer has to get there first.
    const qint64 lock = o.buyer.paytype == 1 ? OrderSeed::kLockSeconds : OrderSeed::kOfflineLockSeconds;
    // The new id is the greater of kFirstOrderId and the highest id plus one. On an empty table
    // max(orderid) is NULL, ifnull makes it 0, and 0 + 1 loses to kFirstOrderId. State 1 is
    // written into the VALUES list itself, so it has no bind below.
    SQLite::Statement insert(call.db,
                             "INSERT INTO orders (orderid, userid, type, offerid, hid, roomid, name, count, "
                             "price_cents, total_cents, paytype, state, buyer, tel, ctype, idnumber, sex, address, "
                             "equipment, form, created_at, lock_until) VALUES ((SELECT max(?, ifnull(max(orderid), "
                             "0) + 1) FROM orders), ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // One running index for 21 placeholders: the binds have to follow the column list exactly,
    // with the first order id ahead of `userid` and `state` skipped.
    int i = 1;
    insert.bind(i++, static_cast<int64_t>(OrderSeed::kFirstOrderId));
    insert.bind(i++, static_cast<int64_t>(o.userid));
    insert.bind(i++, o.type);
    // bind with an index alone binds NULL, which is how an order without an offer is stored; the
    // index moves on in both branches.
    o.offerid ? insert.bind(i++, static_cast<int64_t>(*o.offerid)) : insert.bind(i++);
    insert.bind(i++, static_cast<int64_t>(o.hid));
    o.roomid ? insert.bind(i++, static_cast<int64_t>(*o.roomid)) : insert.bind(i++);
    Sql::bind(insert, i++, o.name);
    insert.bind(i++, o.count);
    Sql::bind(insert, i++, o.price);
    Sql::bind(insert, i++, o.totalprice);
    insert.bind(i++, o.buyer.paytype);
    Sql::bind(insert, i++, o.buyer.name);
    Sql::bind(insert, i++, o.buyer.tel);
    insert.bind(i++, o.buyer.ctype);
    Sql::bind(insert, i++, o.buyer.idnumber);
    insert.bind(i++, o.buyer.sex);
    Sql::bind(insert, i++, o.buyer.address);
    Sql::bind(insert, i++, o.buyer.equipment);
    // Anything but a dictionary is stored as an empty one, so json_extract in couponFor finds an
    // object in each row written here.
    insert.bind(i++, (o.form.isDictionary() ? o.form : Value::dictionary()).toJson().toStdString());
    insert.bind(i++, static_cast<int64_t>(now));
    insert.bind(i++, static_cast<int64_t>(now + lock));
    insert.exec();
    // The last rowid serves as the order id, which holds as long as `orderid` is the table's
    // integer primary key.
    const qint64 orderid = call.db.getLastInsertRowid();
    return ApiOutcome::ok(QString::number(orderid), QString::number(lock));
}

// Whether the user already holds a live order of an offer (one of each per buyer).
bool holds(SQLite::Database& db, qint64 user, int type, qint64 offer)
{
    // States 1, 3 and 5 count as live; an order in another state does not keep the buyer from
    // ordering again. couponFor uses the same three states, so a change to one belongs in both.
    // Flash sales do without this test, as their sold mark already stops a second order.
    SQLite::Statement s(db,
                        "SELECT 1 FROM orders WHERE userid = ? AND type = ? AND offerid = ? AND state IN (1, 3, 5)");
    s.bind(1, static_cast<int64_t>(user));
    s.bind(2, type);
    s.bind(3, static_cast<int64_t>(offer));
    return s.executeStep();
}

// The order a buyer already placed with the same form and has not paid yet: an order form sent
// again (its answer lost on the way) gets that order back rather than a refusal, since the order
// holds the coupon, the place or the room the retry asks for. `column` is "offerid" or "roomid".
std::optional<ApiOutcome> sameWaitingOrder(SQLite::Database& db, qint64 user, int type, const char* column, qint64 id,
                                           const BuyerForm& buyer, int count = 1)
{
    // A column name cannot be bound, so it is put into the SQL text; it has to be a literal from
    // this code, never request text. Payment way and count must match too: with two coupons
    // waiting, a form for three finds nothing here and goes on to the other checks. The buyer's
    // name and certificate are not compared.
    SQLite::Statement s(db,
                        QStringLiteral("SELECT orderid, lock_until FROM orders WHERE userid = ? AND type = ? AND "
                                       "%1 = ? AND state = 1 AND paytype = ? AND count = ? ORDER BY orderid DESC "
                                       "LIMIT 1")
                            .arg(QString::fromLatin1(column))
                            .toStdString());
    s.bind(1, static_cast<int64_t>(user));
    s.bind(2, type);
    s.bind(3, static_cast<int64_t>(id));
    s.bind(4, buyer.paytype);
    s.bind(5, count);
    if (!s.executeStep())
        return std::nullopt;
    // What is left of the first lock, not a new one: with lock_until 1000 and now 940 the answer
    // is 60. The answer has the same shape as the one from place(), so the app need not tell them
    // apart.
    const qint64 left = std::max<qint64>(0, s.getColumn(1).getInt64() - ServerTime::now());
    return ApiOutcome::ok(QString::number(s.getColumn(0).getInt64()), QString::number(left));
}

// The window of an offer: the route ends with a refusal when it is not open now.
void mustBeOpen(qint64 startsAt, qint64 endsAt, const char* notYet, const char* over)
{
    // The start belongs to the window and the end does not: from 100 to 200, an order at 99 is too
    // early, at 100 and 199 it passes, at 200 it is over.
    const qint64 now = ServerTime::now();
    if (now < startsAt)
        ApiCall::refuse(QString::fromUtf8(notYet));
    if (now >= endsAt)
        ApiCall::refuse(QString::fromUtf8(over));
}

// Orders coupons for two routes. With `counted` the form says how many (1 to 5) and names the
// certificate number `certificate`; otherwise it is one coupon and `idnumber`. Neither form
// chooses a way to pay, so these orders are paid online.
ApiOutcome couponOrder(ApiCall& call, const QString& idKey, bool counted)
{
    const qint64 user = call.caller();
    // Comes before the coupon is read, so that whatever lapsing changes is already in the row
    // loaded below.
    OrderRows::lapseExpired(call.db, ServerTime::now());
    SQLite::Statement c(call.db,
                        "SELECT hid, title, price_cents, total, sold, starts_at, ends_at FROM coupons WHERE id = ?");
    const qint64 id = call.load(c, idKey, QStringLiteral("该优惠券不存在"));
    int count = 1;
    if (counted) {
        const auto number = call.request.integer(QStringLiteral("number"));
        if (!number || *number < 1 || *number > 5)
            return ApiOutcome::refuse(QStringLiteral("请选择1到5张"));
        count = static_cast<int>(*number);
    }
    const BuyerForm form = buyerForm(call, counted ? QStringLiteral("certificate") : QStringLiteral("idnumber"), false);
    // Has to stand before the window, stock and holding checks: the waiting order itself may have
    // taken the last coupon and counts as held, so a form sent again would otherwise be refused
    // for its own order.
    if (auto again = sameWaitingOrder(call.db, user, 2, "offerid", id, form, count))
        return *again;
    mustBeOpen(c.getColumn(5).getInt64(), c.getColumn(6).getInt64(), "活动尚未开始", "活动已结束");
    // The whole count has to fit: with 8 of 10 sold, two more pass and three are refused, with no
    // part delivery.
    if (c.getColumn(4).getInt64() + count > c.getColumn(3).getInt64())
        return ApiOutcome::refuse(QStringLiteral("优惠券已售完"));
    if (holds(call.db, user, 2, id))
        return ApiOutcome::refuse(QStringLiteral("您已购买过该优惠券"));
    // The update has no condition of its own, so it relies on the checks above and stays below the
    // last refusal.
    SQLite::Statement take(call.db, "UPDATE coupons SET sold = sold + ? WHERE id = ?");
    take.bind(1, count);
    take.bind(2, static_cast<int64_t>(id));
    take.exec();
    // `c` still stands on the row it loaded; it is not stepped again after the update, so price,
    // title and project can be read from it here.
    const kit::Money price = Sql::money(c.getColumn(2));
    return place(call,
                 {user, 2, id, c.getColumn(0).getInt64(), std::nullopt, Sql::text(c.getColumn(1)), count, price,
                  price.times(count), form, Value::dictionary()});
}

// Orders the one room of a flash sale. The buyer pays only the fixed deposit, and both the sale
// and the room are marked sold so that neither this route nor a subscription can give the room
// away again.
ApiOutcome seckillOrder(ApiCall& call)
{
    const qint64 user = call.caller();
    OrderRows::lapseExpired(call.db, ServerTime::now());
    // The two `sold` columns differ: column 5 is the flash sale's own mark, column 6 the room's.
    SQLite::Statement k(call.db,
                        "SELECT k.hid, k.roomid, k.title, k.starts_at, k.ends_at, k.sold, r.sold FROM seckills k "
                        "JOIN rooms r ON r.id = k.roomid WHERE k.id = ?");
    const qint64 id = call.load(k, QStringLiteral("id"), QStringLiteral("该秒杀不存在"));
    const BuyerForm form = buyerForm(call, QStringLiteral("idnumber"), true, SexCoding::ZeroFemale);
    if (auto again = sameWaitingOrder(call.db, user, 4, "offerid", id, form))
        return *again;
    mustBeOpen(k.getColumn(3).getInt64(), k.getColumn(4).getInt64(), "秒杀尚未开始", "秒杀已结束");
    // The room may have gone through a subscription, which sets only the room's mark, so both are
    // looked at.
    if (k.getColumn(5).getInt() != 0 || k.getColumn(6).getInt() != 0)
        return ApiOutcome::refuse(QStringLiteral("该房源已被抢购"));
    const qint64 roomid = k.getColumn(1).getInt64();
    SQLite::Statement take(call.db, "UPDATE seckills SET sold = 1 WHERE id = ?");
    take.bind(1, static_cast<int64_t>(id));
    take.exec();
    // subscription() tests this mark and knows nothing of flash sales; without it the room could
    // be subscribed as well.
    SQLite::Statement hold(call.db, "UPDATE rooms SET sold = 1 WHERE id = ?");
    hold.bind(1, static_cast<int64_t>(roomid));
    hold.exec();
    // The order carries both the sale and the room. The deposit stands as price and total alike,
    // since the count is 1.
    return place(call,
                 {user, 4, id, k.getColumn(0).getInt64(), roomid,
                  QStringLiteral("秒杀定金 %1").arg(Sql::text(k.getColumn(2))), 1, OrderSeed::kSeckillDeposit,
                  OrderSeed::kSeckillDeposit, form, Value::dictionary()});
}

// Takes one place in a project's room-number queue, one live order per buyer. It follows
// couponOrder, with the rooms hoped for added and the way to pay chosen in the form.
ApiOutcome queueOrder(ApiCall& call)
{
    const qint64 user = call.caller();
    OrderRows::lapseExpired(call.db, ServerTime::now());
    SQLite::Statement q(
        call.db, "SELECT hid, title, price_cents, total, sold, starts_at, ends_at FROM queue_offers WHERE id = ?");
    const qint64 id = call.load(q, QStringLiteral("id"), QStringLiteral("该排号活动不存在"));
    const BuyerForm form = buyerForm(call);
    if (auto again = sameWaitingOrder(call.db, user, 3, "offerid", id, form))
        return *again;
    mustBeOpen(q.getColumn(5).getInt64(), q.getColumn(6).getInt64(), "排号尚未开始", "排号已结束");
    // One place per order, so reaching the total is enough to refuse: at 99 of 100 the last place
    // goes, at 100 none is left.
    if (q.getColumn(4).getInt64() >= q.getColumn(3).getInt64())
        return ApiOutcome::refuse(QStringLiteral("排号已满"));
    if (holds(call.db, user, 3, id))
        return ApiOutcome::refuse(QStringLiteral("您已参加该项目排号"));
    // The rooms the buyer hopes for go with the order, as the sales office reads them.
    Value wish = Value::dictionary();
    // Each key is stored under the name the form uses, cut to 20 characters; the texts are not
    // checked as numbers, and no check here compares the lowest with the highest.
    for (const char* k : {"housetype", "minfloor", "maxfloor", "minprice", "maxprice", "htype"})
        wish.set(QString::fromLatin1(k), call.storedText(QString::fromLatin1(k), QStringLiteral("意向")).left(20));
    SQLite::Statement take(call.db, "UPDATE queue_offers SET sold = sold + 1 WHERE id = ?");
    take.bind(1, static_cast<int64_t>(id));
    take.exec();
    const kit::Money price = Sql::money(q.getColumn(2));
    return place(
        call,
        {user, 3, id, q.getColumn(0).getInt64(), std::nullopt, Sql::text(q.getColumn(1)), 1, price, price, form, wish});
}

// A paid coupon of the buyer for the project that no other subscription has used.
std::optional<std::pair<int, QString>> couponFor(SQLite::Database& db, qint64 user, qint64 hid, qint64 couponOrder)
{
    // Gives the coupon's value type and value, or nothing if any condition fails: the buyer's own
    // order, of type 2, in state 3, for this project, and not named by a live subscription. The id
    // is compared as text because subscription() stores `fid` as text. When such a subscription
    // leaves the live states, the coupon can be used again. One subscription ties up the whole
    // coupon order, whatever its count.
    SQLite::Statement s(db,
                        "SELECT c.valuetype, c.value FROM orders o JOIN coupons c ON c.id = o.offerid WHERE "
                        "o.orderid = ? AND o.userid = ? AND o.type = 2 AND o.state = 3 AND c.hid = ? AND NOT EXISTS "
                        "(SELECT 1 FROM orders u WHERE u.type = 1 AND u.state IN (1, 3, 5) AND "
                        "json_extract(u.form, '$.fid') = CAST(o.orderid AS TEXT))");
    s.bind(1, static_cast<int64_t>(couponOrder));
    s.bind(2, static_cast<int64_t>(user));
    s.bind(3, static_cast<int64_t>(hid));
    if (!s.executeStep())
        return std::nullopt;
    return std::make_pair(s.getColumn(0).getInt(), Sql::text(s.getColumn(1)));
}

// Subscribes a room for two routes that name the same fields differently: the room, the
// certificate number and the payment plan. It works out the contract total and keeps it in the
// terms, while the order itself asks only for the deposit.
ApiOutcome subscription(ApiCall& call, const QString& roomKey, const QString& idKey, const QString& planKey)
{
    const qint64 user = call.caller();
    OrderRows::lapseExpired(call.db, ServerTime::now());
    SQLite::Statement r(
        call.db,
        "SELECT r.hid, r.totalprice_cents, r.sold, p.name, b.name, u.name, r.number, p.state, p.allfund, "
        "p.mortgage, p.staging FROM rooms r JOIN projects p ON p.hid = r.hid JOIN buildings b ON b.id = "
        "r.buildingid JOIN building_units u ON u.id = r.unitid WHERE r.id = ?");
    const qint64 rid = call.load(r, roomKey, QStringLiteral("房源不存在"));
    const BuyerForm form = buyerForm(call, idKey);
    // 1 full payment, 2 mortgage, 3 instalment. The range check also protects the column index
    // worked out from it below.
    const auto plan = call.request.integer(planKey);
    if (!plan || *plan < 1 || *plan > 3)
        return ApiOutcome::refuse(QStringLiteral("付款方式不正确"));
    // Looked up by room, as a subscription has no offer id. It stands before the sold check
    // because the waiting order has itself marked the room sold.
    if (auto again = sameWaitingOrder(call.db, user, 1, "roomid", rid, form))
        return *again;
    // Only a project in state 1 sells its rooms.
    if (r.getColumn(7).getInt() != 1)
        return ApiOutcome::refuse(QStringLiteral("该楼盘尚未开盘"));
    if (r.getColumn(2).getInt() != 0)
        return ApiOutcome::refuse(QStringLiteral("该房源已售出"));
    const qint64 hid = r.getColumn(0).getInt64();
    // The contract total: the room's total less the project's discount for the chosen plan (per
    // cent off: full payment, mortgage, instalment; none where the project gives none), then less
    // the coupon, never below nothing. The form shows the buyer this same figure.
    kit::Money total = Sql::money(r.getColumn(1));
    // Columns 8, 9 and 10 hold the discounts for plans 1, 2 and 3, hence 7 + plan; reordering the
    // SELECT breaks this silently. A discount of 3 on 1,000,000 multiplies by 97/100 and leaves
    // 970,000. NULL means no discount.
    if (const SQLite::Column off = r.getColumn(static_cast<int>(7 + *plan)); !off.isNull())
        total = total.times(kit::Money::Rate{100 - off.getInt64(), 100});
    const QString fid = call.request.text(QStringLiteral("fid"));
    // A form without `fid` uses no coupon. One that names a coupon which cannot be used is
    // refused, not quietly charged in full, as the buyer has seen the lower figure.
    if (!fid.isEmpty()) {
        const auto couponOrder = call.request.integer(QStringLiteral("fid"));
        const auto coupon = couponOrder ? couponFor(call.db, user, hid, *couponOrder) : std::nullopt;
        if (!coupon)
            return ApiOutcome::refuse(QStringLiteral("优惠券不可用"));
        // Yuan off (stored type 1), or a discount in tenths ("9.8" pays 98 %).
        if (coupon->first == 1) {
            const auto off = kit::Money::parse(coupon->second);
            if (!off)
                return ApiOutcome::refuse(QStringLiteral("优惠券不可用"));
            total -= *off;
        } else {
            // Tenths become a share by a further division by ten: 9.8 is 98/10, so the rate is
            // 98/100 and 970,000 comes to 950,600. Fractions keep this free of floating-point
            // error in the rate.
            const auto tenths = kit::Money::Rate::decimal(coupon->second);
            if (!tenths)
                return ApiOutcome::refuse(QStringLiteral("优惠券不可用"));
            total = total.times(kit::Money::Rate{tenths->numerator, tenths->denominator * 10});
        }
        // An amount off may exceed the total: 50 less 80 gives -30, which becomes 0.
        total = std::max(total, kit::Money());
    }
    const QString paymentTerms = QStringLiteral("付款条件");
    // The three terms are read before the room is marked, so that reading the form is finished
    // when the stock is taken.
    const QString rate = call.storedText(QStringLiteral("rate"), paymentTerms).left(10);
    const QString ratio = call.storedText(QStringLiteral("ratio"), paymentTerms).left(10);
    const QString aid = call.storedText(QStringLiteral("aid"), paymentTerms).left(20);
    SQLite::Statement hold(call.db, "UPDATE rooms SET sold = 1 WHERE id = ?");
    hold.bind(1, static_cast<int64_t>(rid));
    hold.exec();
    // `fid` has to keep this key, as couponFor looks for it to see whether a coupon is used.
    // `totalprice` here is the contract total, unlike the order's own total, which is the deposit.
    const Value terms = Value::dictionary({{QStringLiteral("otype"), static_cast<long long>(*plan)},
                                           {QStringLiteral("rate"), rate},
                                           {QStringLiteral("fid"), fid},
                                           {QStringLiteral("ratio"), ratio},
                                           {QStringLiteral("aid"), aid},
                                           {QStringLiteral("totalprice"), total.toValue()}});
    // The four texts go in with one arg call, which fills all places in a single pass; a percent
    // sign with a digit in a project's name is then left alone.
    const QString name = QStringLiteral("%1 %2栋%3单元%4")
                             .arg(Sql::text(r.getColumn(3)), Sql::text(r.getColumn(4)), Sql::text(r.getColumn(5)),
                                  Sql::text(r.getColumn(6)));
    return place(call,
                 {user, 1, std::nullopt, hid, rid, name, 1, OrderSeed::kSubscriptionDeposit,
                  OrderSeed::kSubscriptionDeposit, form, terms});
}

// Gives the figures for the subscription form without writing anything. The total is the room's
// full one and the three discounts go along unapplied, so the form can work out each plan; a sold
// room is answered with `sold` true, not refused.
ApiOutcome subscriptionCost(ApiCall& call)
{
    // Asked on the way to an order, by the buyer only.
    call.caller();
    SQLite::Statement r(
        call.db,
        "SELECT r.totalprice_cents, r.area, r.sold, p.name, p.allfund, p.mortgage, p.staging FROM rooms "
        "r JOIN projects p ON p.hid = r.hid WHERE r.id = ?");
    const qint64 rid = call.load(r, QStringLiteral("rid"), QStringLiteral("房源不存在"));
    const double area = r.getColumn(1).getDouble();
    return ApiOutcome::ok(Value::dictionary({
        {QStringLiteral("rid"), QString::number(rid)},
        {QStringLiteral("title"), Sql::text(r.getColumn(3))},
        {QStringLiteral("totalprice"), Sql::money(r.getColumn(0)).toValue()},
        {QStringLiteral("buildarea"), area},
        {QStringLiteral("indoorarea"), ProjectRows::innerArea(area)},
        {QStringLiteral("allfund"), ProjectRows::numberOrEmpty(r, 4)},
        {QStringLiteral("mortgage"), ProjectRows::numberOrEmpty(r, 5)},
        {QStringLiteral("staging"), ProjectRows::numberOrEmpty(r, 6)},
        {QStringLiteral("buypay"), OrderSeed::kSubscriptionDeposit.toValue()},
        {QStringLiteral("sold"), r.getColumn(2).getInt() != 0},
    }));
}

// orderRow and paymentOrder read these by position, from 0 (orderid) to 16 (sex), so a new column
// goes at the end. The query has to name orders `o` and projects `p`.
const char* const kOrderColumns = "o.orderid, o.type, o.name, o.count, o.price_cents, o.total_cents, o.paytype, "
                                  "o.state, o.buyer, o.idnumber, o.created_at, "
                                  "o.lock_until, o.paytime, p.name, p.address, o.hid, o.sex";

// One order as the lists show it: `price` what one costs and `money` (`totalprice`) what the order
// comes to. The order detail (`detail`) answers the amount to pay as its `price`.
Value orderRow(SQLite::Statement& s, qint64 now, bool detail = false)
{
    // For three coupons at 50 the list answers `price` 50 and `money` 150, the detail 150 for
    // both.
    const Value price = Sql::money(s.getColumn(4)).toValue();
    const Value total = Sql::money(s.getColumn(5)).toValue();
    // NULL until a payment time is recorded; the empty optional carries that on to isoTime.
    std::optional<qint64> paytime;
    if (!s.getColumn(12).isNull())
        paytime = s.getColumn(12).getInt64();
    const int state = s.getColumn(7).getInt();
    // Several values go out under two names (`number` and `count`, `money` and `totalprice`,
    // `title` and `hname`), and each pair has to stay equal. `ordertimeover` counts the seconds to
    // the end of the lock and is 0 for an order that is not waiting.
    return Value::dictionary({
        {QStringLiteral("orderid"), QString::number(s.getColumn(0).getInt64())},
        {QStringLiteral("type"), s.getColumn(1).getInt()},
        {QStringLiteral("name"), Sql::text(s.getColumn(2))},
        {QStringLiteral("number"), s.getColumn(3).getInt()},
        {QStringLiteral("count"), s.getColumn(3).getInt()},
        {QStringLiteral("price"), detail ? total : price},
        {QStringLiteral("money"), total},
        {QStringLiteral("totalprice"), total},
        {QStringLiteral("paytype"), s.getColumn(6).getInt()},
        {QStringLiteral("state"), state},
        {QStringLiteral("username"), Sql::text(s.getColumn(8))},
        {QStringLiteral("cardnumber"), Sql::text(s.getColumn(9))},
        {QStringLiteral("createtime"), OrderRows::isoTime(s.getColumn(10).getInt64())},
        {QStringLiteral("ordertimeover"),
         static_cast<long long>(state == 1 ? std::max<qint64>(0, s.getColumn(11).getInt64() - now) : 0)},
        {QStringLiteral("paytime"), OrderRows::isoTime(paytime)},
        {QStringLiteral("title"), Sql::text(s.getColumn(13))},
        {QStringLiteral("hname"), Sql::text(s.getColumn(13))},
        {QStringLiteral("saleaddress"), Sql::text(s.getColumn(14)) + QStringLiteral("（售楼部）")},
        {QStringLiteral("hid"), QString::number(s.getColumn(15).getInt64())},
        // 1 a man, 2 a woman, 0 not given, whichever way the form wrote it.
        {QStringLiteral("sex"), s.getColumn(16).getInt()},
    });
}

// Pages through the buyer's orders, newest first. No `type` gives all six states, 1 the waiting
// orders, 2 those in states 3, 4 and 5; states 2 and 6 therefore show up only in the full list.
ApiOutcome orderList(ApiCall& call)
{
    const qint64 user = call.caller();
    const QString type = call.request.text(QStringLiteral("type"));
    // Points to one of three fixed lists. They go into the SQL text as they are, so request text
    // must never get here.
    const char* states = nullptr;
    if (type.isEmpty())
        states = "1, 2, 3, 4, 5, 6";
    else if (type == u"1")
        states = "1";
    else if (type == u"2")
        states = "3, 4, 5";
    else
        return ApiOutcome::refuse(QStringLiteral("订单类型不正确"));
    const qint64 now = ServerTime::now();
    // Before both queries, so that the number of orders and the rows are taken from the same
    // states.
    OrderRows::lapseExpired(call.db, now);
    const Paging paging = Paging::from(call.request);
    // Shared by the count and the page, so the total answered always belongs to the same filter as
    // the rows.
    const QString where =
        QStringLiteral(" FROM orders o JOIN projects p ON p.hid = o.hid WHERE o.userid = ? AND o.state IN (%1)")
            .arg(QString::fromLatin1(states));
    SQLite::Statement count(call.db, (QStringLiteral("SELECT count(*)") + where).toStdString());
    count.bind(1, static_cast<int64_t>(user));
    count.executeStep();
    // The order id breaks ties between orders of the same second; without it a row could show on
    // two pages or on none.
    SQLite::Statement rows(call.db,
                           QStringLiteral("SELECT %1%2 ORDER BY o.created_at DESC, o.orderid DESC LIMIT ? OFFSET ?")
                               .arg(QString::fromLatin1(kOrderColumns), where)
                               .toStdString());
    rows.bind(1, static_cast<int64_t>(user));
    rows.bind(2, paging.size);
    rows.bind(3, static_cast<int64_t>(paging.offset()));
    Value list = Value::array();
    while (rows.executeStep())
        list.append(orderRow(rows, now));
    return ApiOutcome::ok(paging.wrap(list, count.getColumn(0).getInt64()));
}

// The buyer's order named by `orderid`, read into `s`; false when there is none.
bool findOrder(ApiCall& call, qint64 user, SQLite::Statement& s)
{
    // A missing or unreadable id binds 0 as a filler, and the return then stops before the query
    // is run. An order of another user gives false just like one that does not exist, so the
    // answer does not tell them apart.
    const auto orderid = call.id(QStringLiteral("orderid"));
    s.bind(1, static_cast<int64_t>(orderid.value_or(0)));
    s.bind(2, static_cast<int64_t>(user));
    return orderid && s.executeStep();
}

// The query for findOrder, which binds the order id first and the user second.
std::string orderQuery()
{
    return QStringLiteral(
               "SELECT %1 FROM orders o JOIN projects p ON p.hid = o.hid WHERE o.orderid = ? AND o.userid = ?")
        .arg(QString::fromLatin1(kOrderColumns))
        .toStdString();
}

// Shows one order, with the amount to pay as its `price`; lapsing first keeps the state and the
// time left in step.
ApiOutcome orderDetail(ApiCall& call)
{
    const qint64 user = call.caller();
    const qint64 now = ServerTime::now();
    OrderRows::lapseExpired(call.db, now);
    SQLite::Statement s(call.db, orderQuery());
    if (!findOrder(call, user, s))
        return ApiOutcome::refuse(QStringLiteral("订单不存在"));
    return ApiOutcome::ok(orderRow(s, now, true));
}

// Hashes the text with the key appended and writes the 32 bytes as Base64, 44 characters. Base64
// has no quotation mark, so the signature fits between the quotes where signedByOperator looks for
// it.
QString signatureOf(const QString& content)
{
    // The sample operator's signing key: a real payment provider would check an RSA signature.
    return QString::fromLatin1(
        QCryptographicHash::hash((content + QStringLiteral("&key=quvan-sample-operator")).toUtf8(),
                                 QCryptographicHash::Sha256)
            .toBase64());
}

// Hands out the signed text with which the app starts a payment, and keeps it for paymentResult to
// compare. Only an order in state 1 that is paid online gets one; the order itself is not changed.
ApiOutcome paymentOrder(ApiCall& call)
{
    const qint64 user = call.caller();
    const qint64 now = ServerTime::now();
    OrderRows::lapseExpired(call.db, now);
    SQLite::Statement s(call.db, orderQuery());
    if (!findOrder(call, user, s))
        return ApiOutcome::refuse(QStringLiteral("订单不存在"));
    const qint64 orderid = s.getColumn(0).getInt64();
    // Lapsing has run just above, so the state read here already reflects it. States 3 and 5 are
    // paid, 6 has lapsed, and the rest, 2 and 4 among them, cannot be paid.
    switch (s.getColumn(7).getInt()) {
    case 1: break;
    case 3:
    case 5: return ApiOutcome::refuse(QStringLiteral("订单已支付"));
    case 6: return ApiOutcome::refuse(QStringLiteral("订单已失效，请重新下单"));
    default: return ApiOutcome::refuse(QStringLiteral("订单不能支付"));
    }
    if (s.getColumn(6).getInt() != 1)
        return ApiOutcome::refuse(QStringLiteral("线下支付的订单请到售楼部付款"));
    // Column 5 is the order's total, not the price of one: three coupons at 50 ask for 150.00.
    const QString trade = OrderRoutes::tradeText(orderid, Sql::text(s.getColumn(2)), Sql::money(s.getColumn(5)));
    // Asking again replaces the row, and with it any report noted there. The text depends only on
    // id, name and total, so an unchanged order gets the same text each time and a payment begun
    // with the earlier one still matches.
    SQLite::Statement keep(call.db, "INSERT OR REPLACE INTO payments (orderid, trade, issued_at) VALUES (?, ?, ?)");
    keep.bind(1, static_cast<int64_t>(orderid));
    Sql::bind(keep, 2, trade);
    keep.bind(3, ServerTime::nowPrecise());
    keep.exec();
    return ApiOutcome::ok(trade);
}

// The app's word on a payment. It is recorded, and answered with the order's own state: only the
// provider settles an order (ProviderRoutes), so a report never changes it. A success has to carry
// the provider's signed result for the order text handed out; one without is refused and logged.
ApiOutcome paymentResult(ApiCall& call)
{
    const qint64 user = call.caller();
    // Matches the whole report, as in resultStatus={9000};memo={};result={...}. The dot also
    // matches line breaks, since memo and result may run over several lines.
    static const QRegularExpression report(
        QStringLiteral("^resultStatus=\\{(-?\\d{1,9})\\};memo=\\{(.*)\\};result=\\{(.*)\\}$"),
        QRegularExpression::DotMatchesEverythingOption);
    const QString keyword =
        call.storedText(QStringLiteral("keyword"), QStringLiteral("支付结果"), kit::TypedText::Lines::Many);
    // The length is limited before the pattern runs over the text.
    if (keyword.size() > 8192)
        return ApiOutcome::refuse(QStringLiteral("支付结果无法识别"));
    const auto match = report.match(keyword);
    if (!match.hasMatch())
        return ApiOutcome::refuse(QStringLiteral("支付结果无法识别"));
    // Any status but 9000 ends here with a fixed state 1: no order is looked up and nothing is
    // written.
    if (match.captured(1).toInt() != 9000)
        return ApiOutcome::ok(Value::dictionary({{QStringLiteral("state"), 1}}), QStringLiteral("支付未完成"));

    OrderRows::lapseExpired(call.db, ServerTime::now());
    // At most 18 digits, so the number fits a 64-bit integer and toLongLong cannot overflow.
    static const QRegularExpression tradeNo(QStringLiteral("out_trade_no=\"(\\d{1,18})\""));
    const QString result = match.captured(3);
    const auto no = tradeNo.match(result);
    SQLite::Statement s(call.db,
                        "SELECT p.trade, o.state FROM payments p JOIN orders o ON o.orderid = p.orderid WHERE "
                        "p.orderid = ? AND o.userid = ?");
    // 0 is only a filler when no order number was found; the test below then refuses without
    // running the query.
    s.bind(1, static_cast<int64_t>(no.hasMatch() ? no.captured(1).toLongLong() : 0));
    s.bind(2, static_cast<int64_t>(user));
    if (!no.hasMatch() || !s.executeStep())
        return ApiOutcome::refuse(QStringLiteral("订单不存在"));
    const qint64 orderid = no.captured(1).toLongLong();
    // Comes before the signature is checked, so a report that fails the check passes through here
    // as well.
    SQLite::Statement note(call.db, "UPDATE payments SET reported = ?, reported_at = ? WHERE orderid = ?");
    Sql::bind(note, 1, keyword);
    note.bind(2, ServerTime::nowPrecise());
    note.bind(3, static_cast<int64_t>(orderid));
    note.exec();
    // The provider signs what it settled: the order text as it was handed out, then its verdict.
    const std::optional<QString> settled = ProviderRoutes::providerSigned(result);
    // The signed result must begin with the very text handed out for this order, so a result
    // signed for another order does not do. The added `&` makes the text end where the provider's
    // part begins, so one that merely continues it is not taken for it.
    if (!settled || !settled->startsWith(Sql::text(s.getColumn(0)) + u'&')) {
        kit::logWarning(QStringLiteral("alipay/update: order %1 reported paid by user %2 without the provider's "
                                       "signature; refused")
                            .arg(orderid)
                            .arg(user));
        return ApiOutcome::refuse(QStringLiteral("支付结果校验失败"));
    }
    // The order's state as stored, whatever the report says: a signed success can arrive before
    // the order is settled, and the buyer then hears that it is not paid yet.
    const int state = s.getColumn(1).getInt();
    const Value data = Value::dictionary({{QStringLiteral("state"), state}});
    if (state == 3 || state == 5)
        return ApiOutcome::ok(data, QStringLiteral("订单已支付"));
    if (state == 6)
        return ApiOutcome::ok(data, QStringLiteral("订单已失效，款项将原路退回"));
    return ApiOutcome::ok(data, QStringLiteral("订单尚未支付"));
}

// Stores what a buyer is looking for. Only the place is required; the other four texts are cut to
// 50 characters.
ApiOutcome houseWish(ApiCall& call)
{
    const qint64 user = call.caller();
    const QString address = call.storedText(QStringLiteral("address"), QStringLiteral("位置"));
    if (address.isEmpty() || address.size() > 100)
        return ApiOutcome::refuse(QStringLiteral("请输入想买的位置"));
    SQLite::Statement insert(call.db,
                             "INSERT INTO house_wishes (userid, address, housetype, area, mappoint, price, "
                             "created_at) VALUES (?, ?, ?, ?, ?, ?, ?)");
    insert.bind(1, static_cast<int64_t>(user));
    Sql::bind(insert, 2, address);
    int i = 3;
    // The keys have to stay in the order of the columns: `i` runs from 3 to 6, and the time takes
    // 7.
    for (const char* k : {"housetype", "area", "mappoint", "price"})
        Sql::bind(insert, i++, call.storedText(QString::fromLatin1(k), QStringLiteral("找房需求")).left(50));
    insert.bind(7, ServerTime::nowPrecise());
    insert.exec();
    return ApiOutcome::ok(Value::dictionary({{QStringLiteral("id"), QString::number(call.db.getLastInsertRowid())}}),
                          QStringLiteral("提交成功，我们会尽快为您找房"));
}

}  // namespace

// Builds the order text for the payment app and appends its signature. The signature covers
// everything before `&sign=`, so a field added later has to go into `content`. Quotation marks are
// taken out of the subject because they mark where a value ends; the amount has two decimals, as
// in 150.00.
QString OrderRoutes::tradeText(qint64 orderid, const QString& subject, kit::Money amount)
{
    const QString content =
        QStringLiteral(
            "partner=\"2088000000000000\"&seller_id=\"pay@quvan.example\"&out_trade_no=\"%1\"&subject=\"%2\"&"
            "body=\"%2\"&total_fee=\"%3\"&notify_url=\"http://notify.quvan.example/alipay\"&service=\""
            "mobile.securitypay.pay\"&payment_type=\"1\"&_input_charset=\"utf-8\"&it_b_pay=\"30m\"")
            .arg(orderid)
            .arg(QString(subject).remove(u'"'))
            .arg(amount.fixed(2));
    return content + QStringLiteral("&sign=\"%1\"&sign_type=\"RSA\"").arg(signatureOf(content));
}

// Whether a text carries the signature tradeText would give it. The greedy first group reaches to
// the last `&sign=`, its hash is worked out anew and compared with the second group; a text of
// another form gives false.
bool OrderRoutes::signedByOperator(const QString& trade)
{
    static const QRegularExpression signature(QStringLiteral("^(.*)&sign=\"([^\"]*)\"&sign_type=\"RSA\"$"),
                                              QRegularExpression::DotMatchesEverythingOption);
    const auto match = signature.match(trade);
    return match.hasMatch() && signatureOf(match.captured(1)) == match.captured(2);
}

void OrderRoutes::install(Router& router)
{
    // A buyer places a handful of orders while buying a home, a few of them again after one lapsed;
    // fifty in a day is far beyond that. An order form sent again already gets its waiting order
    // back (sameWaitingOrder), so the orders' repeats are theirs to answer.
    const WriteLimit orders{.kind = QStringLiteral("order"),
                            .perDay = 50,
                            .refusal = QStringLiteral("今天的下单次数已达上限，请明天再试"),
                            .repeats = WriteLimit::Repeats::Kept};
    // One coupon per form here; the route below names the coupon `fid` and takes a `number`. Both,
    // like the other order routes, are guarded by the same `orders` limit.
    router.add(QStringLiteral("user/mycoupon/favour"), WriteLimits::guard(orders, [](ApiCall& call) {
                   return couponOrder(call, QStringLiteral("id"), false);
               }));
    router.add(QStringLiteral("user/coupon/add"), WriteLimits::guard(orders, [](ApiCall& call) {
                   return couponOrder(call, QStringLiteral("fid"), true);
               }));
    router.add(QStringLiteral("user/mycoupon/skill"), WriteLimits::guard(orders, seckillOrder));
    router.add(QStringLiteral("user/mycoupon/number"), WriteLimits::guard(orders, queueOrder));
    // This route and the next are the same subscription with different field names: `id`,
    // `idnumber`, `otype` here, `rid`, `certificate`, `subtype` there.
    router.add(QStringLiteral("user/mycoupon/house"), WriteLimits::guard(orders, [](ApiCall& call) {
                   return subscription(call, QStringLiteral("id"), QStringLiteral("idnumber"), QStringLiteral("otype"));
               }));
    router.add(QStringLiteral("user/payhouse/add"), WriteLimits::guard(orders, [](ApiCall& call) {
                   return subscription(call, QStringLiteral("rid"), QStringLiteral("certificate"),
                                       QStringLiteral("subtype"));
               }));
    // From here to alipay/update no order is placed, so the order limit is left off.
    router.add(QStringLiteral("user/payhouse/payadd"), subscriptionCost);
    router.add(QStringLiteral("user/order/list"), orderList);
    router.add(QStringLiteral("user/order/show"), orderDetail);
    router.add(QStringLiteral("alipay/pay"), paymentOrder);
    router.add(QStringLiteral("alipay/update"), paymentResult);
    // A buyer sends a wish for a place or two to live; ten in a day is far beyond that.
    router.add(QStringLiteral("radar/add"),
               WriteLimits::guard({.kind = QStringLiteral("house-wish"),
                                   .perDay = 10,
                                   .refusal = QStringLiteral("今天提交的找房需求已达上限，请明天再试")},
                                  houseWish));
}

}  // namespace quvan::server
