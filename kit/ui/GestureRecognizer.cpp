/*
 * Recognizes taps, long presses, pans and pinches from mouse events and timers. handleMouseEvent
 * records the position and passes it to pressed, moved or released, where each gesture decides;
 * setState then runs the action, tells the gestures waiting on this one, and returns a finished
 * gesture to Possible. Links between recognizers and from timers are weak. A recognizer must be
 * owned by a shared_ptr, because setState calls shared_from_this.
 */
#include "GestureRecognizer.h"

#include "Geometry.h"
#include "View.h"
#include "kit/foundation/Clock.h"

#include <QMouseEvent>

#include <algorithm>

namespace kit {

GestureRecognizer::GestureRecognizer(Action action) : action_(std::move(action)) {}

GestureRecognizer::~GestureRecognizer() = default;

void GestureRecognizer::attach(View* view)
{
    view_ = view;
    reset();
}

// A gesture under way is cancelled rather than dropped, so an action that saw Began also hears the
// end. The reset then clears what is left, such as a running timer.
void GestureRecognizer::setEnabled(bool enabled)
{
    enabled_ = enabled;
    if (!enabled && (state_ == State::Began || state_ == State::Changed))
        setState(State::Cancelled);
    if (!enabled)
        reset();
}

// location_ is kept in the coordinates of the recognizer's own view; without another view to
// convert to, it is returned as it stands.
QPointF GestureRecognizer::locationInView(const View* view) const
{
    if (!view_ || !view || view == view_)
        return location_;
    return view_->convertPointToView(location_, view);
}

// Linked both ways: mustFail_ answers whether to wait, and dependents_ tells whom to notify.
// Neither side keeps the other alive.
void GestureRecognizer::requireGestureRecognizerToFail(const std::shared_ptr<GestureRecognizer>& other)
{
    if (!other)
        return;
    mustFail_.push_back(other);
    other->dependents_.push_back(weak_from_this());
}

bool GestureRecognizer::waitingForOthers() const
{
    for (const auto& w : mustFail_) {
        if (auto other = w.lock()) {
            // A gesture that is detached, disabled or already under way does not hold others up.
            if (other->state_ == State::Possible && other->view_ && other->enabled_)
                return true;
        }
    }
    return false;
}

// Without a shouldBegin the answer is yes. A refusal goes through setState as Failed, so gestures
// waiting for this one are released.
bool GestureRecognizer::tryToBegin()
{
    if (shouldBegin && !shouldBegin(*this)) {
        setState(State::Failed);
        return false;
    }
    return true;
}

// The state is set before the action runs, so the action can read it. Failed runs no action but
// still reaches the dependents. Began and Changed persist; Ended, Failed and Cancelled fall back
// to Possible at the end, ready for the next press.
void GestureRecognizer::setState(State state)
{
    state_ = state;
    // Holds the recognizer through the calls below, since an action may drop the last other
    // reference to it.
    auto self = shared_from_this();
    const bool discreteRecognized = state == State::Ended;
    if (state == State::Began || state == State::Changed || discreteRecognized || state == State::Cancelled) {
        if (action_)
            action_(*this);
    }
    if (state == State::Failed || state == State::Ended || state == State::Cancelled) {
        for (const auto& w : dependents_) {
            if (auto dependent = w.lock())
                dependent->otherFinished(this, state == State::Failed);
        }
    }
    if (state == State::Ended || state == State::Failed || state == State::Cancelled)
        state_ = State::Possible;
}

// Settles a deferred gesture. With a single tap waiting for a double tap, one tap alone lets the
// double tap time out as Failed and the single tap fires; a second tap in time makes the double
// tap end, and the single tap is dropped.
void GestureRecognizer::otherFinished(GestureRecognizer*, bool failed)
{
    if (!recognizedWhileWaiting_)
        return;
    // Cleared before setState, so another gesture finishing during the action cannot fire this one
    // a second time.
    recognizedWhileWaiting_ = false;
    if (failed)
        setState(State::Ended);
}

void GestureRecognizer::reset()
{
    state_ = State::Possible;
    recognizedWhileWaiting_ = false;
}

bool GestureRecognizer::handleMouseEvent(QMouseEvent* event)
{
    if (!view_ || !enabled_)
        return false;
    location_ = event->position();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    // Qt sends a double click in place of the second press, so it has to count as a press for
    // multiple taps to work.
    case QEvent::MouseButtonDblClick:
        if (event->button() != Qt::LeftButton)
            return false;
        pressed(location_);
        return true;
    case QEvent::MouseMove: moved(location_); return true;
    case QEvent::MouseButtonRelease:
        if (event->button() != Qt::LeftButton)
            return false;
        released(location_);
        return true;
    default: return false;
    }
}

// Taps.

void TapGestureRecognizer::reset()
{
    GestureRecognizer::reset();
    taps_ = 0;
    moved_ = false;
    if (timeout_)
        timeout_->invalidate();
    timeout_.reset();
}

void TapGestureRecognizer::pressed(const QPointF& point)
{
    const double now = Clock::now();
    // A press more than 0.35 after the last release starts a new count instead of continuing the
    // old one.
    if (taps_ > 0 && now - lastRelease_ > 0.35)
        taps_ = 0;
    // The start is set on the first tap alone, so every tap of a series is measured from there:
    // after a press at (100, 100), a second tap at (108, 100) counts and one at (112, 100) fails.
    if (taps_ == 0)
        start_ = point;
    moved_ = false;
}

