/*
 * Requests a recovery code by phone or e-mail and carries the typed code to the reset screen.
 * findType_ holds the chosen way and steers the target shown, the request sent and the way handed
 * on. codeTicket_ and code_ move together: a send starts the countdown under a new ticket, and a
 * tab change stops it and makes earlier tickets stale. nextBtnClick checks the code only locally
 * before it pushes the next screen.
 */
#include "Deal/Payment/ForgetsecurityCodeViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Helpers/CellText.h"
#include "AppShell/Stores/UserDefaultKeys.h"
#include "AppShell/Stores/UserDefaults.h"
#include "AppShell/Style/Hud.h"
#include "Deal/Payment/ForgetSetSecurityCodeViewController.h"
#include "Network/QVHttpClientAccountEndpoints.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "kit/foundation/Dispatch.h"
#include "kit/foundation/Guarded.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Tap.h"

using kit::Value;
using Callback = QVHttpClientDlegate::Callback;

// These texts serve as keys as well: the name a tab reports is stored in findType_ and compared
// with them here and on the reset screen. A tab's name must therefore match one of them exactly.
const QString ForgetsecurityCodeViewController::kByPhone = QStringLiteral("手机找回");
const QString ForgetsecurityCodeViewController::kByEmail = QStringLiteral("邮箱找回");

namespace {

Value recoverySetting(const QString& key)
{
    return UserDefaults::readUserDefaultObjectValueForKey(key);
}

// Used both for the field and for the request, so the target the user sees and the one sent come
// from the same stored login data.
QString recoveryLoginText(bool byEmail)
{
    return SetSecurityCodeModel::loginText(recoverySetting(UserDefaultKey::loginData),
                                           SetSecurityCodeModel::recoveryTarget(byEmail).loginKey);
}

}  // namespace

ForgetsecurityCodeViewController::ForgetsecurityCodeViewController() = default;

ForgetsecurityCodeViewController::~ForgetsecurityCodeViewController() = default;

void ForgetsecurityCodeViewController::loadView()
{
    buildForgetsecurityCodeViewController(this);
}

void ForgetsecurityCodeViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    if (codeField)
        codeField->setDelegate(this);
    kit::Keyboard::endEditingOnTap(contentView);
    kit::onTap(resendButton, this, &ForgetsecurityCodeViewController::sendEmailBtnClick);
    kit::onTap(nextButton, this, &ForgetsecurityCodeViewController::nextBtnClick);
    // Comes after the outlets are connected and also runs again later, so it holds only what may
    // be repeated; the tap handlers above are attached once.
    setUp();
}

// The screen as it loads: phone recovery, the phone number shown, the first tab selected.
void ForgetsecurityCodeViewController::setUp()
{
    findType_ = kByPhone;
    if (countdownLabel)
        countdownLabel->setHidden(true);
    // Reads findType_, so the phone way has to be set before this call.
    showTarget();
    buildTitleTabs();
}

void ForgetsecurityCodeViewController::buildTitleTabs()
{
    ButtonsView* tabs = buildForgetsecurityCodeTabs();
    // shared_from_this needs a controller already owned by a shared pointer and throws otherwise,
    // so this cannot run from the constructor.
    tabs->setDelegate(std::static_pointer_cast<ForgetsecurityCodeViewController>(shared_from_this()));
    // A QPointer, so it turns null by itself if the tabs are destroyed elsewhere.
    tabs_ = tabs;
    AppStyle::PushedBar bar;
    bar.titleView = tabs;
    AppStyle::dressPushedScreen(this, QStringLiteral("忘记安全密码"), bar);
}

void ForgetsecurityCodeViewController::showTarget()
{
    if (!targetField)
        return;
    // The code always goes to the stored phone or address; the field only shows which.
    const bool byEmail = findType_ == kByEmail;
    targetField->setText(recoveryLoginText(byEmail));
    targetField->setPlaceholder(SetSecurityCodeModel::recoveryTarget(byEmail).placeholder);
}

