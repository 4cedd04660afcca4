#pragma once

#include <QString>
#include <QtGlobal>

// A span of whole seconds as the countdowns and the offer rows show it: whole days, then the
// hours, minutes and seconds within the day, or the hours of the whole span. Every division
// truncates toward zero, so each part of a negative span is negative or zero.
namespace ClockParts {

struct Parts {
    qint64 days = 0;
    qint64 hours = 0;  // within the day: -23 to 23
    qint64 minutes = 0;
    qint64 seconds = 0;
    qint64 wholeHours = 0;  // of the whole span, its days included
};

Parts split(qint64 seconds);

// A part in two digits at least: "07", "59", "123". The texts of 0 to 59 are made once and shared,
// so a list that ticks every row each second allocates none for them.
QString twoDigits(qint64 part);

}  // namespace ClockParts
