// The red-packet message list against the sample server: the kept list first, then page 1,
// which clears the counter and tells the housekeeper; paging; failures; the activity page.
#include "AppShell/Shell/QVNotifications.h"
#include "AppShell/Stores/ComUrlDicCoredataService.h"
#include "AppShell/Stores/UserDefaultKeys.h"
#include "../ScreenStackTest.h"
#include "../SignInSupport.h"
#include "Wallet/RedPacket/MyRedPacketVC.h"
#include "Wallet/RedPacket/RedPacketDetailVC.h"
#include "Wallet/RedPacket/RedPacketFeedCells.h"
#include "Wallet/RedPacket/RedPacketMessageListVC.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/testing/ClientTimeouts.h"
#include "kit/testing/Interact.h"
#include "kit/ui/RefreshFooter.h"

#include <gtest/gtest.h>

namespace kt = kit::testing;
using Fault = kt::SampleServer::Fault;
using kit::Value;

namespace {

const QString kMessageListPath = QStringLiteral("redpackets/messagelist");

// Shared ground for the tests below. Each test signs in and, where it needs a kept reply or a
// counter, writes it before openList(), so that the screen finds them when it opens. GoogleTest
// builds a new fixture for every test, so froms starts empty each time.
class RedPacketList : public BlankOpenerTest {
protected:
    void SetUp() override
    {
        BlankOpenerTest::SetUp();
        // Records the FROM value of each housekeeper notification, so a test can check both that
        // none was posted (froms is empty) and how many came with which value. The base SetUp has
        // to run first, because the observer is registered under window.
        kit::NotificationCenter::defaultCenter().addObserver(
            window.get(), QVNotification::SEARCH_HOUSE_MESSAGE_NOTIFICATION,
            [this](const kit::Notification& n) { froms.push_back(n.userInfo[QVNotification::FROM].intValue()); });
    }
    std::shared_ptr<RedPacketMessageListVC> openList()
    {
        auto list = std::make_shared<RedPacketMessageListVC>();
        list->hidesBottomBarWhenPushed = true;
        return push(list);
    }
    // Has the same shape as a server reply: result, then data with count and list. Its single row
    // tells it apart from the sample server's page 1, which brings ten, so the row count alone
    // shows which of the two is on screen.
    static Value keptReply(const QString& desc)
    {
        return Value::dictionary(
            {{"result", true},
             {"data",
              Value::dictionary({{"count", 1},
                                 {"list",
                                  Value::array({Value::dictionary(
                                      {{"type", 2}, {"datetime", "2026-12-01 10:00:00"}, {"desc", desc}})})}})}});
    }
    static qint64 counter() { return UserDefaults::readInteger(UserDefaultKey::SEARCH_HOUSE_REAPACKET_KEY); }

    std::vector<int> froms;
};

}  // namespace

