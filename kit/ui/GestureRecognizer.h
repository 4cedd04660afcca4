#pragma once

#include "Geometry.h"
#include "kit/foundation/Timer.h"

#include <QPointF>

#include <functional>
#include <memory>
#include <vector>

class QMouseEvent;

namespace kit {

class View;

// Recognizes a gesture from the mouse events of the view it is attached to and calls its action
// when the gesture begins, changes and ends (a discrete gesture such as a tap: once, when
// recognized). Timing (long presses, the wait for a second tap) runs on the process clock.
class GestureRecognizer : public std::enable_shared_from_this<GestureRecognizer> {
public:
    enum class State { Possible, Began, Changed, Ended, Cancelled, Failed };
    using Action = std::function<void(GestureRecognizer&)>;

    explicit GestureRecognizer(Action action);
    virtual ~GestureRecognizer();

    State state() const { return state_; }
    View* view() const { return view_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Where the gesture is, in `view`'s coordinates (the attached view when null).
    QPointF locationInView(const View* view) const;
    // This recognizer waits until `other` has failed before it recognizes.
    void requireGestureRecognizerToFail(const std::shared_ptr<GestureRecognizer>& other);
    // Asked before the gesture begins; answering false makes it fail.
    std::function<bool(GestureRecognizer&)> shouldBegin;

    // For View: feeds one mouse event; answers whether the recognizer wants the event stream.
    bool handleMouseEvent(QMouseEvent* event);
    void attach(View* view);

protected:
    virtual void pressed(const QPointF& point) = 0;
    virtual void moved(const QPointF&) {}
    virtual void released(const QPointF& point) = 0;
    virtual void reset();

    void setState(State state);
    bool tryToBegin();
    // Whether a recognizer this one requires to fail has not failed yet.
    bool waitingForOthers() const;
    // Recognized, but to be reported only once the others have failed.
    void deferUntilOthersFail() { recognizedWhileWaiting_ = true; }
    QPointF location_;  // in the attached view's coordinates

private:
    void otherFinished(GestureRecognizer* other, bool failed);

    Action action_;
    View* view_ = nullptr;
    bool enabled_ = true;
    State state_ = State::Possible;
    std::vector<std::weak_ptr<GestureRecognizer>> mustFail_;
    std::vector<std::weak_ptr<GestureRecognizer>> dependents_;
    bool recognizedWhileWaiting_ = false;
};

// Taps: recognized when the mouse is released within kTouchSlop of where it went down and never
// wandered further; with
// numberOfTapsRequired 2, when the second release follows the first within 0.35 seconds.
class TapGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    int numberOfTapsRequired = 1;

protected:
    void pressed(const QPointF& point) override;
    void moved(const QPointF& point) override;
    void released(const QPointF& point) override;
    void reset() override;

private:
    QPointF start_;
    int taps_ = 0;
    double lastRelease_ = 0;
    Ref<Timer> timeout_;
    bool moved_ = false;
};

// A press held for minimumPressDuration seconds without moving more than allowableMovement.
class LongPressGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    double minimumPressDuration = 0.5;
    double allowableMovement = kTouchSlop;

protected:
    void pressed(const QPointF& point) override;
    void moved(const QPointF& point) override;
    void released(const QPointF& point) override;
    void reset() override;

private:
    void began();
    QPointF start_;
    Ref<Timer> timer_;
};

// A drag: begins once the mouse has moved kTouchSlop, changes with every move, ends on release.
class PanGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    QPointF translationInView(const View* view = nullptr) const;
    QPointF velocityInView() const { return velocity_; }

protected:
    void pressed(const QPointF& point) override;
    void moved(const QPointF& point) override;
    void released(const QPointF& point) override;

private:
    QPointF start_;
    QPointF translationBase_;
    QPointF velocity_;
    QPointF lastPoint_;
    double lastTime_ = 0;
};

// Pinch zoom. There are no two fingers on a desktop: the wheel with Ctrl scales (see
// View::wheelEvent users), and tests set the scale through pinch().
class PinchGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    double scale() const { return scale_; }
    void setScale(double scale) { scale_ = scale; }
    // Plays a whole pinch around `center` (view coordinates) ending at `scale`.
    void pinch(const QPointF& center, double scale);

protected:
    void pressed(const QPointF&) override {}
    void released(const QPointF&) override {}

private:
    double scale_ = 1.0;
};

}  // namespace kit
