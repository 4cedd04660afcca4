// The conversation list over a history on disk: who is recent and who only in the history, the
// search by name, a swipe that deletes a whole conversation, a row that opens its chat.
#include "ChatScreenSupport.h"
#include "ChatTestSupport.h"

#include "IMChat/ChatScreen/ChatBubbleText.h"
#include "IMChat/Conversations/ChatMessageCell.h"
#include "IMChat/Conversations/FirendsViewController.h"
#include "kit/foundation/Dates.h"
#include "kit/testing/Interact.h"

#include <algorithm>

using kit::testing::pumpUntil;
namespace kt = kit::testing;

namespace {

// Fixture for a signed-in user whose stored history has senders on both sides of the list's rules.
// Each test gets the same rows from SetUp, opens the list with openList() and compares whole sets
// of senders, so a row added to SetUp changes what the tests must expect.
class ConversationList : public ChatScreenTest {
protected:
    void SetUp() override
    {
        ChatScreenTest::SetUp();
        // The history is stored under this name. Rows left under the same name by another test
        // would show up in the sender lists, hence a new user each time.
        me = xmpptest::ProsodyTestServer::uniqueUser(QStringLiteral("buyer"));
        // A signed-in device keeps the name with its password; the list is of that user's chats.
        UserDefaults::writeUserDefaultObjectValue(me, UserDefaultKey::username);
        UserDefaults::writeUserDefaultObjectValue(QStringLiteral("secret"), UserDefaultKey::password);
        // Both dates come from one reading of the clock, so they stay a day apart even if midnight
        // passes during SetUp.
        const kit::Date now = kit::Date::now();
        const QString today = kit::dates::format(now, QStringLiteral("yyyy-MM-dd"));
        const QString yesterday = kit::dates::format(now.addingSeconds(-86400), QStringLiteral("yyyy-MM-dd"));
        // The seconds set the order within the conversation: 01, 02, 03 make the last of these
        // three the newest, which is the text its row must show.
        store("wang", me, "[微笑]您好", today + " 00:00:01");
        store(me, "wang", "我想看房", today + " 00:00:02");
        store("wang", me, "欢迎周末来看", today + " 00:00:03");
        store("wanglei", me, "昨天的消息", yesterday + " 18:00:00");
        store("li", me, "优惠还有", today + " 00:00:01");
        store("zhang", me, "零点整", today + " 00:00:00");  // at the start of today: not recent
        store(me, "zhao", "只有我写了", today + " 00:00:05");  // nobody wrote back: never listed
    }

    void store(const QString& from, const QString& to, const QString& text, const QString& time) const
    {
        // The flag after the two fixed numbers follows the direction: 0 for a message from the
        // user, 1 for one received.
        const IMmessage m(text, "", "", from, to, time, 3, 1, from == me ? 0 : 1, "", "", "", "", "");
        // A failed ASSERT returns from this helper only; the calling test is marked failed but
        // runs on.
        ASSERT_TRUE(IMmessageDao().insertIMmessageWithDboName(me, m));
    }

    // Returns once the first load has ended. The local shared pointer ends here, so the raw
    // pointer is good only while the navigation stack holds the controller.
    FirendsViewController* openList()
    {
        auto list = std::make_shared<FirendsViewController>();
        push(list);
        EXPECT_TRUE(pumpUntil([&] { return !list->isLoading(); }));
        return list.get();
    }

    // Sorted, so the expected lists don't depend on row order. Duplicates are kept: a sender
    // listed twice fails the comparison.
    static QStringList senders(const FirendsViewController* list)
    {
        QStringList out;
        for (const IMmessage& m : list->model().rows())
            out << m.msg_from;
        std::sort(out.begin(), out.end());
        return out;
    }

    // Gives -1 when the sender has no row, which the delete test waits for.
    static int rowOf(const FirendsViewController* list, const QString& sender)
    {
        for (int r = 0; r < list->model().count(); ++r)
            if (list->model().at(r).msg_from == sender)
                return r;
        return -1;
    }

    QString me;
};

}  // namespace

