/*
 * Runs the user's own tab: a set of entry buttons, the name and picture, the sign-in buttons and
 * the service call. A tap on an entry registers a press with the model and plays a short
 * animation; when that ends, the model decides from the press and the sign-in flag whether to do
 * nothing, show the sign-in notice or open the entry's screen. The flag is read from the user
 * defaults each time the screen appears, and the handlers rely on that copy. Sign-in,
 * registration, settings and chat skip the animation and push their screens directly.
 */
#include "User/MyLists/MyInfoViewController.h"

#include "Deal/Payment/MyOrdersViewController.h"
#include "IMChat/Conversations/FirendsViewController.h"
#include "User/Account/LoginViewController.h"
#include "User/Account/RegistViewController.h"
#include "User/MyPages/PersonalSettingViewController.h"
#include "User/MyLists/MyBrowserHistoryViewController.h"
#include "User/MyLists/MyCommentsViewController.h"
#include "User/MyLists/MymarksViewController.h"
#include "AppShell/Widgets/UnitTypeStrip.h"
#include "AppShell/Shell/AppConfig.h"
#include "Wallet/Referral/NationalMarketingViewController.h"
#include "Wallet/Wallet/MYwalletViewController.h"
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Helpers/CellText.h"
#include "AppShell/Stores/UserDefaults.h"
#include "Tools/FangDaiViewController.h"
#include "Tools/MyCastingViewController.h"
#include "kit/foundation/Dispatch.h"
#include "kit/foundation/Guarded.h"
#include "kit/services/UrlOpener.h"
#include "kit/ui/Animation.h"
#include "kit/ui/Image.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Tap.h"
#include "User/MyLists/MyListsStyle.h"

#include <QUrl>

const QString MyInfoViewController::kTabTitle = QStringLiteral("我的");
const QString MyInfoViewController::kCallTitle = QStringLiteral("是否呼叫");

MyInfoViewController::MyInfoViewController()
{
    // The tab's pictures are drawn in their own colours.
    kit::TabBarItem item;
    item.title = kTabTitle;
    item.image = kit::Image::named(QStringLiteral("my_normal"));
    item.selectedImage = kit::Image::named(QStringLiteral("my_press"));
    item.tag = 3;
    // Set on construction, because a tab bar needs the item before this screen's view is loaded.
    setTabBarItem(item);
}

MyInfoViewController::~MyInfoViewController() = default;

void MyInfoViewController::loadView()
{
    buildMyInfoViewController(this);
}

void MyInfoViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressTabRoot(this, kTabTitle);
    // islogin_ has not been read yet here; viewWillAppear sets the name again with the stored
    // flag.
    const kit::Value loginData = UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::loginData);
    if (userName)
        userName->setText(MyInfoModel::displayName(loginData, true));
    using Entry = MyInfoModel::Entry;
    // Pairs the entry buttons with their handlers so that one loop connects them. A new entry
    // needs a row here, a handler, and a case in both entryButton() and open().
    const std::pair<kit::Button*, void (MyInfoViewController::*)(kit::Button*)> actions[] = {
        {marketBtn, &MyInfoViewController::nationalMarketingAction},
        {orderBtn, &MyInfoViewController::myOrdersAction},
        {markBtn, &MyInfoViewController::myMarksAction},
        {carBtn, &MyInfoViewController::myLookHouseCastingAction},
        {moneyBtn, &MyInfoViewController::myWalletAction},
        {calculatorBtn, &MyInfoViewController::mortgageCalculatorAction},
        {commentBtn, &MyInfoViewController::myCommentsAction},
        {historyBtn, &MyInfoViewController::myBrowserHistoryAction},
    };
    for (const auto& [button, action] : actions)
        kit::onTap(button, this, action);
    // addBtnTitle makes a new label at each call, so this belongs in the one-time setup; in
    // viewWillAppear the labels would pile up.
    for (Entry entry : MyInfoModel::kEntries)
        addBtnTitle(entryButton(entry), MyInfoModel::title(entry));
    kit::onTap(btn_login, this, &MyInfoViewController::loginAction);
    kit::onTap(btn_register, this, &MyInfoViewController::registerAction);
    kit::onTap(headimgBtn, this, &MyInfoViewController::personalSettingClick);
    kit::onTap(btn_chat, this, &MyInfoViewController::toIMChat);
    // The online consultant is the service line, as on the More page.
    kit::onTap(btn_online, this, &MyInfoViewController::callSeaverPhone);
    kit::onTap(btn_call, this, &MyInfoViewController::callSeaverPhone);
    if (label_login) {
        label_login->setCornerRadius(5);
        label_login->setClipsToBounds(true);
    }
}

