// The assistant and question threads against the sample server: page 1 at the bottom and older
// pages in front, the adviser choice that reloads page 1, the consult button that keeps to the
// last advisers it knew, and a question sent, listed and answered.
#include "KeeperThreadsSupport.h"

#include "Assistant/Threads/BuyHouseAssistantListVC.h"
#include "Assistant/Threads/ConsultListVC.h"
#include "Assistant/Threads/ConsultListVCModel.h"
#include "AppShell/Shell/QVNotifications.h"
#include "AppShell/Style/CustomBarButtonItem.h"
#include "AppShell/Stores/UserDefaultKeys.h"
#include "AppShell/Stores/UserDefaults.h"
#include "kit/foundation/NotificationCenter.h"
#include "server/routes/AssistantRoutes.h"

#include <gtest/gtest.h>

using namespace keepertest;
using Fault = kit::testing::SampleServer::Fault;
using Load = PagedList::Load;

namespace {

// The id is stored as text, so tests compare it with strings such as "6". Title and message share
// one text that includes the id.
Value message(int id, int type = 10)
{
    return Value::dictionary({{"id", QString::number(id)},
                              {"type", type},
                              {"title", QStringLiteral("消息%1").arg(id)},
                              {"message", QStringLiteral("消息%1").arg(id)},
                              {"datetime", "2026-12-01 10:00:00"}});
}

// Builds a reply's data with ascending ids from `first`; `count` is the total the server claims,
// independent of `size`. For example, page(16, 10, 25) holds ids 16 to 25 of 25, and the next
// older page is page(6, 10, 25) with ids 6 to 15.
Value page(int first, int size, int count, const Value& advisers = Value::array())
{
    Value list = Value::array();
    for (int id = first; id < first + size; ++id)
        list.append(message(id));
    return Value::dictionary({{"list", list}, {"count", count}, {"myadviser", advisers}});
}

// Fixture for both thread screens, which share the paging behind thread() and the table that
// pullOlder() drags.
class Threads : public KeeperScreenTest {
protected:
    template <class Screen>
    std::shared_ptr<Screen> open()
    {
        auto screen = std::make_shared<Screen>();
        push(screen);
        // The page number rises above 0 once page 1 has been applied. The screen starts loading by
        // itself after the push, so replies meant for that first load must be injected before
        // open() is called.
        kt::pumpUntil([&] { return screen->thread().currentPage() > 0; });
        kt::settle();
        return screen;
    }
    // Older messages sit in front of the rows, so the gesture is a pull down from the top rather
    // than a scroll past the end.
    static void pullOlder(AssistantThreadScreen& screen) { pullDown(screen.myTableView); }
};

}  // namespace

