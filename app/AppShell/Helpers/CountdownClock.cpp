#include "AppShell/Helpers/CountdownClock.h"

CountdownClock::~CountdownClock()
{
    // The clock is its owner's: it stops with it rather than ticking into an owner that went.
    stop();
}

void CountdownClock::start(std::function<void()> tick, double interval, bool repeats)
{
    stop();
    // The timer calls a copy of its callback, so a tick that stops or restarts the clock is safe.
    timer_ = kit::Timer::scheduled(interval, repeats, [tick = std::move(tick)](kit::Timer&) { tick(); });
}

void CountdownClock::keepRunning(std::function<void()> tick)
{
    if (!isRunning())
        start(std::move(tick));
}

void CountdownClock::stop()
{
    if (timer_)
        timer_->invalidate();
    timer_.reset();
}
