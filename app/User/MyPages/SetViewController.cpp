/*
 * Drives the settings page. The model says which item a row is and how high it stands, and the tap
 * handler turns that item into a pushed screen, an alert, a sign-out or a cache clearing. The
 * login data and the sign-in flag are read from UserDefaults at each use and not passed between
 * methods, so a stored change shows once the table reloads. The invitation code and the sign-out
 * finish in callbacks, which update the store or leave the page only after the reply was accepted.
 */
#include "User/MyPages/SetViewController.h"

#include "AppShell/Shell/AppConfig.h"
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Helpers/CellText.h"
#include "AppShell/Style/Hud.h"
#include "AppShell/Widgets/QVSwitch.h"
#include "AppShell/Stores/UserDefaults.h"
#include "AppShell/Shell/ApiConfig.h"
#include "Network/QVHttpClientAccountEndpoints.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "User/MyPages/AboutQuVanViewController.h"
#include "User/Account/AccountSession.h"
#include "User/MyPages/DownLoadViewController.h"
#include "User/Account/ModifyPasswordViewController.h"
#include "User/QrCode/QrScanningViewController.h"
#include "User/MyPages/SetCacheClearing.h"
#include "User/MyPages/SetTableViewCell.h"
#include "User/MyPages/SetViewControllerModel.h"
#include "User/MyPages/UserFeedbackViewController.h"
#include "kit/foundation/Guarded.h"
#include "kit/foundation/Log.h"
#include "kit/services/QrScanner.h"
#include "kit/services/UrlOpener.h"
#include "kit/ui/Alert.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Tap.h"
#include "kit/ui/TextField.h"

#include <QUrl>

using SetRowItem = SetViewControllerModel::Item;
using SetReplyCallback = QVHttpClientDlegate::Callback;

const QString SetViewController::kCameraDeniedMessage =
    QStringLiteral("请在设备的") + QStringLiteral("\"设置-隐私-相机\"") + QStringLiteral("中允许访问相机。");

SetViewController::SetViewController() = default;

void SetViewController::loadView()
{
    // Has to fill itemTableView, which viewDidLoad uses without a null check.
    buildSetViewController(this);
}

void SetViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::PushedBar bar;
    bar.backSize = QSizeF(13, 23);
    bar.back = kit::guarded(this, [this](kit::Button*) { leftBarBtnAction(); });
    AppStyle::dressPushedScreen(this, QStringLiteral("设置"), bar);
    itemTableView->setDataSource(this);
    itemTableView->setDelegate(this);
}

void SetViewController::leftBarBtnAction()
{
    if (kit::NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void SetViewController::push(const std::shared_ptr<kit::ViewController>& screen, bool hidesBottomBar)
{
    kit::NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    // Set before the push, so that the navigation controller finds the flag when it takes the
    // screen in.
    screen->hidesBottomBarWhenPushed = hidesBottomBar;
    navigation->pushViewController(screen, true);
}

// The switch writes the setting the lists' picture rule reads (CustomTool::shouldLoadPictures).
void SetViewController::imgSwitchChange()
{
    // imgSwitch gets its value in cellForRowAtIndexPath, when the switch row is built, hence the
    // check.
    if (imgSwitch)
        UserDefaults::writeUserDefaultObjectValue(imgSwitch->isOn(), UserDefaultKey::SHOW_IMAGE_WIFI);
}

// The invitation code: asked for only while none is stored, and stored once the server took it.
void SetViewController::askInvitationCode()
{
    const kit::Value loginData = UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::loginData);
    if (!SetViewControllerModel::opensInvitationPrompt(loginData))
        return;
    auto* alert = new kit::Alert(QString(), QStringLiteral("请填写邀请码"), nullptr, QStringLiteral("取消"),
                                 {QStringLiteral("确定")});
    alert->setTag(kInvitationAlertTag);
    alert->setAlertViewStyle(kit::Alert::Style::PlainTextInput);
    alert->onClickedButton = kit::guarded(this, [this](kit::Alert& sender, int buttonIndex) {
        // Button 1 is "确定", the one after cancel; only then is the input read.
        if (buttonIndex != 1)
            return;
        kit::TextField* field = sender.textFieldAtIndex(0);
        sendInvitationCode(field ? field->text() : QString());
    });
    alert->show();
}

void SetViewController::sendInvitationCode(const QString& code)
{
    const kit::Value loginData = UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::loginData);
    auto client = QVHttpClientWith<QVHttpClientAccountEndpoints>::make();
    // The lambda holds its own copy of the code: the request outlives this call, and the code is
    // stored only when the reply arrives.
    const auto delegate = QVReplyBlock::make(SetReplyCallback::getUploadInvitationCodeWithStatus, this,
                                             [this, code](bool status, const kit::Value& result) {
                                                 getUploadInvitationCodeWithStatus(status, result, code);
                                             });
    client->setDelegate(delegate);
    AppStyle::Hud::progress(QStringLiteral("请稍候..."));
    client->postInvitationCodeWithInviter(CellText::changeString(loginData["tel"]), code);
}

