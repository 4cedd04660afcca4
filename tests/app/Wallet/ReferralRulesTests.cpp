// The referral's rules without widgets: the form's checks and parameters, the list's kind keys,
// and what a referred customer's detail shows of positions and progress.
#include "Wallet/Referral/ReferralModel.h"
#include "Wallet/Referral/RuleViewController.h"

#include <gtest/gtest.h>

using kit::Value;

// The checks stop at the first problem: a missing name, a missing phone, a malformed phone, then a
// bad character in the name. The form shows one message at a time, so this order decides which one
// a user sees.
TEST(ReferralRules, TheFormChecksInOrderAndSendsPositions)
{
    EXPECT_EQ(ReferralModel::formProblem(QString(), QString()), ReferralModel::kNoNameText);
    EXPECT_EQ(ReferralModel::formProblem("张三", QString()), ReferralModel::kNoPhoneText);
    // Three numbers have prefixes that are not accepted, one is a digit short, and the last has a
    // comma but still counts 11 characters, so a check on length alone would let it through.
    for (const char* bad : {"15412345678", "18112345678", "17012345678", "1381234567", "18,12345678"})
        EXPECT_EQ(ReferralModel::formProblem("张三", bad), ReferralModel::kBadPhoneText) << bad;
    for (const char* good : {"13012345678", "14712345678", "15512345678", "18012345678", "18912345678"})
        EXPECT_TRUE(ReferralModel::formProblem("张三", good).isEmpty()) << good;
    // A name with a control character, which the server refuses too, after the phone.
    EXPECT_EQ(ReferralModel::formProblem(QStringLiteral("王") + QChar(0) + QStringLiteral("先生"), "13812345678"),
              ReferralModel::kBadNameText);
    // This name is bad as well, but the empty phone is reported first because the name's
    // characters are checked last.
    EXPECT_EQ(ReferralModel::formProblem(QStringLiteral("王\n先生"), QString()), ReferralModel::kNoPhoneText);

    const Value project = Value::dictionary({{"id", "12"}, {"buildingname", "天府花园"}});
    // Room and area travel as zero-based positions in their lists, not as text: the fourth room
    // choice is sent as 3 and the eighth area as 7. Reordering either list would change what is
    // sent.
    Value sent = ReferralModel::parameters("张三", "13812345678", "四居室及四居室以上", "160m²以上", project);
    EXPECT_EQ(sent["housetype"], Value(3));
    EXPECT_EQ(sent["area"], Value(7));
    EXPECT_EQ(sent["id"].toString(), "12");
    sent = ReferralModel::parameters("张三", "13812345678", "一居室", "40m²~60m²", project);
    EXPECT_EQ(sent["housetype"], Value(0));
    EXPECT_EQ(sent["area"], Value(0));
    EXPECT_EQ(sent["runame"].toString(), "张三");
    EXPECT_EQ(sent["rutel"].toString(), "13812345678");
}

TEST(ReferralRules, KindKeysTitlesAndTheRulesAddress)
{
    // No restriction gives an empty key here, while the project list sends "0" for the same
    // choice.
    EXPECT_EQ(ReferralModel::kindKey("不限"), "");
    EXPECT_EQ(ReferralModel::kindKey("住宅"), "1");
    EXPECT_EQ(ReferralModel::kindKey("商铺"), "2");
    EXPECT_EQ(ReferralModel::kindKey("写字楼"), "3");
    EXPECT_EQ(ReferralModel::title(1), "老带新");
    EXPECT_EQ(ReferralModel::title(2), "客户推荐");
    EXPECT_TRUE(RuleViewController::addressFor("7").endsWith("app/html/recommend-rule.html?id=7"));
    // A missing id still gives an address, with nothing after the equals sign.
    EXPECT_TRUE(RuleViewController::addressFor(QString()).endsWith("recommend-rule.html?id="));
}

// A project's price keeps its unit whatever the server wrote there.
TEST(ReferralRules, APriceKeepsItsUnit)
{
    struct Case {
        Value price;
        QString shown;
    };
    // Numbers and numeric texts come out alike, and a trailing zero is dropped, so "12500.50"
    // shows as 12500.5. Text that is not a number is kept, while empty, null and unset values show
    // dashes.
    const Case cases[] = {
        {9800, "9800元/平"}, {"9800", "9800元/平"},      {"12500.5", "12500.5元/平"}, {"待定", "待定元/平"},
        {"", "--元/平"},     {Value::null(), "--元/平"}, {Value(), "--元/平"},        {"12500.50", "12500.5元/平"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReferralModel::priceText(c.price), c.shown) << c.price.description().toStdString();
}

TEST(ReferralRules, PositionsAndProgressOfADetail)
{
    struct Case {
        Value position;
        QString room;
        QString area;
    };
    // One position is looked up in both lists, and past the end each gives its last entry.
    // Position 5 is beyond the four rooms but still within the eight areas; 9 is beyond both.
    // Numeric text counts as a number, while negative, non-numeric and null positions give empty
    // text.
    const Case cases[] = {
        {Value(0), "一居室", "40m²~60m²"},
        {Value(3), "四居室及四居室以上", "100m²~110m²"},
        {Value(5), "四居室及四居室以上", "120m²~140m²"},
        {Value(9), "四居室及四居室以上", "160m²以上"},
        {Value("2"), "三居室", "80m²~100m²"},
        {Value(-1), "", ""},
        {Value("abc"), "", ""},
        {Value::null(), "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReferralModel::houseTypeAt(c.position), c.room) << c.position.description().toStdString();
        EXPECT_EQ(ReferralModel::areaAt(c.position), c.area) << c.position.description().toStdString();
    }

    // Three entries: steps 1 to 3 as sent, 4 and 5 not reached; a date before its "T" or blank.
    const auto steps = ReferralModel::progress(Value::array({
        Value::dictionary({{"success", true}, {"time", "2014-05-12T10:20:30"}}),
        Value::dictionary({{"success", true}, {"time", "2014-05-13 09:00:00"}}),
        Value::dictionary({{"success", false}, {"time", Value::null()}}),
    }));
    ASSERT_EQ(steps.size(), 5U);
    EXPECT_TRUE(steps[0].reached);
    EXPECT_EQ(steps[0].date, "2014-05-12");
    EXPECT_EQ(steps[1].date, "2014-05-13");
    EXPECT_FALSE(steps[2].reached);
    EXPECT_FALSE(steps[3].reached);
    EXPECT_FALSE(steps[4].reached);
    // Even with no data there are five steps.
    EXPECT_EQ(ReferralModel::progress(Value::null()).size(), 5U);
}
