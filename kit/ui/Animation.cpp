/*
 * Runs view changes at once and reports their end through the dispatcher, with one process-wide
 * atomic switch that makes the wait zero unless the virtual clock drives time.
 */
#include "Animation.h"

#include "kit/foundation/Clock.h"
#include "kit/foundation/Dispatch.h"

#include <atomic>

namespace kit {

namespace {

std::atomic<bool>& motionsOff()
{
    static std::atomic<bool> off{false};
    return off;
}

}  // namespace

double motionSeconds(double seconds)
{
    return motionsOff() && !Clock::isVirtual() ? 0.0 : seconds;
}

void setMotionsOff(bool off)
{
    motionsOff() = off;
}

void animate(double duration, const std::function<void()>& changes, std::function<void(bool)> completion, double delay)
{
    auto run = [changes, completion = std::move(completion), duration]() mutable {
        if (changes)
            changes();
        if (!completion)
            return;
        // A zero duration completes inside this same call; a positive one goes through
        // dispatch::after, even when motionSeconds makes it 0.
        if (duration <= 0) {
            completion(true);
            return;
        }
        dispatch::after(motionSeconds(duration), [completion = std::move(completion)] { completion(true); });
    };
    if (delay > 0)
        dispatch::after(delay, std::move(run));
    else
        run();
}

}  // namespace kit
