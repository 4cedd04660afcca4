#pragma once

#include "View.h"

#include <functional>
#include <map>

namespace kit {

// A view that turns touches into actions: target-action pairs per control event, and the
// normal / highlighted / disabled / selected states. A press is tracked while the mouse moves;
// releasing inside sends TouchUpInside, outside TouchUpOutside.
class Control : public View {
    Q_OBJECT

public:
    enum Event : unsigned {
        TouchDown = 1u << 0,
        TouchDownRepeat = 1u << 1,
        TouchDragInside = 1u << 2,
        TouchDragOutside = 1u << 3,
        TouchDragEnter = 1u << 4,
        TouchDragExit = 1u << 5,
        TouchUpInside = 1u << 6,
        TouchUpOutside = 1u << 7,
        TouchCancel = 1u << 8,
        ValueChanged = 1u << 12,
        EditingDidBegin = 1u << 16,
        EditingChanged = 1u << 17,
        EditingDidEnd = 1u << 18,
        EditingDidEndOnExit = 1u << 19,
        AllTouchEvents = 0x0FFFu,
        AllEvents = 0xFFFFFFFFu,
    };
    enum State : unsigned { Normal = 0, Highlighted = 1u << 0, Disabled = 1u << 1, Selected = 1u << 2 };
    using Action = std::function<void(Control&)>;

    explicit Control(const QRectF& frame = QRectF());

    // Adds an action for the events; answers an id for removeTarget.
    int addTarget(Action action, unsigned events);
    void removeAllTargets();
    void sendActionsForControlEvents(unsigned events);

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted);
    unsigned state() const;
    bool isTracking() const { return tracking_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    virtual void stateChanged() { update(); }

private:
    struct Target {
        Action action;
        unsigned events;
    };
    std::map<int, Target> targets_;
    int nextTarget_ = 1;
    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    bool tracking_ = false;
    bool inside_ = false;
};

}  // namespace kit
