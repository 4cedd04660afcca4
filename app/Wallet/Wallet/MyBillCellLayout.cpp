#include "Wallet/Wallet/MyBillCell.h"

#include "AppShell/Style/AppStyle.h"
#include "Wallet/Wallet/WalletStyle.h"

void buildMyBillCell(MyBillCell* cell)
{
    cell->setFrame(QRectF(0, 0, 320, MyBillCell::kRowHeight));
    cell->setBackgroundColor(AppStyle::Colour::white);
    cell->setSelectionStyle(kit::TableViewCell::SelectionStyle::None);
    kit::View* c = cell->contentView();
    cell->userNane = AppStyle::label(c, QRectF(15, 10, 170, 24), WalletStyle::rowTitle());
    cell->path = AppStyle::label(c, QRectF(15, 38, 150, 22), WalletStyle::rowNote());
    cell->RUserLab = AppStyle::label(c, QRectF(15, 10, 100, 24), WalletStyle::rowTitle());
    cell->billYype = AppStyle::label(c, QRectF(185, 10, 36, 24), WalletStyle::billKind());
    cell->billDate = AppStyle::label(c, QRectF(221, 10, 84, 24), WalletStyle::billDate());
    cell->money = AppStyle::label(c, QRectF(165, 36, 140, 26), WalletStyle::billAmount());
}

void layoutMyBillCell(MyBillCell* cell, bool record)
{
    // An item: the kind beside its short date at the top right. A record: "支付宝账户" over its
    // state on the left, its long date at the top right.
    cell->billYype->setFrame(record ? QRectF(15, 38, 100, 22) : QRectF(185, 10, 36, 24));
    cell->billDate->setFrame(record ? QRectF(125, 10, 180, 24) : QRectF(221, 10, 84, 24));
}
