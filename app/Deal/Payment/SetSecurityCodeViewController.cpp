/*
 * Runs the form that sets the pay password. `loadView` has the layout fill the outlets, and
 * `viewDidLoad` then connects them, so the outlets are null before that. From there two requests
 * run independently: one asks for a text-message code and drives the countdown in `code_`, the
 * other sends code and password and is guarded by `submitting_`. Each reply comes back to the
 * method named after its callback, which undoes the waiting state on failure. Account name,
 * password and phone number are read from the stored settings at the time they are needed.
 */
#include "Deal/Payment/SetSecurityCodeViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Helpers/CellText.h"
#include "AppShell/Helpers/DataTypeManipulation.h"
#include "AppShell/Stores/UserDefaultKeys.h"
#include "AppShell/Stores/UserDefaults.h"
#include "AppShell/Style/Hud.h"
#include "Network/QVHttpClientAccountEndpoints.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Tap.h"

using kit::Value;
using Callback = QVHttpClientDlegate::Callback;

namespace {

Value storedSetting(const QString& key)
{
    return UserDefaults::readUserDefaultObjectValueForKey(key);
}

}  // namespace

SetSecurityCodeViewController::SetSecurityCodeViewController() = default;

SetSecurityCodeViewController::~SetSecurityCodeViewController() = default;

void SetSecurityCodeViewController::loadView()
{
    buildSetSecurityCodeViewController(this);
}

void SetSecurityCodeViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::PushedBar bar;
    bar.back = [this](kit::Button* sender) { leftBarBtnAction(sender); };
    AppStyle::dressPushedScreen(this, QStringLiteral("设置安全密码"), bar);
    if (countdownLabel)
        countdownLabel->setHidden(true);
    if (phoneField)
        phoneField->setText(
            SetSecurityCodeModel::loginText(storedSetting(UserDefaultKey::loginData), QStringLiteral("tel")));
    // The phone field isn't given the delegate: the layout disables it, so there is no edit to
    // limit.
    for (kit::TextField* field : {codeField.data(), passwordField.data()}) {
        if (field)
            field->setDelegate(this);
    }
    kit::Keyboard::endEditingOnTap(scrollView);
    kit::onTap(resendButton, this, &SetSecurityCodeViewController::sendEmailBtnClick);
    kit::onTap(submitButton, this, &SetSecurityCodeViewController::isSettingBtnClick);
}

