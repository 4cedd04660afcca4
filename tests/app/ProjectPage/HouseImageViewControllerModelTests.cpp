// The picture pager's rules without its widgets: the page it opens on, the counter, and a pinch
// that stretches only its own page by the change since its last step.
#include "House/ProjectPage/HouseImageViewControllerModel.h"

#include <gtest/gtest.h>

TEST(PicturePagerModel, OpensOnTheChosenPageWithinThePagesAndCountsFromOne)
{
    const struct {
        int pages;
        int chosen;
        int first;
    } cases[] = {{3, 1, 1}, {3, 7, 2}, {3, -2, 0}, {0, 4, 0}};
    for (const auto& c : cases) {
        HouseImageViewControllerModel model;
        QStringList urls;
        for (int i = 0; i < c.pages; ++i)
            urls << QStringLiteral("/p%1.jpg").arg(i);
        model.setImageUrls(urls);
        model.setSelectedIndex(c.chosen);
        EXPECT_EQ(model.firstPage(), c.first) << c.pages << " pages, chose " << c.chosen;
        EXPECT_EQ(model.counterText(2), QStringLiteral("2/%1").arg(c.pages));
        EXPECT_TRUE(model.pictureAddress(c.pages).isEmpty()) << "no page past the last";
    }
    EXPECT_EQ(HouseImageViewControllerModel::pageAt(0, 320), 1);
    EXPECT_EQ(HouseImageViewControllerModel::pageAt(640, 320), 3);
    EXPECT_EQ(HouseImageViewControllerModel::pageAt(100, 0), 1) << "a pager without width";
}

TEST(PicturePagerModel, APinchStretchesItsOwnPageByEachStepsChange)
{
    HouseImageViewControllerModel model;
    model.setImageUrls({"/a.jpg", "/b.jpg"});
    ASSERT_TRUE(model.pinched(1, 1.5));
    EXPECT_DOUBLE_EQ(model.verticalScale(1), 1.5);
    ASSERT_TRUE(model.pinched(1, 2.0));
    EXPECT_DOUBLE_EQ(model.verticalScale(1), 1.5 * 1.5);
    EXPECT_DOUBLE_EQ(model.verticalScale(0), 1.0) << "the other page stays";
    model.pinchEnded();
    EXPECT_DOUBLE_EQ(model.lastScale(), 1.0);
    // The next pinch starts from 1, not from where the last one ended.
    ASSERT_TRUE(model.pinched(0, 0.5));
    EXPECT_DOUBLE_EQ(model.verticalScale(0), 0.5);
    EXPECT_FALSE(model.pinched(2, 3.0)) << "a view that is no page";
    EXPECT_FALSE(model.pinched(-1, 3.0));
    EXPECT_DOUBLE_EQ(model.verticalScale(2), 1.0);
    // New pictures start unstretched.
    model.setImageUrls({"/c.jpg"});
    EXPECT_DOUBLE_EQ(model.verticalScale(0), 1.0);
}
