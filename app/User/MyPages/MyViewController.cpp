/*
 * Drives the my tab as a table whose rows come from MyViewControllerModel, chosen by section and
 * by whether the user is signed in. Each appearance reads the stored sign-in flag into islogin_
 * and reloads; the section count, the cells and the taps then all use that one value, so they
 * agree on what a section means. A tap either opens a newly made screen on the navigation stack
 * or, where the model refuses it, fades a notice in and out.
 */
#include "MyViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Helpers/CustomTool.h"
#include "AppShell/Stores/UserDefaults.h"
#include "House/ProjectCompare/HousingContrastViewController.h"
#include "User/MyPages/MyHeadTableViewCell.h"
#include "User/MyPages/MyItemTableViewCell.h"
#include "User/MyLists/MyAttentionViewController.h"
#include "User/MyLists/MyBrowserHistoryViewController.h"
#include "Deal/Payment/MyOrdersViewController.h"
#include "User/MyPages/MyViewControllerModel.h"
#include "User/MyPages/SetViewController.h"
#include "User/MyPages/SettingPersonalInfoViewController.h"
#include "Wallet/Wallet/MyBillViewController.h"
#include "Wallet/Wallet/ShareRewardsViewController.h"
#include "kit/foundation/Dispatch.h"
#include "kit/foundation/Guarded.h"
#include "kit/ui/Animation.h"
#include "kit/ui/NavigationController.h"

using MyEntry = MyViewControllerModel::Entry;

MyViewController::MyViewController()
{
    // Set in the constructor, so the tab bar has its title and icons before this page's view is
    // loaded.
    kit::TabBarItem item;
    item.title = QStringLiteral("我的");
    item.image = kit::Image::named(QStringLiteral("my_normal"));
    item.selectedImage = kit::Image::named(QStringLiteral("my_press"));
    item.tag = 3;
    setTabBarItem(item);
}

void MyViewController::loadView()
{
    buildMyViewController(this);
}

void MyViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressTabRoot(this, QStringLiteral("我的"));
    // Relies on loadView having filled itemTableView through the layout.
    itemTableView->setDataSource(this);
    itemTableView->setDelegate(this);
}

void MyViewController::viewWillAppear(bool animated)
{
    kit::ViewController::viewWillAppear(animated);
    if (kit::NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false, animated);
    // The only refresh: coming back from signing in or out, the profile or the settings redraws
    // the head and the row rules from what is stored.
    islogin_ = UserDefaults::readBool(UserDefaultKey::islogin);
    // The flag has to be stored before this call, since the reload asks for sections and cells
    // according to it.
    itemTableView->reloadData();
}

void MyViewController::showPleaseLogin()
{
    // Brought forward so the table can't cover it, and unhidden before the fade because a hidden
    // view would not show the alpha change.
    view()->bringSubviewToFront(label_login);
    label_login->setHidden(false);
    // The steps run in a chain: 0.2 seconds fading in, 1 second shown, then closePleaseLogin fades
    // out for 0.2, about 1.4 seconds in all. The later steps run after this call has returned, so
    // they are tied to the controller through kit::guarded.
    kit::animate(
        kNoticeFade, [this] { label_login->setAlpha(1); }, kit::guarded(this, [this](bool) {
            kit::dispatch::after(kNoticeShown, kit::guarded(this, [this] { closePleaseLogin(); }));
        }));
}

void MyViewController::closePleaseLogin()
{
    // Hiding waits for the end of the fade; done at once, it would cut the fade off.
    kit::animate(
        kNoticeFade, [this] { label_login->setAlpha(0); },
        kit::guarded(this, [this](bool) { label_login->setHidden(true); }));
}

// The table.

int MyViewController::numberOfSections(kit::TableView&)
{
    return static_cast<int>(MyViewControllerModel::rows(islogin_).size());
}

int MyViewController::numberOfRowsInSection(kit::TableView&, int)
{
    return 1;
}

kit::TableViewCell* MyViewController::cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    if (MyViewControllerModel::rowAt(indexPath.section, islogin_).entry == MyEntry::Head) {
        auto* cell = qobject_cast<MyHeadTableViewCell*>(
            tableView.dequeueReusableCellWithIdentifier(MyHeadTableViewCell::kReuseIdentifier));
        // The cast gives null both when there is no cell to reuse and when the cell is of another
        // type; either way a new one is made.
        if (!cell)
            cell = MyHeadTableViewCell::loadFromNib();
        // New and reused cells alike are filled here, so a reused one loses what it showed before.
        cell->initCellView(islogin_);
        return cell;
    }
    auto* cell = qobject_cast<MyItemTableViewCell*>(
        tableView.dequeueReusableCellWithIdentifier(MyItemTableViewCell::kReuseIdentifier));
    if (!cell)
        cell = MyItemTableViewCell::loadFromNib();
    cell->initViewWithIndexPath(indexPath, islogin_);
    return cell;
}

double MyViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath)
{
    // This tests for section 0 while the cell is chosen by the Head entry, so Head has to stay
    // first in the model's rows, signed in or out.
    return indexPath.section == 0 ? MyHeadTableViewCell::kRowHeight : AppStyle::Metric::rowHeight;
}

double MyViewController::heightForHeaderInSection(kit::TableView&, int)
{
    return 10;
}

double MyViewController::heightForFooterInSection(kit::TableView&, int)
{
    // With the header's 10, neighbouring sections stand 10.1 apart.
    return 0.1;
}

std::shared_ptr<kit::ViewController> MyViewController::screenForSection(int section) const
{
    // The entry, not the section number, picks the screen, because the same number can mean
    // different entries signed in and signed out. A new model entry needs a case here, or its row
    // falls through to nullptr and opens nothing.
    switch (MyViewControllerModel::rowAt(section, islogin_).entry) {
    case MyEntry::Head: return std::make_shared<SettingPersonalInfoViewController>();
    case MyEntry::Attention: return std::make_shared<MyAttentionViewController>();
    case MyEntry::Orders: return std::make_shared<MyOrdersViewController>();
    case MyEntry::Bill: return std::make_shared<MyBillViewController>();
    case MyEntry::ShareRewards: return std::make_shared<ShareRewardsViewController>();
    case MyEntry::History: return std::make_shared<MyBrowserHistoryViewController>();
    case MyEntry::Compare: return std::make_shared<HousingContrastViewController>();
    case MyEntry::Settings: return std::make_shared<SetViewController>();
    }
    return nullptr;
}

void MyViewController::didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    // Done first, so the highlight also clears on the paths that return early.
    tableView.deselectRowAtIndexPath(indexPath, true);
    // Asked before a screen is made, so a refused row builds nothing and reports no event.
    if (!MyViewControllerModel::opens(indexPath.section, islogin_)) {
        showPleaseLogin();
        return;
    }
    // Reported once the row is allowed to open, but before the navigation check, so it counts the
    // tap rather than a finished push.
    if (MyViewControllerModel::rowAt(indexPath.section, islogin_).entry == MyEntry::Compare)
        CustomTool::analyticsEvent(QStringLiteral("quvanapp_fangwuduibi"));
    // Each tap makes a fresh screen. No member keeps it, so it lives on only if the push below
    // hands it to the stack.
    const std::shared_ptr<kit::ViewController> screen = screenForSection(indexPath.section);
    kit::NavigationController* navigation = navigationController();
    if (!screen || !navigation)
        return;
    screen->hidesBottomBarWhenPushed = true;
    navigation->pushViewController(screen, true);
}
