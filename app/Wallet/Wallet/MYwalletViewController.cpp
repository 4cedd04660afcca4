#include "Wallet/Wallet/MYwalletViewController.h"

#include "AppShell/Helpers/CellText.h"
#include "AppShell/Stores/UserDefaultKeys.h"
#include "AppShell/Stores/UserDefaults.h"
#include "AppShell/Style/AppStyle.h"
#include "Deal/Payment/PaySecurityViewController.h"
#include "Wallet/Wallet/MyBillViewController.h"
#include "Wallet/Wallet/ShareRewardsViewController.h"
#include "Wallet/WalletLayout.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Tap.h"

MYwalletViewController::MYwalletViewController() = default;

void MYwalletViewController::loadView()
{
    buildMYwalletViewController(this);
}

void MYwalletViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    setTitle(QStringLiteral("我的钱包"));
    mainTable->setDataSource(this);
    mainTable->setDelegate(this);
    kit::onTap(backBtn, this, &MYwalletViewController::leftBarBtnAction);
}

void MYwalletViewController::viewWillAppear(bool animated)
{
    kit::ViewController::viewWillAppear(animated);
    WalletLayout::hideBarWhileShown(this, true, animated);
}

void MYwalletViewController::viewWillDisappear(bool animated)
{
    kit::ViewController::viewWillDisappear(animated);
    WalletLayout::hideBarWhileShown(this, false, animated);
}

void MYwalletViewController::leftBarBtnAction(kit::Button*)
{
    if (kit::NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

QString MYwalletViewController::rowTitle(int section)
{
    switch (section) {
    case 0: return QStringLiteral("我的账单");
    case 1: return QStringLiteral("分享奖励");
    case 2: return QStringLiteral("支付账户与安全");
    default: return QString();
    }
}

QString MYwalletViewController::rowPicture(int section)
{
    switch (section) {
    case 0: return QStringLiteral("MYwallet_ZD.png");
    case 1: return QStringLiteral("MYwallet_SJL.png");
    case 2: return QStringLiteral("MYwallet_AQ.png");
    default: return QString();
    }
}

int MYwalletViewController::numberOfSections(kit::TableView&)
{
    return 3;
}

int MYwalletViewController::numberOfRowsInSection(kit::TableView&, int)
{
    return 1;
}

kit::TableViewCell* MYwalletViewController::cellForRowAtIndexPath(kit::TableView& tableView,
                                                                  const kit::IndexPath& indexPath)
{
    return WalletLayout::menuCell(tableView, rowTitle(indexPath.section), rowPicture(indexPath.section), kRowHeight);
}

double MYwalletViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    return kRowHeight;
}

double MYwalletViewController::heightForHeaderInSection(kit::TableView&, int section)
{
    return section == 0 ? kHeaderHeight : 10;
}

double MYwalletViewController::heightForFooterInSection(kit::TableView&, int)
{
    return 0.1;
}

kit::View* MYwalletViewController::viewForHeaderInSection(kit::TableView&, int section)
{
    if (section != 0)
        return nullptr;
    // The name is read each time the header is asked for: a sign-in in between shows.
    const kit::Value loginData = UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::loginData);
    if (userNameLab)
        userNameLab->setText(CellText::changeString(loginData[QStringLiteral("nickname")]));
    return heardView;
}

void MYwalletViewController::didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    kit::NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    switch (indexPath.section) {
    case 0: navigation->pushViewController(std::make_shared<MyBillViewController>(), true); break;
    case 1: navigation->pushViewController(std::make_shared<ShareRewardsViewController>(), true); break;
    case 2: navigation->pushViewController(std::make_shared<PaySecurityViewController>(), true); break;
    default: break;
    }
}
