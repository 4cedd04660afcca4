#pragma once

#include "kit/foundation/Value.h"

#include <QString>
#include <QStringList>

#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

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
// navigation controller does not push), false, nothing, or SignInState::Needed, which stops its
// caller.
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

// What signInFirst answers: the buyer is signed in and the caller goes on, or the sign-in is needed
// and the caller stops (the sign-in screen is pushed over it, and tells it finishLoginAndBack once
// the buyer is back). Needed is the enumeration's zero, which an opener nobody installed answers:
// without the real sign-in nothing goes on as if signed in.
enum class SignInState { Needed, SignedIn };
static_assert(SignInState() == SignInState::Needed, "an uninstalled signInFirst stops its caller");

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

// The names of the openers of one Openers, each added by its opener as it is made.
using OpenerNames = std::vector<const char*>;

template <class Signature>
class Opener;

// One opener: the installed function, or nothing, which opens nothing.
template <class R, class... Args>
class Opener<R(Args...)> {
public:
    // Adds `name` to `names`, the names of the Openers it is one of.
    Opener(OpenerNames& names, const char* name) : name_(name) { names.push_back(name); }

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
    // Every opener's name, as each opener below adds it: missing() checks its own list of openers
    // against it.
    OpenerNames names;

    // House
    // The project page, with the summary of the project the caller shows (nothing when it has none).
    Opener<Screen(const QString& hid, int htype, const kit::Value& building)> projectPage{names, "projectPage"};
    Opener<Screen()> search{names, "search"};

    // Deal
    // The offers list, of one project when `hid` is given.
    Opener<Screen(const QString& hid, const QString& htype)> offers{names, "offers"};
    // An offer's page of the kind asked for; a group purchase's and a coupon's own pages.
    Opener<Screen(OfferKind kind, const kit::Value& details)> offerInfo{names, "offerInfo"};
    Opener<Screen(const kit::Value& details)> groupOffer{names, "groupOffer"};
    Opener<Screen(const kit::Value& details)> couponOffer{names, "couponOffer"};
    // The queue-number form of a project.
    Opener<Screen(const QString& htype, const kit::Value& house)> queueNumber{names, "queueNumber"};
    // The room subscription of a project, and its entry from the home tab.
    Opener<Screen(const QString& hid, int htype, const kit::Value& house)> roomSubscription{names, "roomSubscription"};
    Opener<Screen()> roomSubscriptionEntry{names, "roomSubscriptionEntry"};
    // Whether `screen` is a room subscription (HouseRoomsubscribeVC).
    Opener<bool(const kit::ViewController* screen)> isRoomSubscription{names, "isRoomSubscription"};
    Opener<Screen(const kit::Value& purchase, const kit::Value& room)> roomPurchase{names, "roomPurchase"};
    Opener<Screen()> createOrder{names, "createOrder"};
    // A rules page of the deals (a web page at `url`).
    Opener<Screen(const QString& hid, const QString& url)> dealRules{names, "dealRules"};

    // Wallet
    Opener<Screen(const QString& activityId)> referralRules{names, "referralRules"};

    // User
    // The sign-in screen, leaving as `then` says and telling `delegate` once back.
    Opener<Screen(SignInThen then, const std::weak_ptr<loginViewDelegate>& delegate)> signIn{names, "signIn"};
    // While signed out, pushes the sign-in over `opener` (LoginViewController::signInFirst).
    Opener<SignInState(kit::ViewController& opener, const std::weak_ptr<loginViewDelegate>& delegate)> signInFirst{
        names, "signInFirst"};
    Opener<Screen()> myShares{names, "myShares"};

    // Assistant
    Opener<Screen(ThreadFrom from)> assistantList{names, "assistantList"};
    Opener<Screen(ThreadFrom from)> questionList{names, "questionList"};
    Opener<Screen(DelegationThen then, const std::weak_ptr<commitSearchHouseDelegate>& delegate)> delegationForm{
        names, "delegationForm"};
    // Whether `screen` is the housekeeper tab's own screen.
    Opener<bool(const kit::ViewController* screen)> isKeeperTab{names, "isKeeperTab"};

    // Start: connects the chat as the signed-in account.
    Opener<void()> connectChat{names, "connectChat"};
};

// Replaces the installed openers (Start/ScreenOpeners.cpp calls it).
void install(Openers openers);
// The installed openers; one not installed opens nothing.
const Openers& opener();
// The names of the openers not installed, and of any opener of Openers its list leaves out (which
// it cannot tell installed or not).
QStringList missing();

}  // namespace Screens
