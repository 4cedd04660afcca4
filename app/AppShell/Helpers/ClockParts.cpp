/*
 * Splits seconds by integer division and writes the parts as digits: 90061 gives 1 day, 1 hour, 1
 * minute and 1 second, with 25 whole hours.
 */
#include "AppShell/Helpers/ClockParts.h"

#include <array>

namespace ClockParts {

Parts split(qint64 seconds)
{
    Parts parts;
    parts.days = seconds / 86400;
    parts.wholeHours = seconds / 3600;
    parts.hours = parts.wholeHours % 24;
    parts.minutes = (seconds / 60) % 60;
    parts.seconds = seconds % 60;
    return parts;
}

QString twoDigits(qint64 part)
{
    static const std::array<QString, 60> texts = [] {
        std::array<QString, 60> out;
        for (int i = 0; i < 60; ++i)
            out[static_cast<size_t>(i)] = i <= 9 ? QStringLiteral("0%1").arg(i) : QString::number(i);
        return out;
    }();
    // Other parts, such as 123 whole hours or a negative one, skip the table: -5 gives "-5",
    // without padding.
    if (part >= 0 && part < 60)
        return texts[static_cast<size_t>(part)];
    return QString::number(part);
}

}  // namespace ClockParts
