#include "Dates.h"

#include <QDateTime>
#include <QLocale>

#include <cmath>
#include <vector>

namespace kit::dates {

namespace {

struct Token {
    QChar letter;  // 0 for a literal
    int count = 0;
    QString literal;
};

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

QString zeroPad(qint64 v, int width)
{
    return QStringLiteral("%1").arg(v, width, 10, QLatin1Char('0'));
}

QString zoneText(int offsetSeconds, int count, QChar letter)
{
    if (offsetSeconds == 0 && (letter == u'X'))
        return QStringLiteral("Z");
    const QChar sign = offsetSeconds < 0 ? u'-' : u'+';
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

std::optional<Date> parse(const QString& text, const QString& pattern, const QTimeZone& zone)
{
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0, millis = 0;
    bool pm = false, hasAmPm = false, twelveHour = false;
    std::optional<int> offset;
    const QLocale locale;
    qsizetype pos = 0;
    const qsizetype n = text.size();

    auto readNumber = [&](int minDigits, int maxDigits, int& out) {
        qsizetype start = pos;
        qint64 v = 0;
        while (pos < n && pos - start < maxDigits && text[pos].isDigit() && text[pos].unicode() < 128) {
            v = v * 10 + (text[pos].unicode() - u'0');
            ++pos;
        }
        if (pos - start < minDigits)
            return false;
        out = static_cast<int>(v);
        return true;
    };

    const std::vector<Token> tokens = tokenize(pattern);
    for (size_t ti = 0; ti < tokens.size(); ++ti) {
        const Token& tok = tokens[ti];
        // A numeric field followed directly by another numeric field takes exactly its width.
        const bool nextIsField = ti + 1 < tokens.size() && !tokens[ti + 1].letter.isNull();
        if (tok.letter.isNull()) {
            if (text.mid(pos, tok.literal.size()) != tok.literal)
                return std::nullopt;
            pos += tok.literal.size();
            continue;
        }
        const int c = tok.count;
        const int maxWidth = nextIsField ? c : 9;
        bool ok = true;
        switch (tok.letter.unicode()) {
        case u'y':
        case u'Y':
        case u'u':
            ok = readNumber(c == 2 ? 2 : 1, c == 2 ? 2 : (nextIsField ? c : 9), year);
            if (ok && c == 2)
                year += 2000;
            break;
        case u'M':
        case u'L': ok = c <= 2 && readNumber(1, 2, month); break;
        case u'd': ok = readNumber(1, std::min(maxWidth, 2), day); break;
        case u'H':
        case u'k': ok = readNumber(1, std::min(maxWidth, 2), hour); break;
        case u'h':
        case u'K':
            twelveHour = true;
            ok = readNumber(1, std::min(maxWidth, 2), hour);
            break;
        case u'm': ok = readNumber(1, std::min(maxWidth, 2), minute); break;
        case u's': ok = readNumber(1, std::min(maxWidth, 2), second); break;
        case u'S': {
            const qsizetype start = pos;
            int frac = 0;
            ok = readNumber(1, 9, frac);
            if (ok) {
                const qsizetype digits = pos - start;
                double f = frac / std::pow(10.0, double(digits));
                millis = static_cast<int>(std::lround(f * 1000.0));
                if (millis > 999)
                    millis = 999;
            }
            break;
        }
        case u'a':
            hasAmPm = true;
            if (text.mid(pos).startsWith(locale.amText(), Qt::CaseInsensitive)) {
                pos += locale.amText().size();
            } else if (text.mid(pos).startsWith(locale.pmText(), Qt::CaseInsensitive)) {
                pos += locale.pmText().size();
                pm = true;
            } else if (text.mid(pos, 2).compare(QStringLiteral("AM"), Qt::CaseInsensitive) == 0) {
                pos += 2;
            } else if (text.mid(pos, 2).compare(QStringLiteral("PM"), Qt::CaseInsensitive) == 0) {
                pos += 2;
                pm = true;
            } else {
                ok = false;
            }
            break;
        case u'Z':
        case u'x':
        case u'X': {
            if (pos < n && (text[pos] == u'Z' || text[pos] == u'z')) {
                ++pos;
                offset = 0;
                break;
            }
            if (text.mid(pos, 3) == QStringLiteral("GMT"))
                pos += 3;
            if (pos >= n || (text[pos] != u'+' && text[pos] != u'-')) {
                ok = false;
                break;
            }
            const int sign = text[pos] == u'-' ? -1 : 1;
            ++pos;
            int hh = 0, mm = 0;
            ok = readNumber(2, 2, hh);
            if (ok && pos < n && text[pos] == u':')
                ++pos;
            if (ok && pos < n && text[pos].isDigit())
                ok = readNumber(2, 2, mm);
            if (ok)
                offset = sign * (hh * 3600 + mm * 60);
            break;
        }
        default: ok = false;
        }
        if (!ok)
            return std::nullopt;
    }
    if (pos != n)
        return std::nullopt;
    if (twelveHour && hasAmPm) {
        if (hour < 1 || hour > 12)
            return std::nullopt;
        hour = hour % 12 + (pm ? 12 : 0);
    }
    const QDate date(year, month, day);
    const QTime time(hour, minute, second, millis);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    QDateTime dt = offset ? QDateTime(date, time, QTimeZone(*offset)) : QDateTime(date, time, zone);
    if (!dt.isValid())
        return std::nullopt;
    return Date{static_cast<double>(dt.toMSecsSinceEpoch()) / 1000.0};
}

int year(Date date, const QTimeZone& zone)
{
    const QDateTime dt =
        QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(std::floor(date.secondsSince1970 * 1000.0)), zone);
    return dt.date().year();
}

}  // namespace kit::dates