void SetViewController::getUploadInvitationCodeWithStatus(bool status, const kit::Value& result, const QString& code)
{
    if (!QVReplyCheck::take(status, result, {.failureText = QStringLiteral("操作失败")}))
        return;
    // Read again here, not carried over from the request, so that changes stored while it was
    // under way are kept when the whole value is written back.
    const kit::Value loginData = UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::loginData);
    UserDefaults::writeUserDefaultObjectValue(SetViewControllerModel::withInvitationCode(loginData, code),
                                              UserDefaultKey::loginData);
    // Comes after the write, because the invitation code row takes its text from the stored login
    // data.
    itemTableView->reloadData();
}

void SetViewController::askServiceCall()
{
    auto* alert = new kit::Alert(SetViewControllerModel::serviceNumberPrompt(AppConfig::kServiceHotline), QString(),
                                 nullptr, QStringLiteral("取消"), {QStringLiteral("确认")});
    alert->setTag(kServiceCallAlertTag);
    // Uses only constants and nothing of the page, so unlike the page's other alert handler it
    // needs no guard.
    alert->onClickedButton = [](kit::Alert&, int buttonIndex) {
        if (buttonIndex == 1)
            kit::UrlOpener::open(QUrl(SetViewControllerModel::serviceNumberAddress(AppConfig::kServiceHotline)));
    };
    alert->show();
}

void SetViewController::openScanner()
{
    using Authorization = kit::QrScanner::Authorization;
    // Only Authorized leaves the switch and reaches the scanner; the other states return.
    switch (kit::QrScanner::authorizationStatus()) {
    case Authorization::NotDetermined:
        // This tap only asks for access. The answer is logged, and the scanner opens on a later
        // tap, once the status reads Authorized.
        kit::QrScanner::requestAccess([](bool granted) {
            kit::log(granted ? QStringLiteral("Settings: camera access granted")
                             : QStringLiteral("Settings: camera access refused"));
        });
        return;
    case Authorization::Restricted: return;
    case Authorization::Denied: {
        // Has a single button and no click handler, so closing it changes nothing.
        auto* alert = new kit::Alert(QStringLiteral("提示"), kCameraDeniedMessage, nullptr, QStringLiteral("确定"));
        alert->show();
        return;
    }
    case Authorization::Authorized: break;
    }
    auto scanner = std::make_shared<QrScanningViewController>();
    scanner->setViewTitile(QStringLiteral("扫一扫"));
    push(scanner, true);
}

// Signing out: the account's own sign-out (AccountSession) asks the server and forgets the account
// on the device; this page shows its progress and goes back to the my tab.
void SetViewController::isLoginSelect()
{
    // Shown before the sign-out starts, so that it cannot cover the notice of an answer that comes
    // back at once.
    AppStyle::Hud::progress(QStringLiteral("退出登录..."));
    AccountSession::signOut(kit::guarded(this, [this](AccountSession::SignOutOutcome outcome, const QString& message) {
        getLoginoutWithStatus(outcome, message);
    }));
}

void SetViewController::getLoginoutWithStatus(AccountSession::SignOutOutcome outcome, const QString& message)
{
    // On a refusal the page stays. On success the whole stack is popped to its root, not just this
    // one page.
    if (!AccountSession::acceptSignOut(outcome, message, QStringLiteral("操作失败")))
        return;
    if (kit::NavigationController* navigation = navigationController())
        navigation->popToRootViewControllerAnimated(true);
}

// The table.

int SetViewController::numberOfSections(kit::TableView&)
{
    // The number depends on the sign-in flag, so the table needs a reload when that flag changes.
    return SetViewControllerModel::numberOfSections(UserDefaults::readBool(UserDefaultKey::islogin));
}

