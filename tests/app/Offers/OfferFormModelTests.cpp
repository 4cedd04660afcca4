// The two offer order forms' rules without their widgets: the coupon form's texts, its
// certificate choice and checks, and the flash-sale form's room texts, choices and the order each
// sends.
#include "Deal/Offers/CouponsToBuyControllerModel.h"
#include "Deal/Offers/SecondKillDetailViewControllerModel.h"

#include <gtest/gtest.h>

using kit::Value;

// Gives the coupon and flash-sale form models a row or a detail, makes choices on them and
// compares the texts, the refusals and the order that results. Choices such as certificate type,
// sex and way of paying are kept in the model, whereas typed fields are handed in with each call;
// order() joins the two with the id from the row. An order is therefore a snapshot, and a later
// choice shows only in the next one.
TEST(CouponFormModel, TheCouponsTexts)
{
    CouponsToBuyControllerModel model;
    // The price is sent as text and shown unchanged. An order is for one coupon, so unit price and
    // total agree.
    model.setRow(Value::dictionary({{"privilegeinfo", "首付立减"}, {"price", "99.9"}}));
    EXPECT_EQ(model.titleText(), "\"首付立减\"优惠券");
    EXPECT_EQ(model.unitPriceText(), "单价：99.9");
    EXPECT_EQ(model.totalText(), "金额：99.9");
}

// The numbers first, as the form always checked them; then a name typed that is no person's name,
// in the server's words. An empty name goes to the server, which asks for one.
TEST(CouponFormModel, TheNumbersAreCheckedForTheChosenTypeThenTheName)
{
    // An empty problem means that the input passes. G12345678 is refused as an 身份证 but accepted as
    // a 护照, so the chosen type decides the check. Where several fields are wrong only the first is
    // named, in the order card, mobile, name: "123" with "abc" reports the card.
    const struct {
        const char* type;
        const char* name;
        const char* card;
        const char* mobile;
        const char* problem;
    } cases[] = {
        {"身份证", "张三", "11010519491231002X", "13800138000", ""},
        {"身份证", "张三", "G12345678", "13800138000", "身份证格式错误"},
        {"护照", "张三", "G12345678", "13800138000", ""},
        {"营业执照", "张三", "", "13800138000", "证件号码格式错误"},
        {"护照", "张三", "G12345678", "1380013800", "电话号码格式错误"},
        {"身份证", "张三", "123", "abc", "身份证格式错误"},  // the number is checked first
        {"身份证", "邓伟😀", "123", "13800138000", "身份证格式错误"},
        {"身份证", "邓伟😀", "11010519491231002X", "1380013800", "电话号码格式错误"},
        {"身份证", "邓伟😀", "11010519491231002X", "13800138000", "姓名只能包含文字、空格和间隔号"},
        {"护照", "Smith 2", "G12345678", "13800138000", "姓名只能包含文字、空格和间隔号"},
        {"护照", " O'Neil-Smith Jr. ", "G12345678", "13800138000", ""},
        {"身份证", "阿卜杜拉·买买提", "11010519491231002X", "13800138000", ""},
        {"身份证", "  ", "11010519491231002X", "13800138000", ""},
    };
    // A new model for each row keeps the type chosen in one case out of the next.
    for (const auto& c : cases) {
        CouponsToBuyControllerModel model;
        ASSERT_TRUE(model.chooseCardType(QString::fromUtf8(c.type)));
        EXPECT_EQ(model.problem(QString::fromUtf8(c.name), QString::fromUtf8(c.card), QString::fromUtf8(c.mobile)),
                  QString::fromUtf8(c.problem))
            << c.type << " " << c.name << " " << c.card << " " << c.mobile;
    }
}

