/*
 * Shows the "更多" page: a head area with sign-in or chat buttons above a menu of three sections
 * with three rows each. viewWillAppear refreshes what may have changed while the page was away,
 * namely the push state, the sign-in state and the head picture. A tapped row is turned into one
 * number from 0 to 8, which either pushes a screen or starts an action such as the version check.
 * The menu's titles, its counts and that numbering have to stay in step. The two switch rows work
 * through their controls and not through row taps.
 */
#include "User/MyPages/MoreViewController.h"

#include "AppShell/Shell/AppConfig.h"
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Hud.h"
#include "AppShell/Widgets/QVSwitch.h"
#include "AppShell/Stores/UserDefaults.h"
#include "House/HomeViewController.h"
#include "AppShell/Shell/ApiConfig.h"
#include "Network/AppBaseInfo.h"
#include "Network/QVHttpClientAccountEndpoints.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "Tools/FangDaiViewController.h"
#include "User/MyPages/AboutQuVanViewController.h"
#include "User/MyPages/DownLoadViewController.h"
#include "User/Account/LoginViewController.h"
#include "IMChat/Conversations/FirendsViewController.h"
#include "User/QrCode/QrScanningViewController.h"
#include "User/Account/RegistViewController.h"
#include "User/MyPages/MyViewControllerModel.h"
#include "User/MyPages/SetCacheClearing.h"
#include "User/MyPages/SetViewControllerModel.h"
#include "User/MyPages/UserFeedbackViewController.h"
#include "kit/foundation/Format.h"
#include "kit/foundation/Guarded.h"
#include "kit/services/Push.h"
#include "kit/services/QrScanner.h"
#include "kit/services/UrlOpener.h"
#include "kit/ui/Alert.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/ImageViewLoading.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Tap.h"
#include "User/MyPages/MyPagesStyle.h"

#include <QUrl>

MoreViewController::MoreViewController()
{
    kit::TabBarItem item;
    item.title = QStringLiteral("更多");
    item.image = kit::Image::named(QStringLiteral("home_tab4_n.png"));
    item.selectedImage = kit::Image::named(QStringLiteral("home_tab4_p.png"));
    item.tag = 4;
    setTabBarItem(item);
}

void MoreViewController::loadView()
{
    buildMoreViewController(this);
}

void MoreViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::PushedBar bar;
    bar.back = [this](kit::Button*) { leftBarBtnAction(); };
    AppStyle::dressPushedScreen(this, QStringLiteral("更多"), bar);
    mainTable->setDataSource(this);
    mainTable->setDelegate(this);
    // A tap on the head picture leads to the sign-in only while signed out; the other buttons are
    // shown or hidden by viewWillAppear to suit the state.
    kit::onTap(heardButton, this, &MoreViewController::loginPressed);
    kit::onTap(loginButton, this, &MoreViewController::toLoginViewVC);
    kit::onTap(registerButton, this, &MoreViewController::RegistPressed);
    kit::onTap(chatButton, this, &MoreViewController::toIMChat);
    kit::onTap(toCusButton, this, &MoreViewController::toCustomerService);
}

void MoreViewController::viewWillAppear(bool animated)
{
    kit::ViewController::viewWillAppear(animated);
    // Whether pushes reach the app may have changed while the page was away; the switch shows it.
    pushState_ = kit::Push::registeredTypes() != 0;
    // The switch exists only once its row has been built. Until then pushState_ holds the value,
    // and cellForRowAtIndexPath applies it.
    if (pushSwitch)
        pushSwitch->setOn(pushState_);
    // The two pairs of buttons exclude each other: signed in shows chat and customer service,
    // signed out shows sign-in and registration.
    const bool signedIn = UserDefaults::readBool(UserDefaultKey::islogin);
    chatButton->setHidden(!signedIn);
    toCusButton->setHidden(!signedIn);
    loginButton->setHidden(signedIn);
    registerButton->setHidden(signedIn);
    // The address is worked out at each appearance, so a sign-in or a new picture shows on return.
    // An empty address gives the placeholder, which a picture being loaded is given as well.
    const QString address = MyViewControllerModel::headPictureAddress(
        UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::loginData), ApiServerRoot());
    // The picture lies over the head button (taps go through it to the button).
    const kit::Image placeholder = kit::Image::named(QStringLiteral("more_heardImage.png"));
    if (address.isEmpty())
        heardImage->setImage(placeholder);
    else
        kit::setImageWithURL(heardImage, QUrl(address), placeholder);
}

