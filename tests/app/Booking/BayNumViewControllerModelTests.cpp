// The room-number booking's rules without widgets: the project's figures, the wished floors and
// unit type, the payment kind and when the form may be sent.
#include "Deal/Booking/BayNumViewControllerModel.h"

#include <gtest/gtest.h>

using kit::Value;

namespace {

TEST(QueueFormModel, TheProjectsFiguresAndNothingInPlaceOfAMissingOne)
{
    const struct {
        Value average;
        Value price;
        const char* averageText;
        const char* amountText;
    } cases[] = {
        {12800, 5000, "12800元/㎡", "￥5000"}, {"13500", "1999.9", "13500元/㎡", "￥1999.9"},
        {Value(), Value(), "待定", "--"},      {Value::null(), Value::null(), "待定", "--"},
        {12800, "待定", "12800元/㎡", "--"},   {"", "", "待定", "--"},
    };
    for (const auto& c : cases) {
        BayNumViewControllerModel model;
        model.setHouseInfoDic(Value::dictionary(
            {{"averageprive", c.average}, {"rownumber", Value::dictionary({{"id", 7}, {"price", c.price}})}}));
        EXPECT_EQ(model.averagePriceText(), QString::fromUtf8(c.averageText)) << c.averageText;
        EXPECT_EQ(model.amountText(), QString::fromUtf8(c.amountText)) << c.amountText;
    }
    // A project handed over without its queue shows no amount either.
    EXPECT_EQ(BayNumViewControllerModel().amountText(), QStringLiteral("--"));
}

// The form opens offline on any unit type and no floor, the agreement ticked; each choice lands in
// what it sends, and it goes once at a time and only with the agreement ticked.
TEST(QueueFormModel, ChoicesLandInTheOrderAndTheSubmitWaitsForTheAnswer)
{
    BayNumViewControllerModel model;
    model.setHtype(QStringLiteral("1"));
    model.setHouseInfoDic(Value::dictionary({{"hid", "1003"}, {"rownumber", Value::dictionary({{"id", "7"}})}}));
    model.start();
    EXPECT_EQ(model.isonline(), 2);
    EXPECT_FALSE(model.sendsToPayment());
    EXPECT_EQ(model.housetype(), QStringLiteral("不限"));
    EXPECT_TRUE(model.submitEnabled());

    EXPECT_EQ(model.chooseFloor(1), QStringLiteral("11层 到 20层"));
    EXPECT_EQ(model.chooseFloor(3), QStringLiteral("30层以上"));
    EXPECT_EQ(model.chooseUnitType(2), QStringLiteral("二居室"));
    model.setIsonline(1);
    EXPECT_TRUE(model.sendsToPayment());

    OrderFormModel::BayNum::Form form = model.form();
    EXPECT_EQ(form.minfloor, 31);
    EXPECT_EQ(form.maxfloor, 999);
    form.name = QStringLiteral("张伟");
    form.idnumber = QStringLiteral("11010519491231002X");
    form.tel = QStringLiteral("13800138000");
    form.address = QStringLiteral("成都");
    form.priceLow = QStringLiteral("100");
    form.priceHeight = QStringLiteral("80");
    const OrderFormModel::Built built = OrderFormModel::BayNum::build(form);
    ASSERT_TRUE(built.error.isEmpty()) << built.error.toStdString();
    EXPECT_EQ(built.params["housetype"].toString(), QStringLiteral("二居室"));
    EXPECT_EQ(built.params["minfloor"].intValue(), 31);
    EXPECT_EQ(built.params["maxfloor"].intValue(), 999);
    EXPECT_EQ(built.params["paytype"].toString(), QStringLiteral("1"));
    EXPECT_EQ(built.params["htype"].toString(), QStringLiteral("1"));
    EXPECT_EQ(built.params["hid"].toString(), QStringLiteral("1003"));
    EXPECT_EQ(built.params["id"].toString(), QStringLiteral("7"));

    // A row outside the list chooses no floor.
    EXPECT_EQ(model.chooseFloor(9), QString());
    EXPECT_EQ(model.form().minfloor, 0);
    EXPECT_EQ(model.form().maxfloor, 0);

    model.setSending(true);
    EXPECT_FALSE(model.submitEnabled());
    model.setSending(false);
    model.setAgreed(false);
    EXPECT_FALSE(model.submitEnabled());
}

}  // namespace
