// An amount a reply does not give is shown as not given ("--", or the screen's own word for it),
// never as a zero that reads like a price: each figure below from a reply with its amount and
// from one without.
#include "Deal/Booking/ChooseHouseSubscriptionViewController.h"
#include "Deal/Booking/OrderFormModel.h"
#include "House/ProjectPage/UIChartWebViewCell.h"
#include "House/ProjectPage/UIHouseDetailPreferentialCell.h"
#include "House/ProjectRooms/HousingDetailsVCModel.h"
#include "House/ProjectUnitTypes/HouseModelDetailViewController.h"
#include "Wallet/Wallet/MyWithdrawalModel.h"

#include <gtest/gtest.h>

#include <functional>

using kit::Value;

namespace {

// Each case runs one figure twice through the same function, with an amount and with an absent
// value.
TEST(MissingAmounts, ShowAsNotGivenNeverAsZero)
{
    const Value room = Value::dictionary({{"hname", "启航香颂"},
                                          {"building", "2"},
                                          {"unit", "1"},
                                          {"floor", "7"},
                                          {"roomnumber", "704"},
                                          {"areaname", "高新区"}});
    // Returns the dictionary with one key added. The deep copy keeps the shared room unchanged
    // between cases, and an absent value leaves the key out altogether, so the figure meets a
    // reply that lacks it.
    const auto with = [](Value dictionary, const char* key, const Value& value) {
        dictionary = dictionary.mutableDeepCopy();
        if (!value.isAbsent())
            dictionary.set(QString::fromLatin1(key), value);
        return dictionary;
    };
    struct Case {
        const char* figure;
        // Holds a lambda or a plain static function alike, as couponPriceText below is passed by
        // its address.
        std::function<QString(const Value&)> shown;
        Value amount;
        const char* shownWithAmount;
        Value missing;
        const char* shownWithout;
    };
    // The project card drops the fraction, 4300.5 to 4300. The contract total takes 8 percent off:
    // 1005500 becomes 925060, shown as 92.51 in units of ten thousand.
    const Case cases[] = {
        {"a project card of the subscription entry",
         [](const Value& v) { return BuildingMouldView::shownPrice(BuildingMouldView::wholePrice(v)); }, 4300.5,
         "4300元/平起", Value(), "待定"},
        {"the room form's contract total", [](const Value& v) { return OrderFormModel::Room::contractTotalText(v, 8); },
         1005500, "92.51 万", Value(), "--"},
        {"the room form's contract total with a coupon of yuan off",
         [](const Value& v) {
             // Here the contract total is known and only the coupon's value varies. With 2000 yuan
             // off, 925060 becomes 923060.00. Without the value the whole figure is "--", not the
             // 925060 before the coupon.
             return OrderFormModel::Room::contractTotalText(1005500, 8,
                                                            Value::dictionary({{"valuetype", 2}, {"value", v}}));
         },
         2000, "￥923060.00", Value(), "--"},
        {"a coupon offered on the project page", &UIHouseDetailPreferentialCell::couponPriceText, 2000, "￥2000.00",
         Value(), "--"},
        {"the price trend",
         [](const Value& v) {
             // The trend sets the last point against the one before: 9000 to 9500 rises. A last
             // point without a price reads as level, since counting it as zero would show a fall.
             Value points = Value::array();
             points.append(Value::dictionary({{"AveragePrice", 9000}}));
             points.append(Value::dictionary({{"AveragePrice", v}}));
             return UIChartWebViewCell::stateText(points);
         },
         9500, "  上涨", Value(), "  持平"},
        {"a unit type's share text",
         [](const Value& v) {
             Value type = Value::dictionary({{"hname", "启航香颂"}, {"tname", "A户型"}, {"areaname", "高新区"}});
             if (!v.isAbsent())
                 type.set(QStringLiteral("totalprice"), v);
             return HouseModelDetailViewController::shareTextFor(type);
         },
         1005500, "启航香颂A户型，位于高新区，总价为：1005500.00元", Value(), "启航香颂A户型，位于高新区，总价为：--"},
        {"the room page's total",
         [&](const Value& v) { return HousingDetailsVCModel::priceText(with(room, "totalprice", v)); }, 1005500,
         "100.55", Value(), "--"},
        {"the room page's estimate",
         [](const Value& v) {
             // One million splits into a payment of 30.00 and a loan of 70.00, in ten thousands.
             // Joining the three texts lets one comparison show that each of them turns to "--".
             const HousingDetailsVCModel::Estimate e = HousingDetailsVCModel::estimate(v);
             return e.monthly + u'|' + e.payment + u'|' + e.loan;
         },
         1000000, "5076.0元|30.00万元|70.00万元", Value(), "--|--|--"},
        {"the room page's share text",
         [&](const Value& v) { return HousingDetailsVCModel::shareText(with(room, "totalprice", v)); }, 1005500,
         "启航香颂2栋1单元7层704号，位于高新区，总价为1005500元", Value(),
         "启航香颂2栋1单元7层704号，位于高新区，总价为--"},
        {"the withdrawal's total",
         [](const Value& v) {
             // Both items are chosen, so the total is 100 + 20.50 = 120.50, with the second amount
             // given as text. If one chosen item lacks its amount, the total is "--" and not the
             // 100 that is known.
             MyWithdrawalModel model;
             Value items = Value::array();
             items.append(Value::dictionary({{"id", "1"}, {"incomemoney", 100}}));
             items.append(Value::dictionary({{"id", "2"}, {"incomemoney", v}}));
             model.setItems(items);
             model.setChosen(0, true);
             model.setChosen(1, true);
             return model.totalText();
         },
         "20.50", "120.50", Value(), "--"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.figure);
        // The figure with its amount is checked too, because a function that misread its key would
        // show "--" in both runs and pass the second check alone.
        EXPECT_EQ(c.shown(c.amount), QString::fromUtf8(c.shownWithAmount));
        EXPECT_EQ(c.shown(c.missing), QString::fromUtf8(c.shownWithout));
    }
}

}  // namespace
