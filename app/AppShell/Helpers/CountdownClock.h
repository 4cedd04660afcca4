#pragma once

#include "kit/foundation/Timer.h"

#include <functional>
#include <memory>

// How a countdown ticks, without widgets; each countdown's owner holds one of its own (an order's
// lock on the payment screen and the offline result pages, a flash sale's start and a group
// purchase's end on the offer page, the offer list's flash-sale rows, the project page's offer and
// queue row, the spare offer countdown and the verification-code countdown). Started, it calls its
// owner's tick each second from then (or each interval its owner gives), on the process clock
// (kit::Timer, which a test's VirtualClock moves), until it is stopped or goes with its owner, whose
// member it is; it runs one timer at most, so starting it again starts it afresh. Owners share this
// class, not a ticker: each countdown's ticks fall whole seconds after its own start. What a second
// shows stays each owner's arithmetic (PayOrder::countdown, OfferCountdown, ClockParts).
class CountdownClock {
public:
    static constexpr double kSecond = 1.0;

    CountdownClock() = default;
    ~CountdownClock();
    CountdownClock(const CountdownClock&) = delete;
    CountdownClock& operator=(const CountdownClock&) = delete;

    // Calls `tick` every `interval` seconds from now (once, unless `repeats`); the tick may stop it.
    void start(std::function<void()> tick, double interval = kSecond, bool repeats = true);
    // Starts it unless it runs already.
    void keepRunning(std::function<void()> tick);
    void stop();

    bool isRunning() const { return timer_ && timer_->isValid(); }
    // Its timer while it runs.
    std::weak_ptr<kit::Timer> timer() const { return timer_; }

private:
    kit::Ref<kit::Timer> timer_;
};
