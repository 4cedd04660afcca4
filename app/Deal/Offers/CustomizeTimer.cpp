/*
 * Turns a running clock into hour, minute and second texts. Scheduling only stores the length; the
 * first tick makes a fixed target of it, and every tick measures the time left against that
 * target, so late ticks add no error.
 */
#include "Deal/Offers/CustomizeTimer.h"

#include "AppShell/Helpers/ClockParts.h"
#include "kit/foundation/Clock.h"
#include "kit/foundation/Log.h"

#include <cmath>

void CustomizeTimer::scheduledTimerWithTimeInterval(double interval, double timeInterval, bool repeats)
{
    timeInterval_ = timeInterval;
    timeStart_ = true;
    countdown_.start([this] { timerFireMethod(); }, interval, repeats);
}

void CustomizeTimer::timerFireMethod()
{
    // The target is fixed in whole seconds at the first tick, as a date written and read back.
    if (timeStart_) {
        // A first tick at 100.7 with 30 seconds to go gives floor(130.7) = 130, and 130 - 100
        // shows the full 30.
        target_ = std::floor(kit::Clock::now() + timeInterval_);
        timeStart_ = false;
    }
    const qint64 left = static_cast<qint64>(target_ - std::floor(kit::Clock::now()));
    const qint64 shown = std::max<qint64>(left, 0);
    const ClockParts::Parts parts = ClockParts::split(shown);
    HH_ = ClockParts::twoDigits(parts.hours);
    mm_ = ClockParts::twoDigits(parts.minutes);
    ss_ = ClockParts::twoDigits(parts.seconds);
    // Stops before the callback runs, so a countdown the callback schedules isn't stopped by this
    // one.
    if (left < 0) {
        invalidate();
        kit::log(QStringLiteral("时间无效"));
    }
    if (fireBlock_)
        fireBlock_(HH_, mm_, ss_);
}

void CustomizeTimer::invalidate()
{
    countdown_.stop();
}
