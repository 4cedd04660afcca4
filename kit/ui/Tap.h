#pragma once

#include "Button.h"

#include <QPointer>

namespace kit {

// Has a tap on `button` (touch up inside) call `action` on `target`, for as long as `target`
// lives; a tap after it went does nothing. A null button is left alone.
template <class T>
void onTap(Button* button, T* target, void (T::*action)(Button*))
{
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

}  // namespace kit
