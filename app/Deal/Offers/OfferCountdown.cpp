#include "Deal/Offers/OfferCountdown.h"

#include "AppShell/Helpers/ClockParts.h"
#include "kit/foundation/Dates.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace OfferCountdown {

using kit::Value;

namespace {

const QString kDay = QStringLiteral("day_time");
const QString kHour = QStringLiteral("hour_time");
const QString kMinute = QStringLiteral("minute_time");
const QString kSecond = QStringLiteral("second_time");

// Whole seconds of a server number, cut toward zero, kept within 32 bits; 0 for anything that is
// no number or is negative.
qint64 wholeSeconds(const Value& value)
{
    if (value.isAbsent() || value.isNull())
        return 0;
    const double seconds = value.doubleValue();
    if (!std::isfinite(seconds) || seconds <= 0)
        return 0;
    return static_cast<qint64>(std::min(std::trunc(seconds), double(std::numeric_limits<qint32>::max())));
}

std::optional<double> serverTime(const Value& text)
{
    QString t = text.isString() ? text.toString() : QString();
    t.replace(u'T', u' ');
    t = t.section(u'.', 0, 0);
    const auto date = kit::dates::parse(t, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!date)
        return std::nullopt;
    return date->secondsSince1970;
}

// Writes the countdown fields of `seconds` into the row, each only when it changes (in place: a
// row shown after a while is stepped over all the seconds it missed when it shows).
void writeFields(Value& row, qint64 seconds)
{
    const auto put = [&row](const QString& key, const QString& text) {
        if (Value* field = row.slot(key)) {
            if (field->toString() != text)
                *field = Value(text);
        } else {
            row.set(key, text);
        }
    };
    const ClockParts::Parts parts = ClockParts::split(seconds);
    put(kDay, QString::number(parts.days));
    put(kHour, ClockParts::twoDigits(parts.hours));
    put(kMinute, ClockParts::twoDigits(parts.minutes));
    put(kSecond, ClockParts::twoDigits(parts.seconds));
}

}  // namespace

bool hasFields(const Value& row)
{
    return row[kSecond].isString();
}

qint64 remaining(const Value& row)
{
    if (!hasFields(row))
        return 0;
    return qint64(row[kDay].intValue()) * 86400 + qint64(row[kHour].intValue()) * 3600 +
        qint64(row[kMinute].intValue()) * 60 + row[kSecond].intValue();
}

bool advance(Value& row)
{
    if (!row.isDictionary())
        return false;
    Value* second = row.slot(kSecond);
    if (!second || !second->isString()) {
        writeFields(row, wholeSeconds(row[QStringLiteral("surplustime")]));
        return true;
    }
    // Most seconds change only the seconds: from "02" to "59" a second less leaves the days,
    // hours and minutes as they are and something still to count, so the other fields need not
    // be read. This runs for every row of the list at each tick: one lookup, read in place.
    const auto digit = [](QChar c) { return c >= u'0' && c <= u'9' ? c.unicode() - u'0' : -1; };
    if (const QString text = second->toString(); text.size() == 2 && digit(text[0]) >= 0 && digit(text[1]) >= 0) {
        const int s = digit(text[0]) * 10 + digit(text[1]);
        if (s >= 2 && s <= 59) {
            *second = Value(ClockParts::twoDigits(s - 1));
            return true;
        }
    }
    const qint64 before = remaining(row);
    const qint64 left = std::max<qint64>(before - 1, 0);
    if (left > 0) {
        writeFields(row, left);
        return true;
    }
    const int stype = row[QStringLiteral("stype")].intValue();
    if (stype == 1) {
        // The wait is over: the sale opens for as long as it lasts.
        const auto start = serverTime(row[QStringLiteral("starttime")]);
        const auto end = serverTime(row[QStringLiteral("endtime")]);
        const qint64 length = start && end && *end > *start ? qint64(*end - *start) : 0;
        writeFields(row, length);
        row.set(QStringLiteral("stype"), length > 0 ? 2 : 3);
        row.set(QStringLiteral("surplustime"), length > 0 ? Value(static_cast<long long>(length)) : Value::null());
        return true;
    }
    writeFields(row, 0);
    if (stype == 2) {
        row.set(QStringLiteral("stype"), 3);
        return true;
    }
    return before != 0;
}

bool advanceBy(Value& row, qint64 seconds)
{
    bool changed = false;
    while (seconds > 0 && row.isDictionary()) {
        // A single second is what advance does, which reads most seconds with one lookup.
        if (seconds > 1 && hasFields(row)) {
            // Each of these seconds leaves something to count: only the fields change.
            if (const qint64 left = remaining(row); left >= 2) {
                const qint64 run = std::min(seconds, left - 1);
                writeFields(row, left - run);
                seconds -= run;
                changed = true;
                continue;
            }
        }
        // The first second, or one that opens or ends the sale.
        const bool moved = advance(row);
        --seconds;
        if (!moved)
            break;  // at rest: a later second changes nothing either
        changed = true;
    }
    return changed;
}

Value step(const Value& row)
{
    Value next = row.isDictionary() ? row.copy() : Value::dictionary();
    advance(next);
    return next;
}

SeckillLook seckillLook(const Value& row)
{
    SeckillLook look;
    const Value second = row[kSecond];
    look.fields = second.isString();
    if (!look.fields)
        return look;
    look.days = row[kDay];
    const Value hours = row[kHour];
    const Value minutes = row[kMinute];
    look.hours = hours.toString();
    look.minutes = minutes.toString();
    look.seconds = second.toString();
    const qint64 left = qint64(look.days.intValue()) * 86400 + qint64(hours.intValue()) * 3600 +
        qint64(minutes.intValue()) * 60 + second.intValue();
    const bool stype2 = row[QStringLiteral("stype")].intValue() == 2;
    const Value surplus = row[QStringLiteral("surplustime")];
    const bool nullSurplus = surplus.isNull() || surplus.isAbsent();
    look.running = stype2 && !nullSurplus && left > 0;
    if (look.running) {
        look.timeIcon = true;
        look.time = true;
        look.day = look.days.intValue() > 0;
        return look;
    }
    look.endLabel = !stype2 && (nullSurplus || left == 0);
    return look;
}

Value partsOfSeconds(qint64 s)
{
    if (s < 0)
        return Value::dictionary();
    const ClockParts::Parts parts = ClockParts::split(s);
    return Value::dictionary({{QStringLiteral("hh"), QString::number(parts.wholeHours)},
                              {QStringLiteral("mm"), QString::number(parts.minutes)},
                              {QStringLiteral("ss"), QString::number(parts.seconds)}});
}

Value parts(const QString& text, double now)
{
    const double target = serverTime(Value(text)).value_or(0);
    const qint64 left = qint64(target) - qint64(std::floor(now));
    return partsOfSeconds(left);
}

int flashSaleState(const Value& detail, double now)
{
    const auto start = serverTime(detail[QStringLiteral("starttime")]).value_or(0);
    const auto end = serverTime(detail[QStringLiteral("endtime")]).value_or(0);
    if (qint64(start) - qint64(std::floor(now)) >= 0)
        return 1;
    if (qint64(end) - qint64(std::floor(now)) >= 0)
        return 2;
    return 3;
}

}  // namespace OfferCountdown
