// The unit-type choice's rules without widgets: the groups of the detail reply, each plan's
// caption and picture, and what the building choice is handed.
#include "Deal/Booking/HouseRoomsubscribeVCModel.h"

#include <gtest/gtest.h>

using kit::Value;

namespace {

// The first group has one complete plan. The second has two sparse ones, one with a null picture
// and one with no picture key, so both ways a picture can be absent are covered.
const Value kGroups =
    Value::array({Value::dictionary({{"tname", "二居室"},
                                     {"data",
                                      Value::array({Value::dictionary({{"aid", 11},
                                                                       {"name", "A户型"},
                                                                       {"apartmenttype", "两室两厅"},
                                                                       {"area", 89.5},
                                                                       {"img", "/plans/a.png"}})})}}),
                  Value::dictionary({{"tname", "三居室"},
                                     {"data",
                                      Value::array({Value::dictionary({{"aid", 12}, {"img", Value::null()}}),
                                                    Value::dictionary({{"aid", 13}})})}})});

TEST(UnitTypeChoiceModel, GroupsCaptionsAndPictures)
{
    HouseRoomsubscribeVCModel model;
    model.start();
    // A reply whose housetype is not an array yields no groups and returns false. The getters must
    // still answer with empty values here, since they can be asked before any groups exist.
    EXPECT_FALSE(model.detailArrived(Value::dictionary({{"title", "锦城"}, {"housetype", "none"}})));
    EXPECT_FALSE(model.hasGroups());
    EXPECT_TRUE(model.groupTitles().isEmpty());
    EXPECT_EQ(model.typeCount(), 0);
    EXPECT_FALSE(model.type(0).isDictionary());

    ASSERT_TRUE(model.detailArrived(Value::dictionary({{"housetype", kGroups}})));
    EXPECT_EQ(model.groupTitles(), QStringList({QStringLiteral("二居室"), QStringLiteral("三居室")}));
    EXPECT_EQ(model.typeCount(), 1);
    EXPECT_EQ(model.typeCaption(0), QStringLiteral("A户型 两室两厅 89.5㎡"));
    // The root ends in a slash and the path starts with one, yet the joined address has a single
    // slash between them.
    EXPECT_EQ(model.typeImageUrl(0, QStringLiteral("http://h/")), QStringLiteral("http://h/plans/a.png"));
    EXPECT_EQ(model.unitTypeHid(0), QStringLiteral("11"));
    // Plan positions count within the selected group, so after this call position 1 means aid 13,
    // the second plan of the second group.
    model.setIndex(1);
    EXPECT_EQ(model.typeCount(), 2);
    EXPECT_EQ(model.type(1)["aid"].intValue(), 13);
    EXPECT_EQ(model.unitTypeHid(1), QStringLiteral("13"));
    EXPECT_FALSE(model.type(2).isDictionary());
    // A plan without a picture asks for the root alone, never "<null>" or "(null)".
    EXPECT_EQ(model.typeImageUrl(0, QStringLiteral("http://h")), QStringLiteral("http://h"));
    EXPECT_EQ(model.typeImageUrl(1, QStringLiteral("http://h")), QStringLiteral("http://h"));
    // An index past the two groups is accepted and acts as an empty group: the count is 0 and the
    // id is an empty string.
    model.setIndex(5);
    EXPECT_EQ(model.typeCount(), 0);
    EXPECT_TRUE(model.unitTypeHid(0).isEmpty());
}

// The building choice names the project's phone and title from the loaded detail, else from the
// opener's project.
TEST(UnitTypeChoiceModel, TheBuildingChoiceTakesWhatIsKnown)
{
    HouseRoomsubscribeVCModel model;
    model.setHid(QStringLiteral("1001"));
    model.setHtype(1);
    model.setHouseDic(Value::dictionary({{"phone", "028 8888 6666"}, {"title", "开盘前"}}));
    model.start();
    Value handed = model.buildingChoice();
    // The type was set as the number 1 but is handed on as text.
    EXPECT_EQ(handed["htype"].toString(), QStringLiteral("1"));
    EXPECT_EQ(handed["hid"].toString(), QStringLiteral("1001"));
    EXPECT_EQ(handed["phone"].toString(), QStringLiteral("028 8888 6666"));
    EXPECT_EQ(handed["title"].toString(), QStringLiteral("开盘前"));

    // The fallback works key by key: the loaded title replaces the opener's, while the null phone
    // leaves the opener's number in place. This reply carries no housetype, and its title is used
    // all the same.
    model.detailArrived(Value::dictionary({{"title", "锦城"}, {"phone", Value::null()}}));
    handed = model.buildingChoice();
    EXPECT_EQ(handed["title"].toString(), QStringLiteral("锦城"));
    EXPECT_EQ(handed["phone"].toString(), QStringLiteral("028 8888 6666"));
}

}  // namespace
