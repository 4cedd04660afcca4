// The market news screen's rules without widgets: the tab it opens on, the page a tab shows and the
// tab a settled swipe stands for.
#include "House/HouseNewToListVCModel.h"

#include <gtest/gtest.h>

namespace model = HouseNewToListVCModel;

TEST(NewsTabsModel, OpensOnTheTypesTabAndMapsTapsAndSwipesToTabs)
{
    EXPECT_EQ(model::titles(), (QStringList{"每日看点", "测评", "导购", "资讯"}));
    EXPECT_EQ(model::openingTab(1), 1);
    EXPECT_EQ(model::openingTab(4), 4);
    EXPECT_FALSE(model::openingTab(0)) << "a type outside the tabs opens on none";
    EXPECT_FALSE(model::openingTab(5));

    const struct {
        int tab;
        int page;
    } taps[] = {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {0, 3}, {9, 3}};
    for (const auto& tap : taps)
        EXPECT_EQ(model::pageOfTab(tap.tab), tap.page) << tap.tab;

    // A swipe that settles past the third page counts as the last tab, its notification carrying
    // the page's own place.
    const struct {
        int tag;
        int tab;
        QString object;
    } swipes[] = {{100, 1, "1"}, {102, 3, "3"}, {103, 4, "4"}, {104, 4, "5"}, {99, 4, "0"}};
    for (const auto& swipe : swipes) {
        SCOPED_TRACE(swipe.tag);
        EXPECT_EQ(model::tabOfSwipe(swipe.tag), swipe.tab);
        EXPECT_EQ(model::swipeObject(swipe.tag), swipe.object);
    }
}
