/*
 * Builds the favourites screen's view tree: a root view, the tab strip and the table under it.
 * Both widgets are added to the root and stored in the controller's outlets before setView hands
 * the tree over.
 */
#include "User/MyLists/MymarksViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "User/MyLists/MyListsStyle.h"

namespace {

constexpr double kMarksTabHeight = 40;

}  // namespace

void buildMymarksViewController(MymarksViewController* controller)
{
    const QRectF page = AppStyle::Page::frame();
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::page, AppStyle::Page::Stretch::No);

    auto* menu = new TabStrip(QRectF(0, page.top(), page.width(), kMarksTabHeight),
                              {QStringLiteral("楼盘"), QStringLiteral("房源"), QStringLiteral("户型")},
                              MyListsStyle::marksTabs());
    menu->setBackgroundColor(AppStyle::Colour::white);
    menu->choose(0);
    root->addSubview(menu);
    controller->menuView = menu;

    // The table starts 40 plus a hairline below the page's top and keeps the other three edges, so
    // a thin line of the root shows under the strip.
    auto* table = new kit::TableView(page.adjusted(0, kMarksTabHeight + AppStyle::Metric::hairline, 0, 0));
    table->setBackgroundColor(AppStyle::Colour::page);
    // The separators start at the left edge.
    table->setSeparatorInset(kit::EdgeInsets{0, 0, 0, 0});
    root->addSubview(table);
    controller->mainTable = table;
    controller->setView(root);
}
