#pragma once

#include "kit/foundation/Value.h"

#include <QString>

// The countdown arithmetic of the offers, without widgets: the flash-sale rows of the offer list
// (one step a second, counted from what the server said was left), how a flash-sale row shows
// its countdown, and the countdown of the offer detail page (to a server time).
namespace OfferCountdown {

// One second of a flash-sale row: the row with its `day_time`, `hour_time`, `minute_time` and
// `second_time` texts. The first step shows `surplustime` itself (cut to whole seconds; null,
// absent or negative count as 0), each later step one second less, never below 0.
//
// A row that was still to come (`stype` 1) starts when it reaches 0: it becomes a running row
// (`stype` 2) counting down the length of the sale (its `endtime` less its `starttime`), so the
// list shows the sale open without being refreshed. A running row that reaches 0 has ended
// (`stype` 3) and stays at 0.
kit::Value step(const kit::Value& row);
// The same second taken on the row itself (a row's dictionary is shared, so every holder of it
// sees the new fields); only the fields that change are written. Answers whether anything did.
bool advance(kit::Value& row);
// `seconds` such seconds at once, as many calls of advance() would take them: a run of seconds
// that only counts down is written once. Answers whether anything changed.
bool advanceBy(kit::Value& row, qint64 seconds);

// The seconds a row's countdown fields add up to (0 without them).
qint64 remaining(const kit::Value& row);

// Whether a row has been stepped at least once.
bool hasFields(const kit::Value& row);

// How a flash-sale row shows its countdown, and the countdown fields it shows (each read once:
// the list asks at every second for every row on screen).
struct SeckillLook {
    bool running = false;
    bool timeIcon = false;
    bool day = false;
    bool time = false;  // hours, minutes and seconds
    bool endLabel = false;
    bool fields = false;  // hasFields
    kit::Value days;  // `day_time` as the row holds it
    QString hours;
    QString minutes;
    QString seconds;
};
SeckillLook seckillLook(const kit::Value& row);

// The parts left until a server time `text` ("yyyy-MM-dd HH:mm:ss", a "T" in place of the blank
// and fractions of a second allowed), at `now` (seconds since 1970): {hh, mm, ss} with hours not
// capped, or an empty dictionary once the time has passed. The same second counts as not passed.
// A text that is no time counts as 1970, long passed.
kit::Value parts(const QString& text, double now);

// The state of a flash sale at `now`: 1 to come, 2 running, 3 ended.
int flashSaleState(const kit::Value& detail, double now);

// The same parts for a number of seconds left (hours not capped).
kit::Value partsOfSeconds(qint64 seconds);

}  // namespace OfferCountdown
