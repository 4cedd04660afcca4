// The coupon and group-purchase detail pages' rules without their widgets: the figures a detail
// shows (money as the server sent it, a placeholder where a price is not known), the picture's
// address, the one sign-up at a time that counts the buyer, and the project link.
#include "Deal/Offers/FavorableDetailViewControllerModel.h"
#include "Deal/Offers/GroupDetailViewControllerModel.h"
#include "AppShell/Shell/ApiConfig.h"

#include <gtest/gtest.h>

using kit::Value;

// Gives hand-built dictionaries to the coupon and group-purchase detail models and compares the
// texts, addresses and flags they derive, with no widget or server involved. A row from a list
// comes in through setRow and supplies the id that requests carry; the detail comes in through
// setDetail and supplies the figures. A new detail replaces the previous one as a whole, so one
// model can serve several cases in turn. The picture test also depends on the server root, which
// is shared by the whole process.
TEST(CouponDetailModel, FiguresOfTheDetail)
{
    FavorableDetailViewControllerModel model;
    // The two ids differ on purpose: a model that took `id` would answer 9 here.
    model.setRow(Value::dictionary({{"fid", 41}, {"id", 9}}));
    EXPECT_EQ(model.couponId().intValue(), 41) << "a coupon is asked for by its fid";

    // The detail mixes numbers with numeric text, and a 'T' with a blank between date and time,
    // since the model has to read both forms.
    model.setDetail(Value::dictionary({{"price", 1999.9},
                                       {"valuetype", 1},
                                       {"value", 5},
                                       {"maxnumber", 12},
                                       {"salenumber", "3"},
                                       {"starttime", "2026-03-01T10:00:00"},
                                       {"endtime", "2026-04-01 18:00:00"},
                                       {"title", "购房抵用券"},
                                       {"image", "/upload/c.png"},
                                       {"isenroll", true}}));
    EXPECT_EQ(model.priceText(), "1999.9元");
    EXPECT_EQ(model.value().caption, "抵房款:");
    // With valuetype 1 the value is a percentage with one decimal, so 5 becomes 5.0%.
    EXPECT_EQ(model.value().amount, "5.0%");
    EXPECT_EQ(model.leftText(), "12");
    EXPECT_EQ(model.soldText(), "3");
    EXPECT_EQ(model.periodText(), "2026-03-01至2026-04-01") << "a 'T' or a blank ends the date";
    EXPECT_EQ(model.title(), "购房抵用券");
    EXPECT_TRUE(model.isSignedUp());

    // Nothing of the first detail may survive: without maxnumber the count falls from 12 to 0, and
    // without isenroll the coupon no longer counts as signed up.
    model.setDetail(Value::dictionary({{"valuetype", 2}, {"value", "abc"}}));
    EXPECT_EQ(model.value().caption, "抵现金:");
    EXPECT_EQ(model.value().amount, "--") << "a value that is no number";
    EXPECT_EQ(model.leftText(), "0");
    EXPECT_EQ(model.title(), "") << "never \"(null)\"";
    EXPECT_FALSE(model.isSignedUp());
}

TEST(CouponDetailModel, ThePictureLiesUnderTheServersRoot)
{
    // The old root is kept and put back at the end, so that later tests in this process still find
    // theirs. The checks between are EXPECTs, which let the test run on to that last line.
    const QString root = ApiServerRoot();
    setApiServerRoot(QStringLiteral("http://127.0.0.1:8000/"));
    FavorableDetailViewControllerModel coupon;
    // Both keys are filled with different paths, so a model reading the wrong one is caught: the
    // coupon uses `image`, the group purchase `imgurl`. The root ends in a slash and the paths
    // begin with one, yet the address has just one there.
    coupon.setDetail(Value::dictionary({{"image", "/upload/c.png"}, {"imgurl", "/upload/other.png"}}));
    GroupDetailViewControllerModel group;
    group.setDetail(Value::dictionary({{"image", "/upload/other.png"}, {"imgurl", "/upload/g.png"}}));
    EXPECT_EQ(coupon.pictureUrl().toString(), "http://127.0.0.1:8000/upload/c.png");
    EXPECT_EQ(group.pictureUrl().toString(), "http://127.0.0.1:8000/upload/g.png");
    setApiServerRoot(root);
}

TEST(GroupDetailModel, PriceAndTimes)
{
    // A number, or text that reads as one, gets two decimals and the unit, so "8650.5" becomes
    // 8650.50元/㎡. Other text is shown as sent, without a unit, and null gives an empty text.
    const struct {
        Value averageprice;
        const char* shown;
    } cases[] = {
        {12000, "12000.00元/㎡"},
        {"8650.5", "8650.50元/㎡"},
        {"待定", "待定"},
        {Value::null(), ""},
    };
    GroupDetailViewControllerModel model;
    for (const auto& c : cases) {
        model.setDetail(Value::dictionary({{"averageprice", c.averageprice}}));
        EXPECT_EQ(model.priceText(), QString::fromUtf8(c.shown)) << c.averageprice.description().toStdString();
    }
    model.setDetail(Value::dictionary({{"endtime", "2026-05-01T18:30:00"}, {"hname", "锦城湖岸"}}));
    EXPECT_EQ(model.endTimeText(), "2026-05-01 18:30:00");
    EXPECT_EQ(model.projectText(), "锦城湖岸");
    EXPECT_EQ(model.shareText(), "最后签约期限：2026-05-01");
}

TEST(GroupDetailModel, OneSignUpAtATimeAndAnAcceptedOneCountsTheBuyer)
{
    GroupDetailViewControllerModel model;
    model.setRow(Value::dictionary({{"id", 5}}));
    model.setDetail(Value::dictionary({{"joinnum", 7}}));
    EXPECT_EQ(model.signUpParameters()["id"].intValue(), 5);

    // beginSignUp claims the single place and answers false while it is taken. signUpEnded frees
    // it after either outcome, but only an accepted one moves the count, here from 7 to 8.
    ASSERT_TRUE(model.beginSignUp());
    EXPECT_FALSE(model.beginSignUp()) << "a second tap while the first is on its way";
    model.signUpEnded(false);
    EXPECT_EQ(model.peopleText(), "7") << "a refused sign-up counts nobody";

    ASSERT_TRUE(model.beginSignUp()) << "a refusal lets the buyer try again";
    model.signUpEnded(true);
    EXPECT_EQ(model.peopleText(), "8");
    EXPECT_FALSE(model.isSigningUp());
}

TEST(GroupDetailModel, TheProjectLinkNeedsAProject)
{
    GroupDetailViewControllerModel model;
    // An absent, a null and an empty id all mean that there is no project to link to.
    for (const Value& hid : {Value(), Value::null(), Value("")}) {
        model.setDetail(Value::dictionary({{"hid", hid}}));
        EXPECT_FALSE(model.hasProject()) << hid.description().toStdString();
    }
    model.setDetail(Value::dictionary({{"hid", 12}, {"htype", "2"}}));
    EXPECT_TRUE(model.hasProject());
    EXPECT_EQ(model.projectId(), "12");
    EXPECT_EQ(model.projectType(), 2);
}
