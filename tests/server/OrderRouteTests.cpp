// Orders for the offers and their payment, the group-purchase sign-up, the wallet and its
// withdrawals, and the user's own records: what a buyer can do, what holds them back, and what
// the server refuses.
#include "ServerTestSupport.h"

#include "server/ServerTime.h"
#include "server/Sql.h"
#include "server/routes/OrderRoutes.h"
#include "server/routes/ProjectRows.h"

#include "kit/foundation/Money.h"
#include "kit/net/FormEncoding.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

using kit::Value;
using namespace servertest;
using namespace servertest::route;
using namespace quvan::server;

namespace {

// A buyer's part of an order form; the identity number carries a valid check digit.
Value buyerForm(std::initializer_list<std::pair<const QString, Value>> more = {})
{
    // The last character of the identity number checks the others: the weighted sum of the first
    // 17 digits is 167, which leaves 2 when divided by 11, and a remainder of 2 is written X.
    // Changing any default here may break tests that rely on the form being accepted.
    Value form = params({{QStringLiteral("name"), QStringLiteral("王磊")},
                         {QStringLiteral("tel"), QStringLiteral("13912345678")},
                         {QStringLiteral("ctype"), QStringLiteral("1")},
                         {QStringLiteral("idnumber"), QStringLiteral("11010519491231002X")},
                         {QStringLiteral("equipment"), QStringLiteral("iPhone 6")}});
    // Applied after the defaults, so an entry of the same name replaces one. A test can thus take
    // a valid form and spoil a single field, such as `tel`.
    for (const auto& [key, value] : more)
        form.set(key, value);
    return form;
}

// A running coupon with some left that the signed-in buyer does not hold yet.
QString freshCoupon(const QString& code, const QString& root = QString(), qint64 now = sharedServerNow())
{
    // Only the first 100 coupons are looked at. The session code is sent because whether a coupon
    // is held depends on who asks.
    const Value list =
        api(QStringLiteral("coupon/list"), params({{QStringLiteral("pagesize"), QStringLiteral("100")}}), code, root);
    for (const Value& row : list["data"]["list"].elements()) {
        const Value detail =
            api(QStringLiteral("coupon/show"), params({{QStringLiteral("id"), row["fid"]}}), code, root);
        // Upcoming coupons are listed too, so the start is compared with `now`. A caller with its
        // own server must pass that server's time, since the default is the shared server's clock.
        // A start that cannot be read rules the coupon out.
        const auto start = ServerTime::parse(detail["data"]["starttime"].toString());
        if (row["maxnumber"].integerValue() > 0 && !detail["data"]["isenroll"].boolValue() && start && *start <= now)
            return row["fid"].toString();
    }
    // An empty string means that no coupon fits; the tests assert on it before they order.
    return QString();
}

// The payment provider's answer to an order text, posted as the cashier posts it.
Value provider(const QString& order, const QString& root = QString())
{
    // The order text itself contains quotes, & and =, so it has to be form-encoded to arrive as
    // one field. No session is sent: the text alone must tell the provider what is paid.
    return request("POST", QStringLiteral("gateway/pay"), kit::formEncode(params({{QStringLiteral("order"), order}})),
                   kFormHeaders, root)
        .json();
}

// Asks the server anew on each call, so the state compared is the one now held there and not one
// from an earlier reply.
Value orderOf(const QString& code, const QString& orderid)
{
    return api(QStringLiteral("user/order/show"), params({{QStringLiteral("orderid"), orderid}}), code)["data"];
}

}  // namespace