void TapGestureRecognizer::moved(const QPointF& point)
{
    // Once set, this lasts until the next press, so wandering off and coming back is still no tap.
    if (QLineF(start_, point).length() > kTouchSlop)
        moved_ = true;
}

void TapGestureRecognizer::released(const QPointF& point)
{
    if (moved_ || QLineF(start_, point).length() > kTouchSlop) {
        reset();
        setState(State::Failed);
        return;
    }
    ++taps_;
    lastRelease_ = Clock::now();
    if (timeout_)
        timeout_->invalidate();
    if (taps_ < numberOfTapsRequired) {
        // Wait for the next tap; too late and the gesture has failed.
        std::weak_ptr<GestureRecognizer> weak = weak_from_this();
        // Each release short of the required number starts a new wait. The weak pointer keeps the
        // timer from extending the recognizer's life.
        timeout_ = Timer::scheduled(0.35, false, [weak](Timer&) {
            if (auto self = std::static_pointer_cast<TapGestureRecognizer>(weak.lock())) {
                self->taps_ = 0;
                self->setState(State::Failed);
            }
        });
        return;
    }
    // Cleared before shouldBegin is asked, so a refused tap does not count towards the next one.
    taps_ = 0;
    if (!tryToBegin())
        return;
    if (waitingForOthers()) {
        // Recognized, but another gesture (a double tap) must fail first.
        deferUntilOthersFail();
        return;
    }
    setState(State::Ended);
}

// Long press.

void LongPressGestureRecognizer::reset()
{
    GestureRecognizer::reset();
    if (timer_)
        timer_->invalidate();
    timer_.reset();
}

void LongPressGestureRecognizer::pressed(const QPointF& point)
{
    start_ = point;
    std::weak_ptr<GestureRecognizer> weak = weak_from_this();
    if (timer_)
        timer_->invalidate();
    timer_ = Timer::scheduled(minimumPressDuration, false, [weak](Timer&) {
        if (auto self = std::static_pointer_cast<LongPressGestureRecognizer>(weak.lock()))
            self->began();
    });
}

// Called by the timer, not by a mouse event, so a finger held still is enough to begin.
void LongPressGestureRecognizer::began()
{
    if (tryToBegin())
        setState(State::Began);
}

void LongPressGestureRecognizer::moved(const QPointF& point)
{
    // Once begun, the press may move any distance and each move is reported as Changed;
    // allowableMovement applies only before that.
    if (state() == State::Began || state() == State::Changed) {
        setState(State::Changed);
        return;
    }
    if (QLineF(start_, point).length() > allowableMovement) {
        reset();
        setState(State::Failed);
    }
}

void LongPressGestureRecognizer::released(const QPointF&)
{
    if (state() == State::Began || state() == State::Changed) {
        if (timer_)
            timer_->invalidate();
        timer_.reset();
        setState(State::Ended);
        return;
    }
    // Released before the timer fired: the reset stops it, or the press would begin with no finger
    // down.
    reset();
    setState(State::Failed);
}

// Pan.

QPointF PanGestureRecognizer::translationInView(const View*) const
{
    // Measured from the press, not from where the pan was recognized: a press at (50, 50) that
    // begins at (50, 62) already has a translation of (0, 12).
    return translationBase_ + (location_ - start_);
}

void PanGestureRecognizer::pressed(const QPointF& point)
{
    start_ = point;
    lastPoint_ = point;
    lastTime_ = Clock::now();
    translationBase_ = QPointF();
    velocity_ = QPointF();
}

void PanGestureRecognizer::moved(const QPointF& point)
{
    const double now = Clock::now();
    // Speed over the last step alone: 8 points in 0.02 give 400. Two moves with the same clock
    // reading keep the earlier velocity, which avoids dividing by zero.
    if (now > lastTime_)
        velocity_ = (point - lastPoint_) / (now - lastTime_);
    lastPoint_ = point;
    lastTime_ = now;
    if (state() == State::Possible) {
        // A move of exactly kTouchSlop begins a pan, while the tap gesture still accepts that
        // distance.
        if (QLineF(start_, point).length() < kTouchSlop)
            return;
        // A refusal leaves the state at Possible, so the next move beyond the slop asks again.
        if (!tryToBegin())
            return;
        setState(State::Began);
        return;
    }
    if (state() == State::Began || state() == State::Changed)
        setState(State::Changed);
}

void PanGestureRecognizer::released(const QPointF&)
{
    if (state() == State::Began || state() == State::Changed)
        setState(State::Ended);
    else
        reset();
}

// Pinch.

void PinchGestureRecognizer::pinch(const QPointF& center, double scale)
{
    location_ = center;
    if (!tryToBegin())
        return;
    // The whole pinch arrives in one call and is played out as a full gesture. For a scale of 1.5
    // the action runs three times, seeing 1.0 at Began and 1.5 at Changed and Ended, so a handler
    // can note its starting size first.
    scale_ = 1.0;
    setState(State::Began);
    scale_ = scale;
    setState(State::Changed);
    setState(State::Ended);
}

}  // namespace kit
