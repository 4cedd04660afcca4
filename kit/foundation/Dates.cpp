/*
 * Turns moments into text and text back into moments by a date pattern, in a given time zone. Both
 * directions split the pattern with tokenize(), so quotes and letter runs mean the same to each:
 * format() appends text token by token, while parse() hands the tokens in order to a MomentReader.
 * The reader only collects fields as it moves through the text, and moment() combines them at the
 * end, so fields can come in any order.
 */
#include "Dates.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace kit::dates {

namespace {

// One piece of a pattern: a run of one letter, with its length in count, or literal text under a
// null letter. "yyyy-MM" becomes y with 4, the literal "-", and M with 2.
struct Token {
    QChar letter;  // 0 for a literal
    int count = 0;
    QString literal;
};

// Outside quotes only ASCII letters are fields; any other character becomes a literal token of its
// own. An unclosed quote runs to the end of the pattern.
std::vector<Token> tokenize(const QString& pattern)
{
    std::vector<Token> tokens;
    const qsizetype n = pattern.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = pattern[i];
        if (c == u'\'') {
            // Quoted literal; '' is a quote.
            QString lit;
            ++i;
            if (i < n && pattern[i] == u'\'') {
                tokens.push_back({QChar(), 0, QStringLiteral("'")});
                ++i;
                continue;
            }
            while (i < n) {
                if (pattern[i] == u'\'') {
                    if (i + 1 < n && pattern[i + 1] == u'\'') {
                        lit += u'\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                lit += pattern[i++];
            }
            tokens.push_back({QChar(), 0, lit});
            continue;
        }
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) {
            qsizetype j = i;
            while (j < n && pattern[j] == c)
                ++j;
            tokens.push_back({c, int(j - i), QString()});
            i = j;
            continue;
        }
        tokens.push_back({QChar(), 0, QString(c)});
        ++i;
    }
    return tokens;
}

// width is a minimum, not a limit: 7 at width 2 gives "07", while 15 at width 1 stays "15".
QString zeroPad(qint64 v, int width)
{
    return QStringLiteral("%1").arg(v, width, 10, QLatin1Char('0'));
}

// For 28800 seconds, Z to ZZZ give "+0800", ZZZZ gives "GMT+08:00" and ZZZZZ gives "+08:00"; x and
// X take the colon from three letters on. At offset zero X gives "Z", while x still gives digits.
QString zoneText(int offsetSeconds, int count, QChar letter)
{
    if (offsetSeconds == 0 && (letter == u'X'))
        return QStringLiteral("Z");
    const QChar sign = offsetSeconds < 0 ? u'-' : u'+';
    // The sign is already taken, so hours and minutes come from the absolute value: -12600 gives 3
    // hours and 1800 / 60 = 30 minutes, "-0330".
    const int abs = std::abs(offsetSeconds);
    const QString hh = zeroPad(abs / 3600, 2);
    const QString mm = zeroPad((abs % 3600) / 60, 2);
    const bool colon = (letter == u'Z' && count >= 5) || ((letter == u'x' || letter == u'X') && count >= 3);
    if (letter == u'Z' && count == 4)
        return QStringLiteral("GMT") + sign + hh + u':' + mm;
    return QString(sign) + hh + (colon ? QStringLiteral(":") : QString()) + mm;
}

}  // namespace

QTimeZone deviceTimeZone()
{
    return QTimeZone::systemTimeZone();
}