TEST(OrderRoutes, ACouponIsOrderedPaidOnceAndShownPaid)
{
    const QString code = signedIn(QStringLiteral("buyer02"));
    const QString coupon = freshCoupon(code);
    ASSERT_FALSE(coupon.isEmpty());
    // Read before the order is placed, as the base for the sale count below.
    const Value before = api(QStringLiteral("coupon/show"), params({{QStringLiteral("id"), coupon}}));

    // Kept in a variable because the same form is posted three times: as a new order, as a repeat
    // while it waits, and again once it is paid.
    Value form = buyerForm({{QStringLiteral("id"), coupon}});
    const Value order = api(QStringLiteral("user/mycoupon/favour"), form, code);
    ASSERT_TRUE(order["result"].boolValue()) << order.toJson().constData();
    const QString orderid = order["data"].toString();
    // The message carries the seconds the buyer has to pay: 1800, half an hour. Other tests read
    // it as a number to know how far to move the clock.
    EXPECT_EQ(order["message"].toString(), QStringLiteral("1800"));
    // The coupon is held for the buyer, and one is all a buyer gets.
    const Value after = api(QStringLiteral("coupon/show"), params({{QStringLiteral("id"), coupon}}), code);
    // The count goes up with the order and not with the payment, so a coupon waiting to be paid is
    // already out of sale.
    EXPECT_EQ(after["data"]["salenumber"].integerValue(), before["data"]["salenumber"].integerValue() + 1);
    EXPECT_TRUE(after["data"]["isenroll"].boolValue());
    // The same form again (its answer lost on the way) gets the waiting order back.
    const Value again = api(QStringLiteral("user/mycoupon/favour"), form, code);
    ASSERT_TRUE(again["result"].boolValue()) << again.toJson().constData();
    EXPECT_EQ(again["data"].toString(), orderid);
    // The time left belongs to the first order, so it can be no more than the 1800 seconds given
    // then.
    EXPECT_LE(again["message"].toString().toInt(), 1800);
    // The repeat must not take a second coupon: the count stays where the first order left it.
    EXPECT_EQ(api(QStringLiteral("coupon/show"), params({{QStringLiteral("id"), coupon}}), code)["data"]["salenumber"]
                  .integerValue(),
              after["data"]["salenumber"].integerValue());

    Value waiting = orderOf(code, orderid);
    EXPECT_EQ(waiting["state"].intValue(), 1);
    EXPECT_EQ(waiting["type"].intValue(), 2);
    EXPECT_EQ(waiting["cardnumber"].toString(), QStringLiteral("11010519491231002X"));
    // The lower bound leaves a slow machine 100 seconds between placing the order and reading it.
    EXPECT_GT(waiting["ordertimeover"].integerValue(), 1700);
    EXPECT_LE(waiting["ordertimeover"].integerValue(), 1800);
    const Value unpaid =
        api(QStringLiteral("user/order/list"), params({{QStringLiteral("type"), QStringLiteral("1")}}), code);
    // Guards the `at(0)` that follows. The order just placed has to stand first among the unpaid
    // ones.
    ASSERT_GT(unpaid["data"]["list"].count(), 0);
    EXPECT_EQ(unpaid["data"]["list"].at(0)["orderid"].toString(), orderid);

    // Another buyer cannot see or pay it.
    const QString other = signedIn(QStringLiteral("buyer01"));
    // The refusal is the same as for an order that does not exist, so it does not tell the other
    // buyer that the number is in use.
    EXPECT_EQ(
        api(QStringLiteral("alipay/pay"), params({{QStringLiteral("orderid"), orderid}}), other)["message"].toString(),
        QStringLiteral("订单不存在"));

    const Value trade = api(QStringLiteral("alipay/pay"), params({{QStringLiteral("orderid"), orderid}}), code);
    ASSERT_TRUE(trade["result"].boolValue()) << trade.toJson().constData();
    const QString text = trade["data"].toString();
    // The values in the trade text stand in double quotes, so the check includes them and cannot
    // match on part of a longer number.
    EXPECT_TRUE(text.contains(QStringLiteral("out_trade_no=\"%1\"").arg(orderid)));
    EXPECT_TRUE(text.contains(QStringLiteral("sign=\"")));

    // Wraps a status and a result the way the payment app reports them, each value in braces. Both
    // go through one call of `arg`, which fills them in a single pass; chained calls would read a
    // percent sign and digit inside the first value as another placeholder.
    const auto report = [&](const QString& status, const QString& result) {
        return api(QStringLiteral("alipay/update"),
                   params({{QStringLiteral("keyword"),
                            QStringLiteral("resultStatus={%1};memo={};result={%2}").arg(status, result)}}),
                   code);
    };
    // A cancelled payment changes nothing; the app's word that it paid, without the provider's
    // signature or with a made-up one, is refused and pays nothing.
    EXPECT_TRUE(report(QStringLiteral("6001"), QString())["result"].boolValue());
    EXPECT_EQ(orderOf(code, orderid)["state"].intValue(), 1);
    // This is exactly what a genuine result says before its signature, so the refusals below can
    // only come from the signature. It serves again as the expected start of the signed result.
    const QString claimed = text + QStringLiteral("&success=\"true\"");
    for (const QString& result :
         {claimed, claimed + QStringLiteral("&result_sign=\"%1\"").arg(QString(44, u'A')), QString()}) {
        // An empty result names no order at all, so it fails when the order is looked up; the
        // other two name a real order and fail at the signature.
        EXPECT_EQ(report(QStringLiteral("9000"), result)["message"].toString(),
                  result.isEmpty() ? QStringLiteral("订单不存在") : QStringLiteral("支付结果校验失败"))
            << result.toStdString();
        EXPECT_EQ(orderOf(code, orderid)["state"].intValue(), 1);
    }

    // The provider refuses an altered amount, settles the text handed out, and refuses to be
    // paid twice.
    QString altered = text;
    // Only the amount is replaced and the old signature stays in the text, so the two no longer
    // belong together.
    altered.replace(QRegularExpression(QStringLiteral("total_fee=\"[0-9.]+\"")), QStringLiteral("total_fee=\"0.01\""));
    EXPECT_EQ(provider(altered)["resultStatus"].toString(), QStringLiteral("4000"));
    EXPECT_EQ(orderOf(code, orderid)["state"].intValue(), 1);
    const Value settled = provider(text);
    ASSERT_EQ(settled["resultStatus"].toString(), QStringLiteral("9000")) << settled.toJson().constData();
    const QString signedResult = settled["result"].toString();
    EXPECT_TRUE(signedResult.startsWith(claimed + QStringLiteral("&result_sign=\"")));
    // The order is already paid here, before the app has reported anything: the provider's
    // settlement moves it from state 1 to 3, and the later report only confirms it.
    EXPECT_EQ(orderOf(code, orderid)["state"].intValue(), 3);
    const Value twice = provider(text);
    EXPECT_EQ(twice["resultStatus"].toString(), QStringLiteral("4000"));
    EXPECT_EQ(twice["memo"].toString(), QStringLiteral("该订单已支付，请勿重复付款"));

    // The signed result is believed as signed: an edited copy is not.
    QString edited = signedResult;
    // The edit changes only the case of one word, to show that the signature covers the exact text
    // and not merely its meaning.
    edited.replace(QStringLiteral("success=\"true\""), QStringLiteral("success=\"TRUE\""));
    EXPECT_EQ(report(QStringLiteral("9000"), edited)["message"].toString(), QStringLiteral("支付结果校验失败"));
    // Reporting the result of an order that is already settled is accepted and answers with its
    // state, so the app gets a success although the provider was first.
    const Value paid = report(QStringLiteral("9000"), signedResult);
    ASSERT_TRUE(paid["result"].boolValue()) << paid.toJson().constData();
    EXPECT_EQ(paid["data"]["state"].intValue(), 3);
    const Value done = orderOf(code, orderid);
    EXPECT_EQ(done["state"].intValue(), 3);
    // The T between date and time shows that a full moment was stored and not just a day.
    EXPECT_TRUE(done["paytime"].toString().contains(u'T'));
    // No new trade text is handed out for a paid order, so the app cannot start a second payment.
    EXPECT_EQ(
        api(QStringLiteral("alipay/pay"), params({{QStringLiteral("orderid"), orderid}}), code)["message"].toString(),
        QStringLiteral("订单已支付"));
    // Once paid, the coupon is the buyer's: another order of it is refused.
    EXPECT_EQ(api(QStringLiteral("user/mycoupon/favour"), form, code)["message"].toString(),
              QStringLiteral("您已购买过该优惠券"));
    // Type 2 lists the paid orders, as type 1 above listed the unpaid ones; the order has moved
    // from one list to the other.
    const Value paidTab =
        api(QStringLiteral("user/order/list"), params({{QStringLiteral("type"), QStringLiteral("2")}}), code);
    EXPECT_EQ(paidTab["data"]["list"].at(0)["orderid"].toString(), orderid);
}

