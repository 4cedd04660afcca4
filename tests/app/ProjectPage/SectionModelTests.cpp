// Which of the project page's sections show for a reply, without widgets: the sample server's
// projects of each kind (a rich residential project, a shop, an office, the seed's sparse
// project) and replies whose fields are JSON null, absent or of another type.
#include "House/ProjectPage/HouseDetailSectionModel.h"
#include "AppShell/Shell/ApiConfig.h"
#include "kit/testing/ServerFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using kit::Value;
using S = HouseDetailSection;
using Model = HouseDetailSectionModel;

namespace {

Value detailOf(const QString& hid, int htype)
{
    return kit::testing::SampleServer::shared().call(
        "app/v1/newhouse/show",
        Value::dictionary({{"hid", hid}, {"htype", htype}, {"i", 123456}, {"k", ClientKey()}}))["data"];
}

// The detail of the first listed project of a kind that passes the test (absent when none does).
Value findDetail(int htype, const std::function<bool(const Value&)>& wanted)
{
    const Value reply = kit::testing::SampleServer::shared().call(
        "app/v1/newhouse/list",
        Value::dictionary(
            {{"htype", htype}, {"currentpage", 1}, {"pagesize", 200}, {"i", 123456}, {"k", ClientKey()}}));
    for (const Value& row : reply["data"]["list"].elements()) {
        Value detail = detailOf(row["hid"].toString(), htype);
        if (wanted(detail))
            return detail;
    }
    return Value();
}

}  // namespace

TEST(ProjectPageSectionModel, SeededProjectsOfEachKind)
{
    // The seed's project with every section: all of them show, the comments one row each.
    const Value rich = findDetail(1, [](const Value& d) {
        return d["newfavorable"].isDictionary() && d["rownumber"].isDictionary() && d["housetype"].isArray() &&
            d["issandmap"].boolValue() && d["grade"].isDictionary() && d["comment"].count() > 0 &&
            d["averagepricechats"].count() > 0 && d["stnew"].isDictionary() && d["equalhouse"].isArray();
    });
    ASSERT_TRUE(rich.isDictionary()) << "the seed has a project with every section";
    const Model full = Model::fromDetail(rich, 1);
    EXPECT_EQ(full.shown(),
              (std::vector<S>{S::Summary, S::Offer, S::Queue, S::UnitTypes, S::SitePlan, S::Rating, S::Comments, S::Map,
                              S::Chart, S::Dynamic, S::SameArea}));
    EXPECT_EQ(full.rows(S::Comments), static_cast<int>(rich["comment"].count()));
    EXPECT_DOUBLE_EQ(full.rowHeight(S::Rating, 0), 105);
    EXPECT_DOUBLE_EQ(full.headerHeight(S::Rating), Model::kHeaderHeight);

    // The seed's sparse project: its optional sections null or empty; ratings and comments show
    // their empty rows, 44 high.
    const Value sparse = findDetail(1, [](const Value& d) {
        return d["newfavorable"].isNull() && d["housetype"].isNull() && d["comment"].count() == 0 &&
            !d.contains("coordinate");
    });
    ASSERT_TRUE(sparse.isDictionary()) << "the seed has a sparse project";
    const Model few = Model::fromDetail(sparse, 1);
    EXPECT_EQ(few.shown(), (std::vector<S>{S::Summary, S::Rating, S::Comments, S::Map}));
    EXPECT_DOUBLE_EQ(few.rowHeight(S::Rating, 0), 44);
    EXPECT_DOUBLE_EQ(few.rowHeight(S::Comments, 0), 44);
    EXPECT_DOUBLE_EQ(few.headerHeight(S::Rating), Model::kHidden);

    // A shop and an office: never a site plan, ratings or comments, whatever their reply holds.
    for (int htype : {2, 3}) {
        const Value detail = findDetail(htype, [](const Value& d) { return d.isDictionary(); });
        ASSERT_TRUE(detail.isDictionary()) << "the seed has projects of kind " << htype;
        const Model model = Model::fromDetail(detail, htype);
        for (S section : {S::SitePlan, S::Rating, S::Comments}) {
            EXPECT_EQ(model.rows(section), 0) << htype;
            EXPECT_LT(model.headerHeight(section), 0.01) << htype;
        }
        EXPECT_FALSE(model.hasHeaderView(S::SitePlan));
        EXPECT_EQ(model.rows(S::Summary), 1);
        EXPECT_EQ(model.rows(S::Map), 1);
        EXPECT_EQ(model.rows(S::UnitTypes), detail["housetype"].isNull() ? 0 : 1) << htype;
    }
}

TEST(ProjectPageSectionModel, NullAbsentAndMistypedFields)
{
    struct Case {
        const char* name;
        Value detail;
        std::vector<S> shown;
    };
    const Value null = Value::null();
    const Case cases[] = {
        // Only JSON null hides a section: an absent key counts as sent.
        {"every key null",
         Value::dictionary({{"newfavorable", null},
                            {"rownumber", null},
                            {"housetype", null},
                            {"issandmap", null},
                            {"grade", null},
                            {"comment", null},
                            {"averagepricechats", null},
                            {"stnew", null},
                            {"equalhouse", null},
                            {"lineuser", null}}),
         {S::Summary, S::Rating, S::Comments, S::Map}},
        {"no keys at all",
         Value::dictionary(),
         {S::Summary, S::Offer, S::Queue, S::UnitTypes, S::Rating, S::Comments, S::Map, S::Dynamic, S::SameArea}},
        // Ratings need a non-empty dictionary, comments and the chart a non-empty list.
        {"empty and mistyped lists",
         Value::dictionary({{"newfavorable", null},
                            {"rownumber", null},
                            {"housetype", null},
                            {"stnew", null},
                            {"equalhouse", null},
                            {"grade", Value::dictionary()},
                            {"comment", "3"},
                            {"averagepricechats", Value::dictionary({{"AveragePrice", 1}})},
                            {"issandmap", "1"}}),
         {S::Summary, S::SitePlan, S::Rating, S::Comments, S::Map}},
        // Not a dictionary at all: only what every page shows.
        {"a list for a detail", Value::array({1, 2}), {S::Summary, S::Rating, S::Comments, S::Map}},
        {"nothing", Value(), {S::Summary, S::Rating, S::Comments, S::Map}},
    };
    for (const Case& c : cases) {
        const Model model = Model::fromDetail(c.detail, 1);
        EXPECT_EQ(model.shown(), c.shown) << c.name;
        EXPECT_EQ(model.rows(S::Comments), 1) << c.name << ": the empty comments row";
        EXPECT_FALSE(model.hasGrade) << c.name;
        EXPECT_FALSE(model.isContatinChart) << c.name;
    }
    // The consultants' strip has a header only when its key is not null, and never a row.
    const Model consultants = Model::fromDetail(Value::dictionary({{"lineuser", Value::array()}}), 1);
    EXPECT_TRUE(consultants.hasHeaderView(S::Consultants));
    EXPECT_EQ(consultants.rows(S::Consultants), 0);
    EXPECT_FALSE(Model::fromDetail(Value::dictionary({{"lineuser", null}}), 1).hasHeaderView(S::Consultants));
}
