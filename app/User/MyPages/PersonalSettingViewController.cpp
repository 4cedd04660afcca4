/*
 * Runs the account settings page and the pay-password check in front of three further screens. The
 * check starts in showSecurityPasswordAlert, whose tag names the screen wanted. The answer keeps
 * that tag in pushType_ and the hash of the typed text in safePassword_, then posts the hash. When
 * the reply is accepted, securePush reads the two members to choose and prepare the screen, so
 * both must be set before the request goes out.
 */
#include "User/MyPages/PersonalSettingViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Helpers/CellText.h"
#include "AppShell/Helpers/DataTypeManipulation.h"
#include "AppShell/Stores/UserDefaults.h"
#include "AppShell/Style/Hud.h"
#include "Network/QVHttpClientAccountEndpoints.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "User/Account/AccountSession.h"
#include "User/MyPages/BindingEmailViewController.h"
#include "User/Account/ModifyPasswordViewController.h"
#include "Deal/Payment/SetSecurityCodeViewController.h"
#include "Wallet/Wallet/SetWithdrawalViewController.h"
#include "User/MyPages/SettingPersonalInfoViewController.h"
#include "kit/foundation/Guarded.h"
#include "kit/ui/Alert.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Tap.h"
#include "kit/ui/TextField.h"

PersonalSettingViewController::PersonalSettingViewController() = default;

void PersonalSettingViewController::loadView()
{
    // Has to fill mainTable, which viewDidLoad uses without a null check.
    buildPersonalSettingViewController(this);
}

void PersonalSettingViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    mainTable->setDataSource(this);
    mainTable->setDelegate(this);
    AppStyle::PushedBar bar;
    bar.titleWidth = 120;
    bar.backSize = QSizeF(13, 23);
    // The guard ties the handler to the page, so it does not run once the page is gone.
    bar.back = kit::guarded(this, [this](kit::Button*) { leftBarBtnAction(); });
    AppStyle::dressPushedScreen(this, QStringLiteral("个人设置"), bar);
}

void PersonalSettingViewController::viewDidAppear(bool animated)
{
    kit::ViewController::viewDidAppear(animated);
    mainTable->reloadData();
}