void MyInfoViewController::viewWillAppear(bool animated)
{
    kit::ViewController::viewWillAppear(animated);
    // Read at each appearance, since the user may have signed in or out on a screen pushed from
    // here. Name, buttons and later taps all go by this copy.
    islogin_ = UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::islogin).boolValue();
    const kit::Value loginData = UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::loginData);
    if (userName)
        userName->setText(MyInfoModel::displayName(loginData, islogin_));
    // The placeholder until the picture arrives; without a path it stays.
    UnitTypeStrip::showPicture(headImage, kit::Value(MyInfoModel::headPicturePath(loginData)),
                               QStringLiteral("more_heardImage"), CellText::EmptyRule::Standard);
    if (mainScrollerView && loginSucView) {
        // The extent follows the marker view's place.
        const QPointF marker = loginSucView->frame().topLeft();
        // Only the marker's top-left corner counts: at (375, 620) it makes the content 375 wide
        // and 620 high.
        mainScrollerView->setContentSize(QSizeF(marker.x(), marker.y()));
    }
    // This loop and the next use opposite conditions, so chat and consultant show when signed in,
    // login and registration when signed out.
    for (kit::Button* button : {btn_chat.data(), btn_online.data()})
        if (button)
            button->setHidden(!islogin_);
    for (kit::Button* button : {btn_login.data(), btn_register.data()})
        if (button)
            button->setHidden(islogin_);
}

kit::Button* MyInfoViewController::entryButton(MyInfoModel::Entry entry) const
{
    using Entry = MyInfoModel::Entry;
    // Without a default case a compiler can warn about an entry that was forgotten here; the
    // return below covers values outside the enum.
    switch (entry) {
    case Entry::Market: return marketBtn;
    case Entry::Order: return orderBtn;
    case Entry::Mark: return markBtn;
    case Entry::Car: return carBtn;
    case Entry::Money: return moneyBtn;
    case Entry::Calculator: return calculatorBtn;
    case Entry::Comment: return commentBtn;
    case Entry::History: return historyBtn;
    }
    return nullptr;
}

// A null button gets no title; without the check the label would be made with no parent.
void MyInfoViewController::addBtnTitle(kit::Button* button, const QString& title)
{
    if (button)
        AppStyle::label(button, QRectF(5, 0, 100, 20), MyListsStyle::entryTitle(), title);
}

// This handler and the seven after it only name their entry; animationAction does the work for all
// of them.
void MyInfoViewController::nationalMarketingAction(kit::Button* sender)
{
    animationAction(MyInfoModel::Entry::Market, sender);
}

void MyInfoViewController::myOrdersAction(kit::Button* sender)
{
    animationAction(MyInfoModel::Entry::Order, sender);
}

void MyInfoViewController::myMarksAction(kit::Button* sender)
{
    animationAction(MyInfoModel::Entry::Mark, sender);
}

void MyInfoViewController::myLookHouseCastingAction(kit::Button* sender)
{
    animationAction(MyInfoModel::Entry::Car, sender);
}