TEST_F(ConversationList, RecentAndHistoryListEachSenderOnceWithTheNewestMessage)
{
    FirendsViewController* list = openList();
    // Three messages between wang and the user still make one row, and wanglei, who wrote
    // yesterday, is left out.
    EXPECT_EQ(senders(list), (QStringList{"li", "wang"}));
    const IMmessage& wang = list->model().at(rowOf(list, "wang"));
    EXPECT_EQ(wang.content, "欢迎周末来看");
    list->cTable->layoutIfNeeded();
    auto* cell = qobject_cast<ChatMessageCell*>(
        list->cTable->cellForRowAtIndexPath(kit::IndexPath::forRow(rowOf(list, "wang"), 0)));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->nameLab->text(), "wang");
    EXPECT_EQ(cell->timeLab->text(), ChatBubbleText::listTime(wang.msg_time));
    EXPECT_EQ(cell->headImageView->image().name(), "userhead");
    ASSERT_TRUE(pumpUntil([&] { return kt::picturesLoaded(window.get()); }));
    kt::screenshot(window.get(), "conversations_recent");

    ASSERT_TRUE(kt::tapAt(list->segment, list->segment->rectForSegmentAtIndex(1).center()));
    ASSERT_TRUE(pumpUntil([&] { return !list->isLoading(); }));
    // The second segment drops the limit to today, adding wanglei and zhang; zhao, who never
    // wrote, stays out.
    EXPECT_EQ(senders(list), (QStringList{"li", "wang", "wanglei", "zhang"}));
    kt::screenshot(window.get(), "conversations_history");

    // A row opens its chat; back, the list is the receiver of messages again.
    ASSERT_TRUE(tapRow(list->cTable, rowOf(list, "li")));
    ChatViewController* chatTop = waitForTop<ChatViewController>();
    ASSERT_NE(chatTop, nullptr);
    // This shared reference keeps the chat alive while the test reads its model.
    auto chat = kit::sharedFrom(chatTop);
    EXPECT_EQ(chat->toUser(), "li");
    ASSERT_TRUE(pumpUntil([&] { return !chat->model().isLoading(); }));
    EXPECT_EQ(shown(chat), QStringList{"优惠还有"});
    navigation->popViewControllerAnimated(false);
    ASSERT_TRUE(pumpUntil([&] { return isTop(list); }));
    // The cast compares the pointers as the same base type.
    EXPECT_EQ(app->imMessageDelegate.lock().get(), static_cast<IMreciveMessage*>(list));
}

TEST_F(ConversationList, ASearchFindsSendersByNameAndASwipeDeletesTheWholeConversation)
{
    FirendsViewController* list = openList();
    ASSERT_TRUE(kt::tap(list->searchField));
    EXPECT_TRUE(list->cancelButton->isVisible());
    kt::typeText(list->searchField, QStringLiteral("wang"));
    // Waiting for the result as well as the end of loading keeps the idle moment before the search
    // starts from passing.
    ASSERT_TRUE(pumpUntil([&] { return !list->isLoading() && senders(list) == QStringList{"wang", "wanglei"}; }));
    kt::screenshot(window.get(), "conversations_search");

    // A message during the search refreshes the search.
    store("wangwu", me, "新来的", kit::dates::format(kit::Date::now(), QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    // The message passed is empty, so the new row can come only from the history; it has to be
    // stored first.
    list->reciveIMmessage(IMmessage());
    ASSERT_TRUE(pumpUntil([&] { return !list->isLoading(); }));
    EXPECT_EQ(senders(list), (QStringList{"wang", "wanglei", "wangwu"}));

    // Ending the search leaves its rows.
    ASSERT_TRUE(kt::tap(list->cancelButton));
    EXPECT_FALSE(list->cancelButton->isVisible());
    EXPECT_EQ(senders(list), (QStringList{"wang", "wanglei", "wangwu"}));

    const int row = rowOf(list, "wang");
    list->cTable->layoutIfNeeded();
    // The row's rectangle is in content coordinates; taking off the scroll offset gives the point
    // within the visible table.
    const QPointF middle =
        list->cTable->rectForRowAtIndexPath(kit::IndexPath::forRow(row, 0)).center() - list->cTable->contentOffset();
    // A drag of 180 points to the left, from 120 right of the middle to 60 left of it.
    ASSERT_TRUE(kt::drag(list->cTable, middle + QPointF(120, 0), middle + QPointF(-60, 0)));
    kit::TableViewCell* swiped = list->cTable->cellForRowAtIndexPath(kit::IndexPath::forRow(row, 0));
    ASSERT_TRUE(swiped && swiped->deleteConfirmationButton());
    EXPECT_EQ(swiped->deleteConfirmationButton()->currentTitle(), "删除");
    kt::screenshot(window.get(), "conversations_swipe_delete");
    ASSERT_TRUE(kt::tap(swiped->deleteConfirmationButton()));
    ASSERT_TRUE(pumpUntil([&] { return rowOf(list, "wang") < 0; }));
    EXPECT_EQ(list->cTable->numberOfRowsInSection(0), 2);
    // Both directions are gone: opening the chat shows nothing.
    IMmessageDao::queue(me).waitForWrites();
    EXPECT_TRUE(IMmessageDao().selectMsgsWithDboName(me, me, "wang").empty());
    // Another conversation keeps its message: the delete is limited to the swiped sender.
    EXPECT_EQ(contents(IMmessageDao().selectMsgsWithDboName(me, me, "li")), QStringList{"优惠还有"});
}
