#include "Money.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>

namespace kit {

namespace {

// Products of a 64-bit amount and a 64-bit rate need more than 64 bits on the way.
__extension__ typedef __int128 Wide;  // NOLINT(modernize-use-using): the extension marker needs typedef

// A plain decimal number read exactly: mantissa × 10^exponent.
struct Decimal {
    Wide mantissa = 0;
    int exponent = 0;
};

// More digits than this, or an exponent beyond this, is no amount anyone writes.
constexpr int kMaxDigits = 30;
constexpr int kMaxExponent = 40;

Wide powerOfTen(int n)
{
    Wide p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

// a / b rounded half away from zero; b > 0.
Wide roundedDivision(Wide a, Wide b)
{
    Wide q = a / b;
    const Wide r = a % b;
    const Wide twice = (r < 0 ? -r : r) * 2;
    if (twice >= b)
        q += a < 0 ? -1 : 1;
    return q;
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// "-12.50", "1e5", "1.5E-2": digits, an optional fraction, an optional exponent, nothing around but
// blanks.
std::optional<Decimal> readDecimalText(QStringView text)
{
    text = text.trimmed();
    qsizetype i = 0;
    const qsizetype n = text.size();
    bool negative = false;
    if (i < n && text[i] == u'-') {
        negative = true;
        ++i;
    }
    Decimal d;
    int digits = 0;
    const auto takeDigit = [&](QChar c) {
        if (digits > 0 || c != u'0')
            ++digits;
        d.mantissa = d.mantissa * 10 + (c.unicode() - u'0');
    };
    const qsizetype wholeStart = i;
    while (i < n && isDigit(text[i]))
        takeDigit(text[i++]);
    if (i == wholeStart)
        return std::nullopt;
    if (i < n && text[i] == u'.') {
        ++i;
        const qsizetype fractionStart = i;
        while (i < n && isDigit(text[i])) {
            takeDigit(text[i++]);
            --d.exponent;
        }
        if (i == fractionStart)
            return std::nullopt;
    }
    if (digits > kMaxDigits)
        return std::nullopt;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (text[i] == u'+' || text[i] == u'-'))
            negativeExponent = text[i++] == u'-';
        const qsizetype exponentStart = i;
        int exponent = 0;
        while (i < n && isDigit(text[i])) {
            exponent = exponent * 10 + (text[i++].unicode() - u'0');
            if (exponent > kMaxExponent)
                return std::nullopt;
        }
        if (i == exponentStart)
            return std::nullopt;
        d.exponent += negativeExponent ? -exponent : exponent;
    }
    if (i != n || d.exponent > kMaxExponent || d.exponent < -kMaxExponent)
        return std::nullopt;
    if (negative)
        d.mantissa = -d.mantissa;
    return d;
}

std::optional<Decimal> readDecimal(const Value& value)
{
    switch (value.type()) {
    case Value::Type::Integer: return Decimal{value.integerValue(), 0};
    case Value::Type::Double: {
        const double d = value.doubleValue();
        if (!std::isfinite(d))
            return std::nullopt;
        // The shortest text that reads back as this double: the text the writer wrote.
        char buffer[64];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, d);
        return readDecimalText(QString::fromLatin1(buffer, static_cast<qsizetype>(result.ptr - buffer)));
    }
    case Value::Type::String: return readDecimalText(value.toString());
    default: return std::nullopt;
    }
}

std::optional<qint64> centsOf(const Decimal& d)
{
    const int shift = d.exponent + 2;
    Wide cents = 0;
    if (shift >= 0) {
        // At most 30 digits and a shift of 42: check before each step instead of overflowing.
        cents = d.mantissa;
        for (int i = 0; i < shift; ++i) {
            if (cents > Money::kMaxCents || cents < -Money::kMaxCents)
                return std::nullopt;
            cents *= 10;
        }
    } else {
        cents = -shift > 38 ? 0 : roundedDivision(d.mantissa, powerOfTen(-shift));
    }
    if (cents > Money::kMaxCents || cents < -Money::kMaxCents)
        return std::nullopt;
    return static_cast<qint64>(cents);
}

std::optional<Money::Rate> rateOf(const Value& value, int extraPlaces)
{
    const auto d = readDecimal(value);
    // Up to six places; a rate's parts stay well inside 64 bits.
    if (!d || d->exponent < -6 || d->exponent > 6)
        return std::nullopt;
    constexpr Wide kLimit = Wide(1) << 62;
    Wide numerator = d->mantissa;
    Wide denominator = powerOfTen(extraPlaces);
    if (d->exponent >= 0)
        numerator *= powerOfTen(d->exponent);
    else
        denominator *= powerOfTen(-d->exponent);
    if (numerator >= kLimit || numerator <= -kLimit || denominator >= kLimit)
        return std::nullopt;
    return Money::Rate{static_cast<qint64>(numerator), static_cast<qint64>(denominator)};
}

qint64 bounded(Wide cents)
{
    if (cents > Money::kMaxCents)
        return Money::kMaxCents;
    if (cents < -Money::kMaxCents)
        return -Money::kMaxCents;
    return static_cast<qint64>(cents);
}

// `units` written with `places` places: 12345 with 2 is "123.45", -5 with 1 is "-0.5". Written
// digit by digit from the end: lists show a price or two on every row they fill.
QString withPlaces(Wide units, int places)
{
    const bool negative = units < 0;
    const Wide magnitude = negative ? -units : units;
    // 39 digits at most, a point and a sign.
    char16_t text[48];
    qsizetype at = std::size(text);
    const auto digit = [&](auto& rest) {
        text[--at] = static_cast<char16_t>(u'0' + static_cast<int>(rest % 10));
        rest /= 10;
    };
    const auto write = [&](auto rest) {
        for (int i = 0; i < places; ++i)
            digit(rest);
        if (places > 0)
            text[--at] = u'.';
        do
            digit(rest);
        while (rest > 0);
    };
    if (magnitude <= Wide(std::numeric_limits<quint64>::max()))
        write(static_cast<quint64>(magnitude));
    else
        write(magnitude);
    if (negative)
        text[--at] = u'-';
    return QString(reinterpret_cast<const QChar*>(text + at), static_cast<qsizetype>(std::size(text)) - at);
}

}  // namespace

