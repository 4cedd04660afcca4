// The room subscription form's rules without widgets: the figures it shows, the coupon and the
// activity it takes from the server, when it may be sent and where the answer leads.
#include "Deal/Booking/ChooseRoompurchaseVCModel.h"

#include <gtest/gtest.h>

using kit::Value;

namespace {

ChooseRoompurchaseVCModel roomForm(const Value& totalprice = 1000000)
{
    ChooseRoompurchaseVCModel model;
    model.setPurchaseData(Value::dictionary({{"HouseName", "锦城"},
                                             {"BuildingName", "1栋"},
                                             {"UnitName", "2单元"},
                                             {"FloorName", "3层"},
                                             {"RoomNumber", "301号"},
                                             {"rid", "88"},
                                             {"totalprice", totalprice},
                                             {"buildarea", 89.5},
                                             {"allfund", 8},
                                             {"mortgage", 5}}));
    model.setRoomDetailData(Value::dictionary({{"staging", 1}, {"buildarea", 89.5}, {"buypay", 20000}}));
    model.start();
    return model;
}

// `form` with a buyer who filled every field well, in each of the buyer's fields it left empty.
OrderFormModel::Room::Form validBuyer(OrderFormModel::Room::Form form)
{
    if (form.name.isEmpty())
        form.name = QStringLiteral("张伟");
    if (form.idnumber.isEmpty())
        form.idnumber = QStringLiteral("11010519491231002X");
    if (form.tel.isEmpty())
        form.tel = QStringLiteral("13800138000");
    if (form.address.isEmpty())
        form.address = QStringLiteral("成都");
    return form;
}

// What the form sends with a buyer who filled every field.
OrderFormModel::Built sent(const ChooseRoompurchaseVCModel& model)
{
    return OrderFormModel::Room::build(validBuyer(model.form()));
}

const Value kYuanOff = Value::dictionary({{"id", 31}, {"title", "立减1000元"}, {"valuetype", 2}, {"value", 1000}});
const Value kPercentOff = Value::dictionary({{"id", 32}, {"title", "九折"}, {"valuetype", 1}, {"value", 10}});

// The contract total takes the chosen mode's discount, then the chosen coupon's, whichever was
// chosen last; without a coupon it is in 万 above 10000 yuan.
TEST(RoomFormModel, TheContractTotalFollowsTheModeAndTheCoupon)
{
    const struct {
        int buytype;
        Value coupon;
        const char* shown;
    } cases[] = {
        {1, Value(), "92.00 万"},        {2, Value(), "95.00 万"},     {3, Value(), "99.00 万"},
        {1, kYuanOff, "￥919000.00"},    {3, kYuanOff, "￥989000.00"}, {1, kPercentOff, "￥828000.00"},
        {2, kPercentOff, "￥855000.00"},
    };
    for (const auto& c : cases) {
        ChooseRoompurchaseVCModel model = roomForm();
        if (c.coupon.isDictionary()) {
            ASSERT_TRUE(model.couponsArrived(Value::array({c.coupon})));
        }
        model.setBuytype(c.buytype);
        EXPECT_EQ(model.contractTotalText(), QString::fromUtf8(c.shown)) << c.shown;
        ASSERT_TRUE(model.contractTotal());
    }
    ChooseRoompurchaseVCModel model = roomForm();
    model.couponsArrived(Value::array({kYuanOff}));
    EXPECT_EQ(model.contractTotal()->fixed(2), QStringLiteral("919000.00"));

    // A room without a price shows no figure in place of one, never a zero.
    ChooseRoompurchaseVCModel unpriced = roomForm(Value::null());
    EXPECT_EQ(unpriced.contractTotalText(), QStringLiteral("--"));
    EXPECT_EQ(unpriced.totalPriceText(), QStringLiteral("--"));
    EXPECT_EQ(unpriced.unitPriceText(), QStringLiteral("--"));
    EXPECT_FALSE(unpriced.contractTotal());
}

TEST(RoomFormModel, TheFiguresOfTheRoom)
{
    ChooseRoompurchaseVCModel model = roomForm(593400);
    EXPECT_EQ(model.allfundText(), QStringLiteral("全款8％"));
    EXPECT_EQ(model.mortgageText(), QStringLiteral("按揭5％"));
    EXPECT_EQ(model.stagingText(), QStringLiteral("分期1％"));
    EXPECT_EQ(model.totalPriceText(), QStringLiteral("￥593400.00"));
    EXPECT_EQ(model.unitPriceText(), QStringLiteral("6630.17"));
    EXPECT_EQ(model.buildAreaText(), QStringLiteral("89.5㎡"));
    EXPECT_EQ(model.indoorAreaText(), QStringLiteral("--"));
    EXPECT_EQ(model.buyMoneyText(), QStringLiteral("￥20000"));
    EXPECT_EQ(model.goodsName(), QStringLiteral("锦城1栋2单元3层301号"));

    // A project without rates shows a placeholder in their place.
    ChooseRoompurchaseVCModel bare;
    bare.setPurchaseData(Value::dictionary({{"allfund", ""}, {"mortgage", Value::null()}}));
    EXPECT_EQ(bare.allfundText(), QStringLiteral("全款--％"));
    EXPECT_EQ(bare.mortgageText(), QStringLiteral("按揭--％"));
    EXPECT_EQ(bare.stagingText(), QStringLiteral("分期--％"));
    EXPECT_EQ(bare.buyMoneyText(), QStringLiteral("--"));
}

// The first usable coupon is chosen as they arrive; a reply that is no list offers none. The
// first current activity goes with the order.
TEST(RoomFormModel, CouponsAndTheActivityFromTheirReplies)
{
    ChooseRoompurchaseVCModel model = roomForm();
    for (const Value& none : {Value(), Value::dictionary(), Value::array(), Value("[]")}) {
        EXPECT_FALSE(model.couponsArrived(none));
        EXPECT_FALSE(model.hasCoupons());
        EXPECT_TRUE(model.fid().isEmpty());
    }
    EXPECT_EQ(model.couponsArrived(Value::array({kYuanOff, kPercentOff})), QStringLiteral("立减1000元"));
    EXPECT_EQ(model.fid(), QStringLiteral("31"));
    EXPECT_EQ(model.couponTitles(), QStringList({QStringLiteral("立减1000元"), QStringLiteral("九折")}));
    EXPECT_EQ(model.chooseCoupon(1), QStringLiteral("九折"));
    EXPECT_EQ(model.fid(), QStringLiteral("32"));
    EXPECT_EQ(model.contractTotalText(), QStringLiteral("￥828000.00"));

    EXPECT_FALSE(model.activityArrived(Value::dictionary({{"list", Value::array()}})));
    EXPECT_FALSE(model.activityArrived(Value::array()));
    EXPECT_TRUE(model.aid().isEmpty());
    const Value activities = Value::array(
        {Value::dictionary({{"id", 5}, {"title", "开盘特惠"}}), Value::dictionary({{"id", 6}, {"title", "老带新"}})});
    EXPECT_EQ(model.activityArrived(Value::dictionary({{"list", activities}})), QStringLiteral("开盘特惠"));
    EXPECT_EQ(model.aid(), QStringLiteral("5"));
}

// The form goes once at a time and only with the agreement ticked; it carries the mode, the
// mortgage's share, the coupon and the activity.
TEST(RoomFormModel, WhatTheSubmitSendsAndWhenItMay)
{
    ChooseRoompurchaseVCModel model = roomForm();
    EXPECT_TRUE(model.submitEnabled());
    EXPECT_FALSE(model.mortgageRatioEnabled());
    model.setSending(true);
    EXPECT_FALSE(model.submitEnabled());
    model.setSending(false);
    model.setAgreed(false);
    EXPECT_FALSE(model.submitEnabled());
    model.setAgreed(true);

    model.setBuytype(2);
    EXPECT_TRUE(model.mortgageRatioEnabled());
    EXPECT_EQ(model.chooseMortgageRatio(2), QStringLiteral("三成"));
    model.couponsArrived(Value::array({kPercentOff}));
    model.activityArrived(Value::dictionary({{"list", Value::array({Value::dictionary({{"id", 5}})})}}));
    model.setIsonline(2);
    const OrderFormModel::Built built = sent(model);
    ASSERT_TRUE(built.error.isEmpty()) << built.error.toStdString();
    EXPECT_EQ(built.params["id"].toString(), QStringLiteral("88"));
    EXPECT_EQ(built.params["otype"].intValue(), 2);
    EXPECT_EQ(built.params["rate"].intValue(), 5);
    EXPECT_EQ(built.params["ratio"].toString(), QStringLiteral("三成"));
    EXPECT_EQ(built.params["fid"].toString(), QStringLiteral("32"));
    EXPECT_EQ(built.params["aid"].toString(), QStringLiteral("5"));
    EXPECT_EQ(built.params["paytype"].toString(), QStringLiteral("2"));

    // A share chosen for a mortgage is not sent once the mode is another.
    model.setBuytype(1);
    EXPECT_TRUE(sent(model).params["ratio"].isNothing());
    EXPECT_EQ(sent(model).params["rate"].intValue(), 8);
}

// What the server would refuse of the buyer is told on the form, field by field in its words,
// before anything is sent; the longest texts it keeps pass.
TEST(RoomFormModel, TheBuyerIsCheckedAsTheServerChecksIt)
{
    const struct {
        QString name, idnumber, tel, address;
        int cardtype;
        const char* error;
    } cases[] = {
        {QStringLiteral("张伟\u200F"), "", "", "", 1, "姓名含有无效字符"},
        {QStringLiteral("张\t伟"), "", "", "", 1, "姓名含有无效字符"},
        {QString(21, u'张'), "", "", "", 1, "姓名不能超过20个字"},
        {QStringLiteral("张伟\U00020BB7") + QString(16, u'张'), "", "", "", 1, ""},  // 20 units, 𠮷 two
        // A name that is no person's name, after the checks of what is missing.
        {QStringLiteral("邓伟\U0001F600"), "", "", "", 1, "姓名只能包含文字、空格和间隔号"},
        {QStringLiteral("邓伟★"), "", "", "", 1, "姓名只能包含文字、空格和间隔号"},
        {QStringLiteral("邓伟2"), "", "", "", 1, "姓名只能包含文字、空格和间隔号"},
        {QStringLiteral("阿卜杜拉·买买提"), "", "", "", 1, ""},
        {QStringLiteral(" O'Neil-Smith Jr."), "", "", "", 1, ""},
        {"", QStringLiteral("11010519491231002X\t"), "", "", 1, "证件号码含有无效字符"},
        {"", QStringLiteral("E123\u202E45678"), "", "", 2, "证件号码含有无效字符"},
        {"", QString(31, u'9'), "", "", 3, "证件号码不能超过30个字"},
        {"", QString(30, u'9'), "", "", 3, ""},
        {"", "", QStringLiteral("1380013800"), "", 1, "请输入正确的手机号码"},
        {"", "", QStringLiteral("12800138000"), "", 1, "请输入正确的手机号码"},
        {"", "", QStringLiteral("138001380001234"), "", 1, "请输入正确的手机号码"},
        {"", "", QStringLiteral(" 13800138000 "), "", 1, ""},
        {"", "", "", QStringLiteral("成都\u202E武侯区"), 1, "联系地址含有无效字符"},
        {"", "", "", QString(101, u'路'), 1, "联系地址不能超过100个字"},
        {"", "", "", QString(100, u'路'), 1, ""},
    };
    for (const auto& c : cases) {
        OrderFormModel::Room::Form form;
        form.name = c.name;
        form.idnumber = c.idnumber;
        form.tel = c.tel;
        form.address = c.address;
        form.cardtype = c.cardtype;
        EXPECT_EQ(OrderFormModel::Room::build(validBuyer(form)).error, QString::fromUtf8(c.error)) << c.error;
    }
    // An identity card's number goes without the blanks typed to read it, as it was checked.
    OrderFormModel::Room::Form spaced;
    spaced.idnumber = QStringLiteral(" 110105 19491231 002X");
    EXPECT_EQ(OrderFormModel::Room::build(validBuyer(spaced)).params["idnumber"].toString(),
              QStringLiteral("11010519491231002X"));
}

TEST(RoomFormModel, WhereTheAnswerLeads)
{
    using Outcome = ChooseRoompurchaseVCModel::Outcome;
    const struct {
        bool answered;
        bool accepted;
        int isonline;
        Outcome outcome;
    } cases[] = {
        {false, false, 1, Outcome::Stay},  {true, false, 1, Outcome::Refused}, {true, false, 2, Outcome::Refused},
        {true, true, 1, Outcome::Payment}, {true, true, 2, Outcome::Offline},
    };
    for (const auto& c : cases) {
        ChooseRoompurchaseVCModel model = roomForm();
        model.setIsonline(c.isonline);
        EXPECT_EQ(model.outcome(c.answered, c.accepted), c.outcome) << c.answered << c.accepted << c.isonline;
    }

    // The payment screen gets the buyer and the order's name and total, the reply's own keys over them.
    const Value hand = roomForm(593400).paymentHandOff(
        QStringLiteral("张伟"), QStringLiteral("11010519491231002X"),
        Value::dictionary({{"orderid", "A1"}, {"totalPrice", "593400"}, {"result", true}}));
    EXPECT_EQ(hand["name"].toString(), QStringLiteral("张伟"));
    EXPECT_EQ(hand["goodsName"].toString(), QStringLiteral("锦城1栋2单元3层301号"));
    EXPECT_EQ(hand["issubscribe"].toString(), QStringLiteral("1"));
    EXPECT_EQ(hand["orderid"].toString(), QStringLiteral("A1"));
    EXPECT_EQ(hand["totalPrice"].toString(), QStringLiteral("593400"));
    EXPECT_EQ(roomForm(593400).paymentHandOff(QString(), QString(), Value::dictionary())["totalPrice"].toString(),
              QStringLiteral("￥593400.00"));
}

}  // namespace
