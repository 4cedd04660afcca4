#pragma once

#include "kit/foundation/Value.h"

#include <QString>
#include <QStringList>

// What the housekeeper feed shows, apart from its widgets: the feed items of "housekeeper/index"
// (each {listtype, housekeepercollection}), which of the five sections show, which row each
// section holds for a signed-in or a signed-out user, the headers with their unread counters,
// and the follow flag flipped inside the feed.
//
// Signed in, the feed shows nothing until it holds at least four items, then five sections:
// red packets, the hunt delegation, the buying assistant (each the last message of its item), the
// viewing bus and the house test. Signed out, it always has five sections: the sign-in prompt, the
// red-packet activity, the delegation prompt, the recommended projects and the viewing bus.
// A section has its one row only while the feed holds items.
class BuyHouseKeeperVCModel {
public:
    static constexpr int kSections = 5;
    static constexpr int kMinimumSignedInItems = 4;
    static constexpr double kDelegationPromptHeight = 336;
    // The feed items the rows read.
    static constexpr int kDelegationList = 1;
    static constexpr int kAssistantList = 3;
    static constexpr int kRedPacketList = 5;
    // Flag texts the cells read as true (a leading "t").
    static inline const QString kFlagSet = QStringLiteral("ture");

    // What a row is; the screen maps each to its cell class and height.
    enum class Row {
        Empty,  // a message without a cell class of its own: an empty row of height 0
        RedPacketTypeOne,  // a red-packet usage notice (type 2)
        HKRedPacket,  // a red-packet activity (type 1)
        RedPacketTypeTwo,  // any other red-packet message
        RedPacketNoActivity,  // no red-packet message
        HuntDelegSuccess,  // delegation stages 1 to 3 and the default prompt (4)
        HuntReport,
        HuntReportSend,
        HouseDelegateDefaultMsg,
        FocusBuilding,  // followed or recommended projects (assistant type 1)
        AssistantTypeOne,  // assistant types 2-5 and 10
        AssistantTypeTwo,  // 6
        AssistantTypeThree,  // 7
        SendReceive,  // 8 and 9
        LookHouseCar,  // the viewing-bus entry
        HouseTest,  // the house-test entry
        LoginPrompt,  // signed out: the sign-in prompt
        DelegationPrompt,  // signed out: the delegation prompt
    };
    enum class Header { None, RedPacket, Delegation, Assistant, LookHouseCar, HouseTest };

    struct RowModel {
        Row row = Row::Empty;
        kit::Value model;  // the message (or dictionary) the row's cell is given; absent for none
        // The fixed height of the entry rows; the message rows measure theirs by their cell class.
        double fixedHeight = 0;
    };

    void setSignedIn(bool signedIn) { signedIn_ = signedIn; }
    bool signedIn() const { return signedIn_; }

    // A cached signed-in reply: its `data` becomes the feed; a reply without data (or with null
    // data) leaves the feed empty.
    void takeCached(const kit::Value& reply);
    // An accepted reply's `data` (signed out, the prompts' models are taken from it first).
    void takeReply(const kit::Value& data);
    void clear();

    const kit::Value& itemArr() const { return itemArr_; }
    const kit::Value& recommendHouseDic() const { return recommendHouseDic_; }
    const kit::Value& redPacketDicLogout() const { return redPacketDicLogout_; }

    int numberOfSections() const;
    int numberOfRowsInSection(int section) const;
    RowModel rowAt(int section) const;
    Header headerAt(int section) const;
    double headerHeight(int section) const;
    static constexpr double kHiddenHeight = 0.01;

    // The unread counter a header shows (empty for headers without one).
    static QString counterKey(Header header);
    // A counter's text on its header: empty (the label hidden) for 0.
    static QString countText(qint64 count);

    // The first item of that list type, and the last message of its collection (absent when
    // either is missing).
    kit::Value itemOf(int listtype) const;
    kit::Value lastMessageOf(int listtype) const;

    // Flips the follow flag of `child` (a RecommendedProject, by `houseid`) in the followed
    // projects the assistant section shows: the message shown (the collection's last) is
    // patched, the rest of the collection stays. Answers whether a project was flipped.
    bool changeDataSourceWithChildModel(const kit::Value& child);
    // A project of the shown delegation message's report, as its row now has it (followed or not).
    bool patchReportProject(const kit::Value& project);

    // The row cells the signed-in delegation and assistant sections use, by message type.
    static Row delegationRow(int type);
    static Row assistantRow(int type);
    static Row redPacketRow(const kit::Value& message);

private:
    bool signedIn_ = false;
    kit::Value itemArr_ = kit::Value::array();
    kit::Value recommendHouseDic_;
    kit::Value redPacketDicLogout_;
};

// Where a pushed message leads: the feed's navigation stack is searched from its root for the
// first screen of exactly the target's class.
struct KeeperPushPlan {
    enum class Step {
        Nothing,
        PushNew,  // push a new target over what is shown
        RefreshAndPopTo,  // the target is in the stack: refresh it, pop to it (animated)
        PopToRootThenPush,  // pop to the housekeeper (not animated), push a new target
        OpenNews,  // the housekeeper is on top: push the news page with the payload
        PopToRootThenNews,
    };
    Step step = Step::Nothing;
    QString target;  // the class name of the screen opened or refreshed
    int foundIndex = -1;  // where the target stands in the stack (RefreshAndPopTo)
    bool nextTurn = false;  // pushing waits for the next turn of the main queue

    // `stack` holds the class names of the navigation stack, the housekeeper first.
    static KeeperPushPlan forMessage(int messageType, const QStringList& stack);
    static QString targetOf(int messageType);
    // Whether the screen shown (its class name) is the very thread a message is about, which
    // then shows the message itself: the assistant's and the question thread for the assistant's
    // messages (an answer is in both), the delegation list for the delegation's.
    static bool shownBy(int messageType, const QString& shownClassName);
};
