/*
 * Maps tabs to strip places, request statuses and empty texts.
 */
#include "Deal/Payment/MyOrdersViewControllerModel.h"

namespace MyOrdersViewControllerModel {

// The inverse of tabAt: tab 2 goes to place 2 and back. Unknown values fall to the first.
int placeOf(int tab)
{
    return tab == 2 ? 2 : tab == 3 ? 1 : 0;
}

int tabAt(int place)
{
    return place == 1 ? 3 : place == 2 ? 2 : 1;
}

QString status(int tab)
{
    return QString::number(tab - 1);
}

QString emptyText(int tab)
{
    return tab == 1 ? QStringLiteral("暂无订单")
        : tab == 2  ? QStringLiteral("暂无已付款订单")
                    : QStringLiteral("暂无待付款订单");
}

}  // namespace MyOrdersViewControllerModel
