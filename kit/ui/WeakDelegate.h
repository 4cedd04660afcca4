#pragma once

#include "kit/foundation/Guarded.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>

namespace kit {

namespace detail {

// What a view knows of its delegate's life; the copies of one WeakDelegate share it.
class DelegateLife {
public:
    using FindOwners = std::weak_ptr<const void> (*)(const void* sharedPart);

    // `object`: the delegate as a QObject, or nullptr. `sharedPart` and `findOwners`: the
    // delegate's enable_shared_from_this part and how to ask it for the shared pointers that own
    // it, when its type is known to have one (a screen is found from `object` otherwise).
    DelegateLife(const QObject* object, const void* sharedPart, FindOwners findOwners);
    ~DelegateLife();
    DelegateLife(const DelegateLife&) = delete;
    DelegateLife& operator=(const DelegateLife&) = delete;

    // Whether the delegate may be called: it has not gone and is not going. When shared pointers
    // own it, `hold` receives one for the length of the call.
    bool callable(std::shared_ptr<const void>* hold);

private:
    bool isObject_ = false;
    QPointer<const QObject> object_;
    bool going_ = false;
    QMetaObject::Connection watch_;
    const void* sharedPart_ = nullptr;
    FindOwners findOwners_ = nullptr;
    std::weak_ptr<const void> owners_;
    bool owned_ = false;
};

template <class X>
const std::enable_shared_from_this<X>* sharedPartOf(const std::enable_shared_from_this<X>* part)
{
    return part;
}

template <class X>
std::weak_ptr<const void> ownersOf(const void* sharedPart)
{
    return static_cast<const std::enable_shared_from_this<X>*>(sharedPart)->weak_from_this();
}

template <class X>
DelegateLife::FindOwners ownersFinder(const std::enable_shared_from_this<X>*)
{
    return &ownersOf<X>;
}

// The life of `delegate`, or nullptr for a plain object kit cannot follow.
template <class T>
std::shared_ptr<DelegateLife> lifeOf(T* delegate)
{
    const void* sharedPart = nullptr;
    DelegateLife::FindOwners findOwners = nullptr;
    if constexpr (IsShared<T>::value) {
        sharedPart = sharedPartOf(delegate);
        findOwners = ownersFinder(sharedPartOf(delegate));
    }
    const QObject* object = nullptr;
    if constexpr (std::is_base_of_v<QObject, T>)
        object = delegate;
    else if constexpr (std::is_polymorphic_v<T>)
        object = dynamic_cast<const QObject*>(delegate);  // the interface of a screen or a view
    if (!object && !sharedPart)
        return nullptr;
    return std::make_shared<DelegateLife>(object, sharedPart, findOwners);
}

}  // namespace detail

// How a kit view holds its delegate or data source: weakly. The view calls it only while it
// lives and is not being torn down, so nobody clears a delegate by hand before it goes.
//
// - A delegate that shared pointers own (a screen, kit::Ref) is followed through them: it counts
//   as gone from the moment the last one lets go, before any of its destructors runs. (A screen
//   deletes its root view, with the views in it, in ~ViewController, when its own parts and the
//   delegate interfaces it derives from are already destroyed.) While the view calls it, the call
//   holds it, so a call that lets its screen go (a pop) still ends on a live object.
// - A QObject (a cell or another view) counts as gone from the moment its destruction begins: a
//   widget tells destroyed() before it deletes its children, the views it holds among them.
// - Anything else (a plain object) is held as given, and is cleared by whoever made it.
//
// Given as a pointer to the delegate itself: `table->setDelegate(this)`; nullptr clears it.
// A view clears its own delegates as its destruction begins, so it calls nothing on the way out.
template <class D>
class WeakDelegate {
public:
    // What lock() answers: the delegate for one call, or nothing.
    class Held {
    public:
        D* get() const { return delegate_; }
        D* operator->() const { return delegate_; }
        D& operator*() const { return *delegate_; }
        explicit operator bool() const { return delegate_ != nullptr; }

    private:
        friend class WeakDelegate;
        D* delegate_ = nullptr;
        std::shared_ptr<const void> hold_;
    };

    WeakDelegate() = default;
    WeakDelegate(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): setDelegate(nullptr)
    template <class T, std::enable_if_t<std::is_convertible_v<T*, D*>, int> = 0>
    WeakDelegate(T* delegate)  // NOLINT(google-explicit-constructor): setDelegate(this)
        : delegate_(delegate), life_(delegate ? detail::lifeOf(delegate) : nullptr)
    {
    }
    template <class U, std::enable_if_t<!std::is_same_v<U, D> && std::is_convertible_v<U*, D*>, int> = 0>
    WeakDelegate(const WeakDelegate<U>& other)  // NOLINT(google-explicit-constructor): as the pointers convert
        : delegate_(other.delegate_), life_(other.life_)
    {
    }

    // The delegate for a call, held for as long as the answer lives; empty when there is none,
    // or it has gone or is going.
    Held lock() const
    {
        Held held;
        if (delegate_ && (!life_ || life_->callable(&held.hold_)))
            held.delegate_ = delegate_;
        return held;
    }
    // The delegate while it may be called, or nullptr.
    D* get() const { return lock().get(); }
    void reset() { *this = WeakDelegate(); }

private:
    template <class>
    friend class WeakDelegate;

    D* delegate_ = nullptr;
    std::shared_ptr<detail::DelegateLife> life_;
};

}  // namespace kit
