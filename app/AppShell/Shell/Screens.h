#pragma once

#include "kit/foundation/Value.h"

#include <QString>
#include <QStringList>

#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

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
//
// An opener nobody installed opens nothing: it logs its name and answers an empty screen (which a
// navigation controller does not push), false, or nothing.
namespace Screens {

using Screen = std::shared_ptr<kit::ViewController>;

// What the sign-in does once the buyer is signed in (and its back button: to the root for
// BackToRoot, else one screen).
enum class SignInThen : qint64 {
    BackToOpener = 0,  // goes back to the screen that opened it
    ResumeDelegationForm = 1,  // as ResumeOpener, asked by the delegation form
    BackToRoot = 2,  // goes back to the root of the stack (a sign-in after a password change)
    ReplaceWithAssistantThread = 3,  // gives its place in the stack to the buyer's assistant thread
    ResumeOpener = 4,  // goes back, and the opener hears finishLoginAndBack and goes on with what it was doing
    OpenAssistantThread = 5,  // the adviser's question thread or the buyer's assistant thread over it
};

// The kind of an offer's page.
enum class OfferKind : int { GroupPurchase = 1, FlashSale = 2, Coupon = 3 };

// Where a thread was opened from: another screen (its back returns there) or the sign-in (its back
// goes to the root of the stack).
enum class ThreadFrom : int { Screen = 0, SignIn = 1 };

// What the delegation form does once the server took the delegation: shows the delegation list
// over itself, or tells the opener (commitSearchHouseFinish) and closes.
enum class DelegationThen : int { ShowDelegations = 0, TellOpener = 1 };

// Logs that the opener `name` was asked for while none is installed.
void openerMissing(const char* name);

template <class Signature>
class Opener;

// One opener: the installed function, or nothing, which opens nothing.
template <class R, class... Args>
class Opener<R(Args...)> {
public:
    explicit Opener(const char* name) : name_(name) {}

    template <class F>
    requires(!std::same_as<std::remove_cvref_t<F>, Opener> &&
             std::constructible_from<std::function<R(Args...)>, F>) Opener&
    operator=(F&& function)
    {
        function_ = std::forward<F>(function);
        return *this;
    }

    R operator()(Args... args) const
    {
        if (!function_) {
            openerMissing(name_);
            return R();
        }
        return function_(std::forward<Args>(args)...);
    }

    bool installed() const { return static_cast<bool>(function_); }
    const char* name() const { return name_; }

private:
    const char* name_;
    std::function<R(Args...)> function_;
};

struct Openers {
    // House
    // The project page, with the summary of the project the caller shows (nothing when it has none).
    Opener<Screen(const QString& hid, int htype, const kit::Value& building)> projectPage{"projectPage"};
    Opener<Screen()> search{"search"};

    // Deal
    // The offers list, of one project when `hid` is given.
    Opener<Screen(const QString& hid, const QString& htype)> offers{"offers"};
    // An offer's page of the kind asked for; a group purchase's and a coupon's own pages.
    Opener<Screen(OfferKind kind, const kit::Value& details)> offerInfo{"offerInfo"};
    Opener<Screen(const kit::Value& details)> groupOffer{"groupOffer"};
    Opener<Screen(const kit::Value& details)> couponOffer{"couponOffer"};
    // The queue-number form of a project.
    Opener<Screen(const QString& htype, const kit::Value& house)> queueNumber{"queueNumber"};
    // The room subscription of a project, and its entry from the home tab.
    Opener<Screen(const QString& hid, int htype, const kit::Value& house)> roomSubscription{"roomSubscription"};
    Opener<Screen()> roomSubscriptionEntry{"roomSubscriptionEntry"};
    // Whether `screen` is a room subscription (HouseRoomsubscribeVC).
    Opener<bool(const kit::ViewController* screen)> isRoomSubscription{"isRoomSubscription"};
    Opener<Screen(const kit::Value& purchase, const kit::Value& room)> roomPurchase{"roomPurchase"};
    Opener<Screen()> createOrder{"createOrder"};
    // A rules page of the deals (a web page at `url`).
    Opener<Screen(const QString& hid, const QString& url)> dealRules{"dealRules"};

    // Wallet
    Opener<Screen(const QString& activityId)> referralRules{"referralRules"};

    // User
    // The sign-in screen, leaving as `then` says and telling `delegate` once back.
    Opener<Screen(SignInThen then, const std::weak_ptr<loginViewDelegate>& delegate)> signIn{"signIn"};
    // While signed out, pushes the sign-in over `opener` (LoginViewController::signInFirst).
    Opener<bool(kit::ViewController& opener, const std::weak_ptr<loginViewDelegate>& delegate)> signInFirst{
        "signInFirst"};
    Opener<Screen()> myShares{"myShares"};

    // Assistant
    Opener<Screen(ThreadFrom from)> assistantList{"assistantList"};
    Opener<Screen(ThreadFrom from)> questionList{"questionList"};
    Opener<Screen(DelegationThen then, const std::weak_ptr<commitSearchHouseDelegate>& delegate)> delegationForm{
        "delegationForm"};
    // Whether `screen` is the housekeeper tab's own screen.
    Opener<bool(const kit::ViewController* screen)> isKeeperTab{"isKeeperTab"};

    // Start: connects the chat as the signed-in account.
    Opener<void()> connectChat{"connectChat"};
};

// Replaces the installed openers (Start/ScreenOpeners.cpp calls it).
void install(Openers openers);
// The installed openers; one not installed opens nothing.
const Openers& opener();
// The names of the openers not installed.
QStringList missing();

}  // namespace Screens
