#include "Deal/Payment/MyOrderCell.h"

#include "Deal/Payment/OrderDetailViewController.h"
#include "Deal/Payment/PayOrderKind.h"
#include "kit/foundation/Format.h"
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
    builtNameLab->setText(order[QStringLiteral("title")].toString());
    goodsNameLab->setText(order[QStringLiteral("name")].toString());
    goodsNumLab->setText(kit::stringWithFormat(QStringLiteral("%d"), {order[QStringLiteral("number")].intValue()}));
    goodsPriceLab->setText(OrderDetailViewController::unitPriceText(order[QStringLiteral("price")]));
    totalPriceLab->setText(OrderDetailViewController::unitPriceText(order[QStringLiteral("money")]));
    const PayOrder::OrderState state = PayOrder::orderState(order[QStringLiteral("state")]);
    payBtn->setTitle(state.known ? state.text : QString());
    payBtn->setEnabled(state.enabled);
}