TEST_F(RedPacketList, ShowsTheKeptListThenPageOneWhichClearsTheCounterAndIsKept)
{
    // The user id is kept because the stored reply is looked up by user at the end of the test.
    const Value user = apptest::signInOnServer(QStringLiteral("demo"))["data"]["userid"];
    UserDefaults::writeUserDefaultObjectValue(Value(4), UserDefaultKey::SEARCH_HOUSE_REAPACKET_KEY);
    ComUrlDicCoredataService::updateWithUrlStr_modelDic(RedPacketMessageListVC::listUrlStr(),
                                                        keptReply(QStringLiteral("上次看到的红包消息")));

    // Holds back the first reply, which makes the state between opening and the answer observable.
    // Without the delay, page 1 could replace the kept row before the checks below run.
    server().injectFault(kMessageListPath, Fault::Delay, 1, kt::SampleServer::kHeldSeconds);
    std::shared_ptr<RedPacketMessageListVC> list;
    {
        const kt::ClientTimeouts held(kt::ClientTimeouts::Held);
        list = openList();
        // Both conditions are needed: the kept row must be showing, and the request must have
        // reached the server, or lastRequest() below would have nothing to read.
        ASSERT_TRUE(kt::pumpUntil([&] { return list->showsCachedList() && requestCount(kMessageListPath) == 1; }));
    }
    EXPECT_EQ(list->dataSource().count(), 1);
    EXPECT_EQ(list->dataSource().at(0)["desc"].toString(), "上次看到的红包消息");
    // Opening the screen clears nothing; only an answered page 1 does.
    EXPECT_EQ(counter(), 4);
    EXPECT_TRUE(froms.empty());
    const Value asked = server().lastRequest(kMessageListPath)["params"];
    EXPECT_EQ(asked["currentPage"].intValue(), 1);
    EXPECT_EQ(asked["pageSize"].intValue(), 10);
    kt::screenshot(window.get(), "redpacket_list_cached");

    // Moves the server's clock by exactly the delay set above, so the held reply falls due without
    // the test waiting that long.
    server().advanceClock(kt::SampleServer::kHeldSeconds);
    // The page number stays 0 until a page has landed, as the failure test below also checks, so
    // reaching 1 marks the answer as taken in.
    ASSERT_TRUE(kt::pumpUntil([&] { return list->currentPage() == 1; }));
    kt::settle();
    EXPECT_FALSE(list->showsCachedList());
    EXPECT_EQ(list->dataSource().count(), 10);  // three blocks to everybody and the demo's seven notices
    EXPECT_EQ(counter(), 0);
    // One element with the value 0: the notification was posted exactly once, and its FROM was 0.
    EXPECT_EQ(froms, std::vector<int>{0});
    // The answered page has replaced the kept reply in the store: ten rows now, where keptReply()
    // had put one.
    const Value kept = ComUrlDicCoredataService::dicQueryByUserId(user, RedPacketMessageListVC::listUrlStr());
    EXPECT_EQ(kept["data"]["list"].count(), 10);
    list->myTableView->layoutIfNeeded();
    // Which kind of row comes first is left open, so any of the three cell classes will do. The
    // layout call before it lets the table build its visible cells.
    EXPECT_TRUE(dynamic_cast<HKRedPacketCell*>(list->myTableView->cellForRowAtIndexPath({0, 0})) ||
                dynamic_cast<RedPacketTypeTwoCell*>(list->myTableView->cellForRowAtIndexPath({0, 0})) ||
                dynamic_cast<RedPacketTypeOneCell*>(list->myTableView->cellForRowAtIndexPath({0, 0})));
    kt::screenshot(window.get(), "redpacket_list");
}

TEST_F(RedPacketList, AFailedPageOneKeepsTheKeptListAndTheCounter)
{
    apptest::signInOnServer(QStringLiteral("demo"));
    UserDefaults::writeUserDefaultObjectValue(Value(2), UserDefaultKey::SEARCH_HOUSE_REAPACKET_KEY);
    ComUrlDicCoredataService::updateWithUrlStr_modelDic(RedPacketMessageListVC::listUrlStr(),
                                                        keptReply(QStringLiteral("离线时也看得到")));
    server().injectFault(kMessageListPath, Fault::Status500);
    auto list = openList();
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, QStringLiteral("网络出错")));
    ASSERT_TRUE(kt::pumpUntil([&] { return list->showsCachedList(); }));
    // Lets outstanding requests finish before the checks, so that a late answer changing the list
    // or the counter would still be noticed.
    kt::settleRequests();
    kt::settle();
    EXPECT_EQ(list->currentPage(), 0);
    // An assertion rather than an expectation, because the next line reads row 0.
    ASSERT_EQ(list->dataSource().count(), 1);
    EXPECT_EQ(list->dataSource().at(0)["desc"].toString(), "离线时也看得到");
    EXPECT_EQ(counter(), 2);
    EXPECT_TRUE(froms.empty());

    // A refused page 1 says the server's words and keeps them too.
    server().injectFault(kMessageListPath, Fault::ResultFalse, 1, 0, QStringLiteral("请先登录"));
    // Asks for page 1 again on the same screen, with the kept row already showing, so this also
    // checks that a refused refresh does not empty a filled list.
    list->refreshList();
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, QStringLiteral("请先登录")));
    kt::settleRequests();
    kt::settle();
    EXPECT_EQ(list->dataSource().count(), 1);
    EXPECT_EQ(counter(), 2);
}