// Presented over the sign-in on a stack of its own, the page closes; pushed, it pops.
void MoreViewController::leftBarBtnAction()
{
    kit::NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    // With more than one screen on the stack there is one to go back to. The root of a presented
    // stack has none, so the whole stack is dismissed; a root that was not presented stays put.
    if (navigation->viewControllers().size() > 1)
        navigation->popViewControllerAnimated(true);
    else if (navigation->presentingViewController())
        navigation->dismissViewControllerAnimated(true);
}

void MoreViewController::push(const std::shared_ptr<kit::ViewController>& screen)
{
    kit::NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    // The flag has to be set before the push, as the navigation controller consults it when the
    // screen goes on the stack.
    screen->hidesBottomBarWhenPushed = true;
    navigation->pushViewController(screen, true);
}

void MoreViewController::loginPressed()
{
    // Someone already signed in gets a notice instead of a second sign-in screen.
    if (UserDefaults::readBool(UserDefaultKey::islogin)) {
        AppStyle::Hud::success(QStringLiteral("当前已登录！"));
        return;
    }
    toLoginViewVC();
}

void MoreViewController::toLoginViewVC()
{
    push(std::make_shared<LoginViewController>());
}

void MoreViewController::RegistPressed()
{
    push(std::make_shared<RegistViewController>());
}

void MoreViewController::toIMChat()
{
    push(std::make_shared<FirendsViewController>());
}

void MoreViewController::toCustomerService()
{
    // The hotline in the question and the one dialled below come from the same constant, so the
    // user confirms the number that is really called.
    auto* alert = new kit::Alert(QStringLiteral("是否呼叫") + AppConfig::kServiceHotline, QString(), nullptr,
                                 QStringLiteral("取消"), {QStringLiteral("确认")});
    alert->setTag(kServiceCallAlertTag);
    // Index 0 is the cancel button and 1 the confirmation. The handler captures nothing from the
    // page, so it does not depend on the page still being there.
    alert->onClickedButton = [](kit::Alert&, int buttonIndex) {
        if (buttonIndex == 1)
            kit::UrlOpener::open(QUrl(SetViewControllerModel::serviceNumberAddress(AppConfig::kServiceHotline)));
    };
    alert->show();
}

// The push switch only keeps its state on the page, as the page always did.
void MoreViewController::pushSwitchChange()
{
    // The choice lasts until the page next appears, when viewWillAppear overwrites it with the
    // registered state.
    if (pushSwitch)
        pushState_ = pushSwitch->isOn();
}

void MoreViewController::imgSwitchChange()
{
    // Unlike the push switch, this one is stored in the user defaults, and the row reads it back
    // from there when its cell is built.
    if (imgSwitch)
        UserDefaults::writeUserDefaultObjectValue(imgSwitch->isOn(), UserDefaultKey::SHOW_IMAGE_WIFI);
}

// The version check asks the operator's release record; its address is what "更新" opens, and
// only a numerically newer version is offered.
void MoreViewController::checkVersion()
{
    auto client = QVHttpClientWith<QVHttpClientAccountEndpoints>::make();
    const auto delegate =
        QVReplyBlock::make(QVHttpClientDlegate::Callback::getNewVersionWithStatus, this,
                           [this](bool status, const kit::Value& result) { getNewVersionWithStatus(status, result); });
    client->setDelegate(delegate);
    AppStyle::Hud::progress(QStringLiteral("检测中..."));
    client->postNewVersionWithType(0);
}

