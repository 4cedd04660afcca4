#include "Deal/Offers/CustomizeTimer.h"

#include "kit/foundation/Clock.h"
#include "kit/foundation/Log.h"

#include <cmath>

namespace {

QString twoDigits(qint64 value)
{
    return value <= 9 ? QStringLiteral("0%1").arg(value) : QString::number(value);
}

}  // namespace

CustomizeTimer::~CustomizeTimer()
{
    *alive_ = false;
    invalidate();
}

void CustomizeTimer::scheduledTimerWithTimeInterval(double interval, double timeInterval, bool repeats)
{
    invalidate();
    timeInterval_ = timeInterval;
    timeStart_ = true;
    std::weak_ptr<bool> alive = alive_;
    timer_ = kit::Timer::scheduled(interval, repeats, [this, alive](kit::Timer&) {
        if (const auto a = alive.lock(); a && *a)
            timerFireMethod();
    });
}

void CustomizeTimer::timerFireMethod()
{
    // The target is fixed in whole seconds at the first tick, as a date written and read back.
    if (timeStart_) {
        target_ = std::floor(kit::Clock::now() + timeInterval_);
        timeStart_ = false;
    }
    const qint64 left = static_cast<qint64>(target_ - std::floor(kit::Clock::now()));
    const qint64 shown = std::max<qint64>(left, 0);
    HH_ = twoDigits((shown / 3600) % 24);
    mm_ = twoDigits((shown / 60) % 60);
    ss_ = twoDigits(shown % 60);
    if (left < 0) {
        invalidate();
        kit::log(QStringLiteral("时间无效"));
    }
    if (fireBlock_)
        fireBlock_(HH_, mm_, ss_);
}

void CustomizeTimer::invalidate()
{
    if (timer_)
        timer_->invalidate();
    timer_.reset();
}
