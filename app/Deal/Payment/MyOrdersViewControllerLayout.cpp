/*
 * Builds the orders page: a tab strip at the top and three tables stacked in the same area under
 * it, of which only the first is visible at the start. The controller later switches tabs by
 * hiding and showing these tables.
 */
#include "Deal/Payment/MyOrdersViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "kit/ui/TableView.h"
#include "Deal/Payment/PaymentStyle.h"

void buildMyOrdersViewController(MyOrdersViewController* page)
{
    const QRectF area = AppStyle::Page::frame();
    constexpr double kTabHeight = 40;
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::page, AppStyle::Page::Stretch::No);
    // All on the left, unpaid in the middle, paid on the right.
    auto* tabs = new TabStrip(QRectF(0, area.top(), area.width(), kTabHeight),
                              {QStringLiteral("全部订单"), QStringLiteral("待付款"), QStringLiteral("已付款")},
                              PaymentStyle::orderTabs());
    tabs->setBackgroundColor(AppStyle::Colour::white);
    root->addSubview(tabs);
    page->tabs = tabs;
    for (size_t i = 0; i < page->tables.size(); ++i) {
        // Only the top edge moves: an area from 64 to 568 becomes 104 to 568, so the table ends
        // where the page does.
        auto* table = new kit::TableView(area.adjusted(0, kTabHeight, 0, 0));
        table->setBackgroundColor(AppStyle::Colour::page);
        table->setSeparatorStyle(kit::TableView::SeparatorStyle::None);
        table->setHidden(i != 0);
        root->addSubview(table);
        // Stored in tab order (all, paid, unpaid), which differs from the order of the strip's
        // titles.
        page->tables[i] = table;
    }
    page->mainTable = page->tables[0];
    page->setView(root);
}