namespace {

// A server of the test's own, whose clock the test moves, with a buyer signed in and a running
// coupon the buyer does not hold yet.
struct CouponOnOwnClock {
    // The members are initialised in the order they stand, and each needs those before it: the
    // server its directory, the sign-in the server's root, the coupon both the root and the
    // session. Destruction runs in reverse, so the server is gone before its directory is removed.
    // Keep the order when adding members.
    QTemporaryDir data;
    ServerProcess server{data.path(), {QStringLiteral("--test-hooks")}};
    QString root = server.root();
    QString code = signedIn(QStringLiteral("buyer02"), QString(), root);
    // Moving the clock by 0 changes nothing and returns this server's present time, which
    // freshCoupon needs in place of the shared server's.
    QString coupon = freshCoupon(code, root, advanceClock(0, root));
};

}  // namespace

// An order whose lock ran out has lapsed: the provider refuses the text handed out for it.
TEST(OrderRoutes, TheProviderRefusesALapsedOrder)
{
    const CouponOnOwnClock own;
    ASSERT_FALSE(own.coupon.isEmpty());
    const Value order = api(QStringLiteral("user/mycoupon/favour"), buyerForm({{QStringLiteral("id"), own.coupon}}),
                            own.code, own.root);
    ASSERT_TRUE(order["result"].boolValue()) << order.toJson().constData();
    // The trade text must be fetched while the order still waits, so that the provider later gets
    // one that was rightly handed out.
    const Value trade =
        api(QStringLiteral("alipay/pay"), params({{QStringLiteral("orderid"), order["data"]}}), own.code, own.root);
    ASSERT_TRUE(trade["result"].boolValue());
    // The order's message is its lock in seconds; one more puts the clock just past it, so a lock
    // of 1800 moves it by 1801. The root names the test's own server, which leaves the clock of
    // the shared one alone.
    advanceClock(order["message"].toString().toDouble() + 1, own.root);
    // The text is unaltered and its signature fits, so the refusal can only be due to the order
    // having lapsed. The memo differs from the one for an order already paid.
    const Value refused = provider(trade["data"].toString(), own.root);
    EXPECT_EQ(refused["resultStatus"].toString(), QStringLiteral("4000"));
    EXPECT_EQ(refused["memo"].toString(), QStringLiteral("交易已关闭"));
    // State 6 is the lapsed order, as opposed to 1 for waiting and 3 for paid.
    EXPECT_EQ(api(QStringLiteral("user/order/show"), params({{QStringLiteral("orderid"), order["data"]}}), own.code,
                  own.root)["data"]["state"]
                  .intValue(),
              6);
}

// A lapsed order gives back all it held: orders of five coupons left to lapse one after another
// take none out of sale.
TEST(OrderRoutes, ALapsedOrderGivesBackEveryCouponItHeld)
{
    // Needs its own clock as well: three locks have to run out one after another, which no test
    // could wait for.
    const CouponOnOwnClock own;
    ASSERT_FALSE(own.coupon.isEmpty());
    // Reads the count from the server at each call, so it can be compared before, during and after
    // an order.
    const auto sold = [&] {
        return api(QStringLiteral("coupon/show"), params({{QStringLiteral("id"), own.coupon}}), own.code,
                   own.root)["data"]["salenumber"]
            .integerValue();
    };
    const qint64 before = sold();
    // Three rounds, because a loss on each lapse would add up. If only one of the five coupons
    // came back, the first round would already end at before + 4.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // This endpoint takes the coupon as `fid` and the identity number as `certificate`, so the
        // latter is copied from the common form under its second name.
        Value form = buyerForm({{QStringLiteral("fid"), own.coupon}, {QStringLiteral("number"), QStringLiteral("5")}});
        form.set(QStringLiteral("certificate"), form[QStringLiteral("idnumber")]);
        const Value order = api(QStringLiteral("user/coupon/add"), form, own.code, own.root);
        ASSERT_TRUE(order["result"].boolValue()) << order.toJson().constData();
        // All five are held at once, not one for the order.
        EXPECT_EQ(sold(), before + 5);
        // Time passing alone is not what is checked here: the lock has to be over before the
        // orders are next read.
        advanceClock(order["message"].toString().toDouble() + 1, own.root);
        // Orders are read, and what lapsed gives its coupons back.
        api(QStringLiteral("user/order/list"), params({}), own.code, own.root);
        // Back to the starting count exactly, so the next round begins from the same stock.
        EXPECT_EQ(sold(), before);
    }
}

