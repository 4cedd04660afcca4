/*
 * The tests feed hand-built replies to a BuyHouseKeeperVCModel and read back its sections, rows,
 * heights and headers; a second group checks KeeperPushPlan, which turns a message type and the
 * class names on the navigation stack into a step. Each model test says whether someone is signed
 * in, or leaves the model as it starts, before handing over a reply, because that state decides
 * which message of an item is read and what each section number stands for. Signed in, sections 0
 * to 4 are red packets, delegation, assistant, car and house test. Signed out, they are login
 * prompt, red packets, delegation prompt, recommended projects and car.
 */
#include "Assistant/Keeper/BuyHouseKeeperVCModel.h"
#include "AppShell/Stores/UserDefaultKeys.h"

#include <gtest/gtest.h>

using kit::Value;
using Row = BuyHouseKeeperVCModel::Row;
using Header = BuyHouseKeeperVCModel::Header;

namespace {

// Builds one feed entry. The model finds an entry by its listtype, not by its position: here 1 is
// the delegation, 3 the assistant, 5 the red packets and 6 the adviser.
Value item(int listtype, Value collection)
{
    return Value::dictionary({{"listtype", listtype}, {"housekeepercollection", std::move(collection)}});
}

// A message with nothing but its type, which is enough for the signed-in rows because they are
// chosen by type alone.
Value message(int type)
{
    return Value::dictionary({{"type", type}});
}

// A signed-in feed: delegation, assistant, red packets and the adviser.
Value feed(int delegationType, int assistantType, Value redPackets = Value::array({message(2)}))
{
    // The type under test goes last in its collection, behind a 4 or an 8, so a model that read
    // the first message would fail the row checks. There are four items because a signed-in feed
    // with fewer shows no sections.
    return Value::array({item(1, Value::array({message(4), message(delegationType)})),
                         item(3, Value::array({message(8), message(assistantType)})), item(5, std::move(redPackets)),
                         item(6, Value::array())});
}

}  // namespace

TEST(KeeperFeed, SignedInShowsFiveSectionsOnlyFromFourItems)
{
    BuyHouseKeeperVCModel model;
    model.setSignedIn(true);
    // Three items are one short of the limit, even though the delegation, assistant and red-packet
    // kinds are all present.
    model.takeReply(Value::array({item(1, Value::array()), item(3, Value::array()), item(5, Value::array())}));
    EXPECT_EQ(model.numberOfSections(), 0);
    model.takeReply(feed(1, 2));
    ASSERT_EQ(model.numberOfSections(), 5);
    for (int s = 0; s < 5; ++s)
        EXPECT_EQ(model.numberOfRowsInSection(s), 1);
    // Items of a kind the feed does not show count too.
    model.takeReply(Value::array(
        {item(1, Value::array()), item(9, Value::array()), item(9, Value::array()), item(9, Value::array())}));
    EXPECT_EQ(model.numberOfSections(), 5);

    model.clear();
    EXPECT_EQ(model.numberOfSections(), 0);
    // The four-item limit holds only when signed in. The cleared feed had 0 sections a moment ago
    // and reports five once signed out, so a section count above zero does not promise that
    // section 0 has a row.
    model.setSignedIn(false);
    EXPECT_EQ(model.numberOfSections(), 5);
    EXPECT_EQ(model.numberOfRowsInSection(0), 0);  // an empty feed has no rows
}

