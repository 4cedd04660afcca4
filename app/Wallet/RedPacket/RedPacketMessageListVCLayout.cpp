#include "AppShell/Style/AppStyle.h"
#include "User/PageUnderBar.h"
#include "Wallet/RedPacket/RedPacketMessageListVC.h"

void buildRedPacketMessageListVC(RedPacketMessageListVC* screen)
{
    kit::View* root = PageUnderBar::root(AppStyle::Colour::feedGround);
    auto* table = new kit::TableView(PageUnderBar::frame(), kit::TableView::Style::Plain);
    table->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight);
    table->setBackgroundColor(AppStyle::Colour::clear);
    table->setSeparatorStyle(kit::TableView::SeparatorStyle::None);
    table->setTableFooterView(new kit::View(QRectF(0, 0, table->frame().width(), 0)));
    root->addSubview(table);
    screen->myTableView = table;
    screen->setView(root);
}
