#pragma once

#include <QObject>
#include <QPointer>

#include <memory>
#include <type_traits>
#include <utility>

namespace kit {

namespace detail {
template <class T, class = void>
struct IsShared : std::false_type {
};
template <class T>
struct IsShared<T, std::void_t<decltype(std::declval<T&>().weak_from_this())>> : std::true_type {
};
}  // namespace detail

// Wraps `action` so that it runs only while `owner` lives: the one guard for whatever may arrive
// after the screen or view it is for has gone (a reply, a timer, an alert's answer, the end of an
// animation, a notification). The wrapper takes the arguments `action` takes and answers nothing;
// a call after `owner` went does nothing, so `action` may capture `owner` (`this`) plainly. An
// owner held by shared pointers (a screen) is held for the length of the call, so an action that
// lets its screen go (a pop, a dismissal) still ends on a live object. An owner that is no QObject
// (the application's delegate) is followed through its shared pointers alone; wrapped while no
// shared pointer holds it, the action never runs.
template <class T, class F>
auto guarded(T* owner, F action)
{
    static_assert(std::is_base_of_v<QObject, T> || detail::IsShared<T>::value,
                  "the owner is a QObject or held by shared pointers");
    std::weak_ptr<const void> shared;
    if constexpr (detail::IsShared<T>::value) {
        if (owner)
            shared = owner->weak_from_this();
    }
    const bool held = !shared.expired();
    QPointer<const QObject> guard;
    if constexpr (std::is_base_of_v<QObject, T>)
        guard = owner;
    return [guard = std::move(guard), shared = std::move(shared), held, action = std::move(action)](auto&&... args) {
        if (held) {
            if (const std::shared_ptr<const void> alive = shared.lock())
                action(std::forward<decltype(args)>(args)...);
        } else if (guard) {
            action(std::forward<decltype(args)>(args)...);
        }
    };
}

// The shared pointer that owns `object` (a screen), as its own type: for handing a screen on as a
// delegate that is held weakly.
template <class T>
std::shared_ptr<T> sharedFrom(T* object)
{
    return std::static_pointer_cast<T>(object->shared_from_this());
}

}  // namespace kit
