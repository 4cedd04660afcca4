// The offer detail page's rules without its widgets: which detail it asks for, what each kind
// shows, the flash sale's look in each state and its countdown, and what the main button does.
#include "Deal/Offers/PreferentialInfoViewControllerModel.h"
#include "kit/foundation/Dates.h"

#include <gtest/gtest.h>

using kit::Value;
using InfoModel = PreferentialInfoViewControllerModel;

namespace {

// The text must fit the pattern exactly, as the parse result is dereferenced without a check.
double detailAt(const char* text)
{
    return kit::dates::parse(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm:ss"))->secondsSince1970;
}

// The id and fid differ on purpose, so that a test can tell which of the two a kind of offer uses.
// The title is there for the group purchase, whose heading is built from the row and not from the
// detail.
InfoModel ofType(int type)
{
    InfoModel model;
    model.setType(type);
    model.setRow(Value::dictionary({{"id", 5}, {"fid", 41}, {"title", "春季"}}));
    return model;
}

}  // namespace

TEST(OfferDetailModel, EachKindAsksForItsDetailAndActsOnTheButton)
{
    // A coupon is asked for by its row's fid, 41, while the other two kinds use the id, 5. The
    // flash sale is the one kind without sharing, and the group purchase the one whose content
    // does not grow.
    const struct {
        int type;
        int id;
        const char* title;
        InfoModel::Action action;
        const char* rules;
        bool share;
        bool grows;
    } cases[] = {
        {InfoModel::GroupPurchase, 5, "团购详情", InfoModel::Action::SignUp, "app/html/favour-rule.html", true, false},
        {InfoModel::FlashSale, 5, "秒杀详情", InfoModel::Action::FlashSaleForm, "app/html/seckll-rule.html", false,
         true},
        {InfoModel::Coupon, 41, "优惠券详情", InfoModel::Action::CouponForm, "app/html/favour-rule.html", true, true},
    };
    for (const auto& c : cases) {
        const InfoModel model = ofType(c.type);
        EXPECT_EQ(model.requestId().intValue(), c.id) << c.type;
        EXPECT_EQ(model.screenTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(model.action(), c.action) << c.type;
        EXPECT_EQ(model.rulesPage(), QString::fromLatin1(c.rules));
        EXPECT_EQ(model.hasShare(), c.share) << c.type;
        EXPECT_EQ(model.contentGrows(), c.grows) << c.type;
    }
    // Signing up sends the row's own id, so it works before a detail has been set.
    EXPECT_EQ(ofType(InfoModel::GroupPurchase).signUpParameters()["id"].intValue(), 5);
}

TEST(OfferDetailModel, AFlashSalesLookFollowsItsState)
{
    InfoModel model = ofType(InfoModel::FlashSale);
    // The new price is shown in 万, 880000 / 10000 = 88.0. The null old price has to come out as a
    // placeholder, since a 0 would read as a real amount.
    model.setDetail(Value::dictionary({{"starttime", "2026-03-01 10:00:00"},
                                       {"endtime", "2026-03-01 11:00:00"},
                                       {"newprice", 880000},
                                       {"oldprice", Value::null()},
                                       {"roomname", "1203"}}));
    EXPECT_EQ(model.salePriceText(), "88.0万");
    EXPECT_EQ(model.oldPriceText(), "原价:--") << "no amount is never 0";
    EXPECT_EQ(model.roomText(), "房间号:1203");

    // The three times lie 61 s before the start, inside the sale, and one second after its end.
    // The button can be pressed in state 2 alone; in the other two its text just tells why not.
    const struct {
        const char* now;
        int state;
        bool counting;
        const char* button;
        bool enabled;
    } cases[] = {
        {"2026-03-01 09:58:59", 1, true, "即将开始", false},
        {"2026-03-01 10:30:00", 2, false, "立即抢购", true},
        {"2026-03-01 11:00:01", 3, false, "秒杀结束", false},
    };
    for (const auto& c : cases) {
        const int state = model.flashSaleState(detailAt(c.now));
        EXPECT_EQ(state, c.state) << c.now;
        // The look depends on the state number and on nothing else in the model, so the page can
        // work out the state once and take button, status and countdown from it.
        const InfoModel::FlashSaleLook look = InfoModel::flashSaleLook(state);
        EXPECT_EQ(look.counting, c.counting) << c.now;
        EXPECT_EQ(look.button, QString::fromUtf8(c.button));
        EXPECT_EQ(look.enabled, c.enabled) << c.now;
        EXPECT_EQ(look.counting, look.status.isEmpty()) << "a status shows where no countdown does";
    }
    // 61 s to the start are 0 h, 1 min and 1 s, joined here without padding as "011".
    const Value parts = model.flashSaleParts(detailAt("2026-03-01 09:58:59"));
    EXPECT_EQ(parts["hh"].toString() + parts["mm"].toString() + parts["ss"].toString(), "011");
    // The flash sale's parts count to the start and not to the end, so they are empty as soon as
    // the sale runs, although it has almost an hour left.
    EXPECT_EQ(model.flashSaleParts(detailAt("2026-03-01 10:00:01")).count(), 0) << "the start has passed";
}

TEST(OfferDetailModel, AGroupPurchaseCountsDownToItsEnd)
{
    InfoModel model = ofType(InfoModel::GroupPurchase);
    // The end and the sign time are three days apart, so the countdown below shows which of them
    // it follows. The average price arrives as text and is shown as it came, without the division
    // into 万.
    model.setDetail(Value::dictionary({{"endtime", "2026-03-02T10:00:00"},
                                       {"signtime", "2026-03-05T00:00:00"},
                                       {"averageprice", "12000"},
                                       {"joinnum", 8},
                                       {"isenroll", 1}}));
    EXPECT_EQ(model.groupTitle(), "春季团购火热报名中") << "the title comes from the row";
    EXPECT_EQ(model.averagePriceText(), "均价:12000元/㎡");
    EXPECT_EQ(model.signTimeText(), "2026-03-05");
    EXPECT_EQ(model.peopleText(), "8");
    EXPECT_TRUE(model.isSignedUp());
    // From 09:00 to 10:00 the next day is 25 hours, counted to endtime; counting to signtime would
    // give 87.
    const Value parts = model.groupParts(detailAt("2026-03-01 09:00:00"));
    EXPECT_EQ(parts["hh"].toString() + ":" + parts["mm"].toString() + ":" + parts["ss"].toString(), "25:0:0")
        << "hours are not capped at a day";
}

TEST(OfferDetailModel, ACouponsFigures)
{
    InfoModel model = ofType(InfoModel::Coupon);
    // One date uses "T" and the other a space, and both must be cut to the day. No sold number is
    // given, and that reads as 0 below, unlike a missing price, which shows "--".
    model.setDetail(Value::dictionary({{"starttime", "2026-03-01T00:00:00"},
                                       {"endtime", "2026-06-30 23:59:59"},
                                       {"maxnumber", 20},
                                       {"price", "9.9"},
                                       {"valuetype", 2},
                                       {"value", 500}}));
    EXPECT_EQ(model.periodText(), "使用期限:2026-03-01至2026-06-30");
    EXPECT_EQ(model.leftText(), "剩余数量:20");
    EXPECT_EQ(model.soldText(), "已购数量:0");
    EXPECT_EQ(model.couponPriceText(), "9.9元");
    // A valuetype of 2 makes the value cash, so 500 is shown in yuan to one place; it goes through
    // the same wording as the coupon rows.
    EXPECT_EQ(model.couponValue().caption, "抵现金:");
    EXPECT_EQ(model.couponValue().amount, "500.0元");
    // The shared text holds the same dates as the page's period line but not the same wording: it
    // has a full-width colon and 到 where the page has a plain colon and 至. Neither string can
    // stand in for the other.
    EXPECT_EQ(model.shareText(), "使用期限：2026-03-01到2026-06-30");
}