TEST(KeeperFeed, SignedInRowsFollowTheLastMessageOfEachItem)
{
    // Both types go into one feed, so each case checks sections 1 and 2 together. The pairing has
    // no meaning: delegation 1 gives HuntDelegSuccess beside assistant 1 and beside assistant 11.
    struct Case {
        int delegationType;
        int assistantType;
        Row delegation;
        Row assistant;
    };
    const Case cases[] = {
        {1, 1, Row::HuntDelegSuccess, Row::FocusBuilding},
        {2, 2, Row::HuntReport, Row::AssistantTypeOne},
        {3, 10, Row::HuntReportSend, Row::AssistantTypeOne},
        {4, 6, Row::HouseDelegateDefaultMsg, Row::AssistantTypeTwo},
        {5, 7, Row::Empty, Row::AssistantTypeThree},
        {0, 9, Row::Empty, Row::SendReceive},
        {1, 11, Row::HuntDelegSuccess, Row::Empty},
    };
    BuyHouseKeeperVCModel model;
    model.setSignedIn(true);
    for (const Case& c : cases) {
        model.takeReply(feed(c.delegationType, c.assistantType));
        EXPECT_EQ(model.rowAt(1).row, c.delegation) << c.delegationType;
        // The message travels with its row even when no cell fits it: delegation type 5 gives
        // Row::Empty, yet its model still holds type 5.
        EXPECT_EQ(model.rowAt(1).model["type"].intValue(), c.delegationType);
        EXPECT_EQ(model.rowAt(2).row, c.assistant) << c.assistantType;
    }
    // The default prompt is 379 high; a message without a cell is an empty row of no height.
    model.takeReply(feed(4, 1));
    EXPECT_EQ(model.rowAt(1).fixedHeight, 379);
    model.takeReply(feed(7, 1));
    EXPECT_EQ(model.rowAt(1).row, Row::Empty);
    EXPECT_EQ(model.rowAt(1).fixedHeight, 0);
    EXPECT_EQ(model.rowAt(3).row, Row::LookHouseCar);
    EXPECT_EQ(model.rowAt(3).fixedHeight, 350);
    EXPECT_EQ(model.rowAt(4).row, Row::HouseTest);
    EXPECT_EQ(model.rowAt(4).fixedHeight, 338);

    // A feed without an assistant item still has its row: an empty one.
    model.takeReply(Value::array({item(1, Value::array({message(1)})), item(5, Value::array()), item(6, Value::array()),
                                  item(7, Value::array())}));
    EXPECT_EQ(model.rowAt(2).row, Row::Empty);
    // An absent model tells a missing item apart from a message of an unknown type, which is also
    // an empty row but keeps its message.
    EXPECT_TRUE(model.rowAt(2).model.isAbsent());
}

TEST(KeeperFeed, RedPacketRowByTheLastMessage)
{
    BuyHouseKeeperVCModel model;
    model.setSignedIn(true);
    // The second and third cases hold the same two messages in opposite order, so only the last
    // one can explain the different rows. An element that is no dictionary counts as no activity,
    // like an empty collection.
    const std::pair<Value, Row> cases[] = {
        {Value::array(), Row::RedPacketNoActivity},
        {Value::array({message(1), message(2)}), Row::RedPacketTypeOne},
        {Value::array({message(2), message(1)}), Row::HKRedPacket},
        {Value::array({message(3)}), Row::RedPacketTypeTwo},
        {Value::array({Value("not a message")}), Row::RedPacketNoActivity},
    };
    for (const auto& [collection, row] : cases) {
        model.takeReply(feed(1, 1, collection));
        EXPECT_EQ(model.rowAt(0).row, row) << collection.toJson().toStdString();
    }
}

TEST(KeeperFeed, SignedOutTakesTheFirstMessagesWithTheirTimesHidden)
{
    BuyHouseKeeperVCModel model;
    model.setSignedIn(false);
    const Value projects = Value::array({Value::dictionary({{"houseid", "101"}, {"isattention", false}})});
    // Two items are enough when signed out. The assistant item starts with type 1 and ends with
    // type 2, so FocusBuilding in section 3 shows that the first message was taken; the last would
    // have given AssistantTypeOne.
    const Value reply = Value::array({
        item(3, Value::array({Value::dictionary({{"type", 1}, {"houselist", projects}}), message(2)})),
        item(5, Value::array({Value::dictionary({{"type", 1}, {"redpacketslist", Value::array({message(1)})}})})),
    });
    model.takeReply(reply);
    EXPECT_EQ(model.rowAt(0).row, Row::LoginPrompt);
    EXPECT_EQ(model.rowAt(0).fixedHeight, 180);
    EXPECT_EQ(model.rowAt(1).row, Row::HKRedPacket);
    // The two rows use different keys: hiddenTimeLabel on the red packets and hideTimeLabel on the
    // recommended projects.
    EXPECT_TRUE(model.rowAt(1).model["hiddenTimeLabel"].boolValue());
    EXPECT_EQ(model.rowAt(2).row, Row::DelegationPrompt);
    EXPECT_EQ(model.rowAt(2).fixedHeight, 336);
    const auto recommended = model.rowAt(3);
    EXPECT_EQ(recommended.row, Row::FocusBuilding);
    EXPECT_EQ(recommended.model["houselist"].at(0)["houseid"].toString(), "101");
    // The flag is compared as this exact text, and boolValue must read the same text as true.
    EXPECT_EQ(recommended.model["hideTimeLabel"].toString(), "ture");
    EXPECT_TRUE(recommended.model["hideTimeLabel"].boolValue());
    EXPECT_EQ(model.rowAt(4).row, Row::LookHouseCar);
    // The feed's own messages are copies: the flags are not written into them.
    EXPECT_TRUE(model.itemArr().at(0)["housekeepercollection"].at(0)["hideTimeLabel"].isAbsent());

    // An activity without red packets shows the no-activity row; without any assistant message
    // the recommended row still has its flag.
    BuyHouseKeeperVCModel bare;
    // This model is never told who is signed in, and its red packets in section 1 show that it
    // acts as signed out.
    bare.takeReply(Value::array({item(5, Value::array({message(1)})), item(1, Value::array())}));
    // Signed in, a lone type 1 message is enough for HKRedPacket. Signed out, the row also needs a
    // redpacketslist in that message.
    EXPECT_EQ(bare.rowAt(1).row, Row::RedPacketNoActivity);
    EXPECT_EQ(bare.rowAt(3).model["hideTimeLabel"].toString(), "ture");
    EXPECT_EQ(bare.headerAt(1), Header::None);
    EXPECT_EQ(bare.headerHeight(1), BuyHouseKeeperVCModel::kHiddenHeight);
}

