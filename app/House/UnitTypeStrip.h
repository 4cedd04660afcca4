#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/Responder.h"

#include <QString>

// What the unit-type page's strips of cards share.
namespace UnitTypeStrip {

// A server picture's address: the server root followed by the path, a "/" put in front of a
// path without one. Empty for a path that counts as empty.
QString pictureAddress(const kit::Value& path);

// The nearest responder of type T from `start` upward (start included), or null.
template <class T>
T* nearest(kit::Responder* start)
{
    for (kit::Responder* responder = start; responder; responder = responder->nextResponder())
        if (auto* found = dynamic_cast<T*>(responder))
            return found;
    return nullptr;
}

}  // namespace UnitTypeStrip
