// A followed project written back into the screens' data: the feed's shown delegation message
// (the last of its section) and every sent report of the delegation list, the rest left alone.
#include "KeeperCellsTestSupport.h"

#include "User/MyLists/RecomHousePatch.h"

using namespace keepercellstest;

namespace {
// Checks how a changed project is merged into message data, with hand-built values and neither a
// screen nor a server. Two small builders make a project and a type 3 message that holds projects.
// Both tests pass a list of such messages to a patch function, then compare what the list holds
// afterwards with what went in.
Value project(const QString& houseid, int followed)
{
    return Value::dictionary({{"houseid", houseid}, {"isattention", followed}});
}
Value report(const Value& projects)
{
    return Value::dictionary({{"type", 3}, {"findhousecollection", projects}});
}
}  // namespace

TEST(RecomHousePatch, TheFeedPatchesTheMessageItShowsAndKeepsTheOthers)
{
    const Value older = report(Value::array({project("7", 0)}));
    // Project 7 is in both messages, so a patch that also reached the older one would fail the
    // comparison with it below.
    const Value shown = report(Value::array({project("8", 0), project("7", 0)}));
    const Value section = Value::dictionary({{"listtype", 1}, {"housekeepercollection", Value::array({older, shown})}});
    const Value assistant = Value::dictionary({{"listtype", 3}, {"housekeepercollection", Value::array()}});
    Value itemArr = Value::array({assistant, section});
    // A second handle on the same container, which lets sameContainer tell a change in place from
    // a new list.
    const Value shared = itemArr;

    ASSERT_TRUE(RecomHousePatch::patchFeed(itemArr, project("7", 1)));
    EXPECT_TRUE(itemArr.sameContainer(shared)) << "the screen's own list is changed, not replaced";
    const Value messages = itemArr.at(1)["housekeepercollection"];
    ASSERT_EQ(messages.count(), 2) << "the section keeps every message";
    EXPECT_EQ(messages.at(0), older);
    EXPECT_EQ(messages.at(1)["findhousecollection"].at(1)["isattention"].intValue(), 1);
    EXPECT_EQ(messages.at(1)["findhousecollection"].at(0), project("8", 0));
    EXPECT_EQ(section["housekeepercollection"].at(1), shown) << "the old section's values stay as they were";

    EXPECT_FALSE(RecomHousePatch::patchFeed(itemArr, project("9", 1))) << "a project the shown message lacks";
    Value noDelegation = Value::array({assistant});
    EXPECT_FALSE(RecomHousePatch::patchFeed(noDelegation, project("7", 1)));
}

TEST(RecomHousePatch, TheDelegationListPatchesEverySentReport)
{
    // Only rows 0 and 3 hold project 7, hence the 2. The type 2 row has no projects and the null
    // collection must stay null.
    Value list = Value::array({report(Value::array({project("7", 0)})), Value::dictionary({{"type", 2}}),
                               report(Value::null()), report(Value::array({project("6", 0), project("7", 0)}))});
    EXPECT_EQ(RecomHousePatch::patchDelegationList(list, project("7", 1)), 2);
    EXPECT_EQ(list.at(0)["findhousecollection"].at(0)["isattention"].intValue(), 1);
    EXPECT_EQ(list.at(3)["findhousecollection"].at(1)["isattention"].intValue(), 1);
    EXPECT_EQ(list.at(3)["findhousecollection"].at(0)["isattention"].intValue(), 0);
    EXPECT_TRUE(list.at(2)["findhousecollection"].isNull());
}
