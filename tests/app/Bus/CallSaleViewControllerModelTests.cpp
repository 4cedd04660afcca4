// The online consultants' model: what a list that is no list holds, what each row shows, and where
// the call and chat buttons lead for records with and without a phone or a name.
#include "AppShell/Shell/ApiConfig.h"
#include "Tools/CallSaleViewControllerModel.h"

#include <gtest/gtest.h>

using kit::Value;

// Three tests drive the model directly, with no screen. The first reuses one model, because
// setDatas replaces what count(), row() and headerText() read. The other two call static functions
// on a single record or field, so their cases do not affect each other.
TEST(CallSaleModel, HoldsOnlyAListAndCountsItInTheHeader)
{
    CallSaleViewControllerModel model;
    EXPECT_EQ(model.headerText(), QStringLiteral("共0个职业顾问(当前在线)"));
    model.setDatas(Value::array({Value::dictionary({{"username", "a"}}), Value::dictionary()}));
    EXPECT_EQ(model.count(), 2);
    EXPECT_EQ(model.headerText(), QStringLiteral("共2个职业顾问(当前在线)"));
    EXPECT_EQ(CallSaleViewControllerModel::nameText(model.row(0)), QStringLiteral("a"));
    EXPECT_TRUE(model.row(5).isNothing());
    for (const Value& notAList : {Value::null(), Value(QStringLiteral("[]")), Value::dictionary({{"list", 1}})}) {
        // The model still holds two rows when the first pass starts, so a count of 0 shows that a
        // value that is no list clears the old rows instead of being ignored.
        model.setDatas(notAList);
        EXPECT_EQ(model.count(), 0) << notAList.description().toStdString();
    }
}

TEST(CallSaleModel, RowsShowTheNameAndTheAvatarFromTheServersSite)
{
    const QString root = ApiServerRoot();
    struct Case {
        Value record;
        QString name;
        QString avatar;
    };
    // "/upload/1.jpg" and "upload/1.jpg" must give the same address, so a leading "/" is dropped
    // before joining. An empty, "<null>" or absent picture gives empty text, not the bare root.
    const Case cases[] = {
        {Value::dictionary({{"username", "gw_zhang"}, {"headimg", "/upload/1.jpg"}}), "gw_zhang",
         root + "upload/1.jpg"},
        {Value::dictionary({{"username", 42}, {"headimg", "upload/1.jpg"}}), "42", root + "upload/1.jpg"},
        {Value::dictionary({{"username", Value::null()}, {"headimg", ""}}), "", ""},
        {Value::dictionary({{"username", "<null>"}, {"headimg", "<null>"}}), "", ""},
        {Value::dictionary(), "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CallSaleViewControllerModel::nameText(c.record), c.name) << c.record.description().toStdString();
        EXPECT_EQ(CallSaleViewControllerModel::avatarAddress(c.record), c.avatar)
            << c.record.description().toStdString();
    }
}

TEST(CallSaleModel, ACallNeedsAPhoneAndAChatNeedsAName)
{
    EXPECT_EQ(CallSaleViewControllerModel::callAddress(Value("13800000001")), QStringLiteral("telprompt:13800000001"));
    EXPECT_EQ(CallSaleViewControllerModel::callAddress(Value(13800000001LL)), QStringLiteral("telprompt:13800000001"));
    for (const Value& none : {Value(), Value::null(), Value(""), Value("<null>")})
        EXPECT_TRUE(CallSaleViewControllerModel::callAddress(none).isEmpty()) << none.description().toStdString();

    EXPECT_EQ(CallSaleViewControllerModel::chatUser(Value("gw_li")), QStringLiteral("gw_li"));
    EXPECT_TRUE(CallSaleViewControllerModel::chatUser(Value::null()).isEmpty());
    // A number is no chat name, although nameText shows 42 as "42" and callAddress takes a numeric
    // phone.
    EXPECT_TRUE(CallSaleViewControllerModel::chatUser(Value(7)).isEmpty());
}
