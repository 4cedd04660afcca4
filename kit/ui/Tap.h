#pragma once

#include "Button.h"

#include <QPointer>

#include <type_traits>
#include <utility>

namespace kit {

// Has a tap on `button` (touch up inside) call `action` on `target`, for as long as `target`
// lives; a tap after it went does nothing. A null button is left alone. The action takes the
// tapped button (as a Button or a Control) or nothing.
template <class T, class Sender>
void onTap(Button* button, T* target, void (T::*action)(Sender*))
{
    static_assert(std::is_base_of_v<Sender, Button>, "the action takes the tapped button or one of its bases");
    if (!button)
        return;
    QPointer<T> guard(target);
    button->addTarget(
        [guard, action](Control& sender) {
            if (guard)
                (guard.data()->*action)(static_cast<Button*>(&sender));
        },
        Control::TouchUpInside);
}

template <class T>
void onTap(Button* button, T* target, void (T::*action)())
{
    if (!button)
        return;
    QPointer<T> guard(target);
    button->addTarget(
        [guard, action](Control&) {
            if (guard)
                (guard.data()->*action)();
        },
        Control::TouchUpInside);
}

// Has a tap on `button` run `action` for as long as `owner` lives: for a tap that carries an
// argument of its own (a row, an index) or calls something other than a member of the owner.
// `action` takes the tapped button or nothing.
template <class F>
void onTap(Button* button, const QObject* owner, F action)
{
    if (!button)
        return;
    QPointer<const QObject> guard(owner);
    button->addTarget(
        [guard, action = std::move(action)](Control& sender) {
            if (!guard)
                return;
            if constexpr (std::is_invocable_v<F&, Button*>)
                action(static_cast<Button*>(&sender));
            else
                action();
        },
        Control::TouchUpInside);
}

// Has a change of `control`'s value made by a touch (ValueChanged: a switch flipped, a segment
// chosen) run `action` for as long as `owner` lives. A null control is left alone.
template <class F>
void onValueChanged(Control* control, const QObject* owner, F action)
{
    if (!control)
        return;
    QPointer<const QObject> guard(owner);
    control->addTarget(
        [guard, action = std::move(action)](Control&) {
            if (guard)
                action();
        },
        Control::ValueChanged);
}

}  // namespace kit
