/*
 * Resets a forgotten password with a code sent to the mobile number. One button requests the code
 * and starts a countdown, the other checks the form and sends the new password's hash with the
 * code. Replies come back through reply blocks to the two status methods, and an accepted reset
 * pops the screen. A number given through setPhone must be set before the view loads, since
 * viewDidLoad is where it is read.
 */
#include "User/Account/RetrievePasswordViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Stores/UserDefaults.h"
#include "AppShell/Style/Hud.h"
#include "Network/QVHttpClientAccountEndpoints.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "kit/foundation/Guarded.h"
#include "kit/ui/Alert.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Tap.h"

using kit::Value;

const QString RetrievePasswordViewController::kSendingText = QStringLiteral("发送中......");
const QString RetrievePasswordViewController::kNetworkFailureText = QStringLiteral("网络失败！！！");
const QString RetrievePasswordViewController::kCodeFailureText = QStringLiteral("获取验证码失败，请稍后重试");

namespace {

// Positions at which an edit is refused, for the code and for the other two fields.
constexpr qsizetype kRecoveryCodeLength = 6;
constexpr qsizetype kRecoveryTextLimit = 16;

}  // namespace

RetrievePasswordViewController::RetrievePasswordViewController() = default;

RetrievePasswordViewController::~RetrievePasswordViewController() = default;

void RetrievePasswordViewController::loadView()
{
    buildRetrievePasswordViewController(this);
}

void RetrievePasswordViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressPushedScreen(this, QStringLiteral("找回密码"));
    // Without a number from the caller the field stays empty and editable.
    if (!phone_.isEmpty()) {
        // The number the sign-in screen knows is the account's: it cannot be changed here.
        phoneNumber->setText(phone_);
        phoneNumber->setEnabled(false);
    }
    for (kit::TextField* field : {phoneNumber.data(), inputCode.data(), newpwd.data()})
        field->setDelegate(this);
    kit::Keyboard::endEditingOnTap(view());
    kit::onTap(toObtainCodeButton, this, &RetrievePasswordViewController::toObtainCodeAction);
    kit::onTap(retrieveButton, this, &RetrievePasswordViewController::retrievePasswordButtonPressed);
}

void RetrievePasswordViewController::closeKeyboard()
{
    for (kit::TextField* field : {phoneNumber.data(), inputCode.data(), newpwd.data()})
        field->resignFirstResponder();
}

// Refuses an edit that begins right at the limit. With six digits in the code field a seventh
// would begin at location 6 and is turned down, while deleting the sixth begins at 5 and goes
// through. The number and password fields do the same at 16.
bool RetrievePasswordViewController::shouldChangeCharactersInRange(kit::TextField& field, kit::TextRange range,
                                                                   const QString&)
{
    if (field.tag() == kCodeTag)
        return range.location != kRecoveryCodeLength;
    if (field.tag() == kNumberTag || field.tag() == kPasswordTag)
        return range.location != kRecoveryTextLimit;
    return true;
}

bool RetrievePasswordViewController::textFieldShouldReturn(kit::TextField& field)
{
    field.resignFirstResponder();
    return true;
}

// ---- the code and its countdown ----

void RetrievePasswordViewController::toObtainCodeAction(kit::Button*)
{
    closeKeyboard();
    // The number is used as typed, without trimming, both for the check and for the request.
    const QString number = phoneNumber->text();
    if (number.isEmpty()) {
        AppStyle::Hud::failure(QStringLiteral("手机号码不能为空"));
        return;
    }
    // Tested after the empty case, which has a message of its own. Neither failure starts the
    // countdown.
    if (!AccountForms::isValidateMobile(number)) {
        AppStyle::Hud::failure(QStringLiteral("请填写正确的手机号码"));
        return;
    }
    auto client = QVHttpClientWith<QVHttpClientAccountEndpoints>::make();
    const auto delegate =
        QVReplyBlock::make(QVHttpClientDlegate::Callback::getPwdEmailValitateWithStatus, this,
                           [this](bool status, const Value& result) { getPwdEmailValitateWithStatus(status, result); });
    client->setDelegate(delegate);
    client->postEmailValitateWithUserName_Type(QString(), QString(), number, QString(), QString(),
                                               QStringLiteral("pwd"));

    // Started along with the request and not stopped by the reply method, so even a failed request
    // leaves the user waiting for the countdown to end.
    code_.start();
}

// The result of the check is not used: take is called for what it tells the user.
void RetrievePasswordViewController::getPwdEmailValitateWithStatus(bool status, const Value& result)
{
    // The countdown goes on whatever the answer: the server holds a new code back for a minute.
    QVReplyCheck::take(status, result, {.failureText = kCodeFailureText, .overlay = QVReplyOverlay::None});
}

// ---- the new password ----

void RetrievePasswordViewController::retrievePasswordButtonPressed(kit::Button*)
{
    const QString number = phoneNumber->text();
    const QString code = inputCode->text();
    // The check comes before the keyboard is closed, so a form with a problem keeps the keyboard
    // up for the correction.
    const QString problem = AccountForms::recoveryProblem(number, code, newpwd->text());
    if (!problem.isEmpty()) {
        AppStyle::Hud::failure(problem);
        return;
    }
    closeKeyboard();
    // A reset is already waiting for its reply; a second tap must not send another.
    if (resetting_)
        return;
    resetting_ = true;
    auto client = QVHttpClientWith<QVHttpClientAccountEndpoints>::make();
    const auto delegate = QVReplyBlock::make(QVHttpClientDlegate::Callback::getBackPwdWithStatus, this,
                                             [this](bool status, const Value& result) {
                                                 // Cleared before the reply is handled, so the user
                                                 // can try again as soon as a refusal is shown.
                                                 resetting_ = false;
                                                 getBackPwdWithStatus(status, result);
                                             });
    client->setDelegate(delegate);
    client->postBackPwdWithUserName(number, AccountForms::passwordHash(newpwd->text()), QString(),
                                    UserDefaults::readText(UserDefaultKey::usercod), code);
    AppStyle::Hud::success(kSendingText);
}

// Sorts the reply three ways: a refusal raises the alert and stays on the screen, a missing answer
// stays too, and a success shows the server's message and goes back. The refusal is left out of
// what take tells, or the user would be told twice.
void RetrievePasswordViewController::getBackPwdWithStatus(bool status, const Value& result)
{
    // A refusal is told in an alert the user answers; no answer in the overlay.
    const QVReplyCheck reply = QVReplyCheck::take(
        status, result,
        {.failureText = kNetworkFailureText, .overlay = QVReplyOverlay::None, .tell = QVReplyTell::ExceptRefusal});
    if (reply.verdict() == QVReplyCheck::Verdict::Refused) {
        auto* alert =
            new kit::Alert(QStringLiteral("密码找回失败！"), reply.message(), nullptr, QStringLiteral("重试"));
        alert->show();
        return;
    }
    // Refusals have returned above, so what stops here is a failure that take has already
    // reported.
    if (!reply)
        return;
    AppStyle::Hud::success(reply.message());
    // Outside a navigation stack the message is shown and the screen stays.
    if (kit::NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}
