#pragma once

#include <QString>

// What the orders screen decides without its widgets: its three tabs (1 all, 2 paid, 3 unpaid, as
// the screen counts them), where each shows in the strip (all, unpaid, paid from the left), the
// status each asks the server for and what an empty tab says.
namespace MyOrdersViewControllerModel {

inline constexpr int kTabCount = 3;

// The tab's place in the strip, from 0 at the left; the tab at a place.
int placeOf(int tab);
int tabAt(int place);
// The request's order status: "0" all, "1" paid, "2" unpaid.
QString status(int tab);
// "暂无订单", "暂无已付款订单", "暂无待付款订单".
QString emptyText(int tab);

}  // namespace MyOrdersViewControllerModel
