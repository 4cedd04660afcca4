// Where the order forms' choice list stands: centred on the screen, at most 300 points of rows.
#include "Deal/Booking/DealChoiceListModel.h"
#include "Deal/Booking/PurchaseViewControllerModel.h"

#include <gtest/gtest.h>

namespace {

TEST(ChoiceListModel, CentredAndCappedAtSixRows)
{
    // Rows are 50 points high and the list keeps 20 points free on each side. On a 320 by 568
    // screen, 3 rows need 150, so the top is (568 - 150) / 2 = 209. With 9 rows the content is 450
    // but the frame stays at 300, which puts the top at 134.
    const struct {
        QSizeF screen;
        int rows;
        QRectF list;
        double content;
    } cases[] = {
        {{320, 568}, 3, {20, 209, 280, 150}, 150}, {{320, 568}, 6, {20, 134, 280, 300}, 300},
        {{320, 568}, 9, {20, 134, 280, 300}, 450}, {{375, 667}, 1, {20, 308.5, 335, 50}, 50},
        {{320, 568}, 0, {20, 284, 280, 0}, 0},
    };
    for (const auto& c : cases) {
        const DealChoiceListModel place(c.screen, c.rows);
        EXPECT_EQ(place.listFrame(), c.list) << c.rows;
        EXPECT_EQ(place.contentHeight(), c.content) << c.rows;
        EXPECT_EQ(place.titleFrame(), QRectF(c.list.x(), c.list.y() - 40, c.list.width(), 40)) << c.rows;
    }
    const DealChoiceListModel place(QSizeF(320, 568), 9);
    // Row frames are measured from the top of the content, not the screen: 8 * 50 = 400, past the
    // 300 points visible at once.
    EXPECT_EQ(place.rowFrame(8), QRectF(0, 400, 280, 50));
    EXPECT_FALSE(place.hasLineAbove(0));
    EXPECT_TRUE(place.hasLineAbove(1));
}

TEST(RefusedPageModel, TheServersReasonOrThePagesOwn)
{
    PurchaseViewControllerModel model;
    EXPECT_EQ(model.reasonText(), QStringLiteral("该房源暂时无法认购，请选择其他房源"));
    // A message of blanks alone counts as no message, so the default reason stays.
    model.setMessage(QStringLiteral("  "));
    EXPECT_EQ(model.reasonText(), PurchaseViewControllerModel::kDefaultReason);
    model.setMessage(QStringLiteral("该房源已被认购"));
    EXPECT_EQ(model.reasonText(), QStringLiteral("该房源已被认购"));
}

}  // namespace