TEST(OrderRoutes, AFlashSaleRoomGoesToOneBuyer)
{
    const Value sales =
        api(QStringLiteral("seckill/list"), params({{QStringLiteral("pagesize"), QStringLiteral("100")}}));
    QString running;
    // Remembers the index of the chosen sale, to find it at the same place once it is sold. It
    // stays -1 only if no sale is found, and the assertion after the loop ends the test in that
    // case.
    qsizetype place = -1;
    for (qsizetype i = 0; i < sales["data"]["list"].count() && running.isEmpty(); ++i) {
        const Value row = sales["data"]["list"].at(i);
        // The sale must be running (stype 2) and unsold, since an upcoming or ended one would be
        // refused for another reason.
        if (row["stype"].intValue() == 2 && !row["issold"].boolValue()) {
            running = row["id"].toString();
            place = i;
        }
    }
    ASSERT_FALSE(running.isEmpty());
    // The paytype of 2 asks to pay offline, which gives the order a much longer lock than the half
    // hour of the coupon order.
    const Value form = buyerForm({{QStringLiteral("id"), running},
                                  {QStringLiteral("paytype"), QStringLiteral("2")},
                                  {QStringLiteral("sex"), QStringLiteral("1")}});
    const Value first = api(QStringLiteral("user/mycoupon/skill"), form, signedIn(QStringLiteral("buyer02")));
    ASSERT_TRUE(first["result"].boolValue()) << first.toJson().constData();
    // Offline: the buyer has days to pay at the sales office.
    EXPECT_EQ(first["message"].toString(), QStringLiteral("259200"));
    // The buyer's own form again gets the order back; another buyer finds the room taken.
    EXPECT_EQ(api(QStringLiteral("user/mycoupon/skill"), form, signedIn(QStringLiteral("buyer02")))["data"].toString(),
              first["data"].toString());
    EXPECT_EQ(
        api(QStringLiteral("user/mycoupon/skill"), form, signedIn(QStringLiteral("buyer01")))["message"].toString(),
        QStringLiteral("该房源已被抢购"));
    const Value detail = api(QStringLiteral("seckill/show"), params({{QStringLiteral("id"), running}}));
    EXPECT_TRUE(detail["data"]["issold"].boolValue());
    // The room is a record of its own, reached through the sale's `rid`. It must be marked sold
    // too, or it could still be ordered outside the sale.
    const Value room =
        api(QStringLiteral("newhouse/room/show"), params({{QStringLiteral("id"), detail["data"]["rid"]}}));
    EXPECT_TRUE(room["data"]["sold"].boolValue());

    // The sale is over wherever it shows: ended, with no time left, its end passed, listed where it
    // stood among the sales still to be had, and the project's offer until its time is up.
    const qint64 now = sharedServerNow();
    EXPECT_EQ(detail["data"]["stype"].intValue(), 3);
    // If the end cannot be read, `now` takes its place, and now < now is false, so a bad time
    // fails the check and does not slip through.
    EXPECT_LT(ServerTime::parse(detail["data"]["endtime"].toString()).value_or(now), now);
    // The end was moved forward to the purchase, but it may not come before the start. The
    // defaults again make an unreadable time fail: a missing start becomes `now`, which is later
    // than the end, and a missing end becomes 0.
    EXPECT_LE(ServerTime::parse(detail["data"]["starttime"].toString()).value_or(now),
              ServerTime::parse(detail["data"]["endtime"].toString()).value_or(0));
    const Value after =
        api(QStringLiteral("seckill/list"), params({{QStringLiteral("pagesize"), QStringLiteral("100")}}));
    // Both lists were asked for with the same page size, so the index found earlier still means
    // the same place.
    const Value row = after["data"]["list"].at(place);
    EXPECT_EQ(row["id"].toString(), running) << "the sold sale keeps its place in the list";
    EXPECT_EQ(row["stype"].intValue(), 3);
    EXPECT_TRUE(row["surplustime"].isNull());
    // The list and the detail must name the same end, the moved one and not the one first planned.
    EXPECT_EQ(row["endtime"], detail["data"]["endtime"]);
    const Value page = api(QStringLiteral("newhouse/show"), params({{QStringLiteral("hid"), detail["data"]["hid"]}}));
    const Value offer = page["data"]["newfavorable"];
    // Another offer of the project with ftype 3 or 4 may stand before the sold sale, and then
    // there is nothing to compare. Kinds 1 and 2 are not excused: the sold sale has to come ahead
    // of them.
    if (offer["ftype"].intValue() != 3 && offer["ftype"].intValue() != 4) {
        EXPECT_EQ(offer["ftype"].intValue(), 5) << "shown sold on the project page, not dropped";
        EXPECT_EQ(offer["fid"].toString(), running);
    }

    // The project's 抢 tag stays only while it has a sale still to be had.
    SQLite::Database db(sharedDatabasePath().toStdString(), SQLite::OPEN_READONLY);
    const qint64 hid = detail["data"]["hid"].toString().toLongLong();
    // The same two conditions that keep a sale to be had: unsold, and its end still ahead. EXISTS
    // gives exactly one row, 0 or 1, so the single step must succeed.
    SQLite::Statement open(db, "SELECT EXISTS (SELECT 1 FROM seckills WHERE hid = ? AND sold = 0 AND ends_at > ?)");
    open.bind(1, static_cast<int64_t>(hid));
    open.bind(2, static_cast<int64_t>(now));
    ASSERT_TRUE(open.executeStep());
    const std::optional<Value> project = ProjectRows::summaryOf(db, hid);
    ASSERT_TRUE(project);
    // The project may have other sales, so the expected tag is worked out from the rows and not
    // assumed to be off.
    EXPECT_EQ((*project)["qiang"].boolValue(), open.getColumn(0).getInt() != 0) << hid;
}

