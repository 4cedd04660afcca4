/*
 * Runs a three-row menu whose header is filled from the stored login data. When the view loads,
 * the name is written and the head picture asked for; a tapped row then pushes the prize-share
 * page or the recommend list. Title, picture and target are each chosen by section number in a
 * separate method, so the three have to change together.
 */
#include "Wallet/Referral/NationalMarketingViewController.h"

#include "AppShell/Helpers/CustomTool.h"
#include "AppShell/Stores/ImageSaveManager.h"
#include "AppShell/Stores/UserDefaultKeys.h"
#include "AppShell/Stores/UserDefaults.h"
#include "AppShell/Widgets/UnitTypeStrip.h"
#include "AppShell/Helpers/MyInfoModel.h"
#include "Wallet/Referral/RecommendViewController.h"
#include "Wallet/Shares/PrizeToShareViewController.h"

NationalMarketingViewController::NationalMarketingViewController() = default;

void NationalMarketingViewController::loadView()
{
    buildNationalMarketingViewController(this);
}

void NationalMarketingViewController::viewDidLoad()
{
    WalletMenuViewController::viewDidLoad();
    setTitle(QStringLiteral("全民营销"));
    const kit::Value loginData = UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::loginData);
    userNameLab->setText(MyInfoModel::displayName(loginData, UserDefaults::readBool(UserDefaultKey::islogin)));
    showAvatar();
}

// Reads the login data anew on each call, so the address follows what is stored at that moment.
QString NationalMarketingViewController::avatarAddress()
{
    const kit::Value loginData = UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::loginData);
    return UnitTypeStrip::pictureAddress(MyInfoModel::headPicturePath(loginData));
}

void NationalMarketingViewController::showAvatar()
{
    // Off Wi-Fi with pictures only on Wi-Fi, and without a picture, the layout's picture stays.
    const QString address = avatarAddress();
    // The address is tested first, so the picture rule is asked only when there is something to
    // load.
    if (address.isEmpty() || !CustomTool::shouldLoadPictures())
        return;
    ImageSaveManager().showWithUrlPath(avatarImage, address, SAVE_IMAGE_MODULE_NEW_HOUSE_DETAIL, avatarImage->image());
}

QString NationalMarketingViewController::rowTitle(int section) const
{
    switch (section) {
    case 0: return QStringLiteral("客户推荐");
    case 1: return QStringLiteral("有奖分享");
    case 2: return QStringLiteral("老带新");
    default: return QString();
    }
}

QString NationalMarketingViewController::rowPicture(int section) const
{
    switch (section) {
    case 0: return QStringLiteral("customer_recommand");
    case 1: return QStringLiteral("share_of_price");
    case 2: return QStringLiteral("old_to_new");
    default: return QString();
    }
}

void NationalMarketingViewController::openRow(kit::NavigationController& navigation, int section)
{
    if (section == 1) {
        navigation.pushViewController(std::make_shared<PrizeToShareViewController>(), true);
        return;
    }
    auto list = std::make_shared<RecommendViewController>();
    // The type is not the section number: section 0 gives type 2, section 2 gives type 1. It is
    // set before the push because the list uses it for its title and its first request as the view
    // loads.
    list->setType(section == 0 ? 2 : 1);
    navigation.pushViewController(list, true);
}
