/*
 * Checks money held as a whole number of cents: read from a reply, added up, scaled by a rate, and
 * written out for a reply or a screen. Most tests are tables that set an amount beside the cents
 * or text expected of it. Reading can refuse a value, and so can making a rate or dividing by one,
 * so those give an optional that is checked or known to be filled before use.
 */
#include "kit/foundation/Money.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using kit::Money;
using kit::Value;

namespace {

// Gives -1 for a refused value. That is also the count of a real amount of minus one cent, so it
// suits only amounts known to be something else.
qint64 centsOf(const Value& value)
{
    const auto money = Money::fromValue(value);
    return money ? money->cents() : -1;
}

// Takes plain yuan text. A literal that does not parse becomes minus one cent, which shows up as a
// wrong figure in the row that used it.
Money yuan(const char* text)
{
    return Money::parse(QString::fromLatin1(text)).value_or(Money::fromCents(-1));
}

}  // namespace

TEST(Money, ReadsRepliesExactlyToTheCent)
{
    struct Case {
        Value value;
        // Empty where the value must be refused, which is not the same as reading it as zero.
        std::optional<qint64> cents;
    };
    // Text and numbers follow the same rule. An exponent is worked out exactly: "1.5E2" is 150
    // yuan, so 15000 cents, and "2.5e-1" is a quarter, so 25. Spaces around a number are allowed,
    // but a unit, a thousands comma or a missing digit on either side of the point is not.
    const Case cases[] = {
        {"0.1", 10},
        {"0.50", 50},
        {" 12 ", 1200},
        {"-12.5", -1250},
        {1234567.89, 123456789},
        {Value::fromJson("[1234567.89]").at(0), 123456789},
        {0.1 + 0.2, 30},  // 0.30000000000000004 is no amount a writer wrote: its cents are 30
        {100000, 10000000},
        {100000.0, 10000000},
        {Value::fromJson("[1e+05]").at(0), 10000000},  // what the old server wrote, read exactly
        {"1e5", 10000000},
        {"1.5E2", 15000},
        {"2.5e-1", 25},
        {1999.9, 199990},
        {"0.005", 1},  // beyond the cent: half away from zero
        {"-0.005", -1},
        {"0.0049", 0},
        {"99999999999999.99", 9999999999999999},
        // Refused: not an amount.
        {Value(), std::nullopt},
        {Value::null(), std::nullopt},
        {true, std::nullopt},
        {"", std::nullopt},
        {"12元", std::nullopt},
        {"1,000", std::nullopt},
        {"0x10", std::nullopt},
        {".5", std::nullopt},
        {"5.", std::nullopt},
        {"1e", std::nullopt},
        {"--1", std::nullopt},
        {"nan", std::nullopt},
        {"inf", std::nullopt},
        {std::nan(""), std::nullopt},
        {std::numeric_limits<double>::infinity(), std::nullopt},
        {"1e400", std::nullopt},
        {"1000000000000000", std::nullopt},  // 10^15 yuan
        {Value::array({1}), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.description().toStdString());
        const auto money = Money::fromValue(c.value);
        // Stops the test if only one side has a value, so both can be read below.
        ASSERT_EQ(money.has_value(), c.cents.has_value());
        if (money) {
            EXPECT_EQ(money->cents(), *c.cents);
        }
    }
}

TEST(Money, SumsOfManySmallAmountsStayExact)
{
    // Ten thousand dimes: a double sum drifts (0.1 has no binary form), cents do not.
    Money sum;
    double drifting = 0;
    for (int i = 0; i < 10000; ++i) {
        // Each turn adds exactly 10 cents, so 10000 turns make 100000 cents, or 1000 yuan.
        sum += *Money::fromValue(0.1);
        drifting += 0.1;
    }
    EXPECT_EQ(sum.cents(), 100000);
    EXPECT_NE(drifting, 1000.0);
    EXPECT_EQ(sum.decimal(), "1000");
    // In doubles, 0.3 less 0.1 less 0.2 leaves a tiny remainder below zero.
    EXPECT_EQ((yuan("0.30") - yuan("0.10") - yuan("0.20")).cents(), 0);
    // Bounded, never wrapped.
    EXPECT_EQ((Money::fromCents(Money::kMaxCents) + Money::fromCents(1)).cents(), Money::kMaxCents);
    EXPECT_EQ(Money::fromCents(Money::kMaxCents).times(3).cents(), Money::kMaxCents);
}