TEST(CouponFormModel, TheOrderCarriesTheCouponAndTheChosenType)
{
    CouponsToBuyControllerModel model;
    model.setRow(Value::dictionary({{"fid", 41}, {"id", 9}}));
    // Type 1 applies before any choice is made; 营业执照 is type 3.
    EXPECT_EQ(model.cardType(), 1);
    ASSERT_TRUE(model.chooseCardType(QStringLiteral("营业执照")));
    EXPECT_FALSE(model.chooseCardType(QStringLiteral("驾照")));
    EXPECT_EQ(model.cardType(), 3) << "a name that is no type changes nothing";

    const auto order = model.order("510100", "王伟", "13800138000", "91510100MA6C");
    EXPECT_EQ(order.couponId.intValue(), 41);
    EXPECT_EQ(order.region, "510100");
    EXPECT_EQ(order.name, "王伟");
    EXPECT_EQ(order.mobile, "13800138000");
    EXPECT_EQ(order.cardType, 3);
    EXPECT_EQ(order.cardNumber, "91510100MA6C");
}

TEST(FlashSaleFormModel, TheRoomsTexts)
{
    SecondKillDetailViewControllerModel model;
    // The unit price comes from the old price, not the sale price: 1000000.5 / 89.5 = 11173.19,
    // where 880000 would give 9832.40.
    model.setDetail(Value::dictionary(
        {{"hname", "锦城湖岸"}, {"building", 3}, {"area", "89.5"}, {"newprice", 880000}, {"oldprice", "1000000.5"}}));
    EXPECT_EQ(model.text("hname"), "锦城湖岸");
    EXPECT_EQ(model.text("building"), "3");
    EXPECT_EQ(model.text("tarea"), "");
    EXPECT_EQ(model.salePriceText(), "880000");
    EXPECT_EQ(model.totalText(), "880000");
    EXPECT_EQ(model.oldPriceText(), "1000000.5");
    EXPECT_EQ(model.unitPriceText(), "11173.19");

    // An area of zero, none at all, or text that is no number leaves nothing to divide by, so the
    // placeholder stands in.
    for (const Value& area : {Value(0), Value(), Value("abc")}) {
        model.setDetail(Value::dictionary({{"oldprice", 1000000}, {"area", area}}));
        EXPECT_EQ(model.unitPriceText(), "--") << area.description().toStdString();
    }
}

TEST(FlashSaleFormModel, TheChoicesGoIntoTheOrder)
{
    SecondKillDetailViewControllerModel model;
    model.setRow(Value::dictionary({{"id", 17}}));
    // Sex 0 goes with the switch on and 1 with it off, so the number and the switch run in
    // opposite directions.
    EXPECT_EQ(model.sex(), 0);
    EXPECT_TRUE(model.sexSwitchOn()) << "the form starts at female";
    EXPECT_EQ(model.payMode(), 1) << "online at first";

    auto order = model.order("510100", "王伟", "13800138000", "11010519491231002X", "天府大道");
    EXPECT_EQ(order.saleId.intValue(), 17);
    EXPECT_EQ(order.certificateType, 1);
    EXPECT_EQ(order.sex, 0);
    EXPECT_EQ(order.payMode, 1);
    EXPECT_EQ(order.address, "天府大道");

    model.flipSex();
    // The argument is a position counted from 0, while the order's type counts from 1: position 1
    // is sent as 2, and the untouched form sent 1.
    model.chooseCertificate(1);
    model.setOffline(true);
    EXPECT_FALSE(model.sexSwitchOn());
    order = model.order("510100", "王伟", "13800138000", "G12345678", "天府大道");
    EXPECT_EQ(order.sex, 1);
    EXPECT_EQ(order.certificateType, 2);
    EXPECT_EQ(order.payMode, 2);
    EXPECT_EQ(order.certificateNumber, "G12345678");

    // flipSex turns the present value round instead of setting one, so a second call leads from 1
    // back to 0.
    model.flipSex();
    model.setOffline(false);
    EXPECT_EQ(model.sex(), 0);
    EXPECT_EQ(model.payMode(), 1);
}
