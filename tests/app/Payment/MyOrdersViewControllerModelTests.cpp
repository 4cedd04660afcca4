// The orders screen's tabs without widgets: where each shows, what it asks for and what it says
// when empty.
#include "Deal/Payment/MyOrdersViewControllerModel.h"

#include <gtest/gtest.h>

namespace model = MyOrdersViewControllerModel;

TEST(OrderTabsModel, EachTabHasItsPlaceStatusAndEmptyText)
{
    const struct {
        int tab;
        int place;
        QString status;
        QString empty;
    } tabs[] = {{1, 0, "0", "暂无订单"}, {2, 2, "1", "暂无已付款订单"}, {3, 1, "2", "暂无待付款订单"}};
    for (const auto& tab : tabs) {
        SCOPED_TRACE(tab.tab);
        EXPECT_EQ(model::placeOf(tab.tab), tab.place);
        EXPECT_EQ(model::tabAt(tab.place), tab.tab);
        EXPECT_EQ(model::status(tab.tab), tab.status);
        EXPECT_EQ(model::emptyText(tab.tab), tab.empty);
    }
}
