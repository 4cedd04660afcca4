/*
 * Gives the pay result pages their common behaviour: the bar and back button, the order's figures,
 * and the way back through the navigation stack. A derived page supplies its targets and whether a
 * return is announced; the back action turns these into a stack position through
 * PayOrder::backTarget and pops to it. The outlets must be filled by the layout before the order
 * is shown.
 */
#include "Deal/Payment/PayResultPage.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Shell/QVNotifications.h"
#include "Deal/Offers/FavorableDetailViewController.h"
#include "Deal/Offers/PreferentialInfoViewController.h"
#include "Deal/Payment/OrderDetailViewController.h"
#include "House/ProjectPage/HouseDetailViewController.h"
#include "House/ProjectRooms/HousingDetailsVC.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Tap.h"

using kit::Value;

namespace {

// Each instance is a plain function, so it fits the TargetTest pointer; the dynamic_cast also
// accepts classes derived from T.
template <class T>
bool targetIs(const kit::ViewController* screen)
{
    return dynamic_cast<const T*>(screen) != nullptr;
}

PayOrder::TargetTest screenOf(PayResultPageModel::ReturnTo target)
{
    using ReturnTo = PayResultPageModel::ReturnTo;
    switch (target) {
    case ReturnTo::OfferInfo: return targetIs<PreferentialInfoViewController>;
    case ReturnTo::OrderDetail: return targetIs<OrderDetailViewController>;
    case ReturnTo::OfferDetail: return targetIs<FavorableDetailViewController>;
    case ReturnTo::ProjectPage: return targetIs<HouseDetailViewController>;
    case ReturnTo::RoomPage: return targetIs<HousingDetailsVC>;
    }
    // The switch has a case for every ReturnTo, so a new enumerator needs one too: backTarget
    // calls each test without checking it for null.
    return nullptr;
}

}  // namespace

PayResultPage::PayResultPage(PayOrderKind kind) : kind_(kind) {}

std::vector<PayOrder::TargetTest> PayResultPage::screensOf(const std::vector<PayResultPageModel::ReturnTo>& targets)
{
    std::vector<PayOrder::TargetTest> screens;
    screens.reserve(targets.size());
    for (const PayResultPageModel::ReturnTo target : targets)
        screens.push_back(screenOf(target));
    return screens;
}

// The bar's button and the page's own lead to the same action, so both ways back follow the same
// targets.
void PayResultPage::dressResultPage()
{
    AppStyle::PushedBar bar;
    bar.back = [this](kit::Button* sender) { leftBarBtnAction(sender); };
    AppStyle::dressPushedScreen(this, QStringLiteral("支付结果"), bar);
    kit::onTap(btn_back, this, &PayResultPage::leftBarBtnAction);
}

// Only the address label may be missing; the other four are written unchecked. The wrap is worked
// out from the address label's current font and width, so the label must have its final size by
// now.
void PayResultPage::showOrder(const Value& order, const QString& goodsKey)
{
    const PayResultPageModel::OrderBlock block = PayResultPageModel::orderOf(order, goodsKey);
    if (label_address) {
        label_address->setText(
            PayResultPageModel::wrappedAddress(block.address, label_address->font(), label_address->width()));
    }
    label_userName->setText(block.buyer);
    label_userID->setText(block.cardNumber);
    label_productName->setText(block.goods);
    label_buyMoney->setText(block.amount);
}

// The raw pointers serve only this search, and the vector keeps the stack's order, so the index
// found is valid for viewControllers() as well.
int PayResultPage::backTargetIndex() const
{
    kit::NavigationController* navigation = navigationController();
    if (!navigation)
        return -1;
    std::vector<const kit::ViewController*> stack;
    for (const auto& screen : navigation->viewControllers())
        stack.push_back(screen.get());
    return PayOrder::backTarget(stack, targets());
}

void PayResultPage::leftBarBtnAction(kit::Button*)
{
    kit::NavigationController* navigation = navigationController();
    const int index = backTargetIndex();
    // Without a navigation controller or a screen to return to, the tap does nothing and posts
    // nothing.
    if (!navigation || index < 0)
        return;
    kit::ViewController* target = navigation->viewControllers()[static_cast<size_t>(index)].get();
    // Posted before the pop, while this page is still on the stack and can answer postsOnReturn.
    if (postsOnReturn())
        kit::NotificationCenter::defaultCenter().post(QVNotification::UPDATE_PAY_STATE_NOTIFICATION);
    navigation->popToViewController(target, true);
}