TEST(KeeperFeed, ACachedReplyWithoutDataLeavesTheFeedEmpty)
{
    BuyHouseKeeperVCModel model;
    model.setSignedIn(true);
    // takeCached is given the whole reply and looks under "data" itself, while takeReply is given
    // the list directly.
    model.takeCached(Value::fromJson(R"({"result":true,"data":null})"));
    EXPECT_TRUE(model.itemArr().isEmpty());
    model.takeCached(Value::dictionary({{"data", feed(1, 1)}}));
    EXPECT_EQ(model.itemArr().count(), 4);
    // A reply that is no list empties the feed rather than keep what it replaced half-read.
    model.takeReply(Value::dictionary());
    EXPECT_TRUE(model.itemArr().isEmpty());
}

TEST(KeeperFeed, HeadersCarryTheirCounters)
{
    BuyHouseKeeperVCModel model;
    model.setSignedIn(true);
    model.takeReply(feed(1, 1));
    const std::tuple<int, Header, double, QString> cases[] = {
        {0, Header::RedPacket, 58, UserDefaultKey::SEARCH_HOUSE_REAPACKET_KEY},
        {1, Header::Delegation, 60, UserDefaultKey::SEARCH_HOUSE_DELEGATION_KEY},
        {2, Header::Assistant, 58, UserDefaultKey::SEARCH_HOUSE_ASSISTANT_KEY},
        {3, Header::LookHouseCar, 58, QString()},
        {4, Header::HouseTest, 58, QString()},
    };
    for (const auto& [section, header, height, key] : cases) {
        EXPECT_EQ(model.headerAt(section), header);
        EXPECT_EQ(model.headerHeight(section), height);
        EXPECT_EQ(BuyHouseKeeperVCModel::counterKey(header), key);
    }
    // A count of zero gives no text at all rather than "0".
    EXPECT_EQ(BuyHouseKeeperVCModel::countText(0), "");
    EXPECT_EQ(BuyHouseKeeperVCModel::countText(12), "12");
}

TEST(KeeperFeed, AFollowFlipPatchesTheShownMessageAndKeepsTheRest)
{
    BuyHouseKeeperVCModel model;
    model.setSignedIn(true);
    // One houseid is a number and the other a string. Project 7 is always followed, so any change
    // to it means the wrong project was patched.
    const auto projects = [](bool followed) {
        return Value::array({Value::dictionary({{"houseid", 7}, {"isattention", true}}),
                             Value::dictionary({{"houseid", "8"}, {"isattention", followed}})});
    };
    // The older and the shown message have the same content, so a patch that lands in the wrong
    // one shows up in the checks below.
    Value older = Value::dictionary({{"type", 1}, {"houselist", projects(true)}});
    Value shown = Value::dictionary({{"type", 1}, {"houselist", projects(true)}});
    model.takeReply(Value::array({item(1, Value::array()), item(3, Value::array({older, message(2), shown})),
                                  item(5, Value::array()), item(6, Value::array())}));

    // The call carries only a houseid, here the number 8 against the feed's string "8", so ids
    // must match across both forms. The new state is the opposite of the stored one: true becomes
    // false here, and the second call turns it back to true.
    EXPECT_TRUE(model.changeDataSourceWithChildModel(Value::dictionary({{"houseid", 8}})));
    const Value collection = model.itemOf(3)["housekeepercollection"];
    ASSERT_EQ(collection.count(), 3);  // the older messages stay
    EXPECT_FALSE(model.lastMessageOf(3)["houselist"].at(1)["isattention"].boolValue());
    EXPECT_TRUE(model.lastMessageOf(3)["houselist"].at(0)["isattention"].boolValue());
    EXPECT_TRUE(collection.at(0)["houselist"].at(1)["isattention"].boolValue());  // not the older message
    EXPECT_EQ(model.rowAt(2).row, Row::FocusBuilding);

    EXPECT_TRUE(model.changeDataSourceWithChildModel(Value::dictionary({{"houseid", "8"}})));
    EXPECT_TRUE(model.lastMessageOf(3)["houselist"].at(1)["isattention"].boolValue());
    // The result is false when no project has the id, and also when the feed has no assistant
    // item.
    EXPECT_FALSE(model.changeDataSourceWithChildModel(Value::dictionary({{"houseid", "99"}})));
    BuyHouseKeeperVCModel noAssistant;
    noAssistant.takeReply(Value::array({item(1, Value::array())}));
    EXPECT_FALSE(noAssistant.changeDataSourceWithChildModel(Value::dictionary({{"houseid", "8"}})));
}

