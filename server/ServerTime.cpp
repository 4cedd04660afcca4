#include "ServerTime.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>

namespace quvan::server {

qint64 ServerTime::now()
{
    return QDateTime::currentSecsSinceEpoch();
}

double ServerTime::nowPrecise()
{
    return static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

std::optional<qint64> ServerTime::parse(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral(
        R"(^(\d{4})-(\d{2})-(\d{2})[ T](\d{2}):(\d{2}):(\d{2})(?:\s*(?:(Z)|([+-])(\d{2}):?(\d{2})))?$)"));
    const QRegularExpressionMatch m = pattern.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    int offset = kBeijingOffsetSeconds;
    if (!m.captured(7).isEmpty()) {
        offset = 0;
    } else if (!m.captured(8).isEmpty()) {
        const int hours = m.captured(9).toInt();
        const int minutes = m.captured(10).toInt();
        if (hours > 14 || minutes > 59)
            return std::nullopt;
        offset = (hours * 3600 + minutes * 60) * (m.captured(8) == u"-" ? -1 : 1);
    }
    return QDateTime(date, time, Qt::UTC).toSecsSinceEpoch() - offset;
}

QString ServerTime::format(qint64 secondsSince1970)
{
    return QDateTime::fromSecsSinceEpoch(secondsSince1970 + kBeijingOffsetSeconds, Qt::UTC)
        .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

}  // namespace quvan::server
