/*
 * Turns Qt mouse events into touch-style control events and keeps the enabled, selected and
 * highlighted flags that state combines. A press starts tracking, moves and the release are
 * handled only while tracking, and the resulting events go to the registered targets. Flag changes
 * call stateChanged, where a subclass can update its look.
 */
#include "Control.h"

#include <QMouseEvent>
#include <QPointer>

namespace kit {

Control::Control(const QRectF& frame) : View(frame) {}

int Control::addTarget(Action action, unsigned events)
{
    // The counter is not reset by removeAllTargets, so an old id is not handed out again for a new
    // target.
    const int id = nextTarget_++;
    targets_.emplace(id, Target{std::move(action), events});
    return id;
}

void Control::removeAllTargets()
{
    targets_.clear();
}

void Control::sendActionsForControlEvents(unsigned events)
{
    // An action may remove targets or delete the control's owner: work on a copy.
    const auto copy = targets_;
    QPointer<Control> alive(this);
    for (const auto& [id, target] : copy) {
        // Tested before each target, since the previous action may have deleted this control. A
        // target removed by an earlier action still runs in this round, because the copy holds it.
        if (!alive)
            return;
        if ((target.events & events) && target.action)
            target.action(*this);
    }
}

void Control::setEnabled(bool enabled)
{
    enabled_ = enabled;
    QWidget::setEnabled(enabled);
    stateChanged();
}

void Control::setSelected(bool selected)
{
    selected_ = selected;
    stateChanged();
}

void Control::setHighlighted(bool highlighted)
{
    highlighted_ = highlighted;
    stateChanged();
}

unsigned Control::state() const
{
    unsigned s = Normal;
    if (highlighted_)
        s |= Highlighted;
    if (!enabled_)
        s |= Disabled;
    if (selected_)
        s |= Selected;
    return s;
}

void Control::mousePressEvent(QMouseEvent* event)
{
    if (!enabled_ || event->button() != Qt::LeftButton) {
        // An ignored mouse event is passed on by Qt to the parent widget.
        event->ignore();
        return;
    }
    event->accept();
    tracking_ = true;
    inside_ = true;
    setHighlighted(true);
    sendActionsForControlEvents(TouchDown);
}

void Control::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The platform reports a quick second press as another TouchDown (with TouchDownRepeat).
    if (!enabled_ || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    // Qt sends the double click in place of the second press, so tracking has to start here too,
    // or the release after it would be ignored.
    tracking_ = true;
    inside_ = true;
    setHighlighted(true);
    sendActionsForControlEvents(TouchDown | TouchDownRepeat);
}

void Control::mouseMoveEvent(QMouseEvent* event)
{
    if (!tracking_) {
        event->ignore();
        return;
    }
    event->accept();
    // The platform keeps a margin of 70 points around a control before a drag counts as outside.
    const bool inside = QRectF(rect()).adjusted(-70, -70, 70, 70).contains(event->position());
    // Enter and exit are sent only on a crossing. For a control 100 wide, x = 160 is still inside
    // and x = 180 is not: the first move there sends TouchDragExit, later ones only
    // TouchDragOutside.
    if (inside != inside_) {
        inside_ = inside;
        setHighlighted(inside);
        sendActionsForControlEvents(inside ? TouchDragEnter : TouchDragExit);
    }
    sendActionsForControlEvents(inside ? TouchDragInside : TouchDragOutside);
}

void Control::mouseReleaseEvent(QMouseEvent* event)
{
    if (!tracking_) {
        event->ignore();
        return;
    }
    event->accept();
    tracking_ = false;
    const bool inside = QRectF(rect()).adjusted(-70, -70, 70, 70).contains(event->position());
    QPointer<Control> alive(this);
    // The highlight goes first, so the actions find the control in its released state.
    setHighlighted(false);
    sendActionsForControlEvents(inside ? TouchUpInside : TouchUpOutside);
    Q_UNUSED(alive);
}

}  // namespace kit