// Drives the thread model without a screen or server. Each load starts with begin(), which gives
// the page to ask for and a ticket; the reply or failure is handed back with that ticket, and the
// outcome tells whether the rows changed.
TEST(AssistantThreadModel, PagesAdvisersAndTheFollowFlag)
{
    AssistantThread thread;
    auto first = thread.begin(Load::First);
    EXPECT_EQ(first.page, 1);
    const Value advisers = Value::array({Value::dictionary({{"id", 2}, {"name", "李婷"}})});
    // Ids 11 to 20 of 25 arrive with one adviser, which is enough for the thread to offer a
    // choice.
    ASSERT_EQ(thread.arrived(first.ticket, page(11, 10, 25, advisers)), PagedList::Outcome::Applied);
    EXPECT_TRUE(thread.choosesAdviser());

    // Older pages go in front while the thread holds fewer than the count.
    auto older = thread.begin(Load::More);
    EXPECT_EQ(older.page, 2);
    // Ten rows are held and the count is 25, so ids 1 to 10 are put in front: 20 rows, starting
    // with id 1. This reply lists no advisers, yet the choice is still offered further down, so
    // only page 1 decides about them.
    ASSERT_EQ(thread.arrived(older.ticket, page(1, 10, 25)), PagedList::Outcome::Applied);
    EXPECT_EQ(thread.rows().at(0)["id"].toString(), "1");
    EXPECT_EQ(thread.rows().count(), 20);
    EXPECT_EQ(thread.currentPage(), 2);
    // A failed page 1 keeps the rows and the advisers known.
    auto failed = thread.begin(Load::Refresh);
    thread.failed(failed.ticket);
    EXPECT_EQ(thread.rows().count(), 20);
    EXPECT_TRUE(thread.choosesAdviser());
    // Once all are held, an older page is left out and the counter stays.
    auto full = thread.begin(Load::More);
    // The count in this reply is 20 and 20 rows are already held, so nothing is added and the page
    // number stays at 2, even though page 3 was asked for.
    ASSERT_EQ(thread.arrived(full.ticket, page(1, 10, 20)), PagedList::Outcome::Kept);
    EXPECT_EQ(thread.rows().count(), 20);
    EXPECT_EQ(thread.currentPage(), 2);
    // A reload replaces the rows, and a late reply of an older load is dropped.
    auto late = thread.begin(Load::More);
    // Starting the reload makes the ticket of the load before it stale. The late reply is dropped
    // although its count of 25 is well above the 3 rows then held.
    auto reload = thread.begin(Load::Refresh);
    ASSERT_EQ(thread.arrived(reload.ticket, page(5, 3, 3)), PagedList::Outcome::Applied);
    EXPECT_EQ(thread.arrived(late.ticket, page(1, 10, 25)), PagedList::Outcome::Dropped);
    EXPECT_EQ(thread.rows().count(), 3);
    // Unlike an older page, an applied page 1 without advisers withdraws the choice.
    EXPECT_FALSE(thread.choosesAdviser());

    // The follow flag turns in the first followed-projects message only.
    auto houses = [](bool flag) {
        return Value::array({Value::dictionary({{"houseid", "7"}, {"isattention", flag}}),
                             Value::dictionary({{"houseid", "8"}, {"isattention", false}})});
    };
    // Both messages have the same content, so only their position can decide which one is flipped.
    Value followed = Value::dictionary({{"type", 1}, {"houselist", houses(false)}});
    Value later = Value::dictionary({{"type", 1}, {"houselist", houses(false)}});
    auto withFollowed = thread.begin(Load::Refresh);
    thread.arrived(withFollowed.ticket,
                   Value::dictionary({{"list", Value::array({message(1), followed, later})}, {"count", 3}}));
    // The rows are now a plain message, `followed` and `later`. The numeric id 7 matches the
    // stored text "7", and its flag goes from false to true at row 1 while row 2 keeps its own.
    EXPECT_TRUE(thread.flipFollow(Value::dictionary({{"houseid", 7}})));
    EXPECT_TRUE(thread.rows().at(1)["houselist"].at(0)["isattention"].boolValue());
    EXPECT_FALSE(thread.rows().at(1)["houselist"].at(1)["isattention"].boolValue());
    EXPECT_FALSE(thread.rows().at(2)["houselist"].at(0)["isattention"].boolValue());
    // A house that the message does not list changes nothing, and the result says so.
    EXPECT_FALSE(thread.flipFollow(Value::dictionary({{"houseid", "9"}})));
}

