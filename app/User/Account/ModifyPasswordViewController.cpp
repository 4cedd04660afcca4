/*
 * Changes the login password, then signs the account out and asks for a new sign-in. enterBtnClick
 * checks the three fields and posts the hashes, getUpdatePsdWithStatus stores the new hash, and
 * isLoginSelect ends the session and pushes the sign-in screen. busy_ spans the whole chain from
 * the tap to the sign-out's answer, so every way out of it has to clear the flag.
 */
#include "User/Account/ModifyPasswordViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Stores/UserDefaults.h"
#include "AppShell/Style/Hud.h"
#include "Network/QVHttpClientAccountEndpoints.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "User/Account/AccountForms.h"
#include "User/Account/AccountSession.h"
#include "User/Account/LoginViewController.h"
#include "kit/foundation/Guarded.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Tap.h"

using kit::Value;

const QString ModifyPasswordViewController::kFailureText = QStringLiteral("修改失败");

ModifyPasswordViewController::ModifyPasswordViewController() = default;
ModifyPasswordViewController::~ModifyPasswordViewController() = default;

void ModifyPasswordViewController::loadView()
{
    buildModifyPasswordViewController(this);
}

void ModifyPasswordViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressPushedScreen(this, QStringLiteral("修改登录密码"), 120);
    for (kit::TextField* field : {oldField.data(), newField.data(), confirmField.data()})
        field->setDelegate(this);
    kit::Keyboard::endEditingOnTap(view());
    kit::onTap(enterButton, this, &ModifyPasswordViewController::enterBtnClick);
}

void ModifyPasswordViewController::closeKeyboard()
{
    for (kit::TextField* field : {oldField.data(), newField.data(), confirmField.data()})
        field->resignFirstResponder();
}

bool ModifyPasswordViewController::textFieldShouldReturn(kit::TextField& field)
{
    field.resignFirstResponder();
    return true;
}

void ModifyPasswordViewController::enterBtnClick(kit::Button*)
{
    // Checked before busy_ is set, so a mistake in the fields leaves the button ready for another
    // try.
    const QString problem = AccountForms::changeProblem(oldField->text(), newField->text(), confirmField->text());
    if (!problem.isEmpty()) {
        AppStyle::Hud::failure(problem);
        return;
    }
    if (busy_)
        return;
    busy_ = true;
    closeKeyboard();
    // Kept in a member until the reply, since the field may be edited while the request is out.
    newPassword_ = AccountForms::passwordHash(newField->text());
    userName_ = UserDefaults::readText(UserDefaultKey::username);
    auto client = QVHttpClientWith<QVHttpClientAccountEndpoints>::make();
    const auto delegate =
        QVReplyBlock::make(QVHttpClientDlegate::Callback::getUpdatePsdWithStatus, this,
                           [this](bool status, const Value& result) { getUpdatePsdWithStatus(status, result); });
    client->setDelegate(delegate);
    // Both the stored hash and the hash of the old password as typed are sent; this method does
    // not compare them.
    client->postUpdatePsdWithUserName(userName_, UserDefaults::readText(UserDefaultKey::password), newPassword_,
                                      AccountForms::passwordHash(oldField->text()),
                                      UserDefaults::readText(UserDefaultKey::usercod));
}

void ModifyPasswordViewController::getUpdatePsdWithStatus(bool status, const Value& result)
{
    // No overlay to take down, as enterBtnClick shows none.
    const QVReplyCheck reply =
        QVReplyCheck::take(status, result, {.failureText = kFailureText, .overlay = QVReplyOverlay::None});
    if (!reply) {
        // Cleared here only on failure; after a success it stays set until the sign-out has
        // answered.
        busy_ = false;
        return;
    }
    AppStyle::Hud::success(reply.message());
    // Must come before isLoginSelect: signOut posts with the stored account, and the old hash is
    // no longer valid for it.
    UserDefaults::writeUserDefaultObjectValue(newPassword_, UserDefaultKey::password);
    UserDefaults::writeUserDefaultObjectValue(true, UserDefaultKey::islogin);
    isLoginSelect();
}

void ModifyPasswordViewController::isLoginSelect()
{
    AccountSession::signOut(kit::guarded(this, [this](AccountSession::SignOutOutcome outcome, const QString& message) {
        busy_ = false;
        if (outcome == AccountSession::SignOutOutcome::Refused) {
            AppStyle::Hud::failure(message);
            return;
        }
        // With no answer the account stays signed in on this device, with the new hash stored.
        if (outcome != AccountSession::SignOutOutcome::SignedOut)
            return;
        auto signIn = std::make_shared<LoginViewController>();
        // With BackToRoot neither a sign-in nor the back button returns to this page.
        signIn->setFromFlag(Screens::SignInThen::BackToRoot);
        signIn->setUserName(userName_);
        signIn->hidesBottomBarWhenPushed = true;
        if (kit::NavigationController* navigation = navigationController())
            navigation->pushViewController(signIn, true);
    }));
}