void MyInfoViewController::myWalletAction(kit::Button* sender)
{
    animationAction(MyInfoModel::Entry::Money, sender);
}

void MyInfoViewController::mortgageCalculatorAction(kit::Button* sender)
{
    animationAction(MyInfoModel::Entry::Calculator, sender);
}

void MyInfoViewController::myCommentsAction(kit::Button* sender)
{
    animationAction(MyInfoModel::Entry::Comment, sender);
}

void MyInfoViewController::myBrowserHistoryAction(kit::Button* sender)
{
    animationAction(MyInfoModel::Entry::History, sender);
}

// The number from press() identifies this press. It travels through both halves of the animation
// and comes back to the model in animationDidStop, where the outcome is settled.
void MyInfoViewController::animationAction(MyInfoModel::Entry entry, kit::Button* sender)
{
    const quint64 animation = model_.press(entry);
    // With no button there is nothing to animate, so the press is settled at once.
    if (!sender) {
        animationDidStop(animation);
        return;
    }
    // The entry shrinks about its centre and springs back; the end of the spring decides, whether
    // or not the entry is still there.
    const QRectF rest = sender->frame();
    // Half the scaled size is taken off the centre, which keeps the centre in place: at a scale of
    // 0.9, a 100 by 80 button at the origin would become 90 by 72 at (5, 4).
    const QRectF pressed(rest.center().x() - rest.width() * kPressScale / 2,
                         rest.center().y() - rest.height() * kPressScale / 2, rest.width() * kPressScale,
                         rest.height() * kPressScale);
    // Guarded by the button, while the completions are guarded by the screen. A button that is
    // gone skips just its own return to size; a screen that is gone ends the chain.
    auto springBack = kit::guarded(sender, [sender, rest] { sender->setFrame(rest); });
    // The completion of the first half starts the second, so the outcome follows after twice
    // kPressHalf.
    kit::animate(
        kPressHalf, [sender, pressed] { sender->setFrame(pressed); },
        kit::guarded(this, [this, springBack, animation](bool) {
            kit::animate(kPressHalf, springBack,
                         kit::guarded(this, [this, animation](bool) { animationDidStop(animation); }));
        }));
}

// The sign-in flag is passed in here, at the end of the animation, not when the button was
// pressed.
void MyInfoViewController::animationDidStop(quint64 animation)
{
    const MyInfoModel::Stop stop = model_.stopped(animation, islogin_);
    switch (stop.outcome) {
    case MyInfoModel::Outcome::Nothing: break;
    case MyInfoModel::Outcome::PleaseLogin: showPleaseLogin(); break;
    case MyInfoModel::Outcome::Open: open(stop.entry); break;
    }
}

void MyInfoViewController::open(MyInfoModel::Entry entry)
{
    // Without a navigation controller there is nowhere to push, so no screen is made.
    kit::NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    std::shared_ptr<kit::ViewController> screen;
    using Entry = MyInfoModel::Entry;
    // Each entry needs a case that sets `screen`, because it is dereferenced right after the
    // switch.
    switch (entry) {
    case Entry::Mark: screen = std::make_shared<MymarksViewController>(); break;
    case Entry::Order: screen = std::make_shared<MyOrdersViewController>(); break;
    case Entry::Calculator: screen = std::make_shared<FangDaiViewController>(); break;
    case Entry::Comment: screen = std::make_shared<MyCommentsViewController>(); break;
    case Entry::History: screen = std::make_shared<MyBrowserHistoryViewController>(); break;
    // No type: the user's own sign-ups.
    case Entry::Car: screen = std::make_shared<MyCastingViewController>(); break;
    case Entry::Money: screen = std::make_shared<MYwalletViewController>(); break;
    case Entry::Market: screen = std::make_shared<NationalMarketingViewController>(); break;
    }
    // Has to be set before the push, as it governs how the push treats the bottom bar.
    screen->hidesBottomBarWhenPushed = true;
    navigation->pushViewController(screen, true);
}

