/*
 * Takes a user from two text fields to a stored, signed-in account and on to the page that should
 * follow. loginAction trims the fields, hashes the password and posts; getLoginWithStatus checks
 * the reply, writes the account to UserDefaults and ends in routeAfterSignIn. The stored islogin
 * flag ties the parts together: signInFirst reads it to decide whether the screen is needed, and
 * viewDidDisappear reads it to decide whether the opener is told. fromFlag_ and pushView_ choose
 * the route, so they have to be set before the reply arrives. A finished registration joins the
 * same path through finishRegist.
 */
#include "User/Account/LoginViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Helpers/CustomTool.h"
#include "AppShell/Shell/QVNavigationController.h"
#include "AppShell/Shell/QVNotifications.h"
#include "AppShell/Stores/UserDefaults.h"
#include "AppShell/Style/Hud.h"
#include "AppShell/Shell/Screens.h"
#include "IMChat/Conversations/FirendsViewController.h"
#include "Network/QVHttpClientAccountEndpoints.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyPath.h"
#include "Network/QVReplyCheck.h"
#include "User/Account/AccountSession.h"
#include "User/Account/AccountForms.h"
#include "User/Account/RegistViewController.h"
#include "User/Account/RetrievePasswordViewController.h"
#include "User/MyPages/MoreViewController.h"
#include "kit/foundation/Dispatch.h"
#include "kit/foundation/Guarded.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Tap.h"

using kit::Value;

const QString LoginViewController::kSigningInText = QStringLiteral("登录中...");
const QString LoginViewController::kFailureText = QStringLiteral("登录失败");
const QString LoginViewController::kSuccessText = QStringLiteral("登录成功！");

namespace {

// Both limits go to acceptsEditAt together with the position at which an edit starts.
constexpr qsizetype kLoginNameLimit = 11;
constexpr qsizetype kLoginPasswordLimit = 18;
constexpr double kSignInAfterRegistDelay = 0.4;

}  // namespace

LoginViewController::LoginViewController() = default;

Screens::SignInState LoginViewController::signInFirst(kit::ViewController& opener,
                                                      const std::weak_ptr<loginViewDelegate>& delegate)
{
    // Only the stored flag is asked, so the caller has its answer at once and no request is sent.
    if (UserDefaults::readBool(UserDefaultKey::islogin))
        return Screens::SignInState::SignedIn;
    auto login = std::make_shared<LoginViewController>();
    // ResumeOpener is one of the values for which viewDidDisappear calls the delegate; with the
    // default BackToOpener the screen would pop and the opener would not hear of it.
    login->setFromFlag(Screens::SignInThen::ResumeOpener);
    login->setDelegate(delegate);
    login->hidesBottomBarWhenPushed = true;
    // Without a navigation controller nothing is pushed and the new screen is released on return.
    // The answer is still Needed, as the user is signed out either way.
    if (kit::NavigationController* navigation = opener.navigationController())
        navigation->pushViewController(login, true);
    return Screens::SignInState::Needed;
}
LoginViewController::~LoginViewController() = default;

void LoginViewController::loadView()
{
    // The layout sets the outlets, which viewDidLoad and the actions then use without a null
    // check.
    buildLoginViewController(this);
}

void LoginViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::PushedBar bar;
    bar.backSize = QSizeF(30, 30);
    bar.back = [this](kit::Button* sender) { backBarBtnAction(sender); };
    AppStyle::dressPushedScreen(this, QStringLiteral("登录"), bar);

    const QString stored = UserDefaults::readText(UserDefaultKey::username);
    // The preset name is read here and not again, so setUserName has to come before the view
    // loads.
    userNameField->setText(presetName_.isEmpty() ? stored : presetName_);
    // From here on both fields report their edits to this screen, which tells them apart by tag.
    for (kit::TextField* field : {userNameField.data(), pwdField.data()})
        field->setDelegate(this);
    // The password starts empty even when the name is filled in, so the button starts off. The
    // layout has already given it the off colour.
    btn_login->setEnabled(false);

    kit::Keyboard::endEditingOnTap(mainView);
    kit::onTap(btn_login, this, &LoginViewController::loginAction);
    kit::onTap(btn_forget, this, &LoginViewController::retrievePassword);
    kit::onTap(btn_register, this, &LoginViewController::registAction);
}