void MoreViewController::getNewVersionWithStatus(bool status, const kit::Value& result)
{
    // Only a dictionary is accepted as data, because the version and the address are both looked
    // up in it by key.
    const QVReplyCheck reply = QVReplyCheck::take(
        status, result, {.data = QVReplyShape::dictionary(), .failureText = QStringLiteral("检测失败")});
    if (!reply)
        return;
    const kit::Value& data = reply.data();
    // A version that did not arrive as a string, for instance as a number, is turned into text so
    // that it can be compared.
    const QString version = data["version"].isString() ? data["version"].toString() : data["version"].description();
    // The address is kept in a member because the alert's button is pressed after this method has
    // returned and the reply is gone.
    if (data["url"].isString())
        VersionData_.set(QStringLiteral("url"), data["url"]);
    // An equal or older version ends here with the notice that the app is up to date, so just one
    // of the two alerts is shown.
    if (!HomeViewController::isNewerVersion(version, AppBaseInfo::appVersion())) {
        auto* alert = new kit::Alert(QString(), QStringLiteral("已是最新版本"), nullptr, QStringLiteral("确定"));
        alert->show();
        return;
    }
    auto* alert = new kit::Alert(QString(), QStringLiteral("检测到新版本，是否更新"), nullptr, QStringLiteral("取消"),
                                 {QStringLiteral("更新")});
    alert->setTag(kUpdateAlertTag);
    alert->onClickedButton = kit::guarded(this, [this](kit::Alert&, int buttonIndex) {
        // The address comes from the server, so it is opened only if it is valid and names a
        // scheme; a missing one yields an empty URL and the button does nothing more than close
        // the alert.
        const QUrl url(VersionData_["url"].toString());
        if (buttonIndex == 1 && url.isValid() && !url.scheme().isEmpty())
            kit::UrlOpener::open(url);
    });
    alert->show();
}

// The menu.

QString MoreViewController::menuTitle(int section, int row)
{
    // The order of this table is also the order of the cases in didSelectRowAtIndexPath: section
    // 2, row 1 is "用户反馈" here and 2 * 3 + 1 = 7 there. Moving a title means moving its case too.
    static const QString titles[3][3] = {
        {QStringLiteral("相关应用下载"), QStringLiteral("房贷计算器"), QStringLiteral("检测更新")},
        {QStringLiteral("推送设置"), QStringLiteral("仅Wifi下显示图片"), QStringLiteral("清理缓存")},
        {QStringLiteral("二维码扫描"), QStringLiteral("用户反馈"), QStringLiteral("关于Quvan")},
    };
    // A position outside the table yields an empty title instead of reading past the array.
    if (section < 0 || section > 2 || row < 0 || row > 2)
        return QString();
    return titles[section][row];
}

int MoreViewController::numberOfSections(kit::TableView&)
{
    return 3;
}

int MoreViewController::numberOfRowsInSection(kit::TableView&, int)
{
    // The same count serves as the factor in didSelectRowAtIndexPath, so sections of different
    // lengths would need another numbering there.
    return 3;
}

