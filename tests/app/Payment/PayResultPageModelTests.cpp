// What the pay result pages show and where they lead per order kind, without widgets.
#include "Deal/Payment/PayResultPageModel.h"

#include <gtest/gtest.h>

using kit::Value;
using namespace PayResultPageModel;

namespace {

// The target lists are compared whole, so a changed order of screens fails just as a missing
// screen does. The offline page has lists of its own, and the goods key checked at the end is the
// kind of argument the next test hands to orderOf.
TEST(PayResultPageModel, EachKindReturnsToItsOwnScreensAndTellsThemWhenPaid)
{
    // Among these rows only the room's list depends on the outcome: paid it is RoomPage alone,
    // unpaid it has OfferInfo in front. The coupon's list is the same both ways.
    const struct {
        const char* what;
        PayOrderKind kind;
        bool success;
        std::vector<ReturnTo> online;
    } cases[] = {
        {"coupon", PayOrderKind::Coupon, true, {ReturnTo::OfferInfo, ReturnTo::OrderDetail, ReturnTo::OfferDetail}},
        {"coupon not paid",
         PayOrderKind::Coupon,
         false,
         {ReturnTo::OfferInfo, ReturnTo::OrderDetail, ReturnTo::OfferDetail}},
        {"flash sale", PayOrderKind::FlashSale, true, {ReturnTo::OfferInfo, ReturnTo::OrderDetail}},
        {"queue", PayOrderKind::RoomNumber, true, {ReturnTo::ProjectPage, ReturnTo::OrderDetail}},
        {"room", PayOrderKind::RoomSubscription, true, {ReturnTo::RoomPage}},
        {"room not paid", PayOrderKind::RoomSubscription, false, {ReturnTo::OfferInfo, ReturnTo::RoomPage}},
        {"no kind", PayOrderKind::None, true, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(onlineTargets(c.kind, c.success), c.online) << c.what;

    // A success tells where it returns; a failure nobody.
    EXPECT_TRUE(onlineTells(true)) << "every target, a flash sale's page too";
    EXPECT_FALSE(onlineTells(false));

    // Offline lists are shorter than the online ones: the queue keeps only ProjectPage and drops
    // OrderDetail, and a coupon yields an empty list, so callers must cope with having no target.
    EXPECT_EQ(offlineTargets(PayOrderKind::RoomNumber), std::vector{ReturnTo::ProjectPage});
    EXPECT_EQ(offlineTargets(PayOrderKind::FlashSale), std::vector{ReturnTo::OfferInfo});
    EXPECT_EQ(offlineTargets(PayOrderKind::RoomSubscription), std::vector{ReturnTo::RoomPage});
    EXPECT_TRUE(offlineTargets(PayOrderKind::Coupon).empty());
    EXPECT_EQ(offlineGoodsKey(PayOrderKind::RoomNumber), "hname");
    EXPECT_EQ(offlineGoodsKey(PayOrderKind::RoomSubscription), "name");
}

TEST(PayResultPageModel, TheOrderBlockShowsWhatCameAndNothingForWhatDidNot)
{
    // Both "hname" and "name" are present on purpose: goods comes out as 锦城苑 and not 排号 only if
    // the key passed as second argument picks the field.
    const OrderBlock order = orderOf(Value::dictionary({{"username", "张伟"},
                                                        {"cardnumber", "11010519491231002X"},
                                                        {"hname", "锦城苑"},
                                                        {"name", "排号"},
                                                        {"price", "20000.5"},
                                                        {"saleaddress", "天府大道1号"}}),
                                     "hname");
    EXPECT_EQ(order.buyer, "张伟");
    EXPECT_EQ(order.cardNumber, "11010519491231002X");
    EXPECT_EQ(order.goods, "锦城苑");
    EXPECT_EQ(order.amount, "20000.5");
    EXPECT_EQ(order.address, "售楼处地址：天府大道1号");

    // Two ways of having no value meet here: cardnumber and price are present but null, the other
    // fields are absent. The null ones must come out as empty text.
    const OrderBlock empty =
        orderOf(Value::dictionary({{"cardnumber", Value::null()}, {"price", Value::null()}}), "name");
    EXPECT_EQ(empty.cardNumber, "") << "never \"<null>\"";
    EXPECT_EQ(empty.amount, "");

    // A handed order is read by other keys than orderOf uses: here "name" is the buyer and the
    // goods come from "goodsName". The number and the total are numeric, so this also checks their
    // text form: 12345 gives "12345" and 100000.0 gives "100000" without a fraction.
    const OrderBlock handed = handedOrder(
        Value::dictionary({{"name", "李娜"}, {"idnumber", 12345}, {"goodsName", "认购"}, {"totalPrice", 100000.0}}));
    EXPECT_EQ(handed.buyer, "李娜");
    EXPECT_EQ(handed.cardNumber, "12345");
    EXPECT_EQ(handed.goods, "认购");
    EXPECT_EQ(handed.amount, "100000");
    // This older caption ends in an ASCII colon, whereas orderOf's address above has a full-width
    // one; the two strings are not interchangeable.
    EXPECT_EQ(olderOfflineAddress(Value::dictionary({{"address", "天府大道1号"}})), "售楼处地址:天府大道1号");
}

TEST(PayResultPageModel, TheBannersSayHowItWent)
{
    // paysAgain goes with the failed outcome only, matching the note that the order can be paid
    // once more.
    const OnlineTexts paid = onlineTexts(true);
    EXPECT_EQ(paid.message, "支付成功");
    EXPECT_FALSE(paid.paysAgain);
    const OnlineTexts failed = onlineTexts(false);
    EXPECT_EQ(failed.message, "支付失败");
    EXPECT_EQ(failed.note, "订单尚未支付，可重新支付");
    EXPECT_TRUE(failed.paysAgain);

    EXPECT_FALSE(olderOnlineTexts("").goodsCaption);
    EXPECT_TRUE(olderOnlineTexts("").showsSubscriptionNote);
    // For the inputs tried, a goods caption and the subscription note exclude each other: "1"
    // brings the caption and takes the note away.
    const OlderOnlineTexts numeral = olderOnlineTexts("1");
    EXPECT_EQ(numeral.goodsCaption, QString("排 号  商 品"));
    EXPECT_FALSE(numeral.showsSubscriptionNote);
    EXPECT_FALSE(olderOfflineTexts(""));
    // The offline texts are optional as a whole, not field by field, so a caller has to test the
    // result before reading a message from it.
    EXPECT_EQ(olderOfflineTexts("1")->message, "您的排号提交成功");
}

}  // namespace