void LoginViewController::viewDidDisappear(bool animated)
{
    kit::ViewController::viewDidDisappear(animated);
    // Told once, after the screen has gone signed in (an earlier leave while signed out, to the
    // registration say, tells nothing).
    if (resumed_ || !UserDefaults::readBool(UserDefaultKey::islogin) || !AccountForms::resumesOpener(fromFlag_))
        return;
    // Set before the opener is called, so that whatever the opener does to the stack cannot make a
    // second disappearance tell it again.
    resumed_ = true;
    if (auto opener = delegate_.lock())
        opener->finishLoginAndBack();
}

// ---- editing ----

void LoginViewController::setLoginEnabled(bool enabled)
{
    // Ability and colour change together, so the look of the button follows whether it takes taps.
    btn_login->setEnabled(enabled);
    btn_login->setBackgroundColor(enabled ? AppStyle::Colour::action : AppStyle::Colour::actionOff);
}

// Asked before an edit is applied, so the edited field still holds its old text. Each branch
// therefore reads the other field's text and judges its own by where the edit starts.
bool LoginViewController::shouldChangeCharactersInRange(kit::TextField& field, kit::TextRange range,
                                                        const QString& replacement)
{
    if (field.tag() == kNameTag) {
        const bool accepted = AccountForms::acceptsEditAt(range.location, kLoginNameLimit);
        // Deleting the name's one remaining character is an edit at 0 and turns the button off;
        // typing a fifth character is an edit at 4 and turns it on if a password is there.
        setLoginEnabled(!AccountForms::trimmed(pwdField->text()).isEmpty() && range.location != 0);
        return accepted;
    }
    const bool accepted = AccountForms::acceptsEditAt(range.location, kLoginPasswordLimit);
    // With a name present, typing the first password character turns the button on. Deleting the
    // last of four characters (location 3, empty replacement) changes nothing, and deleting the
    // only one (location 0, empty replacement) turns it off.
    if (!AccountForms::trimmed(userNameField->text()).isEmpty() && !replacement.isEmpty())
        setLoginEnabled(true);
    else if (range.location == 0 && replacement.isEmpty())
        setLoginEnabled(false);
    return accepted;
}

bool LoginViewController::textFieldShouldClear(kit::TextField&)
{
    // Both fields are needed to sign in, so clearing either one is enough to turn the button off,
    // and the field need not be looked at.
    setLoginEnabled(false);
    return true;
}

bool LoginViewController::textFieldShouldReturn(kit::TextField& field)
{
    // The return key only puts the keyboard away; signing in takes the button.
    field.resignFirstResponder();
    return true;
}

void LoginViewController::closeKeyBoad()
{
    userNameField->resignFirstResponder();
    pwdField->resignFirstResponder();
}

// ---- actions ----

void LoginViewController::loginAction(kit::Button*)
{
    // Counted on every call, including those that stop at the check below and send nothing.
    CustomTool::analyticsEvent(QStringLiteral("my_quvan_login"));
    closeKeyBoad();
    const QString name = AccountForms::trimmed(userNameField->text());
    const QString password = AccountForms::trimmed(pwdField->text());
    // A second tap while the first waits sends nothing: two answers would route twice and pop
    // the opener too.
    if (name.isEmpty() || password.isEmpty() || signingIn_)
        return;
    signingIn_ = true;
    // Only the hash leaves this method: it is what gets posted and what the reply handler stores.
    const QString hash = AccountForms::passwordHash(password);
    auto client = QVHttpClientWith<QVHttpClientAccountEndpoints>::make();
    const auto delegate = QVReplyBlock::make(QVHttpClientDlegate::Callback::getLoginWithStatus, this,
                                             [this, name, hash](bool status, const Value& result) {
                                                 // Cleared before the reply is judged, so that after
                                                 // a refusal or no answer the next tap can send
                                                 // again.
                                                 signingIn_ = false;
                                                 getLoginWithStatus(status, result, name, hash);
                                             });
    // Set before the request is posted, as the answer comes back through it.
    client->setDelegate(delegate);
    client->postLoginWithUserName(name, hash, QString(), QString());
    AppStyle::Hud::progress(kSigningInText);
}