TEST(OrderRoutes, GroupPurchaseSignUpIsOncePerBuyer)
{
    const QString code = signedIn(QStringLiteral("buyer02"));
    const Value list =
        api(QStringLiteral("grouppurchase/list"), params({{QStringLiteral("pagesize"), QStringLiteral("100")}}));
    QString open;
    QString hid;
    const qint64 now = sharedServerNow();
    for (const Value& row : list["data"]["list"].elements()) {
        // The defaults are chosen to fail the test they stand in: an unreadable start counts as
        // now + 1, not yet begun, and an unreadable sign-up end as `now`, already closed.
        if (ServerTime::parse(row["starttime"].toString()).value_or(now + 1) <= now &&
            ServerTime::parse(row["signtime"].toString()).value_or(now) > now) {
            open = row["id"].toString();
            hid = row["hid"].toString();
            break;
        }
    }
    ASSERT_FALSE(open.isEmpty());
    // Read before signing up, as the base for the comparison below.
    const qint64 joined =
        api(QStringLiteral("grouppurchase/show"), params({{QStringLiteral("id"), open}}))["data"]["joinnum"]
            .integerValue();
    const Value enrolled =
        api(QStringLiteral("newhouse/grouppurchase/enroll"), params({{QStringLiteral("id"), open}}), code);
    ASSERT_TRUE(enrolled["result"].boolValue()) << enrolled.toJson().constData();
    // The second attempt comes from the same buyer and has to be turned away without being
    // counted.
    EXPECT_EQ(
        api(QStringLiteral("newhouse/grouppurchase/enroll"), params({{QStringLiteral("id"), open}}), code)["message"]
            .toString(),
        QStringLiteral("您已报名该团购"));
    const Value detail = api(QStringLiteral("grouppurchase/show"), params({{QStringLiteral("id"), open}}), code);
    // Two attempts were made and the number may have grown by one only.
    EXPECT_EQ(detail["data"]["joinnum"].integerValue(), joined + 1);
    EXPECT_TRUE(detail["data"]["isenroll"].boolValue());
    // The room subscription form offers it, and the activities list shows it.
    const Value mine = api(QStringLiteral("user/mycoupon/group"), params({{QStringLiteral("hid"), hid}}), code);
    // Exactly one entry: the list is limited to this project and to what the buyer has joined.
    ASSERT_EQ(mine["data"]["list"].count(), 1);
    EXPECT_EQ(mine["data"]["list"].at(0)["id"].toString(), open);
    const Value activities = api(QStringLiteral("user/mycollection/activity"), Value::dictionary(), code);
    EXPECT_EQ(activities["data"]["list"].at(0)["id"].toString(), open);
}

TEST(OrderRoutes, AWithdrawalTakesTheChosenItemsOnce)
{
    const QString code = signedIn(QStringLiteral("曾雯"));
    // A cashtype of 1 asks for the items that can still be withdrawn, without those already paid
    // out.
    const Value bill = api(QStringLiteral("user/bill/list"), params({{QStringLiteral("cashtype"), 1}}), code);
    ASSERT_TRUE(bill["result"].boolValue()) << bill.toJson().constData();
    // The key is spelled `detial` in the reply, and the client reads it under that spelling.
    const Value items = bill["data"]["detial"];
    ASSERT_GE(items.count(), 2);
    // Amounts to the cent: the sums are exact.
    const auto money = [](const Value& value) { return kit::Money::fromValue(value).value_or(kit::Money()); };
    kit::Money chosen;
    QStringList ids;
    for (int i = 0; i < 2; ++i) {
        ids << items.at(i)["id"].toString();
        chosen += money(items.at(i)["incomemoney"]);
    }
    const kit::Money balance = money(bill["data"]["balance"]);
    // The pay password is sent as the app's hash of it and not as typed.
    const QString payPassword = appPasswordHash(QStringLiteral("666666"));
    // Leaves the field out altogether when the value is absent, which lets the loop below tell a
    // missing password from an empty one.
    const auto apply = [&](const QString& chosenIds, const Value& safepassword) {
        Value form = params({{QStringLiteral("id"), chosenIds}});
        if (!safepassword.isAbsent())
            form.set(QStringLiteral("safepassword"), safepassword);
        return api(QStringLiteral("user/bill/apply"), form, code);
    };

    // The session alone withdraws nothing: without the pay password, or with a wrong one, the
    // items and the balance stay.
    const qint64 recordsBefore =
        api(QStringLiteral("user/bill/record"), Value::dictionary(), code)["data"]["count"].integerValue();
    // Three ways to be wrong: no field at all, an empty one, and the hash of another password.
    for (const Value& wrong : {Value(), Value(QString()), Value(appPasswordHash(QStringLiteral("123456")))}) {
        const Value refused = apply(ids.join(u','), wrong);
        EXPECT_FALSE(refused["result"].boolValue()) << refused.toJson().constData();
        // Looks only for the words for the pay password, so the refusals may differ in the rest of
        // their wording.
        EXPECT_TRUE(refused["message"].toString().contains(QStringLiteral("安全密码"))) << refused.toJson().constData();
    }
    EXPECT_EQ(money(api(QStringLiteral("user/bill/list"), params({{QStringLiteral("cashtype"), 1}}),
                        code)["data"]["balance"]),
              balance);
    // No record may be left behind by a refused attempt either, not even one in a failed state.
    EXPECT_EQ(api(QStringLiteral("user/bill/record"), Value::dictionary(), code)["data"]["count"].integerValue(),
              recordsBefore);

    const Value applied = apply(ids.join(u','), payPassword);
    ASSERT_TRUE(applied["result"].boolValue()) << applied.toJson().constData();
    // Exact equality is possible because Money counts in whole cents; with floating-point sums the
    // two sides could differ in the last digit.
    EXPECT_EQ(money(applied["data"]["balance"]), balance - chosen);
    // The password is right this time, so the refusal is about the item, which belongs to the
    // first withdrawal by now.
    EXPECT_EQ(apply(ids.first(), payPassword)["message"].toString(), QStringLiteral("提现项目不存在或已提现"));
    const Value records = api(QStringLiteral("user/bill/record"), Value::dictionary(), code);
    // The newest record comes first, so this is the withdrawal just made, and its amount must be
    // the sum of the two items.
    const Value newest = records["data"]["list"].at(0);
    EXPECT_EQ(money(newest["incomemoney"]), chosen);
    EXPECT_EQ(newest["state"].intValue(), 2);
    // The items left the withdrawable list but stay in the bill.
    const Value left = api(QStringLiteral("user/bill/list"), params({{QStringLiteral("cashtype"), 1}}), code);
    // The subtraction holds as long as the withdrawable items fit on one page, since later items
    // would otherwise move up and fill the gap.
    EXPECT_EQ(left["data"]["detial"].count(), items.count() - 2);
    QStringList inBill;
    // Asked for without a cashtype, the bill includes items that have been withdrawn.
    for (const Value& item :
         api(QStringLiteral("user/bill/list"), Value::dictionary(), code)["data"]["detial"].elements())
        inBill << item["id"].toString();
    EXPECT_TRUE(inBill.contains(ids.first()) && inBill.contains(ids.last()));
}

