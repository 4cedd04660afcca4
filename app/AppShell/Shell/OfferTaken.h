#pragma once

#include "AppShell/Shell/QVNotifications.h"
#include "kit/foundation/Guarded.h"
#include "kit/foundation/NotificationCenter.h"

// The buyer has just taken something the server offers: an order it accepted (a coupon, a flash
// sale, a queue number, a room held for the buyer), a group purchase signed up for, a red packet
// grabbed or applied for. The screens that show such offers as open (the offer list, the
// red-packet list, the site plan's buildings, the room grid's floors) ask the server again as
// soon as they are told, while the flow that took it still covers them, so that the buyer comes
// back to what the server now says. What they show stays until the new reply replaces it, and a failed reply
// leaves it as it was.
namespace OfferTaken {

inline void tell()
{
    kit::NotificationCenter::defaultCenter().post(QVNotification::OFFER_TAKEN_NOTIFICATION);
}

// Runs `askAgain` whenever an offer is taken, while `screen` lives.
template <class Screen, class Action>
void askAgainWhenTaken(Screen* screen, Action askAgain)
{
    kit::NotificationCenter::defaultCenter().addObserver(
        screen, QVNotification::OFFER_TAKEN_NOTIFICATION,
        kit::guarded(screen, [askAgain = std::move(askAgain)](const kit::Notification&) { askAgain(); }));
}

}  // namespace OfferTaken