void LoginViewController::registAction(kit::Button*)
{
    CustomTool::analyticsEvent(QStringLiteral("my_quvan_reg"));
    auto regist = std::make_shared<RegistViewController>();
    // The new account comes back here and signs in as this screen was asked to, so whatever sent
    // the buyer to sign in (a purchase, a favourite) goes on as after a direct sign-in. A sign-in
    // screen of the registration's own would lose that, and the buyer with it.
    regist->setFromFlag(RegisterFrom::SignIn);
    // Weak, so the registration does not keep this screen alive. sharedFrom needs the screen to be
    // held by a shared pointer, as it is when made with make_shared.
    regist->setDelegate(std::weak_ptr<registViewDelegate>(kit::sharedFrom(this)));
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(regist, true);
}

void LoginViewController::retrievePassword(kit::Button*)
{
    auto retrieve = std::make_shared<RetrievePasswordViewController>();
    // The field may hold a user name instead of a number; only a valid mobile number is carried
    // over as the phone.
    if (AccountForms::isValidateMobile(userNameField->text()))
        retrieve->setPhone(userNameField->text());
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(retrieve, true);
}

void LoginViewController::backBarBtnAction(kit::Button*)
{
    kit::NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    // Tested first, so BackToRoot wins even when pushView_ is "zhuce".
    if (fromFlag_ == Screens::SignInThen::BackToRoot) {
        navigation->popToRootViewControllerAnimated(true);
    } else if (pushView_ == u"zhuce") {
        // The More page over this screen, on a stack of its own so that its entries open.
        pushView_.clear();
        // pushView_ is empty by now, so the next tap on back pops this screen instead of
        // presenting the More page again.
        presentViewController(std::make_shared<QVNavigationController>(std::make_shared<MoreViewController>()), true);
    } else {
        navigation->popViewControllerAnimated(true);
    }
}

void LoginViewController::pushIMChatUsername()
{
    // Cleared so that, once the user comes back from the list, neither the back button nor a later
    // sign-in follows the old value.
    pushView_.clear();
    kit::NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    auto list = std::make_shared<FirendsViewController>();
    list->setPushViewe(FirendsViewController::kPushedFromLogin);
    navigation->pushViewController(list, true);
}

void LoginViewController::finishRegist(const QString& password)
{
    pwdField->setText(password);
    // Runs the same loginAction as a tap, so its checks for empty fields and for a waiting request
    // hold here too. Guarded because the screen may be gone before the delay is over.
    kit::dispatch::after(kSignInAfterRegistDelay, kit::guarded(this, [this] { loginAction(nullptr); }));
}

// ---- replies ----

