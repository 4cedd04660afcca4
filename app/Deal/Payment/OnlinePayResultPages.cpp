#include "Deal/Payment/OnlinePayResultPages.h"

#include "Deal/Offers/FavorableDetailViewController.h"
#include "Deal/Payment/OrderDetailViewController.h"
#include "Deal/Offers/PreferentialInfoViewController.h"
#include "House/ProjectPage/HouseDetailViewController.h"
#include "House/ProjectRooms/HousingDetailsVC.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Tap.h"

void buildOnlinePayResultVC(OnlinePayResultVC* page);

kit::Ref<OnlinePayResultVC> OnlinePayResultVC::make(PayOrderKind kind, bool success)
{
    switch (kind) {
    case PayOrderKind::Coupon:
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
    showOrder(dataDic_[QStringLiteral("data")], QStringLiteral("name"));
    dressResultPage();
    kit::onTap(btn_payAgain, this, &OnlinePayResultVC::payAgain);
}

std::vector<PayOrder::TargetTest> OnlinePayResultVC::targets() const
{
    switch (kind()) {
    case PayOrderKind::Coupon:
        return {targetIs<PreferentialInfoViewController>, targetIs<OrderDetailViewController>,
                targetIs<FavorableDetailViewController>};
    case PayOrderKind::FlashSale:
        return {targetIs<PreferentialInfoViewController>, targetIs<OrderDetailViewController>};
    case PayOrderKind::RoomNumber: return {targetIs<HouseDetailViewController>, targetIs<OrderDetailViewController>};
    case PayOrderKind::RoomSubscription:
        if (success_)
            return {targetIs<HousingDetailsVC>};
        return {targetIs<PreferentialInfoViewController>, targetIs<HousingDetailsVC>};
    case PayOrderKind::None: break;
    }
    return {};
}

bool OnlinePayResultVC::postsOnReturnTo(const kit::ViewController* target) const
{
    if (!success_)
        return false;
    // The flash sale's page tells only an order detail; the offer detail it may return to shows no
    // payment state.
    if (kind() == PayOrderKind::FlashSale)
        return targetIs<OrderDetailViewController>(target);
    return true;
}

void OnlinePayResultVC::payAgain(kit::Button*)
{
    if (kit::NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}