void ForgetsecurityCodeViewController::selectButtonClickEvent(const QString& name)
{
    findType_ = name;
    // Makes a reply still on its way stale. A code sent under ticket 1 is followed by a tab change
    // to ticket 2, so its late reply can neither stop a newer countdown nor show its message under
    // the other tab.
    ++codeTicket_;
    code_.stop();
    // Only the e-mail way can be refused. findType_ already names it at this point, and the setUp
    // queued below puts it back to the phone way.
    if (name == kByEmail && !SetSecurityCodeModel::hasBoundEmail(recoverySetting(UserDefaultKey::loginData))) {
        AppStyle::Hud::failure(QStringLiteral("没有绑定安全邮箱！"));
        // Set up again after the tap: the tabs being tapped are replaced by new ones.
        kit::dispatch::main(kit::guarded(this, [this] { setUp(); }));
        return;
    }
    showTarget();
}

void ForgetsecurityCodeViewController::closeKeyboard()
{
    kit::Keyboard::endEditing(view(), true);
}

bool ForgetsecurityCodeViewController::shouldChangeCharactersInRange(kit::TextField& field, kit::TextRange range,
                                                                     const QString&)
{
    // Only the code field is held to the code length; any other field accepts every edit.
    if (&field == codeField.data())
        return SetSecurityCodeModel::acceptsEdit(range.location, SetSecurityCodeModel::kCodeLength);
    return true;
}

bool ForgetsecurityCodeViewController::textFieldShouldReturn(kit::TextField& field)
{
    field.resignFirstResponder();
    return true;
}

void ForgetsecurityCodeViewController::sendEmailBtnClick(kit::Button*)
{
    closeKeyboard();
    auto client = QVHttpClientWith<QVHttpClientAccountEndpoints>::make();
    // Any way other than the phone one is treated as e-mail, in the choice of the callback as well
    // as of the request below.
    const bool byPhone = findType_ == kByPhone;
    // Both code requests are answered alike.
    ++codeTicket_;
    // Runs from the tap, not from the reply, and the ticket is raised first so that the delegate
    // below captures the number of this countdown.
    code_.start();
    const auto delegate = QVReplyBlock::make(byPhone ? Callback::getSafePasswordSendWithStatus
                                                     : Callback::getSafePasswordSendEmailCodeWithStatus,
                                             this, [this, ticket = codeTicket_](bool status, const Value& result) {
                                                 // A reply to a request of an earlier countdown (another tab, an
                                                 // earlier send) leaves the running one alone.
                                                 if (ticket != codeTicket_) {
                                                     AppStyle::Hud::dismiss();
                                                     return;
                                                 }
                                                 getSafePasswordSendWithStatus(status, result);
                                             });
    client->setDelegate(delegate);
    AppStyle::Hud::progress(QStringLiteral("发送中..."));
    const Value name = recoverySetting(UserDefaultKey::username);
    const Value password = recoverySetting(UserDefaultKey::password);
    const Value code = recoverySetting(UserDefaultKey::usercod);
    if (byPhone)
        client->postSafePasswordSendWithUserName(name, password, recoveryLoginText(false), QStringLiteral(""), code);
    else
        client->postSafePasswordSendEmailCodeWithUserName(name, password, recoveryLoginText(true), QStringLiteral(""),
                                                          code);
}

void ForgetsecurityCodeViewController::getSafePasswordSendWithStatus(bool status, const Value& result)
{
    const QVReplyCheck reply = QVReplyCheck::take(status, result, {.failureText = QStringLiteral("验证码发送失败")});
    if (!reply) {
        // A failed send ends the countdown that sendEmailBtnClick started; after a success it runs
        // on.
        code_.stop();
        return;
    }
    AppStyle::Hud::success(reply.message());
}

void ForgetsecurityCodeViewController::nextBtnClick(kit::Button*)
{
    closeKeyboard();
    const QString code = codeField ? codeField->text() : QString();
    // An empty answer means the code may go on. Whether it is the code that was sent is settled
    // only when the reset screen submits it with the new password.
    const QString problem = SetSecurityCodeModel::checkRecoveryCode(code);
    if (!problem.isEmpty()) {
        AppStyle::Hud::failure(problem);
        return;
    }
    auto reset = std::make_shared<ForgetSetSecurityCodeViewController>();
    // The way and the code are set before the push, because the reset screen needs both for its
    // request. The way decides which request carries the code, so a code must travel with the way
    // chosen here.
    reset->setFindtype(findType_);
    reset->setReEmailCode(code);
    // Without a navigation controller nothing is shown, and the new screen is released when this
    // method ends.
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(reset, true);
}