void LoginViewController::getLoginWithStatus(bool status, const Value& result, const QString& name, const QString& hash)
{
    // A sign-in needs the user it signs in: a reply without a user record and its id signs
    // nobody in, whatever its `result` says.
    const QVReplyCheck reply =
        QVReplyCheck::take(status, result, {.data = AccountSession::signInRecord(), .failureText = kFailureText});
    // Only a missing answer stops here. A refusal, or a reply without the user record, still
    // passes through the session code lines below and stops after them.
    if (reply.verdict() == QVReplyCheck::Verdict::NoAnswer)
        return;
    // The sign-in's session code is kept over whatever replies to requests sent before it hand
    // out; the red-packet pages keep their own copy.
    QVReplyPath::keepSignInCode(result);
    UserDefaults::writeUserDefaultObjectValue(QVReplyPath::sessionCodeOf(result), UserDefaultKey::RED_PACKET_USERCODE);
    if (!reply)
        return;
    // One record serves both uses: it is stored as the login data and handed to the upload.
    const Value data = AccountSession::recordToKeep(reply.data());
    // Observers hear of the change before it is stored, and act on it on a later turn.
    kit::NotificationCenter::defaultCenter().post(
        QVNotification::SEARCH_HOUSE_MESSAGE_NOTIFICATION, Value(),
        Value::dictionary({{QVNotification::FROM, QVNotification::FromSignInOrOut}}));
    // What was sent is what is stored: the fields may have changed while the answer was on its way.
    UserDefaults::writeUserDefaultObjectValue(hash, UserDefaultKey::password);
    UserDefaults::writeUserDefaultObjectValue(name, UserDefaultKey::username);
    UserDefaults::writeUserDefaultObjectValue(data, UserDefaultKey::loginData);
    // Written after the hash, the name and the login data, so code that finds the flag set finds
    // the account as well.
    UserDefaults::writeUserDefaultObjectValue(true, UserDefaultKey::islogin);
    AppStyle::Hud::success(kSuccessText);
    // After the routing: the upload does not need this screen, which may be gone by then.
    kit::dispatch::main([data] { submitLoginData(data); });
    // Comes after the flag is stored: a pop makes this screen disappear, and viewDidDisappear
    // tells the opener only if it finds islogin set.
    routeAfterSignIn();
}

void LoginViewController::submitLoginData(const Value& data)
{
    auto client = QVHttpClientWith<QVHttpClientAccountEndpoints>::make();
    // Whatever the upload answers, the sign-in stands.
    const auto delegate =
        QVReplyBlock::make(QVHttpClientDlegate::Callback::getUploadUserWithStatus, [](bool, const Value&) {});
    client->setDelegate(delegate);
    // The record has a user id at this point, because the reply check lets no sign-in through
    // without one.
    client->postUploadUserWithUserName(
        UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::PUSH_REGISTRATIONID),
        data[QStringLiteral("userid")], 2, QString(), QString(), QStringLiteral("2.0"));
}

void LoginViewController::routeAfterSignIn()
{
    // Without a navigation controller only the move is left out; the account is already stored.
    kit::NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    switch (AccountForms::routeAfterSignIn(fromFlag_, pushView_)) {
    case AccountForms::SignInRoute::PopToRoot: navigation->popToRootViewControllerAnimated(true); break;
    case AccountForms::SignInRoute::Adviser: adviser(); break;
    case AccountForms::SignInRoute::ReplaceWithAssistantList: {
        auto list = Screens::opener().assistantList(Screens::ThreadFrom::Screen);
        if (!list)
            break;
        list->hidesBottomBarWhenPushed = true;
        // The stack is edited as a copy and set in one step. From [A, B, this] it becomes [A, B,
        // list], so back from the list leads to B and not to the sign-in; if another screen C is
        // on top, [A, this, C] becomes [A, this, C, list].
        std::vector<kit::Ref<kit::ViewController>> stack = navigation->viewControllers();
        if (!stack.empty() && stack.back().get() == this)
            stack.back() = list;
        else
            stack.push_back(list);
        navigation->setViewControllers(stack, true);
        break;
    }
    case AccountForms::SignInRoute::Pop: navigation->popViewControllerAnimated(true); break;
    }
}

void LoginViewController::adviser()
{
    // Reads the login data back from the settings, so this must run after getLoginWithStatus has
    // stored it.
    const bool isAdviser =
        UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::loginData)[QStringLiteral("isadviser")]
            .boolValue();
    kit::Ref<kit::ViewController> next;
    if (isAdviser) {
        next = Screens::opener().questionList(Screens::ThreadFrom::SignIn);
    } else {
        next = Screens::opener().assistantList(Screens::ThreadFrom::SignIn);
    }
    // If the opener supplies no list, the sign-in screen stays where it is.
    if (!next)
        return;
    next->hidesBottomBarWhenPushed = true;
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(next, true);
}
