#pragma once

#include "kit/foundation/Timer.h"

#include <functional>

namespace kit {

// A change drawn over time on the process clock: start() calls `step` with t running from 0 to 1
// over `duration`, about sixty times a second, and with exactly 1 once the duration is up (a
// tick timer for the frames and a one-shot for the end, so a test clock advanced by the duration
// sees the end). Starting again, stop() and the tween's end stop the one under way; its step is
// not called again. The controls that move by themselves (a switch's knob, a picker's wheel, an
// overlay's fade) each own one.
class Tween {
public:
    Tween() = default;
    ~Tween() { stop(); }
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;
    Tween(Tween&& other) noexcept = default;
    Tween& operator=(Tween&& other) noexcept;

    void start(double duration, std::function<void(double t)> step);
    void stop();
    // True from start() until the step has had its 1 or the tween was stopped.
    bool isRunning() const;

private:
    Ref<Timer> frames_;
    Ref<Timer> end_;
};

}  // namespace kit
