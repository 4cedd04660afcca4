/*
 * Shows why a room subscription was refused and offers the way back to choosing a room. loadView
 * leaves the widgets to buildPurchaseViewController, which must set label_reason and
 * btn_chooseRoom because viewDidLoad uses both. The reason is read from the model once, in
 * viewDidLoad, so setMessage has to be called before the view loads.
 */
#include "Deal/Booking/PurchaseViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "Deal/Payment/PayOrderKind.h"
#include "House/ProjectRooms/HouseRoomVC.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Tap.h"

namespace {

bool refusedTargetIsRoomGrid(const kit::ViewController* screen)
{
    return dynamic_cast<const HouseRoomVC*>(screen) != nullptr;
}

}  // namespace

void buildPurchaseViewController(PurchaseViewController* c);

PurchaseViewController::PurchaseViewController() = default;

void PurchaseViewController::loadView()
{
    buildPurchaseViewController(this);
}

void PurchaseViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressPushedScreen(this, QStringLiteral("认购"));
    label_reason->setText(model_.reasonText());
    kit::onTap(btn_chooseRoom, this, &PurchaseViewController::chooseRoom);
}

void PurchaseViewController::chooseRoom(kit::Button*)
{
    kit::NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    // Borrowed pointers in the order of the navigation stack, so the index found below is valid
    // for viewControllers() too.
    std::vector<const kit::ViewController*> stack;
    for (const auto& screen : navigation->viewControllers())
        stack.push_back(screen.get());
    const int index = PayOrder::backTarget(stack, {refusedTargetIsRoomGrid});
    // A negative index means there is no screen to return to, and the page stays.
    if (index >= 0)
        navigation->popToViewController(navigation->viewControllers()[static_cast<size_t>(index)].get(), true);
}
