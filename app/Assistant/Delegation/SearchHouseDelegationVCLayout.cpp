/*
 * Builds the delegation list's views in code and hands the pieces the controller works with back
 * through its outlets. The table fills the page above the consult bar, and the banner is added
 * after both, so it lies over the table's top edge instead of pushing the rows down. The root
 * becomes the controller's view last, when the outlets are already set.
 */
#include "Assistant/Delegation/SearchHouseDelegationVC.h"

#include "Assistant/Threads/AssistantThreadScreen.h"
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "Assistant/Delegation/DelegationStyle.h"

namespace {

constexpr double kListBarHeight = 44;

}  // namespace

void buildSearchHouseDelegationVC(SearchHouseDelegationVC* controller)
{
    const QRectF page = AppStyle::Page::frameAbove(kListBarHeight);
    const double width = page.width();
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::toolbar);

    auto* table = new kit::TableView(page);
    table->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight);
    table->setBackgroundColor(AppStyle::Colour::toolbar);
    table->setSeparatorStyle(kit::TableView::SeparatorStyle::None);
    root->addSubview(table);
    controller->tableView = table;

    // One call yields both outlets: the button is returned and the bar comes back through the
    // pointer.
    kit::View* bar = nullptr;
    controller->consultButton = buildConsultBar(root, &bar);
    controller->bottomBar = bar;

    auto* banner = AppStyle::label(root, QRectF(0, 0, width, 44), DelegationStyle::banner());
    banner->setBackgroundColor(AppStyle::Colour::bannerGround);
    banner->setHidden(true);
    controller->label_redPacket = banner;
    // The whole banner takes the tap; it slides and hides with the banner.
    banner->setUserInteractionEnabled(true);
    auto* bannerTap = new kit::Button(banner->bounds());
    bannerTap->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight);
    banner->addSubview(bannerTap);
    controller->btn_redPacket = bannerTap;

    controller->setView(root);
}