TEST(OrderRoutes, HostileInputIsRefusedNotCrashed)
{
    const QString code = signedIn(QStringLiteral("buyer02"));
    // Would change the meaning of an SQL statement if it were pasted into one and not handled as a
    // value.
    const QString quote = QStringLiteral("1' OR '1'='1");
    // Far beyond the largest 64-bit integer, 9223372036854775807, so reading it as a number has to
    // fail cleanly and not wrap round to some other id.
    const QString huge = QStringLiteral("99999999999999999999999");
    // `message` is the exact refusal expected, and `signedIn` tells whether the request carries a
    // session; without one, the endpoints that need it must ask for a sign-in first.
    struct Case {
        const char* endpoint;
        Value params;
        const char* message;
        bool signedIn;
    };
    // Each case has one thing wrong and the rest acceptable, so the message shows which check
    // refused it. The identity number ending in 1, for example, is the valid one with only its
    // check character X replaced. When a check is added to an endpoint, make sure that it does not
    // answer before the one a case is meant for.
    const Case cases[] = {
        {"coupon/list", params({{QStringLiteral("websitecode"), QStringLiteral("xx")}}), "未找到该城市", false},
        {"coupon/list", params({{QStringLiteral("htype"), QStringLiteral("7")}}), "楼盘类型不正确", false},
        {"newhouse/seckill/list", params({{QStringLiteral("hid"), quote}}), "楼盘不存在", false},
        {"coupon/show", params({{QStringLiteral("id"), huge}}), "该优惠不存在", false},
        {"seckill/show", Value::dictionary(), "缺少优惠编号", false},
        {"grouppurchase/show", params({{QStringLiteral("id"), QStringLiteral("-3")}}), "该优惠不存在", false},
        {"newhouse/grouppurchase/enroll", params({{QStringLiteral("id"), QStringLiteral("1")}}), "请先登录", false},
        {"newhouse/grouppurchase/enroll", params({{QStringLiteral("id"), quote}}), "该团购不存在", true},
        {"user/mycoupon/favour", buyerForm({{QStringLiteral("id"), QStringLiteral("1")}}), "请先登录", false},
        {"user/mycoupon/favour", buyerForm({{QStringLiteral("id"), huge}}), "该优惠券不存在", true},
        {"user/mycoupon/favour",
         buyerForm({{QStringLiteral("id"), QStringLiteral("1")}, {QStringLiteral("userid"), QStringLiteral("10001")}}),
         "用户信息不符，请重新登录", true},
        {"user/mycoupon/skill",
         buyerForm({{QStringLiteral("id"), QStringLiteral("1")}, {QStringLiteral("tel"), QStringLiteral("12345")}}),
         "请输入正确的手机号码", true},
        {"user/mycoupon/skill",
         buyerForm({{QStringLiteral("id"), QStringLiteral("1")}, {QStringLiteral("name"), QStringLiteral("   ")}}),
         "请输入姓名", true},
        {"user/mycoupon/skill",
         buyerForm({{QStringLiteral("id"), QStringLiteral("1")},
                    {QStringLiteral("idnumber"), QStringLiteral("110105194912310021")}}),
         "请输入正确的证件号码", true},
        {"user/mycoupon/skill",
         buyerForm({{QStringLiteral("id"), QStringLiteral("1")}, {QStringLiteral("ctype"), QStringLiteral("x")}}),
         "证件类型不正确", true},
        {"user/mycoupon/skill",
         buyerForm({{QStringLiteral("id"), QStringLiteral("1")}, {QStringLiteral("paytype"), QStringLiteral("3")}}),
         "请选择支付方式", true},
        {"user/mycoupon/number", buyerForm({{QStringLiteral("id"), Value::dictionary({{QStringLiteral("a"), 1}})}}),
         "该排号活动不存在", true},
        {"user/mycoupon/house", buyerForm({{QStringLiteral("id"), QStringLiteral("1")}}), "房源不存在", true},
        {"user/mycoupon/house",
         buyerForm({{QStringLiteral("id"), QStringLiteral("1001011011")},
                    {QStringLiteral("paytype"), QStringLiteral("1")},
                    {QStringLiteral("otype"), QStringLiteral("9")}}),
         "付款方式不正确", true},
        {"user/mycoupon/availablefavs", params({{QStringLiteral("hid"), huge}}), "楼盘不存在", true},
        {"user/order/list", params({{QStringLiteral("type"), QStringLiteral("9")}}), "订单类型不正确", true},
        {"user/order/show", params({{QStringLiteral("orderid"), QStringLiteral("20151001")}}), "订单不存在", true},
        {"user/order/show", params({{QStringLiteral("orderid"), quote}}), "订单不存在", true},
        {"alipay/pay", Value::dictionary(), "订单不存在", true},
        {"alipay/update", params({{QStringLiteral("keyword"), QStringLiteral("paid")}}), "支付结果无法识别", true},
        {"alipay/update", params({{QStringLiteral("keyword"), QString(9000, u'{')}}), "支付结果无法识别", true},
        {"alipay/update",
         params({{QStringLiteral("keyword"),
                  QStringLiteral("resultStatus={9000};memo={};result={out_trade_no=\"20151001\"}")}}),
         "订单不存在", true},
        {"user/bill/list", Value::dictionary(), "请先登录", false},
        {"user/bill/apply", Value::dictionary(), "请选择要提现的项目", true},
        {"user/bill/apply", params({{QStringLiteral("id"), QStringLiteral("1,x")}}), "提现项目不正确", true},
        {"user/bill/apply", params({{QStringLiteral("id"), QStringLiteral("1")}}), "请先设置提现账户", true},
        {"user/coment/list", params({{QStringLiteral("type"), QStringLiteral("3")}}), "评论类型不正确", true},
        {"user/mycollection/newhouse", Value::dictionary(), "请先登录", false},
        {"radar/add", params({{QStringLiteral("address"), QString(101, u'路')}}), "请输入想买的位置", true},
    };
    // The cases run one after another against the same server, so a reply to a later case also
    // shows that the earlier ones did not bring it down.
    for (const Case& c : cases) {
        // An empty code sends the request as signed out.
        const Value reply = api(QString::fromLatin1(c.endpoint), c.params, c.signedIn ? code : QString());
        EXPECT_FALSE(reply["result"].boolValue()) << c.endpoint << " " << c.params.toJson().constData();
        EXPECT_EQ(reply["message"].toString(), QString::fromUtf8(c.message))
            << c.endpoint << " " << c.params.toJson().constData();
    }
}