TEST(KeeperPushRouting, EachMessageTypeLeadsToItsScreen)
{
    using Step = KeeperPushPlan::Step;
    // Stacks are listed from the root to the top screen.
    const QStringList onlyKeeper{"BuyHouseKeeperVC"};
    const QStringList project{"BuyHouseKeeperVC", "HouseDetailViewController"};
    const QStringList listTwoDeep{"BuyHouseKeeperVC", "SearchHouseDelegationVC", "HouseDetailViewController"};
    struct Case {
        int type;
        QStringList stack;
        Step step;
        QString target;
        bool nextTurn;
        // Position of the target in the stack, or -1 when it is not there to return to.
        int found;
    };
    // For type 2 over listTwoDeep, SearchHouseDelegationVC sits at index 1, so the plan refreshes
    // it and pops back; over the root alone it is pushed new. Types 1 and 6 are pushed without
    // popping, while type 5 asks to pop to the root first even when only the root is there. Type 7
    // drops the pop when nothing lies above the root.
    const Case cases[] = {
        {1, onlyKeeper, Step::PushNew, "BuyHouseAssistantListVC", false, -1},
        {8, project, Step::PopToRootThenPush, "BuyHouseAssistantListVC", false, -1},
        {2, listTwoDeep, Step::RefreshAndPopTo, "SearchHouseDelegationVC", false, 1},
        {2, onlyKeeper, Step::PushNew, "SearchHouseDelegationVC", false, -1},
        {5, onlyKeeper, Step::PopToRootThenPush, "RedPacketMessageListVC", true, -1},
        {5, project, Step::PopToRootThenPush, "RedPacketMessageListVC", true, -1},
        {6, project, Step::PushNew, "MyHuntAdviserTVC", true, -1},
        {6, {"BuyHouseKeeperVC", "MyHuntAdviserTVC", "X"}, Step::RefreshAndPopTo, "MyHuntAdviserTVC", false, 1},
        {7, onlyKeeper, Step::OpenNews, "HouseNewsDetailsVC", false, -1},
        {7, project, Step::PopToRootThenNews, "HouseNewsDetailsVC", false, -1},
        {3, project, Step::Nothing, "", false, -1},
        {4, onlyKeeper, Step::Nothing, "", false, -1},
        {0, onlyKeeper, Step::Nothing, "", false, -1},
    };
    for (const Case& c : cases) {
        const KeeperPushPlan plan = KeeperPushPlan::forMessage(c.type, c.stack);
        EXPECT_EQ(plan.step, c.step) << c.type << " over " << c.stack.join(',').toStdString();
        EXPECT_EQ(plan.target, c.target);
        EXPECT_EQ(plan.nextTurn, c.nextTurn) << c.type;
        EXPECT_EQ(plan.foundIndex, c.found) << c.type;
    }
    // Only the class itself counts, and the housekeeper at the root is never the target.
    EXPECT_EQ(KeeperPushPlan::forMessage(1, {"BuyHouseAssistantListVC"}).step, Step::PushNew);

    // A thread in front shows a message about itself, asking nothing; any other screen asks.
    const struct {
        int type;
        const char* shown;
        bool shows;
    } inFront[] = {
        {1, "ConsultListVC", true},           {8, "BuyHouseAssistantListVC", true},
        {1, "BuyHouseAssistantListVC", true}, {2, "SearchHouseDelegationVC", true},
        {2, "ConsultListVC", false},          {1, "SearchHouseDelegationVC", false},
        {5, "RedPacketMessageListVC", false}, {6, "MyHuntAdviserTVC", false},
        {1, "BuyHouseKeeperVC", false},       {3, "ConsultListVC", false},
    };
    // Types 5 and 6 give false even with their own screen in front, so being the target of
    // forMessage does not make a screen count as showing the message. Type 1 is shown by both the
    // thread and the assistant list.
    for (const auto& c : inFront)
        EXPECT_EQ(KeeperPushPlan::shownBy(c.type, QString::fromLatin1(c.shown)), c.shows) << c.type << " " << c.shown;
}