// Pops the screen when it sits in a navigation controller, dismisses it when it was presented
// without one, and does nothing otherwise. `sender` is unused, which is why the success path can
// pass null.
void SetSecurityCodeViewController::leftBarBtnAction(kit::Button*)
{
    if (kit::NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
    else if (presentingViewController())
        dismissViewControllerAnimated(true);
}

void SetSecurityCodeViewController::closeKeyBoad()
{
    kit::Keyboard::endEditing(view(), true);
}

// Where the edit starts decides. With 6 digits in the code field, typing at the end starts at 6
// and is refused, while deleting the last digit starts at 5 and passes. Other fields have no
// limit.
bool SetSecurityCodeViewController::shouldChangeCharactersInRange(kit::TextField& field, kit::TextRange range,
                                                                  const QString&)
{
    if (&field == codeField.data())
        return SetSecurityCodeModel::acceptsEdit(range.location, SetSecurityCodeModel::kCodeLength);
    if (&field == passwordField.data())
        return SetSecurityCodeModel::acceptsEdit(range.location, SetSecurityCodeModel::kLongestPassword);
    return true;
}

bool SetSecurityCodeViewController::textFieldShouldReturn(kit::TextField& field)
{
    field.resignFirstResponder();
    return true;
}

// The code.

void SetSecurityCodeViewController::sendEmailBtnClick(kit::Button*)
{
    closeKeyBoad();
    auto client = QVHttpClientWith<QVHttpClientAccountEndpoints>::make();
    // The callback is tied to the one reply this request gives, and the delegate is set before the
    // request goes out so that the reply has somewhere to go.
    const auto delegate =
        QVReplyBlock::make(Callback::getSafePasswordSendWithStatus, this,
                           [this](bool status, const Value& result) { getSafePasswordSendWithStatus(status, result); });
    client->setDelegate(delegate);
    // Started before the reply is known, so the button shows the countdown straight away;
    // `getSafePasswordSendWithStatus` stops it again if the request fails.
    code_.start();
    client->postSafePasswordSendWithUserName(
        storedSetting(UserDefaultKey::username), storedSetting(UserDefaultKey::password),
        SetSecurityCodeModel::loginText(storedSetting(UserDefaultKey::loginData), QStringLiteral("tel")),
        QStringLiteral(""), storedSetting(UserDefaultKey::usercod));
}

void SetSecurityCodeViewController::getSafePasswordSendWithStatus(bool status, const Value& result)
{
    const QVReplyCheck reply = QVReplyCheck::take(
        status, result, {.failureText = QStringLiteral("设置失败"), .overlay = QVReplyOverlay::None});
    if (!reply) {
        // Ends the countdown early, as no code is on its way, so the user doesn't have to wait it
        // out before asking again.
        code_.stop();
        return;
    }
    AppStyle::Hud::success(reply.message());
}

// Setting it.

void SetSecurityCodeViewController::isSettingBtnClick(kit::Button*)
{
    closeKeyBoad();
    // While a request is out, a second tap is dropped, so the same code isn't submitted twice.
    if (submitting_)
        return;
    // A missing field reads as empty text, which `checkSet` then rejects like an empty input.
    const QString code = codeField ? codeField->text() : QString();
    const QString password = passwordField ? passwordField->text() : QString();
    const QString problem = SetSecurityCodeModel::checkSet(code, password);
    if (!problem.isEmpty()) {
        AppStyle::Hud::failure(problem);
        return;
    }
    auto client = QVHttpClientWith<QVHttpClientAccountEndpoints>::make();
    const auto delegate = QVReplyBlock::make(
        Callback::getSettingSafePasswordBindingEmailWithStatus, this,
        [this](bool status, const Value& result) { getSettingSafePasswordBindingEmailWithStatus(status, result); });
    client->setDelegate(delegate);
    // Set only after the checks have passed. Set any earlier, a rejected input would leave the
    // flag on with no reply to clear it, and the button would stay dead.
    submitting_ = true;
    AppStyle::Hud::progress(QStringLiteral("提交中..."));
    // The stored `password` identifies the account; the new pay password goes separately, as the
    // result of `myThreedMD5`.
    client->postSettingSafePasswordBindingEmailWithUserName(
        storedSetting(UserDefaultKey::username), storedSetting(UserDefaultKey::password),
        DataTypeManipulation::myThreedMD5(password), code, storedSetting(UserDefaultKey::usercod));
}

void SetSecurityCodeViewController::getSettingSafePasswordBindingEmailWithStatus(bool status, const Value& result)
{
    // Cleared before the outcome is looked at, so that the form can be submitted again after a
    // refusal.
    submitting_ = false;
    // A wrong or used-up code: the user corrects it here, with what they typed still there.
    if (!QVReplyCheck::take(status, result, {.failureText = QStringLiteral("设置失败！")}))
        return;
    Value loginData = storedSetting(UserDefaultKey::loginData);
    // The flag is set on a copy, which keeps the other login entries. If what is stored isn't a
    // dictionary, a fresh one is started, so the flag can be saved in that case too.
    loginData = loginData.isDictionary() ? loginData.mutableDeepCopy() : Value::dictionary();
    loginData.set(QStringLiteral("havesafepsd"), true);
    UserDefaults::writeUserDefaultObjectValue(loginData, UserDefaultKey::loginData);
    AppStyle::Hud::success(QStringLiteral("安全密码设置成功！"));
    leftBarBtnAction(nullptr);
}
