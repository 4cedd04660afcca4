#include "Deal/Booking/PurchaseViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "Deal/DealLayout.h"
#include "Deal/Payment/PayOrderKind.h"
#include "House/ProjectRooms/HouseRoomVC.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Tap.h"
#include "kit/ui/Window.h"

namespace {

bool refusedTargetIsRoomGrid(const kit::ViewController* screen)
{
    return dynamic_cast<const HouseRoomVC*>(screen) != nullptr;
}

}  // namespace

PurchaseViewController::PurchaseViewController() = default;

void PurchaseViewController::loadView()
{
    const QSizeF screen = kit::Window::screenSize();
    const double width = screen.width();
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::page, AppStyle::Page::Stretch::No);
    const double y = AppStyle::Metric::navigationBarBottom + 40;
    AppStyle::label(root, QRectF(20, y, width - 40, 30), AppStyle::text(18, AppStyle::Colour::title, Qt::AlignCenter),
                    QStringLiteral("认购未成功"));
    auto* why = AppStyle::label(root, QRectF(20, y + 40, width - 40, 44),
                                AppStyle::text(14, AppStyle::Colour::muted, Qt::AlignCenter));
    why->setNumberOfLines(2);
    why->setText(message_.isEmpty() ? QStringLiteral("该房源暂时无法认购，请选择其他房源") : message_);
    btn_chooseRoom = DealLayout::actionButton(root, y + 110, QStringLiteral("重新选房"));
    setView(root);
}

void PurchaseViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressPushedScreen(this, QStringLiteral("认购"));
    kit::onTap(btn_chooseRoom, this, &PurchaseViewController::chooseRoom);
}

void PurchaseViewController::chooseRoom(kit::Button*)
{
    kit::NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    std::vector<const kit::ViewController*> stack;
    for (const auto& screen : navigation->viewControllers())
        stack.push_back(screen.get());
    const int index = PayOrder::backTarget(stack, {refusedTargetIsRoomGrid});
    if (index >= 0)
        navigation->popToViewController(navigation->viewControllers()[static_cast<size_t>(index)].get(), true);
}
