/*
 * Sends a new security password together with a recovery code and shows a message when the server
 * has taken it. enterBtnClick checks the two fields, picks one of two requests by findtype_ and
 * raises sending_, which getResetWithStatus lowers when the reply comes. findtype_ and
 * reEmailCode_ have to be set before the confirm button is tapped, because they decide the request
 * and go into it.
 */
#include "Deal/Payment/ForgetSetSecurityCodeViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Helpers/CellText.h"
#include "AppShell/Helpers/DataTypeManipulation.h"
#include "AppShell/Stores/UserDefaultKeys.h"
#include "AppShell/Stores/UserDefaults.h"
#include "AppShell/Style/Hud.h"
#include "Deal/Payment/ForgetsecurityCodeViewController.h"
#include "Deal/Payment/SetSecurityCodeModel.h"
#include "Network/QVHttpClientAccountEndpoints.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "kit/ui/Tap.h"

using kit::Value;
using Callback = QVHttpClientDlegate::Callback;

ForgetSetSecurityCodeViewController::ForgetSetSecurityCodeViewController() = default;

void ForgetSetSecurityCodeViewController::loadView()
{
    buildForgetSetSecurityCodeViewController(this);
}

void ForgetSetSecurityCodeViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressPushedScreen(this, QStringLiteral("重置安全密码"));
    for (kit::TextField* field : {passwordField.data(), repeatField.data()}) {
        if (field)
            field->setDelegate(this);
    }
    kit::Keyboard::endEditingOnTap(scrollView);
    kit::onTap(enterButton, this, &ForgetSetSecurityCodeViewController::enterBtnClick);
}

bool ForgetSetSecurityCodeViewController::textFieldShouldReturn(kit::TextField& field)
{
    field.resignFirstResponder();
    return true;
}

void ForgetSetSecurityCodeViewController::enterBtnClick(kit::Button*)
{
    kit::Keyboard::endEditing(view(), true);
    // One request at a time: while a reply is outstanding, a further tap only closes the keyboard.
    if (sending_)
        return;
    const QString password = passwordField ? passwordField->text() : QString();
    const QString problem = SetSecurityCodeModel::checkReset(password, repeatField ? repeatField->text() : QString());
    // checkReset answers with the text to show, and an empty text means that both entries passed.
    if (!problem.isEmpty()) {
        AppStyle::Hud::failure(problem);
        return;
    }
    const bool byPhone = findtype_ == ForgetsecurityCodeViewController::kByPhone;
    // Has to stand before sending_ is raised: without a request no reply would come to lower it,
    // and the button would stay dead.
    if (!byPhone && findtype_ != ForgetsecurityCodeViewController::kByEmail)
        return;
    auto client = QVHttpClientWith<QVHttpClientAccountEndpoints>::make();
    // Both answers are handled alike.
    const auto delegate =
        QVReplyBlock::make(byPhone ? Callback::getSettingSafePasswordBindingEmailWithStatus
                                   : Callback::getSafePasswordEmailUpdateWithStatus,
                           this, [this](bool status, const Value& result) { getResetWithStatus(status, result); });
    client->setDelegate(delegate);
    sending_ = true;
    const Value name = UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::username);
    const Value signIn = UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::password);
    const Value session = UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::usercod);
    // The request carries this result, not the password as typed.
    const QString hash = DataTypeManipulation::myThreedMD5(password);
    // Each request belongs to the callback chosen for the delegate above, so the two choices must
    // change together. The phone way uses the pair with BindingEmail in its names, the e-mail way
    // the pair with EmailUpdate.
    if (byPhone) {
        AppStyle::Hud::progress(QStringLiteral("正在提交"));
        client->postSettingSafePasswordBindingEmailWithUserName(name, signIn, hash, reEmailCode_, session);
    } else {
        AppStyle::Hud::progress(QStringLiteral("正在提交..."));
        client->postSafePasswordEmailUpdateWithUserName(name, signIn, hash, reEmailCode_, session);
    }
}

void ForgetSetSecurityCodeViewController::getResetWithStatus(bool status, const Value& result)
{
    // Lowered before the reply is judged, so the user can try again after a failure as well.
    sending_ = false;
    if (QVReplyCheck::take(status, result, {.failureText = QStringLiteral("设置失败！")}))
        AppStyle::Hud::success(QStringLiteral("安全密码设置成功！"));
}