QString format(Date date, const QString& pattern, const QTimeZone& zone)
{
    // Rounds down rather than toward zero, so that moments before 1970 stay in the millisecond
    // they belong to: -0.0005 s is -0.5 ms and becomes -1, which reads 23:59:59.999 in UTC; a
    // plain cast would give 0.
    const double ms = std::floor(date.secondsSince1970 * 1000.0);
    const QDateTime dt = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(ms), zone);
    const QDate d = dt.date();
    const QTime t = dt.time();
    const QLocale locale;
    QString out;
    for (const Token& tok : tokenize(pattern)) {
        if (tok.letter.isNull()) {
            out += tok.literal;
            continue;
        }
        const int n = tok.count;
        switch (tok.letter.unicode()) {
        case u'y':
        case u'Y':
        case u'u': out += n == 2 ? zeroPad(d.year() % 100, 2) : zeroPad(d.year(), n); break;
        case u'M':
        case u'L':
            if (n >= 4)
                out += locale.monthName(d.month(), QLocale::LongFormat);
            else if (n == 3)
                out += locale.monthName(d.month(), QLocale::ShortFormat);
            else
                out += zeroPad(d.month(), n);
            break;
        case u'd': out += zeroPad(d.day(), n); break;
        case u'D': out += zeroPad(d.dayOfYear(), n); break;
        case u'E': out += locale.dayName(d.dayOfWeek(), n >= 4 ? QLocale::LongFormat : QLocale::ShortFormat); break;
        case u'H': out += zeroPad(t.hour(), n); break;
        case u'k': out += zeroPad(t.hour() == 0 ? 24 : t.hour(), n); break;
        case u'h': {
            const int h = t.hour() % 12;
            out += zeroPad(h == 0 ? 12 : h, n);
            break;
        }
        case u'K': out += zeroPad(t.hour() % 12, n); break;
        case u'm': out += zeroPad(t.minute(), n); break;
        case u's': out += zeroPad(t.second(), n); break;
        case u'S': {
            // Fraction of a second, n digits.
            const QString millis = zeroPad(t.msec(), 3);
            // Digits are cut, not rounded: 45 ms is "045", so SS gives "04" and SSSSSS gives
            // "045000".
            out += n <= 3 ? millis.left(n) : millis + QString(n - 3, u'0');
            break;
        }
        case u'a': out += t.hour() < 12 ? locale.amText() : locale.pmText(); break;
        case u'Z':
        case u'x':
        case u'X': out += zoneText(dt.offsetFromUtc(), n, tok.letter); break;
        default: out += QString(n, tok.letter);
        }
    }
    return out;
}

namespace {

// Reads a text field by field as a pattern's tokens say, collecting the parts of a moment.
class MomentReader {
public:
    explicit MomentReader(const QString& text) : text_(text), n_(text.size()) {}

    // One token; false when the text does not hold it there. A numeric field followed directly by
    // another numeric field takes exactly its width.
    bool read(const Token& token, bool nextIsField)
    {
        if (token.letter.isNull()) {
            if (text_.mid(pos_, token.literal.size()) != token.literal)
                return false;
            pos_ += token.literal.size();
            return true;
        }
        const int c = token.count;
        // When another field follows at once, the count caps the digits: with "HHmmss", "083015"
        // splits into 8, 30 and 15. Otherwise up to two digits are taken whatever the count, so H
        // also reads "08".
        const int width = std::min(nextIsField ? c : 9, 2);
        switch (token.letter.unicode()) {
        case u'y':
        case u'Y':
        case u'u': {
            // "yyyyMMdd" needs the cap at the count, or the year would swallow the month and day
            // of "20240315". yy wants exactly two digits and counts from 2000, so "99" is 2099.
            const bool ok = number(c == 2 ? 2 : 1, c == 2 ? 2 : (nextIsField ? c : 9), year_);
            if (ok && c == 2)
                year_ += 2000;
            return ok;
        }
        case u'M':
        case u'L': return c <= 2 && number(1, 2, month_);
        case u'd': return number(1, width, day_);
        case u'H':
        case u'k': return number(1, width, hour_);
        case u'h':
        // Only marks the clock as twelve-hour, since the AM/PM mark may come later in the text;
        // moment() converts.
        case u'K': twelveHour_ = true; return number(1, width, hour_);
        case u'm': return number(1, width, minute_);
        case u's': return number(1, width, second_);
        case u'S': return fraction();
        case u'a': return amPm();
        case u'Z':
        case u'x':
        case u'X': return zoneOffset();
        default: return false;
        }
    }

    // The moment read, once the whole text was read; nothing for a date or time that does not
    // exist. A time without an offset of its own is in `zone`.
    std::optional<Date> moment(const QTimeZone& zone) const
    {
        if (pos_ != n_)
            return std::nullopt;
        int hour = hour_;
        // Taking the remainder first maps 12 to 0, so 12 AM is 0, 12 PM is 12 and 1 PM is 13.
        // Without an AM/PM mark the hour stays as read.
        if (twelveHour_ && hasAmPm_) {
            if (hour < 1 || hour > 12)
                return std::nullopt;
            hour = hour % 12 + (pm_ ? 12 : 0);
        }
        const QDate date(year_, month_, day_);
        const QTime time(hour, minute_, second_, millis_);
        // Fields are not checked against the calendar while they are read, so 2023-02-29 or 25:00
        // is caught here.
        if (!date.isValid() || !time.isValid())
            return std::nullopt;
        const QDateTime dt = offset_ ? QDateTime(date, time, QTimeZone(*offset_)) : QDateTime(date, time, zone);
        if (!dt.isValid())
            return std::nullopt;
        return Date{static_cast<double>(dt.toMSecsSinceEpoch()) / 1000.0};
    }

private:
    // ASCII digits, at least `minDigits` of them and at most `maxDigits`.
    bool number(int minDigits, int maxDigits, int& out)
    {
        const qsizetype start = pos_;
        qint64 v = 0;
        // isDigit() also accepts digits of other scripts, for which subtracting '0' would give a
        // wrong value; the test below 128 keeps them out.
        while (pos_ < n_ && pos_ - start < maxDigits && text_[pos_].isDigit() && text_[pos_].unicode() < 128) {
            v = v * 10 + (text_[pos_].unicode() - u'0');
            ++pos_;
        }
        if (pos_ - start < minDigits)
            return false;
        out = static_cast<int>(v);
        return true;
    }

