/*
 * Supplies the wallet menu's rows and header to the base menu class through its overrides. The
 * section number alone ties a row's title, its picture and the screen it opens together, so the
 * three switches have to agree.
 */
#include "Wallet/Wallet/MYwalletViewController.h"

#include "AppShell/Helpers/CellText.h"
#include "AppShell/Stores/UserDefaultKeys.h"
#include "AppShell/Stores/UserDefaults.h"
#include "Deal/Payment/PaySecurityViewController.h"
#include "Wallet/Wallet/MyBillViewController.h"
#include "Wallet/Wallet/ShareRewardsViewController.h"

MYwalletViewController::MYwalletViewController() = default;

void MYwalletViewController::loadView()
{
    buildMYwalletViewController(this);
}

void MYwalletViewController::viewDidLoad()
{
    WalletMenuViewController::viewDidLoad();
    setTitle(QStringLiteral("我的钱包"));
}

// A new or moved row needs the same change in rowPicture and openRow, or a title would open
// another row's screen. A section outside 0 to 2 gives an empty text.
QString MYwalletViewController::rowTitle(int section) const
{
    switch (section) {
    case 0: return QStringLiteral("我的账单");
    case 1: return QStringLiteral("分享奖励");
    case 2: return QStringLiteral("支付账户与安全");
    default: return QString();
    }
}

QString MYwalletViewController::rowPicture(int section) const
{
    switch (section) {
    case 0: return QStringLiteral("MYwallet_ZD.png");
    case 1: return QStringLiteral("MYwallet_SJL.png");
    case 2: return QStringLiteral("MYwallet_AQ.png");
    default: return QString();
    }
}

kit::View* MYwalletViewController::menuHeaderView()
{
    // The name is read each time the header is asked for: a sign-in in between shows.
    const kit::Value loginData = UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::loginData);
    // The name is filled in only while the label exists; the header view is returned either way.
    if (userNameLab)
        userNameLab->setText(CellText::changeString(loginData[QStringLiteral("nickname")]));
    return heardView;
}

// Each tap makes a new screen, so nothing carries over from the last visit: the bill, for one, is
// requested again each time it is opened.
void MYwalletViewController::openRow(kit::NavigationController& navigation, int section)
{
    switch (section) {
    case 0: navigation.pushViewController(std::make_shared<MyBillViewController>(), true); break;
    case 1: navigation.pushViewController(std::make_shared<ShareRewardsViewController>(), true); break;
    case 2: navigation.pushViewController(std::make_shared<PaySecurityViewController>(), true); break;
    default: break;
    }
}