// Follows one screen through a first load, an older page and a reload, checking after each the
// rows, the page number and the unread counter that only page 1 resets.
TEST_F(Threads, AssistantThreadShowsPageOneAtTheBottomAndOlderPagesInFront)
{
    signIn();
    // Starts the counter above zero so that the reset by page 1 can be seen.
    UserDefaults::writeUserDefaultObjectValue(4, UserDefaultKey::SEARCH_HOUSE_ASSISTANT_KEY);
    int told = 0;
    QObject watcher;
    kit::NotificationCenter::defaultCenter().addObserver(&watcher, QVNotification::SEARCH_HOUSE_MESSAGE_NOTIFICATION,
                                                         [&](const kit::Notification& n) {
                                                             // Only notifications whose sender value is 0 are
                                                             // counted, so others under the same name do not
                                                             // disturb the number.
                                                             if (n.userInfo[QVNotification::FROM].intValue() == 0)
                                                                 ++told;
                                                         });
    // Page 1 of 25 and the older pages, as the server would send them.
    server().injectReply(QStringLiteral("buyingassistant/messagelist"),
                         Value::dictionary({{"result", true}, {"data", page(16, 10, 25)}}));
    // The reply had to be in place by now, since opening the screen starts the load.
    auto thread = open<BuyHouseAssistantListVC>();
    ASSERT_EQ(thread->thread().rows().count(), 10);
    EXPECT_EQ(UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::SEARCH_HOUSE_ASSISTANT_KEY).intValue(), 0);
    EXPECT_EQ(told, 1);
    // The injected page lists no advisers, so there is no header to choose from and the person
    // button is offered in its place.
    EXPECT_FALSE(thread->headerView());
    EXPECT_TRUE(thread->personButton());
    // Ends scrolled to the bottom.
    EXPECT_TRUE(kt::pumpUntil([&] {
        // Scrolling may finish after the rows have arrived, so this waits, and allows a difference
        // of 1 for rounding.
        return thread->myTableView->contentOffset().y() >= thread->myTableView->maximumContentOffset().y() - 1;
    }));

    server().injectReply(QStringLiteral("buyingassistant/messagelist"),
                         Value::dictionary({{"result", true}, {"data", page(6, 10, 25)}}));
    pullOlder(*thread);
    ASSERT_TRUE(kt::pumpUntil([&] { return thread->thread().currentPage() == 2; }));
    // Index 1 is the second request recorded, the one made by the pull.
    EXPECT_EQ(requestsTo(QStringLiteral("buyingassistant/messagelist")).at(1)["params"]["currentPage"].intValue(), 2);
    kt::settle();
    EXPECT_EQ(thread->thread().rows().count(), 20);
    EXPECT_EQ(thread->thread().rows().at(0)["id"].toString(), "6");
    EXPECT_EQ(told, 1) << "an older page leaves the counter";
    shoot(window.get(), "assistant_thread_older");

    // The real thread of the demo user: page 1 again, scrolled to its end.
    const int loads = requestCount(QStringLiteral("buyingassistant/messagelist"));
    thread->notificationRefreshList();
    ASSERT_TRUE(kt::pumpUntil([&] { return requestCount(QStringLiteral("buyingassistant/messagelist")) > loads; }));
    ASSERT_TRUE(kt::pumpUntil([&] { return thread->thread().currentPage() == 1; }));
    EXPECT_GT(thread->thread().rows().count(), 0);
    EXPECT_EQ(told, 2);
    kt::settle();
    shoot(window.get(), "assistant_thread");

    ASSERT_TRUE(kt::tap(thread->consultButton));
    EXPECT_TRUE(waitForTop<ConsultListVC>());
}