TEST(Money, CountsAndRatesRoundHalfAwayFromZero)
{
    // Unwraps the rate without a check, so the table below may use only percentages that are
    // accepted.
    const auto percent = [](const Value& v) { return *Money::Rate::percent(v); };
    struct Case {
        Money amount;
        Money result;
        qint64 expectedCents;
    };
    // The complement of 2 percent is 98 percent, so 1200000 yuan become 1176000. Halves move away
    // from zero on both sides: 2.5 cents give 3 and -2.5 give -3, while 49.9 percent of 5 cents is
    // 2.495 and gives 2.
    const Case cases[] = {
        {yuan("1999.9"), yuan("1999.9").times(3), 599970},
        {yuan("0.07"), yuan("0.07").times(0), 0},
        // A discount: the share left, rounded once at the end.
        {yuan("1200000"), yuan("1200000").times(percent(2).complement()), 117600000},
        {yuan("593400"), yuan("593400").times(percent(8).complement()), 54592800},
        {yuan("0.05"), yuan("0.05").times(percent(50)), 3},  // 2.5 cents
        {yuan("-0.05"), yuan("-0.05").times(percent(50)), -3},
        {yuan("0.05"), yuan("0.05").times(percent("49.9")), 2},
        {yuan("100"), yuan("100").times(percent("9.5")), 950},
        {yuan("100"), yuan("100").times(percent("33.333333")), 3333},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount.decimal().toStdString());
        EXPECT_EQ(c.result.cents(), c.expectedCents);
    }
    // A price per square metre: the total over the area, by the same rule.
    EXPECT_EQ(yuan("593400").per(*Money::Rate::decimal(89.5))->cents(), 663017);  // 6630.1676 a square metre
    EXPECT_EQ(yuan("100").per(*Money::Rate::decimal("3"))->cents(), 3333);
    // A divisor of zero or less gives no price at all, so callers must check the result before
    // using it.
    EXPECT_FALSE(yuan("100").per(*Money::Rate::decimal(0)));
    EXPECT_FALSE(yuan("100").per(*Money::Rate::decimal("-2")));
    // Rates that are not plain decimals of at most six places are refused.
    EXPECT_FALSE(Money::Rate::percent("8%"));
    EXPECT_FALSE(Money::Rate::percent(""));
    // Seven decimal places, one more than a rate can hold.
    EXPECT_FALSE(Money::Rate::percent("0.0000001"));
    EXPECT_FALSE(Money::Rate::percent(Value::null()));
}

TEST(Money, TextsTheScreensShow)
{
    struct Case {
        const char* amount;
        QString decimal;  // as the server sent it: the fewest places
        QString two;  // "%.2f"
        QString one;  // "%.1f"
        QString whole;
        QString wan2;  // 万 with two places
        QString wan1;  // 万 with one place
    };
    // Each text is rounded half away from zero: 12.5 becomes 13, and 545928 is 54.5928 万, shown as
    // 54.59 or 54.6. An amount that rounds to nothing loses its minus sign, as -0.04 does at one
    // place. Rounding the largest amount carries into a further digit, so a text can show 10^15
    // although that figure is refused as input.
    const Case cases[] = {
        {"100000", "100000", "100000.00", "100000.0", "100000", "10.00", "10.0"},
        {"1999.9", "1999.9", "1999.90", "1999.9", "2000", "0.20", "0.2"},
        {"1999.99", "1999.99", "1999.99", "2000.0", "2000", "0.20", "0.2"},
        {"20000.5", "20000.5", "20000.50", "20000.5", "20001", "2.00", "2.0"},
        {"12.5", "12.5", "12.50", "12.5", "13", "0.00", "0.0"},
        {"0.05", "0.05", "0.05", "0.1", "0", "0.00", "0.0"},
        {"856000", "856000", "856000.00", "856000.0", "856000", "85.60", "85.6"},
        {"1176000", "1176000", "1176000.00", "1176000.0", "1176000", "117.60", "117.6"},
        {"545928", "545928", "545928.00", "545928.0", "545928", "54.59", "54.6"},
        {"-12.34", "-12.34", "-12.34", "-12.3", "-12", "0.00", "0.0"},
        {"-0.04", "-0.04", "-0.04", "0.0", "0", "0.00", "0.0"},
        {"0", "0", "0.00", "0.0", "0", "0.00", "0.0"},
        // The largest amounts either way, every digit written.
        {"999999999999999.99", "999999999999999.99", "999999999999999.99", "1000000000000000.0", "1000000000000000",
         "100000000000.00", "100000000000.0"},
        {"-999999999999999.99", "-999999999999999.99", "-999999999999999.99", "-1000000000000000.0",
         "-1000000000000000", "-100000000000.00", "-100000000000.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        const Money m = yuan(c.amount);
        EXPECT_EQ(m.decimal(), c.decimal);
        EXPECT_EQ(m.fixed(2), c.two);
        EXPECT_EQ(m.fixed(1), c.one);
        EXPECT_EQ(m.fixed(0), c.whole);
        EXPECT_EQ(m.tenThousands(2), c.wan2);
        EXPECT_EQ(m.tenThousands(1), c.wan1);
    }
}

TEST(Money, WritesRepliesWithoutAnExponent)
{
    for (const char* amount : {"100000", "1999.9", "0.01", "12345678901.23", "20000000"}) {
        SCOPED_TRACE(amount);
        const Value written = yuan(amount).toValue();
        const QByteArray json = Value::array({written}).toJson();
        EXPECT_FALSE(json.contains('e') || json.contains('E')) << json.constData();
        // Reading the written text back must give the same cents, so nothing is lost on the way
        // out.
        EXPECT_EQ(centsOf(Value::fromJson(json).at(0)), yuan(amount).cents());
    }
    // An amount of whole yuan goes out as an integer, without a decimal point.
    EXPECT_TRUE(yuan("100000").toValue().isInteger());
    // Plain doubles are written out too, and described so on a screen.
    EXPECT_EQ(Value::array({100000.0}).toJson(), "[100000.0]");
    EXPECT_EQ(Value(100000.0).description(), "100000");
    EXPECT_EQ(Value(20000000.0).description(), "20000000");
}