TEST_F(RedPacketList, LaterPagesLandOnlyWhileTheServerCountsMore)
{
    apptest::signInOnServer(QStringLiteral("demo"));
    auto list = openList();
    ASSERT_TRUE(kt::pumpUntil([&] { return list->currentPage() == 1; }));
    kt::settle();
    ASSERT_EQ(list->dataSource().count(), 10);

    // All ten the server counts are held: the list is at its end and offers no more. Asked from
    // code, the next page is dropped and the page number stays.
    kit::RefreshFooter* footer = kit::RefreshFooter::of(list->myTableView);
    ASSERT_TRUE(footer);
    EXPECT_TRUE(footer->isHidden()) << "no \"上拉加载更多\" at the end";
    // With the footer hidden, the pull must send nothing: the count stays at the one request made
    // on opening.
    pullUp(list->myTableView);
    kt::settle();
    EXPECT_EQ(requestCount(kMessageListPath), 1);
    // Goes past the footer, so page 2 really is requested. The server still counts ten and ten are
    // held, so whatever comes back is not added and the page number stays 1.
    list->loadMoreList();
    ASSERT_TRUE(kt::pumpUntil([&] { return requestCount(kMessageListPath) == 2; }));
    kt::settleRequests();
    kt::settle();
    EXPECT_EQ(server().lastRequest(kMessageListPath)["params"]["currentPage"].intValue(), 2);
    EXPECT_EQ(list->currentPage(), 1);
    EXPECT_EQ(list->dataSource().count(), 10);

    // A page 2 without a list changes nothing.
    server().injectReply(kMessageListPath,
                         Value::dictionary({{"result", true}, {"data", Value::dictionary({{"count", 12}})}}));
    // This reply counts 12 against the ten held, so the count alone would allow another page. It
    // is the absent list that leaves the rows and the page number as they were.
    list->loadMoreList();
    ASSERT_TRUE(kt::pumpUntil([&] { return requestCount(kMessageListPath) == 3; }));
    kt::settleRequests();
    kt::settle();
    EXPECT_EQ(list->currentPage(), 1);
    EXPECT_EQ(list->dataSource().count(), 10);

    // When the server counts more, page 2 is appended and the page moves on; a pull-down starts
    // again from page 1.
    const Value more = Value::array({Value::dictionary({{"type", 5}, {"desc", "红包已过期"}}),
                                     Value::dictionary({{"type", 9}, {"desc", "新的一种消息"}})});
    server().injectReply(
        kMessageListPath,
        Value::dictionary({{"result", true}, {"data", Value::dictionary({{"count", 12}, {"list", more}})}}));
    // Ten rows held plus these two make 12, equal to the count in the reply, so the footer is
    // hidden again once they are appended.
    list->loadMoreList();
    ASSERT_TRUE(kt::pumpUntil([&] { return list->currentPage() == 2; }));
    EXPECT_EQ(list->dataSource().count(), 12);
    EXPECT_TRUE(footer->isHidden()) << "all twelve held";
    EXPECT_EQ(server().lastRequest(kMessageListPath)["params"]["currentPage"].intValue(), 2);
    // Rows count from 0, so row 11 is the last of the twelve, the one with type 9. It has to be
    // scrolled into view before the table can return a cell for it. The check below shows that
    // this type gets a RedPacketTypeTwoCell.
    list->myTableView->scrollToRowAtIndexPath(kit::IndexPath::forRow(11, 0), kit::TableView::ScrollPosition::Bottom,
                                              false);
    list->myTableView->layoutIfNeeded();
    EXPECT_TRUE(dynamic_cast<RedPacketTypeTwoCell*>(list->myTableView->cellForRowAtIndexPath({0, 11})));
    pullDown(list->myTableView);
    // The fifth request: opening, the dropped page 2, the one without a list, the appended one,
    // and now the pull-down.
    ASSERT_TRUE(kt::pumpUntil([&] { return requestCount(kMessageListPath) == 5; }));
    ASSERT_TRUE(kt::pumpUntil([&] { return list->currentPage() == 1; }));
    EXPECT_EQ(server().lastRequest(kMessageListPath)["params"]["currentPage"].intValue(), 1);
    // Page 1 replaces the rows rather than adding to them: ten again, not 22.
    EXPECT_EQ(list->dataSource().count(), 10);
}

