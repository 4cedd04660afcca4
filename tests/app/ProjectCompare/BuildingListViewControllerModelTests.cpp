// The compare list's ticks without widgets: at most two, a third drops the oldest, a project is
// known by its id whichever row it came as, and the comparison starts only with two.
#include "House/ProjectCompare/BuildingListViewControllerModel.h"

#include <gtest/gtest.h>

using kit::Value;

namespace {

Value project(const Value& hid, const QString& name = QString())
{
    return Value::dictionary({{"hid", hid}, {"name", name}});
}

QStringList tickedIds(const BuildingListViewControllerModel& model)
{
    QStringList out;
    for (const Value& row : model.ticked().elements())
        out << row["hid"].description();
    return out;
}

}  // namespace

TEST(CompareListModel, AtMostTwoTicksAndAThirdDropsTheOldest)
{
    BuildingListViewControllerModel model;
    EXPECT_EQ(model.refusal(), BuildingListViewControllerModel::kNoTickText);
    model.toggle(project(1));
    EXPECT_EQ(model.refusal(), BuildingListViewControllerModel::kOneTickText);
    model.toggle(project(2));
    EXPECT_FALSE(model.refusal().has_value());
    model.toggle(project(3));
    EXPECT_EQ(tickedIds(model), (QStringList{"2", "3"}));

    // A tap on a ticked project unticks it, whether it came as a number or as text.
    model.toggle(project("2", "the search's row"));
    EXPECT_EQ(tickedIds(model), QStringList{"3"});
    EXPECT_TRUE(model.isTicked(project("3")));
    EXPECT_FALSE(model.isTicked(project(2)));
}

TEST(CompareListModel, AProjectFromTheSearchArrivesTickedOnce)
{
    BuildingListViewControllerModel model;
    model.setTicked(Value::array({project(1), project(2)}));
    model.addTicked(project(2));
    EXPECT_EQ(tickedIds(model), (QStringList{"1", "2"})) << "already ticked: no change";
    model.addTicked(project(5));
    EXPECT_EQ(tickedIds(model), (QStringList{"2", "5"}));
    for (const Value& notARow : {Value(), Value::null(), Value("5"), Value::array({project(7)})}) {
        model.addTicked(notARow);
        EXPECT_EQ(tickedIds(model), (QStringList{"2", "5"})) << notARow.description().toStdString();
    }
}

TEST(CompareListModel, HandedTicksAreCopiedAndBrokenListsAreEmpty)
{
    Value handed = Value::array({project(1)});
    BuildingListViewControllerModel model;
    model.setTicked(handed);
    model.toggle(project(2));
    EXPECT_EQ(handed.count(), 1) << "the opener's list stays as it was";

    for (const Value& broken : {Value(), Value::null(), Value::dictionary({{"hid", 1}}), Value("x")}) {
        model.setTicked(broken);
        model.setRows(broken);
        EXPECT_TRUE(model.ticked().isEmpty());
        EXPECT_TRUE(model.rows().isArray());
        EXPECT_TRUE(model.rows().isEmpty());
    }
}
