#pragma once

#include "kit/foundation/Value.h"

#include <QString>

#include <functional>
#include <memory>

namespace kit {
class ViewController;
}
class commitSearchHouseDelegate;
class loginViewDelegate;

// The screens a screen opens in an area above its own (app/AREAS): the caller asks here, and the
// start-up wiring (Start/ScreenOpeners) installs the real screens behind each opener, at launch
// and in every app test binary. Each opener makes the screen set up as the caller asks; the
// caller pushes it as it pushes any other. A screen of the same area or one below is made
// directly, never through here.
namespace Screens {

using Screen = std::shared_ptr<kit::ViewController>;

struct Openers {
    // House
    // The project page, with the summary of the project the caller shows (nothing when it has none).
    std::function<Screen(const QString& hid, int htype, const kit::Value& building)> projectPage;
    std::function<Screen()> search;

    // Deal
    // The offers list, of one project when `hid` is given.
    std::function<Screen(const QString& hid, const QString& htype)> offers;
    // An offer's page: a flash sale or a special price (`type`), a group purchase, a coupon.
    std::function<Screen(int type, const kit::Value& details)> offerInfo;
    std::function<Screen(const kit::Value& details)> groupOffer;
    std::function<Screen(const kit::Value& details)> couponOffer;
    // The queue-number form of a project.
    std::function<Screen(const QString& htype, const kit::Value& house)> queueNumber;
    // The room subscription of a project, and its entry from the home tab.
    std::function<Screen(const QString& hid, int htype, const kit::Value& house)> roomSubscription;
    std::function<Screen()> roomSubscriptionEntry;
    // Whether `screen` is a room subscription (HouseRoomsubscribeVC).
    std::function<bool(const kit::ViewController* screen)> isRoomSubscription;
    std::function<Screen(const kit::Value& purchase, const kit::Value& room)> roomPurchase;
    std::function<Screen()> createOrder;
    // A rules page of the deals (a web page at `url`).
    std::function<Screen(const QString& hid, const QString& url)> dealRules;

    // Wallet
    std::function<Screen(const QString& activityId)> referralRules;

    // User
    // The sign-in screen, leaving as `fromFlag` says and telling `delegate` once back.
    std::function<Screen(qint64 fromFlag, const std::weak_ptr<loginViewDelegate>& delegate)> signIn;
    // While signed out, pushes the sign-in over `opener` (LoginViewController::signInFirst).
    std::function<bool(kit::ViewController& opener, const std::weak_ptr<loginViewDelegate>& delegate)> signInFirst;
    std::function<Screen()> myShares;

    // Assistant
    std::function<Screen(int fromFlag)> assistantList;
    std::function<Screen(int fromFlag)> questionList;
    std::function<Screen(int fromFlag, const std::weak_ptr<commitSearchHouseDelegate>& delegate)> delegationForm;
    // Whether `screen` is the housekeeper tab's own screen.
    std::function<bool(const kit::ViewController* screen)> isKeeperTab;

    // Start: connects the chat as the signed-in account.
    std::function<void()> connectChat;
};

// Replaces the installed openers (Start/ScreenOpeners.cpp calls it).
void install(Openers openers);
// The installed openers; an opener not installed is empty.
const Openers& opener();

}  // namespace Screens