TEST_F(RedPacketList, ABlocksMoreAndGrabOpenTheActivityPageOfThatRedPacket)
{
    apptest::signInOnServer(QStringLiteral("demo"));
    auto list = openList();
    ASSERT_TRUE(kt::pumpUntil([&] { return list->currentPage() == 1; }));
    kt::settle();
    // The block with five activities (seeded second of the three).
    int five = -1;
    // Finds the block by its number of activities, not by a fixed position. If none has five, the
    // index stays -1 and the assertion below stops the test.
    for (int i = 0; i < list->dataSource().count(); ++i) {
        if (list->dataSource().at(i)["redpacketslist"].count() == 5)
            five = i;
    }
    ASSERT_GE(five, 0);
    list->myTableView->scrollToRowAtIndexPath(kit::IndexPath::forRow(five, 0), kit::TableView::ScrollPosition::Top,
                                              false);
    list->myTableView->layoutIfNeeded();
    auto* block = dynamic_cast<HKRedPacketCell*>(list->myTableView->cellForRowAtIndexPath({0, five}));
    ASSERT_TRUE(block);
    // Measured before the tap, as the height the unfolded block must exceed.
    const double collapsed = list->myTableView->rectForRowAtIndexPath({0, five}).height();
    ASSERT_TRUE(kt::tap(block->moreBtn));
    kt::settle();
    // The unfolded state is kept in the row's own data, under the key "expended", not only in the
    // cell.
    EXPECT_TRUE(list->dataSource().at(five)["expended"].boolValue());
    EXPECT_GT(list->myTableView->rectForRowAtIndexPath({0, five}).height(), collapsed);
    // Fetched again, since unfolding may have made the table replace the cell and the earlier
    // pointer must not be relied on.
    block = dynamic_cast<HKRedPacketCell*>(list->myTableView->cellForRowAtIndexPath({0, five}));
    ASSERT_TRUE(block);
    EXPECT_EQ(block->myTableView->numberOfRowsInSection(0), 5);
    kt::screenshot(window.get(), "redpacket_list_block_expanded");

    block->myTableView->layoutIfNeeded();
    auto* row = block->myTableView->cellForRowAtIndexPath({0, 0});
    ASSERT_TRUE(row);
    const Value activity = list->dataSource().at(five)["redpacketslist"].at(0);
    ASSERT_TRUE(kt::tapAt(row, QPointF(40, 20)));
    auto* page = waitForTop<RedPacketDetailVC>();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->urlStr(), RedPacketDetailVC::activityPageAddress(activity));
    // Spells out the expected address apart from activityPageAddress(): type 2 opens the house
    // page, any other type the general one.
    EXPECT_TRUE(page->urlStr().startsWith(server().root() +
                                          (activity["type"].intValue() == 2
                                               ? "app/html/redpackets/redpackets-details-house.html?id="
                                               : "app/html/redpackets/redpackets-details.html?id=")));
    EXPECT_EQ(page->titleStr(), activity["activetitle"].toString());
    EXPECT_TRUE(page->model().sameContainer(activity));
    EXPECT_TRUE(page->hidesBottomBarWhenPushed);
}

TEST_F(RedPacketList, MyRedPacketsOpensFromTheBarAndAnotherEventIsDropped)
{
    apptest::signInOnServer(QStringLiteral("demo"));
    auto list = openList();
    ASSERT_TRUE(kt::pumpUntil([&] { return list->currentPage() == 1; }));
    // An event name the list does not handle must leave it on top, with no screen pushed.
    list->routerEventWithName(QStringLiteral("QVRouterEventSomethingElse"), Value::dictionary());
    EXPECT_TRUE(isTop(list.get()));
    const auto right = list->navigationItem().rightBarButtonItem();
    ASSERT_TRUE(right);
    ASSERT_TRUE(kt::tap(right->customView()));
    EXPECT_TRUE(waitForTop<MyRedPacketVC>());
}

