#pragma once

#include "kit/foundation/Clock.h"
#include "kit/foundation/Value.h"

#include <QString>

#include <optional>

// Server date texts and the short relative time shown in lists. Server times are
// "yyyy-MM-dd HH:mm:ss" in the device's time zone; some replies put a "T" between date and
// time and a fraction or zone behind it.
namespace QuvanExtention {

QString MM_DD_hh_mm(kit::Date date);
// "HH:mm" today, "MM-dd HH:mm" earlier this year, "yyyy-MM-dd HH:mm" before.
QString minuteDescription(kit::Date date);
bool isSameYearAsDate(kit::Date date, kit::Date other);
bool isThisYear(kit::Date date);

std::optional<kit::Date> dateFromeString(const QString& text);
QString getUTCFormateLocalDate(const QString& text);
// The short relative time of a server date text; the empty text for nothing, a JSON null or
// a text shorter than a full date and time; nothing when the text is not a date.
kit::Value getQVTimeStringFromDateStr(const kit::Value& value);
QString getLocalDateFormateUTCDate(const QString& text);

}  // namespace QuvanExtention
