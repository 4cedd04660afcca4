#pragma once

#include "kit/ui/ViewController.h"

#include <QString>

#include <memory>

namespace kit {
class Responder;
}

// The screens the housekeeper feed opens, made by class name, so that the push routing, the
// router events and the feed's cells share one list.
namespace KeeperScreens {

// A new screen of that class, or nothing for a name the feed does not open.
std::shared_ptr<kit::ViewController> make(const QString& className);
// The class name a screen answers to in the stack searches.
QString classNameOf(const kit::ViewController* screen);
// Asks a screen found in the stack for its data again (a push about it arrived); answers
// whether the screen has such a refresh.
bool refresh(kit::ViewController* screen);

// Pushes `screen` animated, without the tab bar, on the stack of `from`; nothing without one.
void push(kit::ViewController* from, const std::shared_ptr<kit::ViewController>& screen);
// The first controller up the responder chain from `start` (of class T when given).
kit::ViewController* nearestController(kit::Responder* start);
template <class T>
T* nearest(kit::Responder* start);

}  // namespace KeeperScreens

template <class T>
T* KeeperScreens::nearest(kit::Responder* start)
{
    for (kit::Responder* responder = start; responder; responder = responder->nextResponder()) {
        if (auto* found = dynamic_cast<T*>(responder))
            return found;
    }
    return nullptr;
}
