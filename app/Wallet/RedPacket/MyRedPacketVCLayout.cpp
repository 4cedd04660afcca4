#include "AppShell/Style/AppStyle.h"
#include "User/PageUnderBar.h"
#include "Wallet/RedPacket/MyRedPacketVC.h"

void buildMyRedPacketVC(MyRedPacketVC* screen)
{
    kit::View* root = PageUnderBar::root(AppStyle::Colour::feedGround);
    auto* table = new kit::TableView(PageUnderBar::frame(), kit::TableView::Style::Plain);
    table->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight);
    table->setBackgroundColor(AppStyle::Colour::clear);
    table->setSeparatorStyle(kit::TableView::SeparatorStyle::None);
    root->addSubview(table);
    screen->itemTableView = table;
    screen->setView(root);
}