TEST(OrderRoutes, RecordsPageInBothSpellings)
{
    const QString code = signedIn(QStringLiteral("demo"));
    for (const char* endpoint : {"user/order/list", "user/bill/record", "user/inandout"}) {
        const Value all =
            api(QString::fromLatin1(endpoint), params({{QStringLiteral("pagesize"), QStringLiteral("100")}}), code);
        ASSERT_TRUE(all["result"].boolValue()) << endpoint << all.toJson().constData();
        const qint64 total = all["data"]["count"].integerValue();
        // At least two rows are needed, because the second page of size 1 is compared below.
        ASSERT_GE(total, 2) << endpoint;
        const Value lower = api(QString::fromLatin1(endpoint),
                                params({{QStringLiteral("currentpage"), QStringLiteral("2")},
                                        {QStringLiteral("pagesize"), QStringLiteral("1")}}),
                                code);
        const Value upper = api(QString::fromLatin1(endpoint),
                                params({{QStringLiteral("currentPage"), QStringLiteral("2")},
                                        {QStringLiteral("pageSize"), QStringLiteral("1")}}),
                                code);
        EXPECT_EQ(lower["data"]["list"].toJson(), upper["data"]["list"].toJson()) << endpoint;
        // Page 2 at one row a page skips (2 - 1) * 1 = 1 row, so it must hold the second row of
        // the full list. If the page number were ignored, both spellings would still agree with
        // each other, and only this check would notice.
        EXPECT_EQ(lower["data"]["list"].at(0).toJson(), all["data"]["list"].at(1).toJson()) << endpoint;
    }
}

// The bill pages like every other list: a page of the size asked for (10 unless asked), the
// pages together every item once, newest first; the balance is the whole account's on every page,
// and the withdrawable items (cashtype 1) page the same way.
TEST(OrderRoutes, TheBillPagesByItsPageSize)
{
    const QString code = signedIn(QStringLiteral("buyer01"));
    {
        // The rows are written straight into the shared server's database. The block closes the
        // connection before the server is asked, so no open statement of the test is in its way.
        SQLite::Database db(sharedDatabasePath().toStdString(), SQLite::OPEN_READWRITE);
        SQLite::Statement item(db,
                               "INSERT INTO bill_items (userid, customer, ctype, business, incometype, "
                               "incomemoney_cents, incometime) VALUES (10002, ?, 2, '推荐客户到访', 1, 10000, ?)");
        // Thirteen items make one full page of 10 and a rest of 3. They have no withdrawalid, so
        // they count as withdrawable as well.
        for (int n = 0; n < 13; ++n) {
            Sql::bind(item, 1, QStringLiteral("客户%1").arg(n));
            // Each item is a day older than the one before: item 0 is one day old and item 12
            // thirteen days. Sorted newest first, the names therefore run from 0 to 12.
            item.bind(2, static_cast<int64_t>(sharedServerNow() - 86400 * (n + 1)));
            item.exec();
            // SQLite refuses new values for a statement that has been stepped and not reset.
            item.reset();
        }
    }
    // With no size given, the field is left out of the request, which is how the default page size
    // gets tested. A refused request fails the test here, so callers can go straight to the data.
    const auto page = [&](int number, std::optional<int> size, bool withdrawable = false) {
        Value form = params({{QStringLiteral("currentpage"), number}});
        if (size)
            form.set(QStringLiteral("pagesize"), *size);
        if (withdrawable)
            form.set(QStringLiteral("cashtype"), 1);
        const Value reply = api(QStringLiteral("user/bill/list"), form, code);
        EXPECT_TRUE(reply["result"].boolValue()) << reply.toJson().constData();
        return reply["data"];
    };
    // Both views must give the same 13 items. The exact numbers hold only while this buyer has no
    // other bill items, so a test that adds some for the same account would break them.
    for (const bool withdrawable : {false, true}) {
        SCOPED_TRACE(withdrawable ? "withdrawable" : "all");
        const Value first = page(1, std::nullopt, withdrawable);
        // The first page came with the default size and this one asks for 10; the two fit together
        // only if the default is 10 as well.
        const Value second = page(2, 10, withdrawable);
        ASSERT_EQ(first["detial"].count(), 10);
        ASSERT_EQ(second["detial"].count(), 3);
        EXPECT_EQ(first["count"].integerValue(), 13);
        EXPECT_EQ(first["balance"].toJson(), second["balance"].toJson());
        // 13 * 10000 cents are 1300 yuan. A balance summed over the first page alone would be 10 *
        // 10000, or 1000 yuan.
        EXPECT_EQ(kit::Money::fromValue(first["balance"])->cents(), 13 * 10000);
        QStringList names;
        for (const Value& list : {first["detial"], second["detial"]})
            for (const Value& item : list.elements())
                names << item["username"].toString();
        EXPECT_EQ(names.first(), QStringLiteral("客户0"));
        EXPECT_EQ(names.last(), QStringLiteral("客户12"));
        // No name may repeat across the two pages: with 13 rows and 13 different names, each item
        // came exactly once.
        EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), 13);
        // A page past the end is an ordinary reply with an empty list, not a refusal.
        EXPECT_EQ(page(3, 10, withdrawable)["detial"].count(), 0);
    }
}

