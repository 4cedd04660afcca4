#pragma once

#include <functional>

namespace kit {

// Animates view changes: `changes` runs at once (views take their final values) and
// `completion` runs when `duration` seconds (after `delay`) have passed on the process clock,
// with true. The app shows the final frame; tests see the final values and advance the clock
// to reach the completion.
void animate(double duration, const std::function<void()>& changes, std::function<void(bool finished)> completion = {},
             double delay = 0);

}  // namespace kit