// A cash red packet grabbed on its activity page: the list, still covered by the page, asks again,
// so that back on it the packet is no longer offered.
TEST_F(RedPacketList, AGrabbedPacketIsNoLongerOfferedWhenTheListShowsAgain)
{
    const Value signedIn = apptest::signInOnServer(QStringLiteral("demo"));
    UserDefaults::writeUserDefaultObjectValue(signedIn["usercod"], UserDefaultKey::RED_PACKET_USERCODE);
    auto list = openList();
    ASSERT_TRUE(kt::pumpUntil([&] { return list->currentPage() == 1; }));
    kt::settle();
    // A cash packet not yet grabbed among the rows a block shows folded.
    int block = -1;
    int index = -1;
    // Both loops stop at the first match, because block turns non-negative. Only the first three
    // activities of a block are considered: in a block of five, a match at index 3 or 4 is passed
    // over, as its row would not be there to tap while the block is folded.
    for (int i = 0; i < list->dataSource().count() && block < 0; ++i) {
        const Value activities = list->dataSource().at(i)["redpacketslist"];
        for (int a = 0; a < std::min<int>(3, activities.count()) && block < 0; ++a)
            if (activities.at(a)["type"].intValue() == 1 && !activities.at(a)["status"].boolValue()) {
                block = i;
                index = a;
            }
    }
    ASSERT_GE(block, 0) << "a cash red packet to grab";
    const Value activity = list->dataSource().at(block)["redpacketslist"].at(index);
    // Looks the row up afresh on every call, scrolling the block into view and laying out both
    // tables first. Callers should not hold on to the pointer across a reload, which may replace
    // the cells. Null means that the block or the row has no cell of the expected class.
    const auto offered = [&]() -> RedPacketChildTwoCell* {
        list->myTableView->scrollToRowAtIndexPath(kit::IndexPath::forRow(block, 0), kit::TableView::ScrollPosition::Top,
                                                  false);
        list->myTableView->layoutIfNeeded();
        auto* cell = dynamic_cast<HKRedPacketCell*>(list->myTableView->cellForRowAtIndexPath({0, block}));
        if (!cell)
            return nullptr;
        cell->myTableView->layoutIfNeeded();
        return dynamic_cast<RedPacketChildTwoCell*>(cell->myTableView->cellForRowAtIndexPath({0, index}));
    };
    ASSERT_TRUE(offered());
    ASSERT_TRUE(offered()->operationBtn->isEnabled());
    ASSERT_TRUE(kt::tap(offered()->operationBtn));
    auto* page = waitForTop<RedPacketDetailVC>();
    ASSERT_TRUE(page);
    // The page must have finished loading, or the script below could run before the grab button
    // exists.
    ASSERT_TRUE(kt::pumpUntil([page] { return !page->shownTitle().isEmpty() && !page->myWebView->isLoading(); }));

    bool clicked = false;
    // The result arrives through the callback, so clicked has to outlive the wait that follows.
    // The script returns 0 when there is no button; clicked then stays false and the wait fails.
    page->myWebView->evaluateJavaScript(
        "(function(){var b=document.getElementById('grab');if(!b)return 0;b.click();return 1;})()",
        [&](const Value& v) { clicked = v.intValue() == 1; });
    ASSERT_TRUE(kt::pumpUntil([&] { return clicked; })) << "the page offers the grab";
    // Still under the page, the list holds the packet as the server has it now.
    ASSERT_TRUE(kt::pumpUntil([&] {
        // The refreshed list may differ from the old one, so the index is checked first and the id
        // compared, making sure the status read belongs to the packet that was grabbed.
        const Value rows = list->dataSource().at(block)["redpacketslist"];
        return rows.count() > index && rows.at(index)["id"] == activity["id"] && rows.at(index)["status"].boolValue();
    }));

    // Going back only after the data has changed shows that the list refreshed while covered, and
    // not because it appeared again.
    navigation->popViewControllerAnimated(true);
    ASSERT_TRUE(kt::pumpUntil([&] { return isTop(list.get()); }));
    RedPacketChildTwoCell* grabbed = offered();
    ASSERT_TRUE(grabbed);
    EXPECT_FALSE(grabbed->operationBtn->isEnabled()) << "grabbed, no longer offered";
    kt::settle();
    kt::screenshot(window.get(), "redpacket_list_after_grab");
}