// Does the same as the end of open(), for screens that are not among the entries.
void MyInfoViewController::pushHidingBar(const std::shared_ptr<kit::ViewController>& screen)
{
    screen->hidesBottomBarWhenPushed = true;
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(screen, true);
}

// A sign-in of no flag: it leaves back here, whoever is signed in now.
void MyInfoViewController::loginAction(kit::Button*)
{
    pushHidingBar(std::make_shared<LoginViewController>());
}

void MyInfoViewController::registerAction(kit::Button*)
{
    pushHidingBar(std::make_shared<RegistViewController>());
}

void MyInfoViewController::personalSettingClick(kit::Button* sender)
{
    // The settings page is for a signed-in user; otherwise the same tap leads to sign-in.
    if (islogin_)
        pushHidingBar(std::make_shared<PersonalSettingViewController>());
    else
        loginAction(sender);
}

void MyInfoViewController::toIMChat(kit::Button*)
{
    if (islogin_) {
        pushHidingBar(std::make_shared<FirendsViewController>());
        return;
    }
    // Unlike the sign-in from loginAction, this one is told which view it was asked for.
    auto login = std::make_shared<LoginViewController>();
    login->setPushView(QStringLiteral("chat"));
    pushHidingBar(login);
}

// The notice fades in for 0.2 seconds, stays for 1 and fades out for 0.2, about 1.4 seconds in
// all. Each step starts from the one before it, and the guards stop the chain if the screen goes
// away.
void MyInfoViewController::showPleaseLogin()
{
    if (!label_login)
        return;
    // Unhidden before the fade, since a change of alpha on a hidden label would not be seen.
    label_login->setHidden(false);
    kit::Label* label = label_login;
    kit::animate(
        0.2, [label] { label->setAlpha(1); }, kit::guarded(this, [this](bool) {
            kit::dispatch::after(1.0, kit::guarded(this, [this] { closePleaseLogin(); }));
        }));
}

void MyInfoViewController::closePleaseLogin()
{
    // Looked up and tested again, because the label may have gone during the wait.
    kit::Label* label = label_login;
    if (!label)
        return;
    // Hiding waits for the completion; done earlier it would cut the fade short. The guard is on
    // the label, the one object the completion touches.
    kit::animate(
        0.2, [label] { label->setAlpha(0); }, kit::guarded(label, [label](bool) { label->setHidden(true); }));
}

// Asks before calling: the number is dialled only from clickedButtonAtIndex, once the user
// confirms.
void MyInfoViewController::callSeaverPhone(kit::Button*)
{
    // The alert may outlive the screen: its answer reaches the screen only while that lives.
    auto* alert = new kit::Alert(kCallTitle + AppConfig::kServiceHotline, QString(), nullptr, QStringLiteral("取消"),
                                 {QStringLiteral("确认")});
    // The handler is attached before show(), so no answer can come without it.
    alert->onClickedButton =
        kit::guarded(this, [this](kit::Alert& shown, int buttonIndex) { clickedButtonAtIndex(shown, buttonIndex); });
    // clickedButtonAtIndex ignores alerts that do not carry this tag.
    alert->setTag(kCallAlertTag);
    alert->show();
}

void MyInfoViewController::clickedButtonAtIndex(kit::Alert& alert, int buttonIndex)
{
    // Index 1 is the confirm button, since cancel counts as 0; any other answer ends here.
    if (alert.tag() != kCallAlertTag || buttonIndex != 1)
        return;
    // The alert shows the hotline as written, but dashes are taken out for dialling: 12-34-56
    // becomes 123456. Other characters stay. The removal works on a copy, so the shared constant
    // is unchanged.
    QString digits = AppConfig::kServiceHotline;
    digits.remove(QLatin1Char('-'));
    kit::UrlOpener::open(QUrl(QStringLiteral("telprompt:") + digits));
}
