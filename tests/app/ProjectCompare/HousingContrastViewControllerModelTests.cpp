// The comparison's loading without widgets: a new pair drops the replies of the one before,
// both sides must be in before the comparison shows, a picked unit type takes the place of its
// name's item, and the chooser opens by itself only once.
#include "House/ProjectCompare/HousingContrastViewControllerModel.h"

#include <gtest/gtest.h>

using kit::Value;

namespace {

Value project(int hid)
{
    return Value::dictionary({{"hid", hid}, {"htype", 1}});
}

// One group with one unit type in it. The name `tname` sits on the group, beside `data`, so an
// item carries it only after flattenUnitTypes has run.
Value sideWithUnitType(const QString& name, const QString& tname)
{
    const Value unit = Value::dictionary(
        {{"tname", tname}, {"data", Value::array({Value::dictionary({{"img", "/a.jpg"}, {"area", 90}})})}});
    return Value::dictionary({{"name", name}, {"apartment", Value::array({unit})}});
}

}  // namespace

TEST(ComparisonModel, ANewPairDropsTheRepliesOfTheOneBefore)
{
    HousingContrastViewControllerModel model;
    // Three projects go in: begin returns the two to ask for, while pair() keeps all three as
    // handed.
    const Value asked = model.begin(Value::array({project(1), project(2), project(3)}));
    ASSERT_EQ(asked.count(), 2) << "two sides at most";
    EXPECT_EQ(model.pair().count(), 3);
    // Read after begin, since a new pair gets a new generation. A reply is matched to its pair by
    // this number.
    const quint64 old = model.generation();

    // take comes first for a reply: it checks the generation and counts the arrival. fill then
    // stores the side and returns true once two replies are counted, so after one arrival it gives
    // false.
    EXPECT_TRUE(model.take(old));
    EXPECT_FALSE(model.fill(0, Value::dictionary({{"name", "左"}})));

    model.begin(Value::array({project(4), project(5)}));
    EXPECT_TRUE(model.side(0).isEmpty()) << "the old pair's side is gone";
    // A stale reply raises droppedReplies but not arrived, which begin has set back to 0. Counted
    // there, it would end the new pair's loading one reply early.
    EXPECT_FALSE(model.take(old));
    EXPECT_EQ(model.droppedReplies(), 1);
    EXPECT_EQ(model.arrived(), 0);

    const quint64 now = model.generation();
    EXPECT_TRUE(model.take(now));
    EXPECT_FALSE(model.fill(1, Value::dictionary({{"name", "右"}})));
    EXPECT_FALSE(model.hasBothSides());
    EXPECT_TRUE(model.take(now));
    EXPECT_TRUE(model.fill(0, Value::dictionary({{"name", "左"}})));
    EXPECT_TRUE(model.hasBothSides());
    EXPECT_EQ(model.side(0)["name"].toString(), "左");
    EXPECT_EQ(model.side(1)["name"].toString(), "右");
}

TEST(ComparisonModel, AFailedSideCountsAsArrivedButLeavesTheComparisonHidden)
{
    HousingContrastViewControllerModel model;
    model.begin(Value::array({project(1), project(2)}));
    EXPECT_TRUE(model.take(model.generation()));  // a refusal: counted, nothing filled
    EXPECT_TRUE(model.take(model.generation()));
    // True here means that both replies are counted, not that both sides are filled: side 0 is
    // still empty, so hasBothSides stays false.
    EXPECT_TRUE(model.fill(1, Value::dictionary({{"name", "右"}})));
    EXPECT_FALSE(model.hasBothSides());

    // Not a list: no pair, nothing to ask for.
    for (const Value& broken : {Value(), Value::null(), project(1)}) {
        EXPECT_TRUE(model.begin(broken).isEmpty());
        EXPECT_TRUE(model.pair().isEmpty());
    }
}

TEST(ComparisonModel, APickedUnitTypeTakesThePlaceOfItsNamesItem)
{
    HousingContrastViewControllerModel model;
    model.begin(Value::array({project(1), project(2)}));
    EXPECT_FALSE(model.pickUnitType(1, Value::dictionary(), "A")) << "nothing shown yet";
    model.take(model.generation());
    model.take(model.generation());
    model.fill(0, sideWithUnitType("左", "A"));
    model.fill(1, sideWithUnitType("右", "B"));
    // Picks work on the flattened lists, so this has to follow both fills and come before any
    // pick.
    model.flattenUnitTypes();
    ASSERT_EQ(model.unitTypes(0).count(), 1);
    ASSERT_EQ(model.unitTypes(1).count(), 1);

    // Sides count from 1 here but from 0 in unitTypes and side, so this pick changes unitTypes(0).
    // The picked item has no `tname`; the name passed in is kept on it, or later lookups by name
    // would miss it.
    EXPECT_TRUE(model.pickUnitType(1, Value::dictionary({{"img", "/b.jpg"}}), "A"));
    EXPECT_EQ(model.unitTypes(0).at(0)["img"].toString(), "/b.jpg");
    EXPECT_EQ(model.unitTypes(0).at(0)["tname"].toString(), "A") << "the name stays";
    EXPECT_EQ(model.unitTypes(1).at(0)["tname"].toString(), "B") << "the other side is untouched";

    const QStringList names{"A", "B"};
    // The index points into the joint list of names, not into the side's own items. A name the
    // side lacks and an index outside the list, 5 or -1 here, both give an absent value.
    EXPECT_EQ(model.apartmentAt(1, names, 0)["tname"].toString(), "A");
    EXPECT_TRUE(model.apartmentAt(1, names, 1).isAbsent()) << "the left side has no B";
    EXPECT_TRUE(model.apartmentAt(2, names, 5).isAbsent());
    EXPECT_TRUE(model.apartmentAt(2, names, -1).isAbsent());
}

TEST(ComparisonModel, TheChooserOpensByItselfOnceAndOnlyWithAFlag)
{
    HousingContrastViewControllerModel model;
    EXPECT_FALSE(model.opensChooserFirst());
    model.setFlag(1);
    EXPECT_TRUE(model.opensChooserFirst());
    model.chooserOpened();
    EXPECT_FALSE(model.opensChooserFirst());
}

TEST(ComparisonModel, TheProjectsKeepTheirAspectWhileAnotherTabShows)
{
    using Tab = HousingContrastViewControllerModel::Tab;
    HousingContrastViewControllerModel model;
    EXPECT_EQ(model.tab(), Tab::Projects);
    EXPECT_EQ(model.contrastType(), ContrastRows::General);
    EXPECT_TRUE(model.showsAspects());

    // The aspect is remembered apart from the tab, so contrastType follows the tab while another
    // one shows and returns to this aspect afterwards.
    model.chooseAspect(ContrastRows::Surroundings);
    model.chooseTab(Tab::Scores);
    EXPECT_EQ(model.contrastType(), ContrastRows::Scores);
    EXPECT_FALSE(model.showsAspects());
    model.chooseTab(Tab::UnitTypes);
    EXPECT_EQ(model.contrastType(), ContrastRows::UnitTypes);
    model.chooseTab(Tab::Projects);
    EXPECT_EQ(model.contrastType(), ContrastRows::Surroundings) << "the aspect chosen before";

    // An aspect shows the projects; a type that is no aspect changes nothing.
    model.chooseTab(Tab::Scores);
    model.chooseAspect(ContrastRows::Price);
    EXPECT_EQ(model.tab(), Tab::Projects);
    model.chooseAspect(ContrastRows::UnitTypes);
    EXPECT_EQ(model.contrastType(), ContrastRows::Price);
}
