/*
 * Builds the screen's view: one table that follows the page's size, clear and without separators,
 * so that the feed ground shows between the cards the cells draw for themselves.
 */
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "Wallet/RedPacket/MyRedPacketVC.h"

void buildMyRedPacketVC(MyRedPacketVC* screen)
{
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::feedGround);
    auto* table = new kit::TableView(AppStyle::Page::frame(), kit::TableView::Style::Plain);
    table->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight);
    table->setBackgroundColor(AppStyle::Colour::clear);
    table->setSeparatorStyle(kit::TableView::SeparatorStyle::None);
    root->addSubview(table);
    screen->itemTableView = table;
    screen->setView(root);
}
