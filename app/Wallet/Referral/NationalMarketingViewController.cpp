#include "Wallet/Referral/NationalMarketingViewController.h"

#include "AppShell/Helpers/CustomTool.h"
#include "AppShell/Stores/ImageSaveManager.h"
#include "AppShell/Stores/UserDefaultKeys.h"
#include "AppShell/Stores/UserDefaults.h"
#include "AppShell/Style/AppStyle.h"
#include "House/ProjectUnitTypes/UnitTypeStrip.h"
#include "User/MyLists/MyInfoModel.h"
#include "Wallet/Referral/RecommendViewController.h"
#include "Wallet/Shares/PrizeToShareViewController.h"
#include "kit/foundation/Log.h"
#include "Wallet/WalletLayout.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Tap.h"

NationalMarketingViewController::NationalMarketingViewController() = default;

void NationalMarketingViewController::loadView()
{
    buildNationalMarketingViewController(this);
}

void NationalMarketingViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    setTitle(QStringLiteral("全民营销"));
    const kit::Value loginData = UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::loginData);
    userNameLab->setText(MyInfoModel::displayName(loginData, UserDefaults::readBool(UserDefaultKey::islogin)));
    showAvatar();
    mainTable->setDataSource(this);
    mainTable->setDelegate(this);
    kit::onTap(backBtn, this, &NationalMarketingViewController::leftBarBtnAction);
}

QString NationalMarketingViewController::avatarAddress()
{
    const kit::Value loginData = UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::loginData);
    return UnitTypeStrip::pictureAddress(MyInfoModel::headPicturePath(loginData));
}

void NationalMarketingViewController::showAvatar()
{
    // Off Wi-Fi with pictures only on Wi-Fi, and without a picture, the layout's picture stays.
    const QString address = avatarAddress();
    if (address.isEmpty() || !CustomTool::shouldLoadPictures())
        return;
    ImageSaveManager().showWithUrlPath(avatarImage, address, SAVE_IMAGE_MODULE_NEW_HOUSE_DETAIL, avatarImage->image());
}

void NationalMarketingViewController::viewWillAppear(bool animated)
{
    kit::ViewController::viewWillAppear(animated);
    WalletLayout::hideBarWhileShown(this, true, animated);
}

void NationalMarketingViewController::viewWillDisappear(bool animated)
{
    kit::ViewController::viewWillDisappear(animated);
    WalletLayout::hideBarWhileShown(this, false, animated);
}

void NationalMarketingViewController::leftBarBtnAction(kit::Button*)
{
    if (kit::NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

QString NationalMarketingViewController::rowTitle(int section)
{
    switch (section) {
    case 0: return QStringLiteral("客户推荐");
    case 1: return QStringLiteral("有奖分享");
    case 2: return QStringLiteral("老带新");
    default: return QString();
    }
}

QString NationalMarketingViewController::rowPicture(int section)
{
    switch (section) {
    case 0: return QStringLiteral("customer_recommand");
    case 1: return QStringLiteral("share_of_price");
    case 2: return QStringLiteral("old_to_new");
    default: return QString();
    }
}

int NationalMarketingViewController::numberOfSections(kit::TableView&)
{
    return 3;
}

int NationalMarketingViewController::numberOfRowsInSection(kit::TableView&, int)
{
    return 1;
}

kit::TableViewCell* NationalMarketingViewController::cellForRowAtIndexPath(kit::TableView& tableView,
                                                                           const kit::IndexPath& indexPath)
{
    return WalletLayout::menuCell(tableView, rowTitle(indexPath.section), rowPicture(indexPath.section), kRowHeight);
}

double NationalMarketingViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    return kRowHeight;
}

double NationalMarketingViewController::heightForHeaderInSection(kit::TableView&, int section)
{
    return section == 0 ? kHeaderHeight : 10;
}

double NationalMarketingViewController::heightForFooterInSection(kit::TableView&, int)
{
    return 0.1;
}

kit::View* NationalMarketingViewController::viewForHeaderInSection(kit::TableView&, int section)
{
    return section == 0 ? headerView.data() : nullptr;
}

void NationalMarketingViewController::didSelectRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    kit::NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    if (indexPath.section == 1) {
        navigation->pushViewController(std::make_shared<PrizeToShareViewController>(), true);
        return;
    }
    auto list = std::make_shared<RecommendViewController>();
    list->setType(indexPath.section == 0 ? 2 : 1);
    navigation->pushViewController(list, true);
}
