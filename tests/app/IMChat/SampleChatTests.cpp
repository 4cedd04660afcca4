// The sample chat screen: the resource's conversation laid out by its frame model, the time shown
// only when it changes, and the user's own lines added at the bottom.
#include "../ScreenStackTest.h"
#include "IMChat/Sample/QVChatViewController.h"
#include "kit/testing/Interact.h"
#include "kit/testing/Pump.h"

#include <gtest/gtest.h>

namespace kt = kit::testing;

TEST(SampleChatFrames, EachSideSitsAtItsEdgeAndATimeMovesTheRowDown)
{
    const double width = 320;
    MessageModel mine{QStringLiteral("好的"), QStringLiteral("10:05"), 0, false};
    MessageModel theirs{QStringLiteral("欢迎"), QStringLiteral("10:05"), 1, true};
    const CellFrameModel me(mine, width);
    const CellFrameModel other(theirs, width);
    EXPECT_DOUBLE_EQ(me.textFrame().right(), width - 60);
    EXPECT_DOUBLE_EQ(me.iconFrame().right(), width - 10);
    EXPECT_DOUBLE_EQ(me.iconFrame().top(), 0);
    EXPECT_TRUE(me.timeFrame().isNull());
    EXPECT_DOUBLE_EQ(other.iconFrame().left(), 10);
    EXPECT_DOUBLE_EQ(other.textFrame().left(), 60);
    EXPECT_DOUBLE_EQ(other.textFrame().top(), 40);
    EXPECT_EQ(other.timeFrame(), QRectF(0, 0, width, 40));
    EXPECT_DOUBLE_EQ(other.cellHeght(), std::max(other.iconFrame().bottom(), other.textFrame().bottom()) + 10);
    EXPECT_EQ(
        MessageModel::messageModelWithDict(kit::Value::dictionary({{"text", "x"}, {"time", "1"}, {"type", 1}})).type,
        1);

    SampleConversation conversation(width);
    for (const char* time : {"10:00", "10:00", "10:01"})
        conversation.append({QStringLiteral("x"), QString::fromUtf8(time), 0, false});
    ASSERT_EQ(conversation.frames().size(), 3u);
    EXPECT_TRUE(conversation.frames()[0].message().showTime);
    EXPECT_FALSE(conversation.frames()[1].message().showTime);
    EXPECT_TRUE(conversation.frames()[2].message().showTime);
}

class SampleChat : public BlankOpenerTest {};

TEST_F(SampleChat, ShowsTheResourcesConversationAndAddsWhatIsTyped)
{
    // The lines are stamped with the time they are sent: a frozen clock keeps both in one minute.
    kt::VirtualClock clock;
    auto chat = push(std::make_shared<QVChatViewController>());
    const size_t stored = chat->conversation().frames().size();
    ASSERT_GE(stored, 4u);
    EXPECT_EQ(chat->tableView->numberOfRowsInSection(0), static_cast<int>(stored));
    ASSERT_TRUE(kt::tap(chat->textField));
    kt::typeText(chat->textField, QStringLiteral("first line"));
    chat->textFieldShouldReturn(*chat->textField);
    kt::typeText(chat->textField, QStringLiteral("second line"));
    chat->textFieldShouldReturn(*chat->textField);
    ASSERT_EQ(chat->conversation().frames().size(), stored + 2);
    // Two lines typed within a minute show the time once.
    EXPECT_FALSE(chat->conversation().frames().back().message().showTime);
    EXPECT_TRUE(chat->textField->text().isEmpty());
    EXPECT_TRUE(kit::Keyboard::isVisible());
    ASSERT_TRUE(kt::pumpUntil([&] { return kt::picturesLoaded(window.get()); }));
    kt::screenshot(window.get(), "sample_chat");
}
