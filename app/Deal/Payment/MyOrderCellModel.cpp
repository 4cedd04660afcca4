/*
 * Turns one order of the list into the texts a row shows, with no widget involved, so the cell
 * only has to copy them.
 */
#include "Deal/Payment/MyOrderCellModel.h"

#include "Deal/Payment/OrderDetailViewControllerModel.h"
#include "Deal/Payment/PayOrderKind.h"
#include "kit/foundation/Format.h"

namespace MyOrderCellModel {

Texts texts(const kit::Value& order)
{
    // Read once, so the title and the enabled flag come from the same state.
    const PayOrder::OrderState state = PayOrder::orderState(order[QStringLiteral("state")]);
    return {
        .building = order[QStringLiteral("title")].toString(),
        .goods = order[QStringLiteral("name")].toString(),
        .count = kit::stringWithFormat(QStringLiteral("%d"), {order[QStringLiteral("number")].intValue()}),
        .unitPrice = OrderDetailViewControllerModel::unitPriceText(order[QStringLiteral("price")]),
        .total = OrderDetailViewControllerModel::unitPriceText(order[QStringLiteral("money")]),
        .state = state.known ? state.text : QString(),
        .stateEnabled = state.enabled,
    };
}

}  // namespace MyOrderCellModel
