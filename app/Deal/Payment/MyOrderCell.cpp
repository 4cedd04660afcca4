/*
 * Fills an order row: the constructor has the layout create the labels and button once, and
 * configure then overwrites all their texts.
 */
#include "Deal/Payment/MyOrderCell.h"

#include "Deal/Payment/MyOrderCellModel.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"

void buildMyOrderCell(MyOrderCell* cell);

MyOrderCell::MyOrderCell() : kit::TableViewCell(Style::Default, kIdentifier)
{
    buildMyOrderCell(this);
}

void MyOrderCell::configure(const kit::Value& order)
{
    // A reused row shows nothing of the order it showed before.
    const MyOrderCellModel::Texts texts = MyOrderCellModel::texts(order);
    builtNameLab->setText(texts.building);
    goodsNameLab->setText(texts.goods);
    goodsNumLab->setText(texts.count);
    goodsPriceLab->setText(texts.unitPrice);
    totalPriceLab->setText(texts.total);
    payBtn->setTitle(texts.state);
    // Set on both outcomes, so a cell that last showed a disabled state can become enabled again.
    payBtn->setEnabled(texts.stateEnabled);
}
