// The rules of payment and orders without widgets: the lock countdown, the report to the server,
// the order kinds and states, and where a result page returns to.
#include "Deal/Booking/BayNumViewController.h"
#include "Deal/Payment/FavorablePayViewController.h"
#include "Deal/Payment/OrderDetailViewController.h"
#include "Deal/Booking/OrderFormModel.h"
#include "Deal/Payment/PayOrderKind.h"
#include "Deal/Offers/PreferentialInfoViewController.h"
#include "House/ProjectPage/HouseDetailViewController.h"
#include "House/ProjectRooms/HousingDetailsVC.h"

#include <gtest/gtest.h>

using kit::Value;

namespace {

// The clock is passed in as an argument, so no case depends on the time at which the test runs.
TEST(PaymentRules, LockCountdownSplitsTheTimeLeft)
{
    // Parts carry no leading zeros and hours are not cut at a day: 3725 is 3600 + 2 * 60 + 5,
    // hence 1:2:5, and 90000 gives 25 hours. Zero seconds left is still shown, one second past is
    // not. The huge value must stay bounded: 596523:14:8 is 2147483648 seconds, or 2 to the 31st.
    const struct {
        double left;
        bool shown;
        const char* hms;
    } cases[] = {
        {3725, true, "1:2:5"}, {90000, true, "25:0:0"}, {59, true, "0:0:59"},
        {0, true, "0:0:0"},    {-1, false, ""},         {1e12, true, "596523:14:8"},
    };
    for (const auto& c : cases) {
        // The end comes first and the present second; with 1000 as the present, the difference is
        // exactly c.left.
        const PayOrder::Countdown d = PayOrder::countdown(1000 + c.left, 1000);
        EXPECT_EQ(d.shown, c.shown) << c.left;
        if (c.shown) {
            EXPECT_EQ(d.hh + u':' + d.mm + u':' + d.ss, QString::fromLatin1(c.hms)) << c.left;
        } else {
            // A countdown that is not shown must also carry empty parts, so a label filled without
            // looking at shown displays no stale digits.
            EXPECT_TRUE(d.hh.isEmpty() && d.mm.isEmpty() && d.ss.isEmpty());
        }
    }
}

TEST(PaymentRules, ReportAndKindsAndStates)
{
    // The result holds quotation marks, to check that they go into the report unescaped between
    // the braces.
    const Value answer = Value::dictionary({{"resultStatus", "9000"}, {"memo", "ok"}, {"result", "a=\"1\""}});
    EXPECT_EQ(PayOrder::resultReport(answer), QStringLiteral("resultStatus={9000};memo={ok};result={a=\"1\"}"));
    EXPECT_TRUE(PayOrder::paid(answer));
    EXPECT_FALSE(PayOrder::paid(Value::dictionary({{"resultStatus", "6001"}})));
    // An answer without any status counts as unpaid, the same as one with a different status.
    EXPECT_FALSE(PayOrder::paid(Value::dictionary()));
    // Absent fields still take their place in the report: a missing status is written as 0 and
    // missing texts as (null), so the report keeps its three parts.
    EXPECT_EQ(PayOrder::resultReport(Value::dictionary()),
              QStringLiteral("resultStatus={0};memo={(null)};result={(null)}"));

    // The type may arrive as a number or as text, so "4" must equal 4. An unknown number, an
    // absent value and null all end in None instead of some default kind.
    const std::pair<Value, PayOrderKind> kinds[] = {
        {1, PayOrderKind::RoomSubscription}, {2, PayOrderKind::Coupon},      {3, PayOrderKind::RoomNumber},
        {4, PayOrderKind::FlashSale},        {7, PayOrderKind::None},        {Value(), PayOrderKind::None},
        {Value::null(), PayOrderKind::None}, {"4", PayOrderKind::FlashSale},
    };
    for (const auto& [type, kind] : kinds)
        EXPECT_EQ(PayOrder::kindOfOrderType(type), kind) << type.description().toStdString();

    // The result pages show the amount paid, to the cent: a receipt never cuts it.
    EXPECT_EQ(PayOrder::paidAmount(1999.9), QStringLiteral("1999.9"));
    // Text passes through as it came, while a whole double loses its fraction: 100000.0 becomes
    // "100000". Null gives an empty string, not a zero.
    EXPECT_EQ(PayOrder::paidAmount("20000.5"), QStringLiteral("20000.5"));
    EXPECT_EQ(PayOrder::paidAmount(100000.0), QStringLiteral("100000"));
    EXPECT_EQ(PayOrder::paidAmount(Value::null()), QString());

    // States 1 to 6 are all known, but only state 1, waiting for payment, leaves the button's
    // enabled flag on. A state such as 9 must be reported as unknown so that its other fields are
    // not relied on.
    for (int state = 1; state <= 6; ++state) {
        const PayOrder::OrderState s = PayOrder::orderState(state);
        EXPECT_TRUE(s.known);
        EXPECT_EQ(s.enabled, state == 1);
    }
    EXPECT_EQ(PayOrder::orderState(1).text, QStringLiteral("待付款"));
    EXPECT_EQ(PayOrder::orderState(6).text, QStringLiteral("订单失效"));
    EXPECT_FALSE(PayOrder::orderState(9).known);

    // Unlike paidAmount, these texts are fixed to two decimals: 1200 becomes 1200.00 and 12.5
    // becomes 12.50. A missing price keeps the currency sign and shows dashes, so it can't be read
    // as zero.
    EXPECT_EQ(OrderDetailViewController::unitPriceText(1200), QStringLiteral("¥1200.00"));
    EXPECT_EQ(OrderDetailViewController::totalPriceText(1200), QStringLiteral("¥1200.00"));
    EXPECT_EQ(OrderDetailViewController::unitPriceText(12.5), QStringLiteral("¥12.50"));
    EXPECT_EQ(OrderDetailViewController::totalPriceText(Value()), QStringLiteral("¥--"));
}

// Screens stand in a stack by their classes only; none is shown.
TEST(PaymentRules, ResultPagesReturnToTheLowestTargetOrWhereTheOrderBegan)
{
    // The stacks below hold raw pointers, and these shared pointers keep the screens alive until
    // the test ends. opener and page are plain view controllers, so no target test matches them.
    const auto opener = std::make_shared<kit::ViewController>();
    const auto project = std::make_shared<HouseDetailViewController>();
    const auto project2 = std::make_shared<HouseDetailViewController>();
    const auto room = std::make_shared<HousingDetailsVC>();
    const auto detail = std::make_shared<OrderDetailViewController>();
    const auto offer = std::make_shared<PreferentialInfoViewController>();
    const auto form = std::make_shared<BayNumViewController>();
    const auto pay = std::make_shared<FavorablePayViewController>();
    const auto page = std::make_shared<kit::ViewController>();
    // The argument only carries a type: T is deduced from the null pointer, which is never
    // dereferenced. The dynamic_cast means a subclass of T would match as well.
    const auto is = [](auto* sample) {
        using T = std::remove_pointer_t<decltype(sample)>;
        return PayOrder::TargetTest([](const kit::ViewController* s) { return dynamic_cast<const T*>(s) != nullptr; });
    };
    const PayOrder::TargetTest queueTargets[] = {is(static_cast<HouseDetailViewController*>(nullptr)),
                                                 is(static_cast<OrderDetailViewController*>(nullptr))};
    const std::vector<PayOrder::TargetTest> queue(std::begin(queueTargets), std::end(queueTargets));
    const std::vector<PayOrder::TargetTest> roomSuccess{is(static_cast<HousingDetailsVC*>(nullptr))};
    // Each stack runs from bottom to top, and expected is the index of the screen to return to,
    // with -1 for none. Where the payment screen lies on an order form, both are skipped, as the
    // form is finished with once the order exists.
    const struct {
        const char* what;
        std::vector<const kit::ViewController*> stack;
        std::vector<PayOrder::TargetTest> targets;
        int expected;
    } cases[] = {
        {"queue from the project page", {opener.get(), project.get(), form.get(), pay.get(), page.get()}, queue, 1},
        {"the lower of two targets",
         {opener.get(), project.get(), detail.get(), project2.get(), form.get(), pay.get(), page.get()},
         queue,
         1},
        {"queue paid from the order detail", {opener.get(), detail.get(), pay.get(), page.get()}, queue, 1},
        {"room paid from the order detail: below the payment screen",
         {opener.get(), offer.get(), detail.get(), pay.get(), page.get()},
         roomSuccess,
         2},
        {"no target: below the form the payment screen lies on",
         {opener.get(), offer.get(), form.get(), pay.get(), page.get()},
         roomSuccess,
         1},
        {"no payment screen: below the form", {opener.get(), form.get(), page.get()}, roomSuccess, 0},
        {"a page alone", {page.get()}, roomSuccess, -1},
        {"nothing", {}, roomSuccess, -1},
    };
    // For example, with two project pages at 1 and 3 and a detail at 2, all three match the
    // queue's targets and index 1 wins. With no room page in opener, offer, form, pay, page, the
    // payment screen is at 3 and the form at 2, so the answer is 1.
    for (const auto& c : cases)
        EXPECT_EQ(PayOrder::backTarget(c.stack, c.targets), c.expected) << c.what;
}

// The form is filled one field at a time and built after each step, so every expected message is
// the first one still due. Reordering the checks in build() would change which message appears and
// fail here.
TEST(OrderForms, BookingChecksInOrderAndSendsTheSmallerAmountFirst)
{
    OrderFormModel::BayNum::Form f;
    // Two identifiers are given so that the later check on "id" proves which one is sent: the row
    // number's "7", not the "1003" of hid.
    f.houseInfoDic = Value::dictionary({{"hid", "1003"}, {"rownumber", Value::dictionary({{"id", "7"}})}});
    EXPECT_EQ(OrderFormModel::BayNum::build(f).error, QStringLiteral("请输入认购人姓名"));
    // A name of blanks only is refused like a missing one, yet the blank inside the next name is
    // kept and sent unchanged.
    f.name = QStringLiteral("   ");
    EXPECT_EQ(OrderFormModel::BayNum::build(f).error, QStringLiteral("请输入认购人姓名"));
    f.name = QStringLiteral("张 伟");
    f.idnumber = QStringLiteral("11010519491231002X");
    EXPECT_EQ(OrderFormModel::BayNum::build(f).error, QStringLiteral("请输入认购人电话号码"));
    f.tel = QStringLiteral("13800138000");
    EXPECT_EQ(OrderFormModel::BayNum::build(f).error, QStringLiteral("请输入认购人地址"));
    f.address = QStringLiteral("成都");
    EXPECT_EQ(OrderFormModel::BayNum::build(f).error, QStringLiteral("请输入意向金额"));
    // The pair is swapped only when the first is the larger amount. Entries that are not numbers
    // stay where they were typed and go out as text, as the " " and "abc" rows show.
    const struct {
        const char* low;
        const char* high;
        const char* min;
        const char* max;
    } amounts[] = {{"500000", "300000", "300000", "500000"},
                   {"300000", "500000", "300000", "500000"},
                   {" ", "100", " ", "100"},
                   {"abc", "0", "abc", "0"}};
    for (const auto& a : amounts) {
        f.priceLow = QString::fromLatin1(a.low);
        f.priceHeight = QString::fromLatin1(a.high);
        const OrderFormModel::Built built = OrderFormModel::BayNum::build(f);
        // The params are looked at only when build() reported no error, hence the assertion that
        // ends the test instead of carrying on.
        ASSERT_TRUE(built.error.isEmpty()) << a.low;
        EXPECT_EQ(built.params["minprice"].toString(), QString::fromLatin1(a.min)) << a.low;
        EXPECT_EQ(built.params["maxprice"].toString(), QString::fromLatin1(a.max)) << a.low;
    }
    // The form still holds the last amounts row here; the fields checked from now on don't depend
    // on the amounts.
    const Value p = OrderFormModel::BayNum::build(f).params;
    EXPECT_EQ(p["name"].toString(), QStringLiteral("张 伟"));
    EXPECT_EQ(p["id"].toString(), QStringLiteral("7"));
    // No floor was chosen on this form, and the lower bound then reads as 0.
    EXPECT_EQ(p["minfloor"].intValue(), 0);
    EXPECT_EQ(p["paytype"].toString(), QStringLiteral("2"));
    // The highest choice has no real upper floor, so 999 stands as its end. A choice outside the
    // list gives 0 and 0.
    EXPECT_EQ(OrderFormModel::BayNum::floorRange(3), std::make_pair(31, 999));
    EXPECT_EQ(OrderFormModel::BayNum::floorRange(9), std::make_pair(0, 0));
    // The switch decides the sex sent; only a stored man starts it off.
    EXPECT_FALSE(OrderFormModel::switchStartsOn(1));
    // Off is the exception: 0 and a missing value both start the switch on, and on is sent as 2.
    EXPECT_TRUE(OrderFormModel::switchStartsOn(0));
    EXPECT_TRUE(OrderFormModel::switchStartsOn(Value()));
    EXPECT_EQ(OrderFormModel::sexOfSwitch(true), 2);
}

// An identity card number is checked on the form before it goes: 18 characters whose last is the
// check character of the 17 digits (GB 11643); other certificates are left to the server.
TEST(OrderForms, AnIdentityCardNeedsItsCheckCharacter)
{
    // For 11010519491231002X the digits times the standard's weights add up to 167, which leaves 2
    // when divided by 11, and 2 stands for X. Types 2 and 3 carry numbers that would fail this
    // check and must still pass.
    const struct {
        int cardtype;
        const char* number;
        bool accepted;
    } cases[] = {
        {1, "11010519491231002X", true},  // the standard's own example
        {1, "11010519491231002x", true},  {1, " 110105 19491231002X ", true},  // blanks are not part of the number
        {1, "51010719930815071X", true},  {1, "440524188001010014", false},  // born before 1900
        {1, "110105194912310021", false},  // a mistyped check character
        {1, "110105194912310029", false}, {1, "11010519491231012X", false},  // a mistyped digit
        {1, "11010519491331002X", false},  // no 13th month
        {1, "110105491231002", false},  // the old 15 digits carry no check
        {1, "1101051949123100XX", false}, {1, "１１０１０５１９４９１２３１００２X", false},  // full-width digits
        {2, "E12345678", true},           {3, "91510100MA61R2XK3P", true},
    };
    for (const auto& c : cases) {
        // Both forms get the same person, because the queue booking and the room subscription have
        // to refuse the same card numbers with the same message.
        OrderFormModel::BayNum::Form queue;
        queue.name = QStringLiteral("张伟");
        queue.cardtype = c.cardtype;
        queue.idnumber = QString::fromUtf8(c.number);
        queue.tel = QStringLiteral("13800138000");
        queue.address = QStringLiteral("成都");
        // The amounts are filled in because build() would otherwise stop at the missing amount,
        // and an accepted card could not be told by an empty error. The room form has no such
        // fields to fill.
        queue.priceLow = QStringLiteral("1");
        queue.priceHeight = QStringLiteral("2");
        OrderFormModel::Room::Form room;
        room.name = queue.name;
        room.cardtype = c.cardtype;
        room.idnumber = queue.idnumber;
        room.tel = queue.tel;
        room.address = queue.address;
        const QString refusal = c.accepted ? QString() : QStringLiteral("请输入正确的身份证号码");
        EXPECT_EQ(OrderFormModel::BayNum::build(queue).error, refusal) << c.number;
        EXPECT_EQ(OrderFormModel::Room::build(room).error, refusal) << c.number;
    }
}

TEST(OrderForms, SubscriptionFiguresAndWhatItSends)
{
    using namespace OrderFormModel::Room;
    // The rate is a percentage taken off: 1200000 less 2 per cent is 1176000, shown as 117.60 in
    // units of ten thousand. 9000 is below one such unit and stays in plain yuan.
    EXPECT_EQ(contractTotalText(1200000, 2), QStringLiteral("117.60 万"));
    EXPECT_EQ(contractTotalText(9000, 0), QStringLiteral("9000.00"));
    EXPECT_EQ(contractTotalText(Value(), 2), QStringLiteral("--"));
    // The seeded room 801 of 启航香颂: 8 per cent off for paying in full.
    EXPECT_EQ(contractTotalText(593400, 8), QStringLiteral("54.59 万"));
    // A missing rate means no discount, but a missing total, as above, means dashes: only the
    // total is indispensable.
    EXPECT_EQ(contractTotalText(593400, Value()), QStringLiteral("59.34 万"));
    EXPECT_EQ(totalPriceText(593400), QStringLiteral("￥593400.00"));
    // amountText adds no decimals, while totalPriceText above fixes two, so swapping the two
    // helpers would change what the screen shows.
    EXPECT_EQ(OrderFormModel::amountText(50000), QStringLiteral("￥50000"));
    EXPECT_EQ(OrderFormModel::amountText(Value()), QStringLiteral("--"));
    EXPECT_EQ(areaText(71.2), QStringLiteral("71.2㎡"));
    EXPECT_EQ(areaText(Value()), QStringLiteral("--"));
    // The contract total follows the chosen mode's discount and the chosen coupon together: a
    // percentage coupon off the discounted total, yuan off after it, to the cent; never below
    // nothing; "--" when the coupon's worth is not given.
    const Value fivePercent = Value::dictionary({{"valuetype", 1}, {"value", 5}});
    // valuetype tells how to read value: 1 is a percentage, 2 an amount in yuan.
    const Value twentyThousand = Value::dictionary({{"valuetype", 2}, {"value", 20000}});
    struct Case {
        Value total, rate, coupon;
        const char* shown;
    };
    // The order of deductions shows in the fourth row: 1200000 less 2 per cent is 1176000, less
    // 20000 is 1156000; taking the coupon first would give 1156400. The cents row goes 1005500,
    // 925060, 911184.10. With a coupon the total is written out in full yuan, without one it is
    // shortened to 万.
    const Case cases[] = {
        {1200000, 0, fivePercent, "￥1140000.00"},
        {1200000, 0, twentyThousand, "￥1180000.00"},
        {1200000, 2, fivePercent, "￥1117200.00"},
        {1200000, 2, twentyThousand, "￥1156000.00"},
        {1005500, 1, Value(), "99.54 万"},
        {1005500, "", Value(), "100.55 万"},
        {1005500, 8, Value::dictionary({{"valuetype", 1}, {"value", 1.5}}), "￥911184.10"},
        {9000, 0, Value::dictionary({{"valuetype", 2}, {"value", 20000}}), "￥0.00"},
        {1200000, 2, Value::dictionary({{"valuetype", 2}}), "--"},
        {Value(), 2, fivePercent, "--"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(contractTotalText(c.total, c.rate, c.coupon), QString::fromUtf8(c.shown))
            << c.total.description().toStdString() << " " << c.rate.description().toStdString() << " "
            << c.coupon.toJson().toStdString();
    // The mode's discount: the room page's for full payment and mortgage, the room's own for
    // instalment.
    const Value page = Value::dictionary({{"allfund", 8}, {"mortgage", 5}});
    const Value room = Value::dictionary({{"staging", 1}});
    EXPECT_EQ(planRate(1, page, room), Value(8));
    EXPECT_EQ(planRate(2, page, room), Value(5));
    EXPECT_EQ(planRate(3, page, room), Value(1));
    // No area, no unit price: never inf or nan.
    for (const Value& area : {Value(0), Value(), Value::null(), Value("abc"), Value(-3)})
        EXPECT_EQ(unitPriceText(1200000, area), QStringLiteral("--")) << area.description().toStdString();
    // 1200000 over an area of 100 gives 12000.00, with neither a currency sign nor the shortening
    // to 万.
    EXPECT_EQ(unitPriceText(1200000, 100), QStringLiteral("12000.00"));

    Form f;
    f.name = QStringLiteral("李娜");
    f.idnumber = QStringLiteral("E12345678");
    f.tel = QStringLiteral("13800138000");
    f.address = QStringLiteral("成都");
    // Certificate type 2 keeps the identity card check out of the way, so this number passes and
    // the test is about the params alone.
    f.cardtype = 2;
    f.purchaseData = Value::dictionary({{"rid", "55"}, {"allfund", 2}, {"mortgage", 1}});
    // The rate sent is taken from purchaseData by buying mode: allfund for 1 and mortgage for 2.
    // Mode 3 has no rate there, and then the key itself must be left out.
    const struct {
        int buytype;
        bool rate;
        int rateValue;
    } modes[] = {{1, true, 2}, {2, true, 1}, {3, false, 0}};
    for (const auto& m : modes) {
        f.buytype = m.buytype;
        // The ratio is set in every mode on purpose, to show that it is sent for mode 2 only and
        // dropped for the others.
        f.mortgageRatio = QStringLiteral("三成");
        const Value p = build(f).params;
        EXPECT_EQ(p["otype"].intValue(), m.buytype);
        // Presence is tested apart from the value, because an absent rate and a rate of zero are
        // different things to send.
        EXPECT_EQ(p.contains("rate"), m.rate);
        if (m.rate) {
            EXPECT_EQ(p["rate"].intValue(), m.rateValue);
        }
        EXPECT_EQ(p.contains("ratio"), m.buytype == 2);
        // ctype stays "2" while the buying mode changes, so the two are not mixed up; it goes as
        // text, whereas otype is read as a number.
        EXPECT_EQ(p["ctype"].toString(), QStringLiteral("2"));
        // An fid that has no value is still sent, as an empty text; the check on contains below
        // tells this apart from leaving the key out.
        EXPECT_EQ(p["fid"].toString(), QString());
        EXPECT_TRUE(p.contains("fid"));
    }
}

}  // namespace
