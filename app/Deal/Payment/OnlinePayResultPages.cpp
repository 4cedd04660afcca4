/*
 * Picks the result page for an online payment and gives the pages their shared behaviour. make
 * turns an order kind and a result into one of the named classes, whose constructors pass both
 * values down to here. The base class learns through targets and postsOnReturn where to return and
 * whether to post, and both answers follow from those two values.
 */
#include "Deal/Payment/OnlinePayResultPages.h"

#include "kit/ui/NavigationController.h"
#include "kit/ui/Tap.h"

void buildOnlinePayResultVC(OnlinePayResultVC* page);

kit::Ref<OnlinePayResultVC> OnlinePayResultVC::make(PayOrderKind kind, bool success)
{
    switch (kind) {
    case PayOrderKind::Coupon:
        // One branch is converted to the base reference by hand: pointers to two sibling classes
        // have no common type, and the conditional would not compile without it.
        return success ? kit::Ref<OnlinePayResultVC>(std::make_shared<PreferentialOnlinePayVC>())
                       : std::make_shared<PreferentialOnlinePayErrorVC>();
    case PayOrderKind::FlashSale:
        return success ? kit::Ref<OnlinePayResultVC>(std::make_shared<SecondSkillOnlinePayVC>())
                       : std::make_shared<SecondOnlinePayErrorVC>();
    case PayOrderKind::RoomNumber:
        return success ? kit::Ref<OnlinePayResultVC>(std::make_shared<BayNumOnlinePayVC>())
                       : std::make_shared<BayNumOnlinePayErrorVC>();
    case PayOrderKind::RoomSubscription:
        return success ? kit::Ref<OnlinePayResultVC>(std::make_shared<RoomOnlinePayVC>())
                       : std::make_shared<RoomOnlinePayErrorVC>();
    case PayOrderKind::None: break;
    }
    // Reached for None and for a number cast to the enum that matches no case, so callers must
    // check for null.
    return nullptr;
}

OnlinePayResultVC::OnlinePayResultVC(PayOrderKind kind, bool success) : PayResultPage(kind), success_(success) {}

void OnlinePayResultVC::loadView()
{
    buildOnlinePayResultVC(this);
}

void OnlinePayResultVC::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    // The order sits under `data` in the kept reply, so dataDic has to be set before the view
    // loads.
    showOrder(dataDic_[QStringLiteral("data")], QStringLiteral("name"));
    dressResultPage();
    kit::onTap(btn_payAgain, this, &OnlinePayResultVC::payAgain);
}

std::vector<PayOrder::TargetTest> OnlinePayResultVC::targets() const
{
    return screensOf(PayResultPageModel::onlineTargets(kind(), success_));
}

bool OnlinePayResultVC::postsOnReturn() const
{
    return PayResultPageModel::onlineTells(success_);
}

void OnlinePayResultVC::payAgain(kit::Button*)
{
    // Pops a single screen, which uncovers the one this page was pushed over.
    if (kit::NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}
