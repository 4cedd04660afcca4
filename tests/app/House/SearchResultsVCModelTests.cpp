// The search results' rules without widgets: the heading a reply's count gives, when the
// load-more footer hides, and where a tapped row leads.
#include "House/SearchResultsVCModel.h"

#include <gtest/gtest.h>

TEST(SearchResultsModel, TheCountGivesTheHeadingAndWhetherMoreCanLoad)
{
    SearchResultsVCModel model;
    // The heading quotes these conditions, but setting them is not enough: it has no value until a
    // count is set.
    model.setConditions("锦城");
    EXPECT_FALSE(model.heading().has_value()) << "no heading before a reply";
    model.setCount(12);
    EXPECT_EQ(model.heading(), "  以下是\"锦城\"搜索结果，共计12个楼盘");
    model.setCount(0);
    EXPECT_EQ(model.heading(), "  无\"锦城\"搜索结果，请重新搜索");
    EXPECT_EQ(model.noMatchText(), *model.heading());

    struct Case {
        qint64 shown, total;
        // Three outcomes: hide, show, or no value when the total gives no answer.
        std::optional<bool> hidden;
    };
    // 5 of 12 leaves more to load, so the footer shows; 12 or 15 of 12 hides it. A total of 0
    // gives no value, even with 5 rows shown.
    for (const Case& c : {Case{5, 12, false}, Case{12, 12, true}, Case{15, 12, true}, Case{0, 0, std::nullopt},
                          Case{5, 0, std::nullopt}})
        EXPECT_EQ(SearchResultsVCModel::footerHidden(c.shown, c.total), c.hidden) << c.shown << "/" << c.total;
}

TEST(SearchResultsModel, TheSourceFlagSaysWhereARowLeads)
{
    using Opens = SearchResultsVCModel::Opens;
    EXPECT_EQ(SearchResultsVCModel::opens(1), Opens::CompareList);
    EXPECT_EQ(SearchResultsVCModel::opens(2), Opens::RoomChoice);
    // Flags other than 1 and 2, a negative one included, fall back to the project page.
    for (int flag : {0, 3, -1})
        EXPECT_EQ(SearchResultsVCModel::opens(flag), Opens::ProjectPage) << flag;
}
