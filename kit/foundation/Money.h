#pragma once

#include "Value.h"

#include <QString>
#include <QStringView>

#include <compare>
#include <cstdint>
#include <optional>

namespace kit {

// An amount of money, exact to the cent (fen): whole cents in 64 bits. Every amount the app shows
// and the server keeps goes through it, from the reply's number or text to the screen's text, so
// no amount passes through a binary double that could lose or gain a cent.
//
// Reading (`fromValue`, `parse`): an amount in yuan, as an integer, a number with a fraction or a
// text of either ("0.1", "0.50", "-12", " 1234567.89 "). A double is read through the shortest
// decimal text that reads back as the same double, which is the text the reply's writer wrote
// whenever it had at most 15 significant digits: 1234567.89 is 123456789 cents. An exponent is read
// exactly ("1e5" and 1e+05 are 100000.00, "1.5E2" 150.00), since writers of the past wrote whole
// amounts so. Places beyond the cent are rounded by the one rule below. Nothing is read from
// absent, null, a boolean, an empty text, a text that is not a plain decimal number ("12元", "1,000",
// "0x10", "abc"), nan, infinity, or an amount of a million billion yuan (10^15) or more.
//
// The one rounding rule: half away from zero, to the cent. It is applied where an amount is
// multiplied by a rate or divided by a quantity, and where a text shows fewer places than two.
//
// Sums and products are bounded: a result beyond the limit above stops at the limit (no wrap).
class Money {
public:
    // The largest amount in cents, a million billion yuan less one cent.
    static constexpr qint64 kMaxCents = 100'000'000'000'000'000 - 1;

    // An exact fraction, for a rate (a percentage from a reply, a discount) or a quantity (an area).
    struct Rate {
        qint64 numerator = 1;
        qint64 denominator = 1;
        // A percentage as a reply carries it, a number or a decimal text ("2", 92, "9.5"): that many
        // hundredths. Nothing for what is not a plain decimal number, or for more than six places.
        static std::optional<Rate> percent(const Value& value);
        // A plain decimal quantity ("89.5", 120): the same reading as `percent` without the hundredths.
        static std::optional<Rate> decimal(const Value& value);
        // 1 - this: the share left after a discount of this rate.
        Rate complement() const;
        bool isZero() const { return numerator == 0; }
    };

    constexpr Money() = default;
    static constexpr Money fromCents(qint64 cents) { return Money(clampCents(cents)); }
    static constexpr Money fromYuan(qint64 yuan)
    {
        return Money(yuan > kMaxCents / 100 ? kMaxCents : yuan < -kMaxCents / 100 ? -kMaxCents : yuan * 100);
    }
    static std::optional<Money> fromValue(const Value& value);
    static std::optional<Money> parse(QStringView text);

    constexpr qint64 cents() const { return cents_; }
    constexpr bool isZero() const { return cents_ == 0; }
    constexpr bool isNegative() const { return cents_ < 0; }
    constexpr bool isWholeYuan() const { return cents_ % 100 == 0; }

    Money operator+(Money other) const { return Money(clampCents(cents_, other.cents_, 1)); }
    Money operator-(Money other) const { return Money(clampCents(cents_, other.cents_, -1)); }
    Money operator-() const { return Money(-cents_); }
    Money& operator+=(Money other) { return *this = *this + other; }
    Money& operator-=(Money other) { return *this = *this - other; }
    constexpr bool operator==(const Money& other) const { return cents_ == other.cents_; }
    constexpr std::strong_ordering operator<=>(const Money& other) const { return cents_ <=> other.cents_; }

    // This amount `count` times over.
    Money times(qint64 count) const;
    // This amount times the rate, rounded by the rule.
    Money times(const Rate& rate) const;
    // The amount of one unit of the quantity (a price per square metre from a total and an area),
    // rounded by the rule; nothing when the quantity is not above zero.
    std::optional<Money> per(const Rate& quantity) const;

    // The exact amount in yuan in the fewest places it needs: "100000", "1999.9", "0.05", "-12.5"
    // (never an exponent). What a screen shows "as the server sent it".
    QString decimal() const;
    // The amount in yuan with `places` places (0 to 2): "1200.00", "9999.9" (9999.94 with 1),
    // "2000" (1999.50 with 0); fewer places than two are rounded by the rule.
    QString fixed(int places) const;
    // The amount in ten-thousands of yuan (万) with `places` places (0 to 6), rounded by the rule:
    // 1176000 with 2 is "117.60", 856000 with 1 is "85.6".
    QString tenThousands(int places) const;
    // The amount as a JSON number for a reply: an integer for whole yuan (100000), else a number
    // with its cents (1999.9), which the JSON writer writes without an exponent.
    Value toValue() const;

private:
    constexpr explicit Money(qint64 cents) : cents_(cents) {}
    static constexpr qint64 clampCents(qint64 cents)
    {
        return cents > kMaxCents ? kMaxCents : cents < -kMaxCents ? -kMaxCents : cents;
    }
    static qint64 clampCents(qint64 a, qint64 b, int sign);

    qint64 cents_ = 0;
};

}  // namespace kit