// Needs a buyer whose page 1 offers at least two advisers. A failed reload comes first, to show
// that the choice survives it, and then the choice itself is made.
TEST_F(Threads, ChoosingAnAdviserReloadsPageOneAndTheConsultButtonKeepsTheAdvisersItKnew)
{
    signIn(QStringLiteral("buyer01"));
    auto thread = open<BuyHouseAssistantListVC>();
    ASSERT_TRUE(thread->thread().choosesAdviser());
    ASSERT_TRUE(thread->headerView());
    EXPECT_FALSE(thread->personButton());
    shoot(window.get(), "assistant_thread_advisers");

    // A failed reload keeps what the header offers: the consult button still leads there.
    server().injectFault(QStringLiteral("buyingassistant/messagelist"), Fault::Status500);
    thread->notificationRefreshList();
    // A failed load leaves the rows and the page number alone, so the end of the pending state is
    // what shows that it is over.
    ASSERT_TRUE(kt::pumpUntil([&] { return !thread->thread().pending(); }));
    EXPECT_TRUE(thread->thread().choosesAdviser());
    // While there is an adviser to choose, the button stays on this screen instead of opening the
    // consult thread as in the test before.
    ASSERT_TRUE(kt::tap(thread->consultButton));
    kt::settle();
    EXPECT_TRUE(isTop(thread.get()));

    // The second adviser: the choice is sent, then page 1 comes again, once, without the header.
    const int before = requestCount(QStringLiteral("buyingassistant/messagelist"));
    const qsizetype rows = thread->thread().rows().count();
    kit::ImageView* second = thread->headerView()->headImgV[1];
    ASSERT_TRUE(second && !second->isHidden());
    // Read before the tap, because the reload that follows replaces the advisers.
    const QString secondId = thread->thread().advisers().at(1)["id"].description();
    ASSERT_TRUE(kt::tap(second));
    const Value chosen = waitForRequest(QStringLiteral("buyingassistant/select"));
    EXPECT_EQ(chosen["id"].toString(), secondId);
    // The choice is withdrawn when the new page 1 arrives without advisers, so this waits for the
    // whole chain of selection, reload and reply.
    ASSERT_TRUE(kt::pumpUntil([&] { return !thread->thread().choosesAdviser(); }));
    EXPECT_EQ(requestCount(QStringLiteral("buyingassistant/messagelist")), before + 1);
    EXPECT_EQ(server().lastRequest(QStringLiteral("buyingassistant/messagelist"))["params"]["currentPage"].intValue(),
              1);
    // An unchanged number shows that the reload replaced the rows; appending would have doubled
    // them.
    EXPECT_EQ(thread->thread().rows().count(), rows);
    EXPECT_FALSE(thread->headerView());
    EXPECT_TRUE(thread->personButton());
}

// The consult thread is pushed over the assistant thread, which stays on the stack so that the
// last steps can go back to it.
TEST_F(Threads, AQuestionIsSentListedAndAnswered)
{
    signIn(QStringLiteral("buyer02"));
    auto assistant = open<BuyHouseAssistantListVC>();
    auto consult = open<ConsultListVC>();
    // The thread may already hold messages, so later checks count from here. If it held 3, the
    // question would be row 3 and the answer row 4.
    const qsizetype before = consult->thread().rows().count();

    // An empty question sends nothing.
    consult->didSendText(QStringLiteral("  "));
    commitText(consult->bottomToolBar->inputTextView(), QStringLiteral("请问这个板块的学区怎么样？"));
    shoot(window.get(), "question_thread_typing");
    kit::Keyboard::endEditing(nullptr, true);
    ASSERT_TRUE(kt::tap(consult->bottomToolBar->sendBtn()));
    const Value sent = waitForRequest(QStringLiteral("buyingassistant/sendmessage"));
    EXPECT_EQ(sent["content"].toString(), QStringLiteral("请问这个板块的学区怎么样？"));
    EXPECT_EQ(requestCount(QStringLiteral("buyingassistant/sendmessage")), 1);
    ASSERT_TRUE(kt::pumpUntil([&] { return consult->thread().rows().count() == before + 1; }));
    // The question is added at the end, with type 8 for the buyer's side; the answer that follows
    // it has type 9.
    EXPECT_EQ(consult->thread().rows().at(before)["type"].intValue(), 8);
    EXPECT_TRUE(consult->hasSent());

    // The analyst answers a moment later on the server's clock.
    server().advanceClock(quvan::server::AssistantRoutes::kAnswerDelaySeconds);
    consult->notificationRefreshList();
    ASSERT_TRUE(kt::pumpUntil([&] { return consult->thread().rows().count() == before + 2; }));
    EXPECT_EQ(consult->thread().rows().at(before + 1)["type"].intValue(), 9);
    kt::settle();
    shoot(window.get(), "question_thread");

    // Back: the assistant thread beneath asks for its page 1 again.
    const int assistantLoads = requestCount(QStringLiteral("buyingassistant/messagelist"));
    // Goes back through the bar's own button, as a user would. The cast is needed because the
    // button's view belongs to the custom item type.
    ASSERT_TRUE(kt::tap(
        std::dynamic_pointer_cast<CustomBarButtonItem>(consult->navigationItem().leftBarButtonItem())->buttonView()));
    ASSERT_TRUE(kt::pumpUntil([&] { return isTop(assistant.get()); }));
    EXPECT_TRUE(kt::pumpUntil(
        [&] { return requestCount(QStringLiteral("buyingassistant/messagelist")) == assistantLoads + 1; }));
}

