/*
 * Runs a step function from two timers, a repeating one for the frames and a one-shot for the end,
 * which stop() cancels together.
 */
#include "Tween.h"

#include "Animation.h"
#include "kit/foundation/Clock.h"

#include <algorithm>
#include <utility>

namespace kit {

Tween& Tween::operator=(Tween&& other) noexcept
{
    if (this != &other) {
        stop();
        frames_ = std::move(other.frames_);
        end_ = std::move(other.end_);
    }
    return *this;
}

void Tween::start(double duration, std::function<void(double)> step)
{
    stop();
    duration = motionSeconds(duration);
    const double begin = Clock::now();
    frames_ = Timer::scheduled(1.0 / 60, true, [step, begin, duration](Timer&) {
        // Capped below 1, so a late tick cannot pass for the end; a duration of 0 is not divided
        // by.
        step(duration > 0 ? std::min(0.999, (Clock::now() - begin) / duration) : 0.999);
    });
    // The end holds the frame timer itself, not the Tween, so it still works after the Tween is
    // moved.
    Ref<Timer> frames = frames_;
    end_ = Timer::scheduled(duration, false, [frames, step = std::move(step)](Timer&) {
        frames->invalidate();
        step(1);
    });
}

void Tween::stop()
{
    if (frames_)
        frames_->invalidate();
    if (end_)
        end_->invalidate();
    frames_.reset();
    end_.reset();
}

bool Tween::isRunning() const
{
    return end_ && end_->isValid();
}

}  // namespace kit
