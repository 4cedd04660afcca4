// The wallet's rules without widgets: amounts exact to the cent from the reply to the text, the
// bill's and the records' texts, the withdrawal's choice and total, and the account checks.
#include "AppShell/Helpers/CustomTool.h"
#include "Wallet/Wallet/BillItem.h"
#include "Wallet/Wallet/MyWithdrawalModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using kit::Value;

TEST(WalletRules, AmountsShowExactlyToTheCent)
{
    struct Case {
        Value amount;
        QString shown;
    };
    const Case cases[] = {
        {Value(0.5), "￥0.50"},
        {Value("0.50"), "￥0.50"},
        {Value(1234567.89), "￥1234567.89"},  // single precision would show ￥1234567.88
        {Value("1234567.89"), "￥1234567.89"},
        {Value(99.5), "￥99.50"},
        {Value(0), "￥0.00"},
        {Value("0"), "￥0.00"},
        {Value::null(), "--"},  // not known, never a zero
        {Value(), "--"},
        {Value("abc"), "--"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BillItem::moneyText(c.amount), c.shown) << c.amount.description().toStdString();
}

TEST(WalletRules, BillAndRecordTexts)
{
    EXPECT_EQ(BillItem::billDate(Value("2014-05-12 10:20:30")), "05-12");
    EXPECT_EQ(BillItem::billDate(Value("2014-05-12")), "2014-05-12");
    EXPECT_EQ(BillItem::billDate(Value::null()), "");
    EXPECT_EQ(BillItem::recordDate(Value("2014-05-12T10:20:30")), "2014.05.12 10:20");
    EXPECT_EQ(BillItem::recordDate(Value("2014-05-12")), "2014-05-12");

    EXPECT_EQ(BillItem::nameLine(Value::dictionary({{"username", "张三"}, {"ctype", 6}})), "张三()");
    EXPECT_EQ(BillItem::nameLine(Value::dictionary({{"ctype", 2}})), "(已到访)");
    EXPECT_EQ(BillItem::nameLine(Value::dictionary({{"username", "李四"}, {"ctype", 5}})), "李四(已签约)");
    EXPECT_EQ(BillItem::incomeTypeText(Value(1)), "佣金");
    EXPECT_EQ(BillItem::incomeTypeText(Value(2)), "");
    for (const Value& state : {Value(0), Value(5), Value::null()})
        EXPECT_EQ(BillItem::recordStateText(state), "已驳回");
    EXPECT_EQ(BillItem::recordStateText(Value(2)), "申请中");
    EXPECT_EQ(BillItem::recordStateText(Value(4)), "已付款");
}

TEST(WalletRules, TheTotalIsTheExactSumOfTheChosenItems)
{
    MyWithdrawalModel model;
    model.setItems(Value::array({Value::dictionary({{"id", "11"}, {"incomemoney", 100}}),
                                 Value::dictionary({{"id", "7"}, {"incomemoney", 20.5}}),
                                 Value::dictionary({{"id", "3"}, {"incomemoney", "0.50"}}),
                                 Value::dictionary({{"id", "9"}, {"incomemoney", 1234567.89}})}));
    EXPECT_EQ(model.totalText(), "0.00");
    EXPECT_EQ(model.applyProblem(), MyWithdrawalModel::kNothingChosenText);

    model.setChosen(0, true);
    model.setChosen(1, true);
    EXPECT_EQ(model.totalText(), "120.50");
    EXPECT_FALSE(model.pendingApplication().has_value()) << "nothing is pending before a passed check";
    model.payPasswordPassed(QStringLiteral("a1b2"));
    EXPECT_EQ((*model.pendingApplication())["id"].toString(), "11,7");
    EXPECT_EQ((*model.pendingApplication())["safepassword"].toString(), "a1b2");
    EXPECT_EQ(model.pendingPayPassword(), "a1b2");
    model.setChosen(1, false);
    EXPECT_EQ(model.totalText(), "100.00");

    // Fifty cents alone is something to take out, and cents add up exactly.
    model.setChosen(0, false);
    model.setChosen(2, true);
    EXPECT_EQ(model.totalText(), "0.50");
    EXPECT_TRUE(model.applyProblem().isEmpty());
    model.setChosen(3, true);
    EXPECT_EQ(model.totalText(), "1234568.39");
    model.payPasswordPassed(QStringLiteral("c3d4"));
    EXPECT_EQ((*model.pendingApplication())["id"].toString(), "3,9") << "a newer check replaces what was pending";
    EXPECT_EQ(model.pendingPayPassword(), "c3d4");

    // Choosing twice or out of range changes nothing.
    model.setChosen(3, true);
    model.setChosen(9, true);
    EXPECT_EQ(model.chosenIds(), QStringList({"3", "9"}));

    // An accepted application takes its items away: they cannot be chosen again, and nothing is
    // pending, nor its pay password kept.
    model.applied();
    EXPECT_EQ(model.count(), 2);
    EXPECT_TRUE(model.chosenIds().isEmpty());
    EXPECT_FALSE(model.pendingApplication().has_value());
    EXPECT_TRUE(model.pendingPayPassword().isEmpty());
    EXPECT_EQ(model.items().at(0)["id"].toString(), "11");
    EXPECT_EQ(model.items().at(1)["id"].toString(), "7");
    EXPECT_EQ(model.applyProblem(), MyWithdrawalModel::kNothingChosenText);
}

// An item whose amount is not known counts as no zero: the total is not known, and a choice of
// such items alone is refused as such, while one with a known amount beside them is the server's
// to judge.
TEST(WalletRules, AnAmountNotKnownIsNoZero)
{
    MyWithdrawalModel model;
    model.setItems(Value::array({Value::dictionary({{"id", "1"}, {"incomemoney", Value::null()}}),
                                 Value::dictionary({{"id", "2"}}), Value::dictionary({{"id", "3"}, {"incomemoney", 0}}),
                                 Value::dictionary({{"id", "4"}, {"incomemoney", 12.5}})}));
    struct Case {
        std::vector<int> chosen;
        QString total;
        QString problem;
    };
    const Case cases[] = {
        {{0}, "--", MyWithdrawalModel::kAmountsUnknownText},
        {{0, 1}, "--", MyWithdrawalModel::kAmountsUnknownText},
        {{2}, "0.00", MyWithdrawalModel::kNothingChosenText},
        {{0, 2}, "--", QString()},
        {{1, 3}, "--", QString()},
        {{3}, "12.50", QString()},
    };
    for (const Case& c : cases) {
        for (int row = 0; row < model.count(); ++row)
            model.setChosen(row, std::find(c.chosen.begin(), c.chosen.end(), row) != c.chosen.end());
        SCOPED_TRACE(model.chosenIds().join(u',').toStdString());
        EXPECT_EQ(model.totalText(), c.total);
        EXPECT_EQ(model.applyProblem(), c.problem);
    }
}

TEST(WalletRules, ACashAccountIsATextThatIsNotBlank)
{
    EXPECT_TRUE(MyWithdrawalModel::hasCashAccount(Value::dictionary({{"cashaccount", "demo@example.com"}})));
    for (const Value& account : {Value(""), Value("  "), Value::null(), Value(), Value("<null>")})
        EXPECT_FALSE(MyWithdrawalModel::hasCashAccount(Value::dictionary({{"cashaccount", account}})))
            << account.description().toStdString();
}

TEST(WalletRules, MobileNumbersAndAccounts)
{
    struct Case {
        QString text;
        bool account;  // the cash account's number (13x, 15x but 154, 18x)
        bool referral;  // the referral's number (13x, 147, 15x but 154, 180, 185-189)
    };
    const Case cases[] = {
        {"13812345678", true, true},    {"15012345678", true, true},      {"18112345678", true, false},
        {"18012345678", true, true},    {"18512345678", true, true},      {"14712345678", false, true},
        {"15412345678", false, false},  {"17012345678", false, false},    {"14512345678", false, false},
        {"18,12345678", false, false},  {"15,12345678", false, false},    {"1381234567", false, false},
        {"138123456789", false, false}, {"１３８12345678", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CustomTool::isValidateMobile(c.text), c.account) << c.text.toStdString();
        EXPECT_EQ(CustomTool::isValidtePhone(c.text), c.referral) << c.text.toStdString();
    }
    EXPECT_EQ(CashAccount::problem(QString()), CashAccount::kEmptyText);
    EXPECT_EQ(CashAccount::problem("18,12345678"), CashAccount::kBadText);
    EXPECT_EQ(CashAccount::problem("17012345678"), CashAccount::kBadText);
    EXPECT_TRUE(CashAccount::problem("13812345678").isEmpty());
    EXPECT_TRUE(CashAccount::problem("buyer@example.com").isEmpty());
    EXPECT_EQ(CashAccount::problem("buyer@example"), CashAccount::kBadText);
}