// What the server refuses of a question is told before it goes, in the bar's words.
TEST(ConsultQuestion, WhatTheServerRefusesIsToldBeforeSending)
{
    const QString invalid = QStringLiteral("消息含有无效字符");
    // An empty problem means the text may be sent. Line breaks pass, and so does U+200D, which
    // joins the family emoji; a tab, the direction override U+202E and a null character do not.
    // The longest question is tried at exactly the limit and one character above it.
    const struct {
        QString text;
        QString problem;
    } cases[] = {
        {QStringLiteral("请问学区怎么样？"), QString()},
        {QStringLiteral("第一行\n第二行\r\n第三行"), QString()},
        {QStringLiteral("一家人\U0001F468\u200D\U0001F469\u200D\U0001F467看房"), QString()},
        {QString(ConsultListVCModel::kLongestQuestion, u'问'), QString()},
        {QStringLiteral("请问\t学区"), invalid},
        {QStringLiteral("请问\u202E学区"), invalid},
        {QStringLiteral("请问") + QChar(0), invalid},
        {QString(ConsultListVCModel::kLongestQuestion + 1, u'问'), QStringLiteral("消息不能超过500字")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConsultListVCModel::problem(c.text), c.problem) << c.text.toStdString();
    // Line breaks are allowed within a question, but blanks and breaks alone do not make one.
    EXPECT_FALSE(ConsultListVCModel::isQuestion(QStringLiteral(" \n ")));
}

// A question refused, before it is sent or by the server, is back in the bar to be corrected.
TEST_F(Threads, ARefusedQuestionStaysInTheBar)
{
    signIn(QStringLiteral("buyer02"));
    auto consult = open<ConsultListVC>();
    kit::TextView* input = consult->bottomToolBar->inputTextView();

    const QString refused = QStringLiteral("请问\t学区怎么样？");
    commitText(input, refused);
    // The field takes the tab as typed, so the refusal comes from the check on sending and not
    // from the input.
    ASSERT_EQ(input->text(), refused);
    ASSERT_TRUE(kt::tap(consult->bottomToolBar->sendBtn()));
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, QStringLiteral("消息含有无效字符")));
    EXPECT_EQ(input->text(), refused);
    // The button must stay usable so that the corrected text can be sent.
    EXPECT_TRUE(consult->bottomToolBar->sendBtn()->isEnabled());
    EXPECT_EQ(requestCount(QStringLiteral("buyingassistant/sendmessage")), 0);
    shoot(window.get(), "question_thread_refused");

    // The server turns a question down: it comes back too.
    input->setText(QString());
    // The bar was emptied first because commitText() inserts into whatever text is there, and the
    // refused question would still be part of it.
    const QString question = QStringLiteral("请问学区怎么样？");
    commitText(input, question);
    // Unlike the tab, this text passes the check in the app, so the refusal comes from the
    // server's reply, whose reason must reach the overlay.
    server().injectFault(QStringLiteral("buyingassistant/sendmessage"), Fault::ResultFalse, 1, 0,
                         QStringLiteral("发送太频繁"));
    ASSERT_TRUE(kt::tap(consult->bottomToolBar->sendBtn()));
    ASSERT_TRUE(kt::pumpUntil([&] { return input->text() == question; }));
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, QStringLiteral("发送太频繁")));
    // Counted over the whole test: the question with the tab never went out, so only this one did.
    EXPECT_EQ(requestCount(QStringLiteral("buyingassistant/sendmessage")), 1);
}
