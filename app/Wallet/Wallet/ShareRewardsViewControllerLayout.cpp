/*
 * Takes the shared list page and builds the tabs that head its table. The header is not added to a
 * view here: it goes to heardView, which the controller returns as the section header.
 */
#include "Wallet/Wallet/ShareRewardsViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "Wallet/WalletLayout.h"
#include "Wallet/Wallet/WalletStyle.h"

void buildShareRewardsViewController(ShareRewardsViewController* controller)
{
    const double width = AppStyle::Page::frame().width();
    const WalletLayout::ListPage page = WalletLayout::listPage();
    kit::View* root = page.root;
    kit::TableView* table = page.table;
    controller->mainTable = table;

    // The tabs on white, the marker under the chosen one; below them the page's grey.
    auto* header = new kit::View(QRectF(0, 0, width, ShareRewardsViewController::kTabsHeight + 20));
    // Of its 69 points the white band covers the upper 49; the lower 20 show this grey as the gap
    // above the rows.
    header->setBackgroundColor(AppStyle::Colour::page);
    auto* tabs = new kit::View(QRectF(0, 0, width, ShareRewardsViewController::kTabsHeight));
    tabs->setBackgroundColor(AppStyle::Colour::white);
    header->addSubview(tabs);
    // The lowest half point of the band, 48.5 to 49. It is added before the strip, which therefore
    // lies over it.
    auto* line = new kit::View(QRectF(0, ShareRewardsViewController::kTabsHeight - 0.5, width, 0.5));
    line->setBackgroundColor(AppStyle::Colour::hairline);
    tabs->addSubview(line);
    auto* strip = new TabStrip(QRectF(0, 0, width, ShareRewardsViewController::kTabsHeight),
                               {QStringLiteral("已领取"), QStringLiteral("未领取")}, WalletStyle::rewardTabs());
    tabs->addSubview(strip);
    controller->tabStrip = strip;
    controller->heardView = header;
    controller->setView(root);
}
