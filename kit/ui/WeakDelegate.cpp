#include "WeakDelegate.h"

#include "ViewController.h"

namespace kit::detail {

namespace {

// An expired weak pointer still names the owners it had; only one that never had any is empty.
bool everOwned(const std::weak_ptr<const void>& owners)
{
    const std::weak_ptr<const void> none;
    return owners.owner_before(none) || none.owner_before(owners);
}

}  // namespace

DelegateLife::DelegateLife(const QObject* object, const void* sharedPart, FindOwners findOwners)
    : isObject_(object != nullptr), object_(object), sharedPart_(sharedPart), findOwners_(findOwners)
{
    // A screen given through one of its interfaces (a form it derives from, say) is still a screen.
    if (!sharedPart_ && object) {
        if (const auto* screen = qobject_cast<const ViewController*>(object)) {
            sharedPart_ = static_cast<const std::enable_shared_from_this<ViewController>*>(screen);
            findOwners_ = &ownersOf<ViewController>;
        }
    }
    if (sharedPart_) {
        owners_ = findOwners_(sharedPart_);
        owned_ = everOwned(owners_);
    }
    // QPointer still points at a widget while it deletes its children; its destroyed() comes first.
    if (object && object->isWidgetType())
        watch_ = QObject::connect(object, &QObject::destroyed, [this] { going_ = true; });
}

DelegateLife::~DelegateLife()
{
    QObject::disconnect(watch_);
}

bool DelegateLife::callable(std::shared_ptr<const void>* hold)
{
    if (isObject_ && (object_.isNull() || going_))
        return false;
    // Set while it was being made (a screen that named itself before kit::make handed it over):
    // its owners are asked for again, which is safe while the QObject stands.
    if (!owned_ && sharedPart_ && isObject_) {
        owners_ = findOwners_(sharedPart_);
        owned_ = everOwned(owners_);
    }
    if (!owned_)
        return true;
    std::shared_ptr<const void> owner = owners_.lock();
    if (!owner)
        return false;
    *hold = std::move(owner);
    return true;
}

}  // namespace kit::detail