kit::TableViewCell* MoreViewController::cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath)
{
    const bool pushRow = indexPath.section == 1 && indexPath.row == 0;
    const bool pictureRow = indexPath.section == 1 && indexPath.row == 1;
    // Each switch row has a cell of its own, so that a switch never travels to another row.
    const QString identifier = pushRow ? QStringLiteral("pushCell")
        : pictureRow                   ? QStringLiteral("pictureCell")
                                       : QStringLiteral("cell");
    kit::TableViewCell* cell = tableView.dequeueReusableCellWithIdentifier(identifier);
    if (!cell) {
        cell = new kit::TableViewCell(kit::TableViewCell::Style::Value1, identifier);
        cell->textLabel()->setFont(MyPagesStyle::settingRow().font);
        // The arrow marks rows that react to a tap. Switch rows leave the accessory place empty at
        // this point, since the switch goes there.
        if (!pushRow && !pictureRow) {
            auto* arrow = new kit::ImageView(QRectF(0, 0, 8, 14));
            arrow->setImage(kit::Image::named(QStringLiteral("more_acc")));
            cell->setAccessoryView(arrow);
        }
    }
    cell->textLabel()->setText(menuTitle(indexPath.section, indexPath.row));
    // The file name is made from the position: section 2, row 0 gives "morImage2-0.png". A
    // reordered menu therefore needs its pictures renamed.
    cell->imageView()->setImage(kit::Image::named(
        kit::stringWithFormat(QStringLiteral("morImage%d-%d.png"), {indexPath.section, indexPath.row})));
    if (!pushRow && !pictureRow)
        return cell;
    // A new cell has no accessory view, and the cast gives null. A reused one still has its
    // switch, so neither a second control nor a second handler is added.
    auto* control = qobject_cast<QVSwitch*>(cell->accessoryView());
    if (!control) {
        control = new QVSwitch(QRectF(0, 8, 50, 28));
        if (pushRow)
            kit::onValueChanged(control, this, [this] { pushSwitchChange(); });
        else
            kit::onValueChanged(control, this, [this] { imgSwitchChange(); });
        cell->setAccessoryView(control);
    }
    (pushRow ? pushSwitch : imgSwitch) = control;
    control->setIsRounded(true);
    control->setOnColor(AppStyle::Colour::red);
    // The picture row takes its state from the stored setting, the push row from pushState_, which
    // may hold a choice made since the page appeared.
    control->setOn(pictureRow ? UserDefaults::readBool(UserDefaultKey::SHOW_IMAGE_WIFI) : pushState_);
    cell->setSelectionStyle(kit::TableViewCell::SelectionStyle::None);
    return cell;
}

double MoreViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    return AppStyle::Metric::rowHeight;
}

double MoreViewController::heightForHeaderInSection(kit::TableView&, int section)
{
    // The first section sits almost directly under what is above it, and the others are set 10
    // apart.
    return section == 0 ? 1 : 10;
}

double MoreViewController::heightForFooterInSection(kit::TableView&, int)
{
    return 0.1;
}

void MoreViewController::didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    // Section and row become one number: section 1, row 2 gives 1 * 3 + 2 = 5, the cache clearing.
    // The switch rows give 3 and 4, which have no case and fall to the default, so tapping them
    // beside the control does nothing.
    const int index = indexPath.section * 3 + indexPath.row;
    switch (index) {
    case 0:
        // The download list is for signed-in users. Anyone else is sent to the sign-in, and the
        // tap is not remembered, so the row has to be tapped again afterwards.
        if (UserDefaults::readBool(UserDefaultKey::islogin)) {
            auto screen = std::make_shared<DownLoadViewController>();
            // The title must be set before the push, because the screen reads it once while its
            // view loads.
            screen->setViewTitile(QStringLiteral("相关应用下载"));
            push(screen);
        } else {
            push(std::make_shared<LoginViewController>());
        }
        break;
    case 1: push(std::make_shared<FangDaiViewController>()); break;
    case 2: checkVersion(); break;
    case 5: SetCacheClearing::run(this); break;
    case 6: {
        // This page asks for a camera, not for the permission (the scanner shows a refused one).
        if (!kit::QrScanner::isCameraAvailable()) {
            auto* alert =
                new kit::Alert(QString(), QStringLiteral("此设备不支持拍照"), nullptr, QStringLiteral("确定"));
            alert->show();
            break;
        }
        auto scanner = std::make_shared<QrScanningViewController>();
        scanner->setViewTitile(QStringLiteral("二维码扫描"));
        push(scanner);
        break;
    }
    case 7: {
        auto screen = std::make_shared<UserFeedbackViewController>();
        screen->setViewTitile(QStringLiteral("用户反馈"));
        push(screen);
        break;
    }
    case 8: {
        auto screen = std::make_shared<AboutQuVanViewController>();
        screen->setViewTitile(QStringLiteral("关于Quvan"));
        // The path is joined on without a separator, so the server root has to end in a slash.
        screen->setOutUrlStr(ApiServerRoot() + QStringLiteral("app/html/abouts.html"));
        push(screen);
        break;
    }
    default: break;
    }
}
