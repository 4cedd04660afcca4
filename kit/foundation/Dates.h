#pragma once

#include "Clock.h"

#include <QString>
#include <QTimeZone>

#include <optional>

namespace kit::dates {

// The device's time zone (the system zone; tests run in Asia/Shanghai).
QTimeZone deviceTimeZone();

// Formats and parses with the platform's date patterns ("yyyy-MM-dd HH:mm:ss",
// "yyyy-MM-dd'T'HH:mm:ss.SSSZ", ...): y, M, d, H, h, m, s, S, a, E, Z/ZZZZZ/x/X and quoted
// literals. Parsing must consume the whole text and gives nothing for an impossible date.
QString format(Date date, const QString& pattern, const QTimeZone& zone = deviceTimeZone());
std::optional<Date> parse(const QString& text, const QString& pattern, const QTimeZone& zone = deviceTimeZone());

// Calendar year of the date in the device's zone.
int year(Date date, const QTimeZone& zone = deviceTimeZone());

}  // namespace kit::dates
