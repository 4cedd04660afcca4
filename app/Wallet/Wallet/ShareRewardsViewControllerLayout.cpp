#include "Wallet/Wallet/ShareRewardsViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "Wallet/WalletLayout.h"
#include "Wallet/Wallet/WalletStyle.h"

namespace {

kit::Button* rewardTab(kit::View* parent, const QRectF& frame, const QString& title)
{
    auto* tab = new kit::Button(frame);
    AppStyle::buttonTitle(tab, AppStyle::Font::filterTab(), AppStyle::Colour::listText);
    tab->setTitle(title);
    tab->setTitleColor(AppStyle::Colour::price, kit::Control::Selected);
    tab->setTitleColor(AppStyle::Colour::price, kit::Control::Selected | kit::Control::Highlighted);
    parent->addSubview(tab);
    return tab;
}

}  // namespace

void buildShareRewardsViewController(ShareRewardsViewController* controller)
{
    const double width = AppStyle::Page::frame().width();
    const WalletLayout::ListPage page = WalletLayout::listPage();
    kit::View* root = page.root;
    kit::TableView* table = page.table;
    controller->mainTable = table;

    // The tabs on white, the marker under the chosen one; below them the page's grey.
    auto* header = new kit::View(QRectF(0, 0, width, ShareRewardsViewController::kTabsHeight + 20));
    header->setBackgroundColor(AppStyle::Colour::page);
    auto* tabs = new kit::View(QRectF(0, 0, width, ShareRewardsViewController::kTabsHeight));
    tabs->setBackgroundColor(AppStyle::Colour::white);
    header->addSubview(tabs);
    const double half = width / 2;
    controller->receiveBtn = rewardTab(tabs, QRectF(0, 0, half, 46), QStringLiteral("已领取"));
    controller->noReceive = rewardTab(tabs, QRectF(half, 0, half, 46), QStringLiteral("未领取"));
    auto* line = new kit::View(QRectF(0, ShareRewardsViewController::kTabsHeight - 0.5, width, 0.5));
    line->setBackgroundColor(AppStyle::Colour::hairline);
    tabs->addSubview(line);
    auto* marker =
        AppStyle::label(tabs, QRectF(0, ShareRewardsViewController::kTabsHeight - 3, half, 3), WalletStyle::noText());
    marker->setBackgroundColor(AppStyle::Colour::accent);
    controller->selectState = marker;
    controller->heardView = header;
    controller->setView(root);
}