void PersonalSettingViewController::leftBarBtnAction()
{
    if (kit::NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void PersonalSettingViewController::push(const std::shared_ptr<kit::ViewController>& screen)
{
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(screen, true);
}

// Signing out goes through the account's own sign-out; this page then closes.
void PersonalSettingViewController::isLoginSelect()
{
    // acceptSignOut turns the outcome into yes or no; on no the page stays open.
    AccountSession::signOut(kit::guarded(this, [this](AccountSession::SignOutOutcome outcome, const QString& message) {
        if (AccountSession::acceptSignOut(outcome, message, QStringLiteral("操作失败")))
            leftBarBtnAction();
    }));
}

// One method serves both kinds of alert: the tag is stored on the alert and read back in its click
// handler. The tag -1001 gives a plain question whose second button reads "去设置"; another tag, such
// as 1002, gives a masked input with "确定".
kit::Alert* PersonalSettingViewController::showSecurityPasswordAlert(int tag)
{
    const bool none = tag == kNoSecurityPasswordTag;
    auto* alert =
        new kit::Alert(none ? QStringLiteral("您还没有设置安全密码") : QStringLiteral("请输入安全密码"), QString(),
                       nullptr, QStringLiteral("取消"), {none ? QStringLiteral("去设置") : QStringLiteral("确定")});
    alert->setTag(tag);
    if (!none)
        alert->setAlertViewStyle(kit::Alert::Style::SecureTextInput);
    alert->onClickedButton = kit::guarded(this, [this](kit::Alert& sender, int buttonIndex) {
        // The question alert has no input to read, so a null field is turned into an empty text.
        kit::TextField* field = sender.textFieldAtIndex(0);
        alertViewClickedButtonAtIndex(sender.tag(), buttonIndex, field ? field->text() : QString());
    });
    alert->show();
    return alert;
}

void PersonalSettingViewController::alertViewClickedButtonAtIndex(int tag, int buttonIndex, const QString& text)
{
    // Button 1 is the one after cancel. Another index leaves pushType_ and safePassword_ as they
    // were.
    if (buttonIndex != 1)
        return;
    // Must come before the check for an empty text, since this alert has no input and would
    // otherwise end in the failure notice.
    if (tag == kNoSecurityPasswordTag) {
        push(std::make_shared<SetSecurityCodeViewController>());
        return;
    }
    if (text.isEmpty()) {
        AppStyle::Hud::failure(QStringLiteral("请输入安全密码"));
        return;
    }
    // Both values wait in members because the reply brings only a status and a result, not which
    // screen was asked for.
    pushType_ = tag;
    // From here on the hash stands in for the typed text: it is what the request sends and what
    // securePush hands on.
    safePassword_ = DataTypeManipulation::myThreedMD5(text);
    auto client = QVHttpClientWith<QVHttpClientAccountEndpoints>::make();
    const auto delegate = QVReplyBlock::make(
        QVHttpClientDlegate::Callback::getSafePasswordWithStatus, this,
        [this](bool status, const kit::Value& result) { getSafePasswordWithStatus(status, result); });
    // The delegate is attached before the post, so that the reply has somewhere to go.
    client->setDelegate(delegate);
    client->postSafePasswordWithUserName(UserDefaults::readText(UserDefaultKey::username),
                                         UserDefaults::readText(UserDefaultKey::password), safePassword_,
                                         UserDefaults::readText(UserDefaultKey::usercod));
    AppStyle::Hud::progress(QStringLiteral("提交中..."));
}

void PersonalSettingViewController::getSafePasswordWithStatus(bool status, const kit::Value& result)
{
    // A reply that is not accepted ends here with no screen opened; pushType_ and safePassword_
    // keep their values until the next answer.
    const QVReplyCheck reply = QVReplyCheck::take(status, result, {.failureText = QStringLiteral("验证失败！")});
    if (!reply)
        return;
    AppStyle::Hud::success(reply.message());
    securePush();
}

// Chooses by the tag of the last answered alert. With 1002 the binding screen is built, given the
// hash and pushed; with 1001 the profile is pushed without it. The initial 0 and unknown tags open
// nothing.
void PersonalSettingViewController::securePush()
{
    // The binding and the cash account carry the pay password that passed: the server wants it.
    switch (pushType_) {
    case kProfileTag: push(std::make_shared<SettingPersonalInfoViewController>()); break;
    case kBindingEmailTag: {
        auto binding = std::make_shared<BindingEmailViewController>();
        // Set before the push, so the screen already has the hash when it appears.
        binding->setSafePassword(safePassword_);
        push(binding);
        break;
    }
    case kWithdrawalTag: {
        auto account = std::make_shared<SetWithdrawalViewController>();
        account->setSafePassword(safePassword_);
        push(account);
        break;
    }
    default: break;
    }
}

// The table: the profile, then the password change with the sign-out button under it.

int PersonalSettingViewController::numberOfSections(kit::TableView&)
{
    // Each section has a single row, so the section number alone tells the rows apart in the
    // methods below.
    return 2;
}

int PersonalSettingViewController::numberOfRowsInSection(kit::TableView&, int)
{
    return 1;
}

kit::TableViewCell* PersonalSettingViewController::cellForRowAtIndexPath(kit::TableView& tableView,
                                                                         const kit::IndexPath& indexPath)
{
    const QString identifier = QStringLiteral("cell");
    kit::TableViewCell* cell = tableView.dequeueReusableCellWithIdentifier(identifier);
    if (!cell) {
        // The font and the arrow are the same for both rows, so they are set only when a cell is
        // created.
        cell = new kit::TableViewCell(kit::TableViewCell::Style::Value1, identifier);
        cell->textLabel()->setFont(AppStyle::Font::body());
        cell->detailTextLabel()->setFont(AppStyle::Font::body());
        cell->setAccessoryType(kit::TableViewCell::AccessoryType::DisclosureIndicator);
    }
    // Set on each call, because both rows share one identifier and a reused cell may still hold
    // the other row's text.
    cell->textLabel()->setText(indexPath.section == 0 ? QStringLiteral("设置个人信息")
                                                      : QStringLiteral("修改登录密码"));
    return cell;
}

double PersonalSettingViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    return AppStyle::Metric::rowHeight;
}

double PersonalSettingViewController::heightForHeaderInSection(kit::TableView&, int section)
{
    return section == 0 ? 20 : 10;
}

double PersonalSettingViewController::heightForFooterInSection(kit::TableView&, int section)
{
    // The 82 is the 40 above the sign-out button plus its height of 42. It must change together
    // with the sizes in viewForFooterInSection.
    return section == 0 ? 0.1 : 82;
}

kit::View* PersonalSettingViewController::viewForFooterInSection(kit::TableView& tableView, int section)
{
    if (section != 1)
        return nullptr;
    auto* footer = new kit::View(QRectF(0, 0, tableView.frame().width(), 82));
    footer->setBackgroundColor(AppStyle::Colour::clear);
    // Leaves 10 at each side: in a table 320 wide the button is 300 wide and runs from 10 to 310.
    auto* button = new kit::Button(QRectF(10, 40, tableView.frame().width() - 20, 42));
    button->setBackgroundImage(kit::Image::named(QStringLiteral("btn_red_n")));
    button->setBackgroundImage(kit::Image::named(QStringLiteral("btn_red_p")), kit::Control::Highlighted);
    button->setTitle(QStringLiteral("退出当前账号"));
    button->setTitleColor(AppStyle::Colour::white);
    footer->addSubview(button);
    kit::onTap(button, this, &PersonalSettingViewController::isLoginSelect);
    // Each call builds a new footer with a new button, so the outlet follows the latest one, and
    // as a QPointer it becomes null when that button is destroyed.
    signOutButton = button;
    return footer;
}

void PersonalSettingViewController::didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    // Clears the highlight, so the row is not still marked when the user comes back.
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (indexPath.section == 0)
        push(std::make_shared<SettingPersonalInfoViewController>());
    else
        push(std::make_shared<ModifyPasswordViewController>());
}