std::optional<Money::Rate> Money::Rate::percent(const Value& value)
{
    return rateOf(value, 2);
}

std::optional<Money::Rate> Money::Rate::decimal(const Value& value)
{
    return rateOf(value, 0);
}

Money::Rate Money::Rate::complement() const
{
    return {denominator - numerator, denominator};
}

std::optional<Money> Money::fromValue(const Value& value)
{
    const auto d = readDecimal(value);
    const auto cents = d ? centsOf(*d) : std::nullopt;
    return cents ? std::optional<Money>(Money(*cents)) : std::nullopt;
}

std::optional<Money> Money::parse(QStringView text)
{
    return fromValue(Value(text.toString()));
}

qint64 Money::clampCents(qint64 a, qint64 b, int sign)
{
    return bounded(Wide(a) + Wide(sign) * Wide(b));
}

Money Money::times(qint64 count) const
{
    return Money(bounded(Wide(cents_) * Wide(count)));
}

Money Money::times(const Rate& rate) const
{
    if (rate.denominator == 0)
        return Money();
    Wide numerator = Wide(cents_) * Wide(rate.numerator);
    Wide denominator = rate.denominator;
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    return Money(bounded(roundedDivision(numerator, denominator)));
}

std::optional<Money> Money::per(const Rate& quantity) const
{
    // quantity = n / d above zero: the amount times d / n.
    qint64 n = quantity.numerator;
    qint64 d = quantity.denominator;
    if (n < 0) {
        n = -n;
        d = -d;
    }
    if (n == 0 || d <= 0)
        return std::nullopt;
    return times(Rate{d, n});
}

QString Money::decimal() const
{
    if (cents_ % 100 == 0)
        return withPlaces(cents_ / 100, 0);
    if (cents_ % 10 == 0)
        return withPlaces(cents_ / 10, 1);
    return withPlaces(cents_, 2);
}

QString Money::fixed(int places) const
{
    places = std::clamp(places, 0, 2);
    return withPlaces(roundedDivision(cents_, powerOfTen(2 - places)), places);
}

QString Money::tenThousands(int places) const
{
    places = std::clamp(places, 0, 6);
    return withPlaces(roundedDivision(Wide(cents_) * powerOfTen(places), powerOfTen(6)), places);
}

Value Money::toValue() const
{
    if (isWholeYuan())
        return Value(static_cast<long long>(cents_ / 100));
    return Value(static_cast<double>(cents_) / 100.0);
}

}  // namespace kit
