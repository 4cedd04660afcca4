/*
 * Runs the cash account form in two states, told apart by isEidt_: an account already set, shown
 * locked, or a field open for typing. The enter button leads from the first state to the second,
 * or checks the typed account and posts it. When the reply is accepted, the account goes into the
 * stored login data, the delegate may be told, and the screen is popped.
 */
#include "Wallet/Wallet/SetWithdrawalViewController.h"

#include "AppShell/Helpers/CellText.h"
#include "AppShell/Stores/UserDefaultKeys.h"
#include "AppShell/Stores/UserDefaults.h"
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Hud.h"
#include "Network/QVHttpClientAccountEndpoints.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "Wallet/Wallet/MyWithdrawalModel.h"
#include "kit/foundation/Guarded.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Tap.h"

using kit::Value;

const QString SetWithdrawalViewController::kTitle = QStringLiteral("提现账户");
const QString SetWithdrawalViewController::kFailureText = QStringLiteral("提现账号设置失败！");

SetWithdrawalViewController::SetWithdrawalViewController() = default;

void SetWithdrawalViewController::loadView()
{
    buildSetWithdrawalViewController(this);
}

void SetWithdrawalViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressPushedScreen(this, kTitle, 120);
    const Value loginData = UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::loginData);
    // Without a stored account isEidt_ stays false, so the first press of the button goes straight
    // to the check and the post.
    if (MyWithdrawalModel::hasCashAccount(loginData)) {
        accountText->setText(CellText::textOf(loginData[QStringLiteral("cashaccount")]));
        accountText->setEnabled(false);
        isEidt_ = true;
        enterBtn->setTitle(QStringLiteral("修改"));
    }
    accountText->setDelegate(this);
    kit::Keyboard::endEditingOnTap(mainScroll);
    kit::onTap(enterBtn, this, &SetWithdrawalViewController::buttonClick);
}

void SetWithdrawalViewController::closeKeyBoad()
{
    kit::Keyboard::endEditing(view(), true);
}

bool SetWithdrawalViewController::textFieldShouldReturn(kit::TextField& textField)
{
    textField.resignFirstResponder();
    return true;
}

void SetWithdrawalViewController::buttonClick(kit::Button*)
{
    closeKeyBoad();
    // With an account set, the first press only unlocks and empties the field; the return keeps it
    // from posting. The next press finds isEidt_ false and submits.
    if (isEidt_) {
        enterBtn->setTitle(QStringLiteral("确认"));
        accountText->setEnabled(true);
        accountText->setText(QString());
        isEidt_ = false;
        return;
    }
    const QString account = accountText->text();
    // An empty text means that nothing is wrong with the account. Otherwise the text itself is
    // shown and no request is made.
    const QString problem = CashAccount::problem(account);
    if (!problem.isEmpty()) {
        AppStyle::Hud::failure(problem);
        return;
    }
    auto client = QVHttpClientWith<QVHttpClientAccountEndpoints>::make();
    // The lambda holds its own copy of the account, so the reply handler stores what was posted
    // even if the field has changed since.
    const auto delegate = QVReplyBlock::make(
        QVHttpClientDlegate::Callback::getSetCashAccountWithStatus, this,
        [this, account](bool status, const Value& result) { getSetCashAccount(status, result, account); });
    client->setDelegate(delegate);
    client->postSetCashAccountWithUserName(UserDefaults::readText(UserDefaultKey::username),
                                           UserDefaults::readText(UserDefaultKey::password), account,
                                           UserDefaults::readText(UserDefaultKey::usercod), safePassword_);
}

void SetWithdrawalViewController::getSetCashAccount(bool status, const Value& result, const QString& account)
{
    // A refusal says why and keeps what was typed.
    const QVReplyCheck reply =
        QVReplyCheck::take(status, result, {.failureText = kFailureText, .overlay = QVReplyOverlay::None});
    if (!reply)
        return;
    // The whole dictionary is written back, so the change is made on a deep copy that keeps the
    // other login entries. If nothing usable is stored, it starts from an empty dictionary.
    Value loginData = UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::loginData).mutableDeepCopy();
    if (!loginData.isDictionary())
        loginData = Value::dictionary();
    loginData.set(QStringLiteral("cashaccount"), account);
    UserDefaults::writeUserDefaultObjectValue(loginData, UserDefaultKey::loginData);
    AppStyle::Hud::success(reply.message());
    // Only source 1 is told, and before the pop. The delegate is held weakly: once its owner is
    // gone, lock() gives null and the call is skipped.
    if (sourceFlag_ == 1) {
        if (const auto delegate = delegate_.lock())
            delegate->getSetPayAccountResult(reply.reply());
    }
    if (kit::NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}
