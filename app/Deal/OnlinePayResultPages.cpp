/*
 * Creates and runs the result page shown after an online payment. The make function maps an order
 * kind and a result to a page class, and the classes differ only in the two values they pass to
 * the shared base. The caller sets the order reply before the view loads, because viewDidLoad
 * reads it once and requests nothing itself. On the way back, the kind and the result decide which
 * screens count as targets and whether the pay state notification is posted before the pop.
 */
#include "Deal/OnlinePayResultPages.h"

#include "AppShell/AppStyle.h"
#include "AppShell/QVNotifications.h"
#include "Deal/FavorableDetailViewController.h"
#include "Deal/OrderDetailViewController.h"
#include "Deal/PreferentialInfoViewController.h"
#include "House/ProjectPage/HouseDetailViewController.h"
#include "House/ProjectRooms/HousingDetailsVC.h"
#include "kit/foundation/Format.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Tap.h"

using kit::Value;

namespace {

// Has the shape of a PayOrder::TargetTest, so targets() can list screen types as values.
// Subclasses of T match too.
template <class T>
bool resultTargetIs(const kit::ViewController* screen)
{
    return dynamic_cast<const T*>(screen) != nullptr;
}

}  // namespace

void buildOnlinePayResultVC(OnlinePayResultVC* page);

kit::Ref<OnlinePayResultVC> OnlinePayResultVC::make(PayOrderKind kind, bool success)
{
    switch (kind) {
    case PayOrderKind::Coupon:
        // The explicit Ref to the base gives the conditional its type. The two page classes are
        // unrelated to each other, so their pointers alone would have no common type; the failure
        // branch then converts to the base.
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
    // Reached for None and for a number cast to PayOrderKind that fits no case. Callers have to
    // test for null, as paySuccess and payError of the payment screen do.
    return nullptr;
}

OnlinePayResultVC::OnlinePayResultVC(PayOrderKind kind, bool success) : kind_(kind), success_(success) {}

void OnlinePayResultVC::loadView()
{
    buildOnlinePayResultVC(this);
}

void OnlinePayResultVC::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    const Value data = dataDic_[QStringLiteral("data")];
    // Only the success layout creates the address label; on a failure page the pointer stays null.
    if (label_address)
        label_address->setText(
            kit::stringWithFormat(QStringLiteral("售楼处地址：%@"), {data[QStringLiteral("saleaddress")].toString()}));
    label_userName->setText(data[QStringLiteral("username")].toString());
    label_userID->setText(
        data[QStringLiteral("cardnumber")].isNothing() ? QString() : data[QStringLiteral("cardnumber")].description());
    label_productName->setText(data[QStringLiteral("name")].toString());
    label_buyMoney->setText(PayOrder::wholePrice(data[QStringLiteral("price")]));
    AppStyle::PushedBar bar;
    bar.back = [this](kit::Button* sender) { leftBarBtnAction(sender); };
    AppStyle::dressPushedScreen(this, QStringLiteral("支付结果"), bar);
    kit::onTap(btn_payAgain, this, &OnlinePayResultVC::payAgain);
    kit::onTap(btn_back, this, &OnlinePayResultVC::leftBarBtnAction);
}

std::vector<PayOrder::TargetTest> OnlinePayResultVC::targets() const
{
    switch (kind_) {
    case PayOrderKind::Coupon:
        return {resultTargetIs<PreferentialInfoViewController>, resultTargetIs<OrderDetailViewController>,
                resultTargetIs<FavorableDetailViewController>};
    case PayOrderKind::FlashSale:
        return {resultTargetIs<PreferentialInfoViewController>, resultTargetIs<OrderDetailViewController>};
    case PayOrderKind::RoomNumber:
        return {resultTargetIs<HouseDetailViewController>, resultTargetIs<OrderDetailViewController>};
    case PayOrderKind::RoomSubscription:
        // The one kind whose targets depend on the result: success lists HousingDetailsVC alone,
        // failure also lists PreferentialInfoViewController.
        if (success_)
            return {resultTargetIs<HousingDetailsVC>};
        return {resultTargetIs<PreferentialInfoViewController>, resultTargetIs<HousingDetailsVC>};
    case PayOrderKind::None: break;
    }
    return {};
}

// The result is tested before the kind: a failure page posts nothing for any kind, while a
// successful coupon, room number or room subscription page posts whichever screen it returns to.
bool OnlinePayResultVC::postsOnReturnTo(const kit::ViewController* target) const
{
    if (!success_)
        return false;
    // The flash sale's page tells only an order detail; the offer detail it may return to shows no
    // payment state.
    if (kind_ == PayOrderKind::FlashSale)
        return resultTargetIs<OrderDetailViewController>(target);
    return true;
}

// Gives a position in the current viewControllers(), so the stack must not change between this
// call and the use of the index.
int OnlinePayResultVC::backTargetIndex() const
{
    kit::NavigationController* navigation = navigationController();
    if (!navigation)
        return -1;
    std::vector<const kit::ViewController*> stack;
    for (const auto& screen : navigation->viewControllers())
        stack.push_back(screen.get());
    return PayOrder::backTarget(stack, targets());
}

void OnlinePayResultVC::leftBarBtnAction(kit::Button*)
{
    kit::NavigationController* navigation = navigationController();
    const int index = backTargetIndex();
    if (!navigation || index < 0)
        return;
    kit::ViewController* target = navigation->viewControllers()[static_cast<size_t>(index)].get();
    // Whether to post depends on the screen returned to, so the target is looked up first; the
    // post then goes out before the pop begins.
    if (postsOnReturnTo(target))
        kit::NotificationCenter::defaultCenter().post(QVNotification::UPDATE_PAY_STATE_NOTIFICATION);
    navigation->popToViewController(target, true);
}

// One step back is enough to reach the payment screen, because that screen pushes this page
// itself. The order is still held there, so paying again creates no new one.
void OnlinePayResultVC::payAgain(kit::Button*)
{
    if (kit::NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}
