// What the order detail and a row of my orders show of an order, and what the detail's pay button
// hands on, without widgets.
#include "Deal/Payment/MyOrderCellModel.h"
#include "Deal/Payment/OrderDetailViewControllerModel.h"

#include <gtest/gtest.h>

using kit::Value;

namespace {

TEST(OrderDetailViewControllerModel, ShowsTheDetailsRowsAndPaysOnlyAnOrderStillToPay)
{
    OrderDetailViewControllerModel model;
    // The row gives the order's id before the detail is there. Its paytype alone is not enough to
    // offer paying.
    model.setOrderInfo(Value::dictionary({{"orderid", 42}, {"paytype", 1}}));
    EXPECT_FALSE(model.showsPayButton()) << "nothing to pay before the detail";
    EXPECT_EQ(model.payKind(), PayOrderKind::None);

    // Count and price come as text and the total as a number. Both kinds of amount end up with two
    // decimals, "1200" as 1200.00 and 2400.5 as 2400.50.
    model.setDetail(Value::dictionary({{"hname", "锦城苑"},
                                       {"name", "认购金"},
                                       {"count", "2"},
                                       {"price", "1200"},
                                       {"totalprice", 2400.5},
                                       {"paytime", "2025-12-06T10:00:00"},
                                       {"paytype", 1},
                                       {"state", 1},
                                       {"type", 3}}));
    EXPECT_EQ(model.buildingName(), "锦城苑");
    // Compared with a QString because goodsName, like payTime, may hold no value at all, which the
    // next test relies on.
    EXPECT_EQ(model.goodsName(), QString("认购金"));
    EXPECT_EQ(model.countText(), "2");
    EXPECT_EQ(model.unitPrice(), "¥1200.00");
    EXPECT_EQ(model.totalPrice(), "¥2400.50");
    EXPECT_EQ(model.moneyCaptions().unit, "单价");
    EXPECT_EQ(model.moneyCaptions().total, "合计");
    // The T between date and time becomes a space.
    EXPECT_EQ(model.payTime(), QString("2025-12-06 10:00:00"));
    EXPECT_EQ(model.payWay(), "在线支付");
    EXPECT_EQ(model.stateText(), "待付款");
    EXPECT_TRUE(model.showsPayButton());
    EXPECT_TRUE(model.showsPayBlock());
    // The kind follows the detail's type, 3 here, which is why it was None before the detail came.
    EXPECT_EQ(model.payKind(), PayOrderKind::RoomNumber);
    // The id 42 comes from setOrderInfo, as the detail carries none. It is handed on under data,
    // the key from which the payment screen's model takes its order id.
    EXPECT_EQ(model.payOrder()["data"].intValue(), 42) << "the payment screen pays the row's order";

    const struct {
        const char* what;
        Value state;
        bool payable;
    } states[] = {{"paid", 3, false}, {"lapsed", 6, false}, {"as text", "1", true}, {"none", Value(), false}};
    // One model takes all the details in turn, so each must fully replace the one before: the
    // payable "1" follows a lapsed order, and the missing state follows a payable one.
    for (const auto& s : states) {
        model.setDetail(Value::dictionary({{"state", s.state}}));
        EXPECT_EQ(model.showsPayButton(), s.payable) << s.what;
    }
}

TEST(OrderDetailViewControllerModel, NullsAndMissingAmountsNeverShowAsText)
{
    OrderDetailViewControllerModel model;
    model.setOrderInfo(Value::dictionary({{"orderid", 7}, {"paytype", 2}}));
    model.setDetail(Value::dictionary({{"hname", Value::null()},
                                       {"name", Value::null()},
                                       {"price", Value::null()},
                                       {"totalprice", "abc"},
                                       {"paytime", Value::null()},
                                       {"paytype", 2}}));
    EXPECT_EQ(model.buildingName(), "");
    // The building name falls back to empty text, while goodsName and payTime report no value, so
    // the caller can tell the two cases apart.
    EXPECT_FALSE(model.goodsName()) << "a null name leaves the row as laid out";
    EXPECT_FALSE(model.payTime());
    EXPECT_EQ(model.unitPrice(), "¥--");
    // Text that is no number counts as a missing amount, the same as null, and does not become
    // 0.00.
    EXPECT_EQ(model.totalPrice(), "¥--");
    // A count is not an amount of money, so a missing one does show as 0.
    EXPECT_EQ(model.countText(), "0");
    EXPECT_EQ(model.payWay(), "线下支付");
    EXPECT_FALSE(model.showsPayBlock()) << "paid at the sales office";
}

TEST(OrderDetailViewControllerModel, ARoomSubscriptionsFigureIsItsDeposit)
{
    OrderDetailViewControllerModel model;
    model.setDetail(Value::dictionary({{"type", 1}, {"count", 1}, {"price", 50000}, {"totalprice", 50000}}));
    // Type 1 changes only the caption of the unit figure. The type 3 order above had the unit
    // price caption, and the total's caption is the same for both.
    EXPECT_EQ(model.moneyCaptions().unit, "定金");
    EXPECT_EQ(model.moneyCaptions().total, "合计");
    EXPECT_EQ(model.unitPrice(), model.totalPrice()) << "one way of writing money on the page";
}

TEST(MyOrderCellModel, ARowShowsItsOrderAndOnlyAnOrderToPayKeepsItsButton)
{
    // A row's keys differ from the detail's: title for the building, number for the count and
    // money for the total.
    const MyOrderCellModel::Texts waiting = MyOrderCellModel::texts(Value::dictionary(
        {{"title", "锦城苑"}, {"name", "排号"}, {"number", 1}, {"price", 5000}, {"money", "5000.5"}, {"state", 1}}));
    EXPECT_EQ(waiting.building, "锦城苑");
    EXPECT_EQ(waiting.goods, "排号");
    EXPECT_EQ(waiting.count, "1");
    EXPECT_EQ(waiting.unitPrice, "¥5000.00");
    EXPECT_EQ(waiting.total, "¥5000.50");
    EXPECT_EQ(waiting.state, "待付款");
    EXPECT_TRUE(waiting.stateEnabled);

    const MyOrderCellModel::Texts paid = MyOrderCellModel::texts(Value::dictionary({{"state", 3}}));
    EXPECT_EQ(paid.state, "已付款");
    EXPECT_FALSE(paid.stateEnabled);
    // This order has nothing but a state, so its missing total shows as not given.
    EXPECT_EQ(paid.total, "¥--");

    // A reused row shows nothing of the order before: an unknown state leaves no title.
    const MyOrderCellModel::Texts unknown = MyOrderCellModel::texts(Value::dictionary({{"state", 9}}));
    EXPECT_EQ(unknown.state, "");
    EXPECT_EQ(unknown.building, "");
}

}  // namespace
