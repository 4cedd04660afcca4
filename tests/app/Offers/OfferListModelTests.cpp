// The offer list's rules without its widgets: what a project's or the city's requests send, what a
// tab says empty and what a row opens, and how the flash-sale countdown's seconds reach rows that
// are read late, come with a later page or with a new first page.
#include "Deal/Offers/OfferCountdown.h"
#include "Deal/Offers/PreferentialViewControllerModel.h"

#include <gtest/gtest.h>

using kit::Value;
using ListModel = PreferentialViewControllerModel;

namespace {

Value runningSale(int seconds)
{
    return Value::dictionary({{"stype", 2}, {"surplustime", seconds}});
}

}  // namespace

TEST(OfferListModel, TheCityOrAProjectAndEachTab)
{
    ListModel model;
    EXPECT_FALSE(model.hidParameter().isString()) << "the city's list names no project";
    EXPECT_FALSE(model.htypeParameter().isString());
    model.setProject("12", "1");
    EXPECT_EQ(model.hidParameter().toString(), "12");
    EXPECT_EQ(model.htypeParameter().toString(), "1");

    EXPECT_EQ(ListModel::emptyText(ListModel::GroupPurchases), "暂无团购活动，敬请期待");
    EXPECT_EQ(ListModel::emptyText(ListModel::FlashSales), "暂无秒杀活动，敬请期待");
    EXPECT_EQ(ListModel::emptyText(ListModel::Coupons), "暂无优惠活动，敬请期待");
    EXPECT_EQ(ListModel::opens(ListModel::FlashSales), ListModel::Opens::OfferDetail);
    EXPECT_EQ(ListModel::opens(ListModel::GroupPurchases), ListModel::Opens::GroupDetail);
    EXPECT_EQ(ListModel::opens(ListModel::Coupons), ListModel::Opens::CouponDetail);
}

TEST(OfferListModel, ARowReadLateHasEverySecondSinceItCame)
{
    ListModel model;
    Value rows = Value::array({runningSale(100), runningSale(50)});
    EXPECT_FALSE(OfferCountdown::hasFields(model.countedRow(rows, 0))) << "no second has passed yet";
    model.tick(rows);
    model.tick(rows);
    model.tick(rows);
    // The first second shows what the server said, each later one a second less.
    EXPECT_EQ(OfferCountdown::remaining(model.countedRow(rows, 0)), 98);
    EXPECT_EQ(OfferCountdown::remaining(model.countedRow(rows, 1)), 48) << "a row off screen catches up when read";
    EXPECT_EQ(OfferCountdown::remaining(model.countedRow(rows, 1)), 48) << "a second read steps nothing";

    // A later page joins the same rows: its rows start at the count of their arrival.
    rows.append(runningSale(30));
    model.tick(rows);
    model.countAllRows(rows);
    EXPECT_EQ(OfferCountdown::remaining(rows.at(0)), 97) << "stepped in place";
    EXPECT_EQ(OfferCountdown::remaining(rows.at(2)), 30) << "its first second shows the server's own count";
    model.tick(rows);
    EXPECT_EQ(OfferCountdown::remaining(model.countedRow(rows, 2)), 29);

    // A new first page starts every row afresh, whatever the count.
    const Value fresh = Value::array({runningSale(10)});
    EXPECT_FALSE(OfferCountdown::hasFields(model.countedRow(fresh, 0)));
    model.tick(fresh);
    EXPECT_EQ(OfferCountdown::remaining(model.countedRow(fresh, 0)), 10);
}
