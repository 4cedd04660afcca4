/*
 * Converts between server date texts and the texts lists show. kServerFormat is the shared
 * pattern: dateFromeString parses with it, and the conversions build on that.
 * getQVTimeStringFromDateStr normalises a reply's text first and leaves the choice of short form
 * to minuteDescription.
 */
#include "QuvanExtention.h"

#include "kit/foundation/Dates.h"

#include <QTimeZone>

namespace QuvanExtention {

namespace {
const QString kServerFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
}

QString MM_DD_hh_mm(kit::Date date)
{
    return kit::dates::format(date, QStringLiteral("MM-dd HH:mm"));
}

QString minuteDescription(kit::Date date)
{
    const QString day = kit::dates::format(date, QStringLiteral("yyyy-MM-dd"));
    const QString today = kit::dates::format(kit::Date::now(), QStringLiteral("yyyy-MM-dd"));
    // Days are compared as formatted calendar dates, not as elapsed hours, so 23:59 yesterday is
    // not today even one minute after midnight.
    if (day == today)
        return kit::dates::format(date, QStringLiteral("HH:mm"));
    if (isThisYear(date))
        return kit::dates::format(date, QStringLiteral("MM-dd HH:mm"));
    return kit::dates::format(date, QStringLiteral("yyyy-MM-dd HH:mm"));
}

bool isSameYearAsDate(kit::Date date, kit::Date other)
{
    return kit::dates::year(date) == kit::dates::year(other);
}

bool isThisYear(kit::Date date)
{
    return isSameYearAsDate(date, kit::Date::now());
}

std::optional<kit::Date> dateFromeString(const QString& text)
{
    return kit::dates::parse(text, kServerFormat);
}

QString getUTCFormateLocalDate(const QString& text)
{
    const auto date = dateFromeString(text);
    if (!date)
        return QString();
    // The quotes make the T a literal character of the pattern.
    return kit::dates::format(*date, QStringLiteral("yyyy-MM-dd'T'HH:mm:ssZ"), QTimeZone::utc());
}

kit::Value getQVTimeStringFromDateStr(const kit::Value& value)
{
    if (value.isNothing())
        return kit::Value(QStringLiteral(""));
    const QString text = value.isString() ? value.toString() : value.description();
    // A plain server date is exactly 19 characters; only shorter texts are not dates.
    if (text.size() < 19)
        return kit::Value(QStringLiteral(""));
    QString plain = text;
    plain.replace(u'T', u' ');
    // "2024-03-05T14:07:09.123" becomes "2024-03-05 14:07:09", which fits kServerFormat; whatever
    // follows the 19th character is cut.
    const auto date = dateFromeString(plain.left(19));
    if (!date)
        return kit::Value();
    return kit::Value(minuteDescription(*date));
}

QString getLocalDateFormateUTCDate(const QString& text)
{
    const auto date = kit::dates::parse(text, QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.SSSZ"));
    if (!date)
        return QString();
    // The server pattern has no milliseconds, so the parsed fraction is dropped.
    return kit::dates::format(*date, kServerFormat);
}

}  // namespace QuvanExtention
