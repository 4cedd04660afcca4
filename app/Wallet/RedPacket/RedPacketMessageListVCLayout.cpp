/*
 * Builds the red-packet list's view tree: one plain table over the page frame, on the feed
 * ground's colour. The table reaches the screen through its myTableView outlet, and the root is
 * handed over last, once it is complete.
 */
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "Wallet/RedPacket/RedPacketMessageListVC.h"

void buildRedPacketMessageListVC(RedPacketMessageListVC* screen)
{
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::feedGround);
    auto* table = new kit::TableView(AppStyle::Page::frame(), kit::TableView::Style::Plain);
    table->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight);
    table->setBackgroundColor(AppStyle::Colour::clear);
    table->setSeparatorStyle(kit::TableView::SeparatorStyle::None);
    table->setTableFooterView(new kit::View(QRectF(0, 0, table->frame().width(), 0)));
    root->addSubview(table);
    screen->myTableView = table;
    screen->setView(root);
}