int SetViewController::numberOfRowsInSection(kit::TableView&, int section)
{
    return SetViewControllerModel::numberOfRowsInSection(section);
}

// Chooses the identifier by item, reuses or builds a cell, and fills it. An ordinary row is
// finished then; the switch row goes on to get its control and its own look.
kit::TableViewCell* SetViewController::cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    const bool switchRow = SetViewControllerModel::itemAt(indexPath) == SetRowItem::PicturesOnWiFi;
    const QString identifier =
        switchRow ? SetTableViewCell::kSwitchReuseIdentifier : SetTableViewCell::kReuseIdentifier;
    // The cast gives null both when there is no cell to reuse and when the cell is of another
    // type, so one test covers the two.
    auto* cell = qobject_cast<SetTableViewCell*>(tableView.dequeueReusableCellWithIdentifier(identifier));
    if (!cell)
        cell = SetTableViewCell::loadFromNib(identifier);
    // Must run before the switch part: it sets the default selection style and the model's arrow,
    // which the last lines override for the switch row.
    cell->initViewWithIndexPath(indexPath);
    if (!switchRow)
        return cell;
    // The switch lives in its row's cell, which no other row reuses.
    auto* control = qobject_cast<QVSwitch*>(cell->accessoryView());
    // A reused cell still carries its switch. Creating and connecting it only once avoids a second
    // control in the same cell.
    if (!control) {
        control = new QVSwitch(QRectF(0, 8, 50, 28));
        kit::onValueChanged(control, this, [this] { imgSwitchChange(); });
        cell->setAccessoryView(control);
    }
    // Points the outlet at the switch now in use, the one imgSwitchChange reads.
    imgSwitch = control;
    control->setIsRounded(true);
    control->setOnColor(AppStyle::Colour::red);
    control->setInactiveColor(AppStyle::Colour::muted);
    // Taken from the store on each call, so a reused switch shows the saved setting.
    control->setOn(UserDefaults::readBool(UserDefaultKey::SHOW_IMAGE_WIFI));
    cell->setSelectionStyle(kit::TableViewCell::SelectionStyle::None);
    cell->imgView_right_arrow->setHidden(true);
    return cell;
}

double SetViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath)
{
    return SetViewControllerModel::heightForRow(indexPath);
}

double SetViewController::heightForHeaderInSection(kit::TableView&, int)
{
    return 10;
}

double SetViewController::heightForFooterInSection(kit::TableView&, int)
{
    // With the next section's header this puts 10 + 10 = 20 between two sections.
    return 10;
}

void SetViewController::didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    // There is no default branch, so an item without a case here would do nothing when tapped.
    switch (SetViewControllerModel::itemAt(indexPath)) {
    // A tap on the row itself has no effect; the setting changes only through the switch.
    case SetRowItem::PicturesOnWiFi: break;
    // The page is passed as owner, so the clearing's later notices are dropped once it is gone.
    case SetRowItem::ClearCache: SetCacheClearing::run(this); break;
    case SetRowItem::AppList: {
        auto screen = std::make_shared<DownLoadViewController>();
        screen->setViewTitile(QStringLiteral("精品应用"));
        push(screen, true);
        break;
    }
    case SetRowItem::QrScanner: openScanner(); break;
    case SetRowItem::ServiceCall: askServiceCall(); break;
    case SetRowItem::Feedback: {
        auto screen = std::make_shared<UserFeedbackViewController>();
        screen->setViewTitile(QStringLiteral("建议反馈"));
        push(screen, true);
        break;
    }
    case SetRowItem::About: {
        auto screen = std::make_shared<AboutQuVanViewController>();
        screen->setViewTitile(QStringLiteral("关于Quvan"));
        // The path is joined without a slash of its own, so the server root has to end in one.
        screen->setOutUrlStr(ApiServerRoot() + QStringLiteral("app/html/abouts.html"));
        push(screen, true);
        break;
    }
    case SetRowItem::InvitationCode: askInvitationCode(); break;
    // The one push here that passes false, so this screen does not ask for the bottom bar to be
    // hidden.
    case SetRowItem::PasswordChange: push(std::make_shared<ModifyPasswordViewController>(), false); break;
    case SetRowItem::SignOut: isLoginSelect(); break;
    }
}
