#pragma once

#include <functional>

namespace kit {

// Animates view changes: `changes` runs at once (views take their final values) and
// `completion` runs when `duration` seconds (after `delay`) have passed on the process clock,
// with true. The app shows the final frame; tests see the final values and advance the clock
// to reach the completion.
void animate(double duration, const std::function<void()>& changes, std::function<void(bool finished)> completion = {},
             double delay = 0);

// The length of one of the UI's own motions (a screen's transition, the keyboard's slide, an
// overlay's fade, a switch's knob, an animated scroll, an animate() block): `seconds`, or none
// while motions are off. Test runs turn them off, as one does on a test device: a motion then
// ends on the next turn of the event loop instead of after its time on the wall clock. A test
// that drives the virtual clock sees every motion whole.
double motionSeconds(double seconds);
void setMotionsOff(bool off);

}  // namespace kit
