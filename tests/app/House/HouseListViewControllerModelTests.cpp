// The recommendation list's rules without widgets: which screening request it sends, when the
// table is first drawn, the table's shape with and without recommendations, and a row's texts.
#include "House/HouseListViewControllerModel.h"
#include "AppShell/Stores/ProjectSummary.h"

#include <gtest/gtest.h>

using kit::Value;

// The expected value is text, one less than the htype: 1 gives "0" and 2 gives "1". Types 0 and 3
// must give no value at all, which is not the same as "0", so a default of "0" would fail here.
TEST(RecommendListModel, OnlyNewProjectsAndRemainingUnitsAreScreened)
{
    struct Case {
        int htype;
        std::optional<QString> remaining;
    };
    for (const Case& c : {Case{1, "0"}, Case{2, "1"}, Case{0, std::nullopt}, Case{3, std::nullopt}}) {
        HouseListViewControllerModel model;
        model.setHtype(c.htype);
        EXPECT_EQ(model.remainingUnits(), c.remaining) << c.htype;
    }
}

TEST(RecommendListModel, TheTableIsDrawnFromTheSecondReplyOn)
{
    // Each replyArrived() call both counts a reply and answers whether to draw, so the order of
    // these calls matters. The count stops at two: three replies leave repliesCounted() at 2.
    HouseListViewControllerModel model;
    EXPECT_FALSE(model.replyArrived());
    EXPECT_TRUE(model.replyArrived());
    EXPECT_TRUE(model.replyArrived()) << "a later page draws again";
    EXPECT_EQ(model.repliesCounted(), 2);
}

TEST(RecommendListModel, RecommendationsComeFirstInASectionOfTheirOwn)
{
    HouseListViewControllerModel model;
    PagedList& pages = model.pages();
    // Rows are handed in under the ticket of the load that begin() opened.
    const PagedList::Request request = pages.begin(PagedList::Load::More);
    pages.arrived(request.ticket, Value::array({Value::dictionary({{"hid", 1}}), Value::dictionary({{"hid", 2}})}));
    EXPECT_EQ(model.sections(), 1);
    EXPECT_FALSE(model.isNewsSection(0));
    EXPECT_EQ(model.rowsIn(0), 2);
    EXPECT_EQ(model.headerHeight(0), 5);

    // Without news the projects are section 0 with header 5. The first news entry pushes the same
    // two rows to section 1 with header 30, so a fixed section index would read the wrong list.
    model.addNews(Value::dictionary({{"title", "not a list"}}));
    EXPECT_EQ(model.sections(), 1) << "a reply of another shape adds nothing";
    model.addNews(Value::array({Value::dictionary({{"type", 1}, {"title", "开盘"}})}));
    EXPECT_EQ(model.sections(), 2);
    EXPECT_TRUE(model.isNewsSection(0));
    EXPECT_EQ(model.rowsIn(0), 1);
    EXPECT_EQ(model.rowsIn(1), 2);
    EXPECT_EQ(model.headerHeight(1), 30);
    EXPECT_FALSE(model.loadsMore()) << "two rows are less than a page";
}

TEST(RecommendListModel, ARowsTexts)
{
    EXPECT_EQ(HouseListViewControllerModel::badgeText(Value::dictionary({{"type", 1}})), "最新开盘");
    // The type may come as a number or as digits; both must match. Another number, an absent value
    // and null share the fallback badge.
    EXPECT_EQ(HouseListViewControllerModel::badgeText(Value::dictionary({{"type", "1"}})), "最新开盘");
    for (const Value& other : {Value(2), Value(), Value::null()})
        EXPECT_EQ(HouseListViewControllerModel::badgeText(Value::dictionary({{"type", other}})), "本期团购");

    EXPECT_EQ(HouseListViewControllerModel::titleText(Value::dictionary({{"title", "锦城"}})), "锦城");
    // Blanks alone count as no title.
    for (const Value& blank : {Value(), Value::null(), Value(""), Value("  ")})
        EXPECT_EQ(HouseListViewControllerModel::titleText(Value::dictionary({{"title", blank}})), "")
            << blank.description().toStdString();

    EXPECT_EQ(HouseListViewControllerModel::kindOf(Value::dictionary({{"htype", 2}})), ProjectKindShop);
    EXPECT_EQ(HouseListViewControllerModel::kindOf(Value::dictionary({{"htype", "3"}})), ProjectKindOffice);
    // Absent and null kinds fall back to residential.
    for (const Value& none : {Value(), Value::null()})
        EXPECT_EQ(HouseListViewControllerModel::kindOf(Value::dictionary({{"htype", none}})), ProjectKindResidential);
}
