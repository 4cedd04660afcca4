/*
 * Dresses a pushed page and gives its navigation bar one button, whose tap writes a log line.
 */
#include "Wallet/Referral/OldAndNewViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "Wallet/WalletLayout.h"
#include "kit/foundation/Log.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/Tap.h"

OldAndNewViewController::OldAndNewViewController() = default;

void OldAndNewViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressShell(this, QStringLiteral("老带新"));
    AppStyle::dressPushedScreen(this, QStringLiteral("老带新"), 100);
    // The button has to exist before its tap is connected and the bar item wraps it. The page's
    // own QPointer does not keep it alive.
    myRecommendBtn = WalletLayout::barButton(QStringLiteral("我的推荐"), QSizeF(70, 44));
    kit::onTap(myRecommendBtn, this, &OldAndNewViewController::rightButtonPressed);
    navigationItem().setRightBarButtonItem(kit::BarButtonItem::withCustomView(myRecommendBtn));
}

void OldAndNewViewController::rightButtonPressed(kit::Button*)
{
    kit::log(QStringLiteral("我的推荐"));
}