TEST(OrderRoutes, TheTradeTextKeepsItsValuesQuoted)
{
    // The title has quotes of its own, while the trade text uses the same character to mark where
    // a value ends.
    const QString a = OrderRoutes::tradeText(20151001, QStringLiteral("某\"楼盘\"优惠券"), kit::Money::fromYuan(1000));
    // The amount is written with both decimals even when it is a whole number of yuan.
    EXPECT_TRUE(a.contains(QStringLiteral("total_fee=\"1000.00\"")));
    EXPECT_FALSE(a.contains(QStringLiteral("\"楼盘\"")));  // quotes would end the value early
}

// Every amount a reply carries is a plain number, exact to the cent: never written with an exponent
// (100000, not 1e+05), whatever its size; and an order's `price` in its detail is what it costs to pay.
TEST(OrderRoutes, MoneyIsWrittenPlainAndToTheCent)
{
    // Asked as the demo user, who has orders in every state.
    static const QRegularExpression exponent(
        QStringLiteral("\"(price|money|totalprice|oldprice|newprice|currentprice|buypay|value)\":-?[0-9.]+[eE]"));
    // Looks at the raw body before it is parsed, because 1e+05 and 100000 give the same number
    // once read. The pattern finds \"price\":1e+05 but not \"price\":100000, and only under the
    // listed keys; a new money field has to be added there to be covered.
    const auto plain = [&](const QString& endpoint, const Value& form) {
        const servertest::HttpResult answer = post(endpoint, form);
        EXPECT_FALSE(exponent.match(QString::fromUtf8(answer.body)).hasMatch())
            << endpoint.toStdString() << ": " << answer.body.constData();
        return answer.json();
    };

    // A coupon of a hundred thousand yuan, the size that was written "1e+05".
    const Value coupons =
        plain(QStringLiteral("coupon/list"), demo({{QStringLiteral("pagesize"), QStringLiteral("100")}}));
    // The first coupon is used below, so the list may not be empty.
    ASSERT_GT(coupons["data"]["list"].count(), 0);
    const QString fid = coupons["data"]["list"].at(0)["fid"].toString();
    {
        // Changes the coupon in the shared database and does not put it back, so tests that run
        // later see the new price. The connection is closed before the server reads the row.
        SQLite::Database db(sharedDatabasePath().toStdString(), SQLite::OPEN_READWRITE);
        // The two columns hold the amount in different units: price_cents is 10000000 cents, and
        // `value` is the text 100000 in yuan. Both have to come out as the same money.
        SQLite::Statement dear(
            db, "UPDATE coupons SET price_cents = 10000000, value = '100000', valuetype = 1 WHERE id = ?");
        dear.bind(1, static_cast<int64_t>(fid.toLongLong()));
        dear.exec();
    }
    const Value coupon = plain(QStringLiteral("coupon/show"), demo({{QStringLiteral("id"), fid}}));
    EXPECT_EQ(kit::Money::fromValue(coupon["data"]["price"])->cents(), 10000000);
    EXPECT_EQ(kit::Money::fromValue(coupon["data"]["value"])->cents(), 10000000);

    const Value sales =
        plain(QStringLiteral("seckill/list"), demo({{QStringLiteral("pagesize"), QStringLiteral("100")}}));
    for (const Value& row : sales["data"]["list"].elements()) {
        const Value sale = plain(QStringLiteral("seckill/show"), demo({{QStringLiteral("id"), row["id"]}}));
        // Checks only that the price can be read as money; its size differs from sale to sale.
        EXPECT_TRUE(kit::Money::fromValue(sale["data"]["newprice"]));
        const Value room =
            plain(QStringLiteral("newhouse/room/show"), demo({{QStringLiteral("id"), sale["data"]["rid"]}}));
        // 5000000 cents are 50000 yuan, the same for the room of each sale, whatever the room
        // itself costs.
        EXPECT_EQ(kit::Money::fromValue(room["data"]["buypay"])->cents(), 5000000);
        // The reply is not kept: the check for exponents inside `plain` is all that is wanted of
        // it.
        plain(QStringLiteral("user/payhouse/payadd"), demo({{QStringLiteral("rid"), sale["data"]["rid"]}}));
    }

    const Value orders =
        plain(QStringLiteral("user/order/list"), demo({{QStringLiteral("pagesize"), QStringLiteral("100")}}));
    // Without orders the loop would pass without checking anything.
    ASSERT_GT(orders["data"]["list"].count(), 0) << orders.toJson().constData();
    for (const Value& row : orders["data"]["list"].elements()) {
        const Value detail =
            plain(QStringLiteral("user/order/show"), demo({{QStringLiteral("orderid"), row["orderid"]}}));
        const auto toPay = kit::Money::fromValue(detail["data"]["price"]);
        // The optional is dereferenced below, so a missing price has to end the test here.
        ASSERT_TRUE(toPay);
        EXPECT_EQ(*toPay, *kit::Money::fromValue(detail["data"]["totalprice"]));
        // In the list `price` is for one piece, while in the detail it is the whole amount: five
        // coupons at 1000 yuan show 1000 in the list and 5000 in the detail.
        EXPECT_EQ(*toPay, kit::Money::fromValue(row["price"])->times(row["number"].integerValue()));
    }
}