    // Fractions of a second, to the millisecond.
    bool fraction()
    {
        const qsizetype start = pos_;
        int value = 0;
        if (!number(1, 9, value))
            return false;
        // The number of digits sets the scale: "5" is 5 / 10, so 500 ms, and "045" is 45 / 1000,
        // so 45 ms. "9996" rounds to 1000, which is no valid millisecond, so it is held at 999.
        const double f = value / std::pow(10.0, double(pos_ - start));
        millis_ = std::min(static_cast<int>(std::lround(f * 1000.0)), 999);
        return true;
    }

    // The locale's morning or afternoon mark, or AM/PM.
    bool amPm()
    {
        hasAmPm_ = true;
        const QLocale locale;
        if (text_.mid(pos_).startsWith(locale.amText(), Qt::CaseInsensitive)) {
            pos_ += locale.amText().size();
        } else if (text_.mid(pos_).startsWith(locale.pmText(), Qt::CaseInsensitive)) {
            pos_ += locale.pmText().size();
            pm_ = true;
        } else if (text_.mid(pos_, 2).compare(QStringLiteral("AM"), Qt::CaseInsensitive) == 0) {
            pos_ += 2;
        } else if (text_.mid(pos_, 2).compare(QStringLiteral("PM"), Qt::CaseInsensitive) == 0) {
            pos_ += 2;
            pm_ = true;
        } else {
            return false;
        }
        return true;
    }

    // "Z", or an offset from UTC: [GMT]+hh[[:]mm].
    bool zoneOffset()
    {
        if (pos_ < n_ && (text_[pos_] == u'Z' || text_[pos_] == u'z')) {
            ++pos_;
            offset_ = 0;
            return true;
        }
        if (text_.mid(pos_, 3) == QStringLiteral("GMT"))
            pos_ += 3;
        if (pos_ >= n_ || (text_[pos_] != u'+' && text_[pos_] != u'-'))
            return false;
        const int sign = text_[pos_] == u'-' ? -1 : 1;
        ++pos_;
        int hh = 0, mm = 0;
        if (!number(2, 2, hh))
            return false;
        if (pos_ < n_ && text_[pos_] == u':')
            ++pos_;
        // Minutes are optional, but a digit here commits to two of them: "+08" is 28800, "-0330"
        // is -(3 * 3600 + 30 * 60) = -12600, and "+085" fails.
        if (pos_ < n_ && text_[pos_].isDigit() && !number(2, 2, mm))
            return false;
        offset_ = sign * (hh * 3600 + mm * 60);
        return true;
    }

    // Refers to the caller's text, which has to outlive the reader.
    const QString& text_;
    const qsizetype n_;
    qsizetype pos_ = 0;
    // Fields the pattern leaves out keep these values: "08:30" read with HH:mm is 08:30 on 1
    // January 1970.
    int year_ = 1970, month_ = 1, day_ = 1, hour_ = 0, minute_ = 0, second_ = 0, millis_ = 0;
    bool pm_ = false, hasAmPm_ = false, twelveHour_ = false;
    std::optional<int> offset_;
};

}  // namespace

std::optional<Date> parse(const QString& text, const QString& pattern, const QTimeZone& zone)
{
    MomentReader reader(text);
    const std::vector<Token> tokens = tokenize(pattern);
    for (size_t ti = 0; ti < tokens.size(); ++ti) {
        const bool nextIsField = ti + 1 < tokens.size() && !tokens[ti + 1].letter.isNull();
        if (!reader.read(tokens[ti], nextIsField))
            return std::nullopt;
    }
    return reader.moment(zone);
}

int year(Date date, const QTimeZone& zone)
{
    // Rounds down as format() does, so both give the same year next to a year's start.
    const QDateTime dt =
        QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(std::floor(date.secondsSince1970 * 1000.0)), zone);
    return dt.date().year();
}

}  // namespace kit::dates
