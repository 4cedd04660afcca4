// The delegation list against the sample server: a delegation sent through the form and its
// stages arriving as the analyst answers on the server's clock, the report they end with opening
// with its links, paging five at a time with the footer gone once all is there, the banner,
// adviser button and consult bar as the reply says, the banner's red-packet page and the way back
// from it, a project followed and unfollowed from a sent report, and a list left covered that
// catches up with the delegation when it shows again.
#include "KeeperThreadsSupport.h"

#include "Assistant/Cells/HuntDelegationCells.h"
#include "User/MyLists/RecomHouseCell.h"
#include "Assistant/Delegation/CommitDelegationViewController.h"
#include "Assistant/Delegation/DelegationListModel.h"
#include "Assistant/Delegation/ReportDetailWebVC.h"
#include "Assistant/Delegation/SearchHouseDelegationVC.h"
#include "Assistant/Threads/BuyHouseAssistantListVC.h"
#include "Assistant/Threads/ConsultListVC.h"
#include "AppShell/Shell/QVNotifications.h"
#include "AppShell/Stores/UserDefaultKeys.h"
#include "AppShell/Stores/UserDefaults.h"
#include "kit/foundation/NotificationCenter.h"
#include "Wallet/RedPacket/RedPacketDetailVC.h"
#include "kit/ui/RefreshFooter.h"
#include "server/Analyst.h"

#include <gtest/gtest.h>

using namespace keepertest;
using Fault = kit::testing::SampleServer::Fault;

namespace {

// Follows the delegation list through loading, paging, refreshing and following a project, against
// the sample server. open() waits for the first page, refresh() pulls it again, and projectRow()
// reaches into a report's own table for one project. A delegation moves from type 1 to 2 to 3 as
// the tests push the server's clock forward, and the list learns of it when it next reads page 1.
// That read also zeroes the unread counter kept in the user defaults, which decides whether a
// later notice makes the list read again.
class DelegationList : public KeeperScreenTest {
protected:
    std::shared_ptr<SearchHouseDelegationVC> open()
    {
        auto list = std::make_shared<SearchHouseDelegationVC>();
        push(list);
        // The pager's page stays at 0 until a page has arrived, so this waits for the first reply.
        kt::pumpUntil([&] { return list->pager().page() > 0; });
        kt::settle();
        return list;
    }
    // Row 0 is the newest message, so its type is the stage the latest delegation has reached.
    static int newestType(const SearchHouseDelegationVC& list) { return list.pager().rows().at(0)["type"].intValue(); }
    // Pulls page 1 again, as the buyer does (below the banner, which takes its own touches), and
    // waits for it.
    void refresh(SearchHouseDelegationVC& list)
    {
        // Taken before the drag, so that the request the drag causes is counted as new.
        const int before = requestCount(QStringLiteral("housekeeper/findhouse_details"));
        // The pull has to start from the top of the list, wherever an earlier step left it.
        list.tableView->setContentOffset(QPointF(0, 0));
        kt::drag(list.tableView, QPointF(160, 80), QPointF(160, 380), 16);
        // Both conditions matter: the count rises when the server gets the request, while the new
        // rows are there only once the pager has stopped loading.
        kt::pumpUntil([&] {
            return requestCount(QStringLiteral("housekeeper/findhouse_details")) > before && !list.pager().isLoading();
        });
        kt::settle();
    }
    // The `index`th recommended project of the sent report in `row`, scrolled into sight.
    static RecomHouseCell* projectRow(SearchHouseDelegationVC& list, int row, int index)
    {
        const auto path = kit::IndexPath::forRow(row, 0);
        // Scrolled and laid out first, so that the row has a cell when it is asked for.
        list.tableView->scrollToRowAtIndexPath(path, kit::TableView::ScrollPosition::Top, false);
        list.tableView->layoutIfNeeded();
        // Gives null when the row is not a sent report; the callers assert on the result before
        // using it.
        auto* report = qobject_cast<HuntReportSendCell*>(list.tableView->cellForRowAtIndexPath(path));
        if (!report)
            return nullptr;
        // The projects are rows of a second table inside the report's cell, which needs a layout
        // of its own before it can give out cells.
        kit::TableView* inner = report->reportView->myTableView;
        inner->layoutIfNeeded();
        // Other rows come before the projects in that table, so `index` is shifted by
        // kFirstProjectRow.
        auto* project = qobject_cast<RecomHouseCell*>(
            inner->cellForRowAtIndexPath(kit::IndexPath::forRow(HundReportSendView::kFirstProjectRow + index, 0)));
        if (project)
            reveal(list.tableView, project);
        return project;
    }
    static QStringList followedOnServer(const QString& name)
    {
        QStringList hids;
        // Asks the server and not the app, so a follow that only changed the screen would not
        // pass.
        const Value reply =
            apptest::callAsApp(QStringLiteral("attenion/myassistanthouselist"),
                               Value::dictionary({{"username", name}, {"password", apptest::seededPasswordHash()}}));
        for (const Value& item : reply["data"]["list"].elements())
            hids << item["hid"].description();
        return hids;
    }
};

}  // namespace

TEST(DelegationListRules, RowsReportsAndProjects)
{
    const Value report = Value::dictionary(
        {{"type", 3},
         {"reportid", "12"},
         {"findhousecollection", Value::array({Value::dictionary({{"houseid", "1001"}, {"htype", 1}})})}});
    EXPECT_EQ(DelegationListModel::reportAddress("http://s/", report),
              QStringLiteral("http://s/app/html/report-details.html?reportid=12"));
    // The projects start at row 3. Rows 0 and 2 lie above them, 4 is past the single project and
    // -1 is no row, and those give an absent value.
    EXPECT_EQ(DelegationListModel::recommendedProject(report, 3)["houseid"].toString(), "1001");
    for (int row : {0, 2, 4, -1})
        EXPECT_TRUE(DelegationListModel::recommendedProject(report, row).isAbsent()) << row;
    // A type the list does not know, a null type and an absent message get no height, so they take
    // no room.
    EXPECT_EQ(DelegationListModel::rowHeight(Value::dictionary({{"type", 4}})), 379);
    for (const Value& odd : {Value::dictionary({{"type", 5}}), Value::dictionary({{"type", Value::null()}}), Value()})
        EXPECT_EQ(DelegationListModel::rowHeight(odd), 0);
    DelegationListModel model;
    // Before any reply the total is unknown, so even 100 rows held do not count as everything.
    EXPECT_FALSE(model.hasAnalyst());
    EXPECT_FALSE(model.allLoaded(100));
    model.setData(Value::dictionary({{"count", 3}, {"isshow", true}, {"isredpackets", false}}));
    // The reply's count is the total: with 3, holding three rows is all and holding two is not.
    EXPECT_TRUE(model.allLoaded(3));
    EXPECT_FALSE(model.allLoaded(2));
    EXPECT_TRUE(model.hasAnalyst());
}

TEST_F(DelegationList, ADelegationFromTheFormGrowsIntoAReport)
{
    signIn(QStringLiteral("曾雯"));
    auto form = std::make_shared<CommitDelegationViewController>();
    push(form);
    ASSERT_TRUE(kt::pumpUntil([&] { return form->tagButtons().size() >= 3; }));
    form->scrollView->scrollRectToVisible(form->tagButtons()[0]->frame(), false);
    kt::settle();
    ASSERT_TRUE(kt::tap(form->tagButtons()[0]));
    form->scrollView->scrollRectToVisible(form->view_input->frame(), false);
    kt::settle();
    ASSERT_TRUE(kt::tap(form->btn_submit));
    auto* list = waitForTop<SearchHouseDelegationVC>();
    ASSERT_TRUE(list);
    // The form opened this list, so open() did not wait for it and the first page is awaited here.
    ASSERT_TRUE(kt::pumpUntil([&] { return list->pager().page() == 1; }));
    kt::settle();
    // The condition is never true, so events run for the whole timeout; the delegation must still
    // be at type 1 after it.
    kt::pumpUntil([] { return false; }, 3000);
    EXPECT_EQ(newestType(*list), 1);
    shoot(window.get(), "delegation_list_received");

    // Moves the clock on by the analyst's delay, which makes the next stage due. The list does not
    // see it until it reads again, so a refresh follows.
    server().advanceClock(quvan::server::Analyst::kDefaultDelaySeconds);
    refresh(*list);
    EXPECT_EQ(newestType(*list), 2);
    server().advanceClock(quvan::server::Analyst::kDefaultDelaySeconds);
    refresh(*list);
    // Must hold before going on, since the steps below read the report's fields from this row.
    ASSERT_EQ(newestType(*list), 3);
    shoot(window.get(), "delegation_list_report");

    // The report's rows open the report page, which leads on to its projects.
    const Value report = list->pager().rows().at(0);
    // Hands the event straight to the list, with the message under the model key, in place of a
    // tap inside the report.
    list->routerEventWithName(QVRouterEvent::PushToReportDetail,
                              Value::dictionary({{QVRouterEvent::kMODELKEY, report}}));
    auto* page = waitForTop<ReportDetailWebVC>();
    ASSERT_TRUE(page);
    // The page's address is the list's report address with &ios=1 added.
    EXPECT_EQ(page->model().pageAddress(),
              server().root() + QStringLiteral("app/html/report-details.html?reportid=") +
                  report["reportid"].toString() + QStringLiteral("&ios=1"));
    EXPECT_EQ(page->model().dic()["sharecode"], report["sharecode"]);
}

TEST_F(DelegationList, PagesFiveAtATimeAndZeroesTheCounterOnPageOne)
{
    signIn();
    // Starts the counter above zero, so that the 0 read after opening shows that it was reset.
    UserDefaults::writeUserDefaultObjectValue(3, UserDefaultKey::SEARCH_HOUSE_DELEGATION_KEY);
    int told = 0;
    QObject watcher;
    kit::NotificationCenter::defaultCenter().addObserver(&watcher, QVNotification::SEARCH_HOUSE_MESSAGE_NOTIFICATION,
                                                         [&](const kit::Notification&) { ++told; });
    auto list = open();
    const qint64 count = list->model().data()["count"].integerValue();
    // Needs more than one page of five, or the loop below would have nothing to pull up.
    ASSERT_GT(count, 5);
    EXPECT_EQ(list->pager().count(), 5);
    EXPECT_EQ(UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::SEARCH_HOUSE_DELEGATION_KEY).intValue(),
              0);
    EXPECT_EQ(told, 1);
    shoot(window.get(), "delegation_list");

    // Each pull must bring more rows before the next one starts; if none come, the assertion ends
    // the test instead of looping for ever.
    while (list->pager().count() < count) {
        const int held = list->pager().count();
        pullUp(list->tableView);
        ASSERT_TRUE(kt::pumpUntil([&] { return list->pager().count() > held; }));
    }
    EXPECT_TRUE(kit::RefreshFooter::of(list->tableView)->isHidden());
    // Still the single notice from page 1, although more pages have been read since.
    EXPECT_EQ(told, 1) << "later pages leave the counter";
}

TEST_F(DelegationList, BannerAdviserButtonAndConsultBarFollowTheReply)
{
    signIn();
    // The server's real reply serves as the pattern, deep-copied so that its flags can be changed;
    // the rows and the other fields stay as the server sends them.
    Value data = apptest::callAsApp(QStringLiteral("housekeeper/findhouse_details"),
                                    Value::dictionary({{"username", "demo"},
                                                       {"password", apptest::seededPasswordHash()},
                                                       {"currentPage", 1},
                                                       {"pageSize", 5}}))["data"]
                     .mutableDeepCopy();
    data.set(QStringLiteral("isshow"), false);
    data.set(QStringLiteral("isredpackets"), false);
    // Set before open(), because the list sends its first request as soon as it is shown.
    server().injectReply(QStringLiteral("housekeeper/findhouse_details"),
                         Value::dictionary({{"result", true}, {"data", data}}));
    auto list = open();
    EXPECT_FALSE(list->adviserButton());
    EXPECT_TRUE(kt::pumpUntil([&] { return list->label_redPacket->isHidden(); }));
    EXPECT_EQ(list->tableView->frame().top(), 64) << "no banner, the list starts under the bar";
    // Without an analyst the consult bar leads to the assistant's list. At the end of the test,
    // with isshow true, the same button leads to the consult list instead.
    ASSERT_TRUE(kt::tap(list->consultButton));
    auto* assistant = waitForTop<BuyHouseAssistantListVC>();
    ASSERT_TRUE(assistant);
    EXPECT_TRUE(assistant->shouldScrollToTop());
    navigation->popViewControllerAnimated(false);
    kt::settle();

    data.set(QStringLiteral("isshow"), true);
    data.set(QStringLiteral("isredpackets"), true);
    data.set(QStringLiteral("title"), QStringLiteral("新春购房红包"));
    server().injectReply(QStringLiteral("housekeeper/findhouse_details"),
                         Value::dictionary({{"result", true}, {"data", data}}));
    // Refreshes by a direct call, without a pull; the changed flags take effect on the screen that
    // is already open.
    list->notificationRefreshList();
    ASSERT_TRUE(kt::pumpUntil([&] { return list->adviserButton() != nullptr; }));
    ASSERT_TRUE(kt::pumpUntil([&] { return !list->label_redPacket->isHidden(); }));
    // Being unhidden does not yet mean being in place, so the position is awaited as well before
    // the frames are compared.
    EXPECT_TRUE(kt::pumpUntil([&] { return list->label_redPacket->frame().y() == 64; }));
    kt::settle();
    // The list starts under the banner, so the newest card's time shows whole, and the list still
    // ends on the consult bar.
    const QRectF banner = list->label_redPacket->frame();
    EXPECT_EQ(list->tableView->frame().top(), banner.bottom());
    EXPECT_EQ(list->tableView->frame().bottom(), list->bottomBar->frame().top());
    list->tableView->setContentOffset(QPointF(0, 0));
    list->tableView->layoutIfNeeded();
    auto* newest =
        qobject_cast<HuntDelegationCell*>(list->tableView->cellForRowAtIndexPath(kit::IndexPath::forRow(0, 0)));
    ASSERT_TRUE(newest);
    ASSERT_TRUE(newest->timeLabel);
    ASSERT_FALSE(newest->timeLabel->isHidden())
        << newest->type() << " " << newest->timeLabel->text().toStdString() << " " << newest->isVisible();
    // The label's bounds are in its own coordinates; they are converted to the page's view so that
    // they can be compared with the banner's frame.
    const QRectF time = newest->timeLabel->convertRectToView(newest->timeLabel->bounds(), list->view());
    EXPECT_GE(time.top(), banner.bottom()) << "the time pill shows below the banner";
    shoot(window.get(), "delegation_list_banner");
    ASSERT_TRUE(kt::tap(list->consultButton));
    EXPECT_TRUE(waitForTop<ConsultListVC>());
}

TEST_F(DelegationList, AProjectFollowedFromASentReportStaysFollowedInTheList)
{
    signIn(QStringLiteral("buyer01"));
    auto list = open();
    // Takes the first type 3 row, the newest report. It stays -1 if there is none, and the
    // assertion below stops the test.
    int report = -1;
    for (int r = 0; r < list->pager().count() && report < 0; ++r)
        if (list->pager().rows().at(r)["type"].intValue() == 3)
            report = r;
    ASSERT_GE(report, 0);
    const Value sent = list->pager().rows().at(report);
    const Value projects = sent["findhousecollection"];
    // One project is followed and another must be seen to stay as it was, so two are needed.
    ASSERT_GE(projects.count(), 2);
    const QStringList followed = followedOnServer(QStringLiteral("buyer01"));
    // Looks for a project the server does not list as followed, so that the first tap is a follow
    // and not an unfollow.
    int index = -1;
    for (int i = 0; i < projects.count() && index < 0; ++i)
        if (!followed.contains(projects.at(i)["houseid"].description()))
            index = i;
    ASSERT_GE(index, 0);
    // Some project other than the followed one: 1 if that is 0, otherwise 0.
    const int other = index == 0 ? 1 : 0;
    const QString hid = projects.at(index)["houseid"].description();
    RecomHouseCell* row = projectRow(*list, report, index);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->focusBtn->currentTitle(), RecomHouseCell::kFollowTitle);

    ASSERT_TRUE(kt::tap(row->focusBtn));
    ASSERT_TRUE(kt::pumpUntil([&] { return row->focusBtn->currentTitle() == RecomHouseCell::kUnfollowTitle; }));
    // The request carries the attentionid of the message the project came in.
    EXPECT_EQ(server().lastRequest("attenion/add")["params"]["attentionid"].description(),
              sent["attentionid"].description());
    EXPECT_TRUE(followedOnServer(QStringLiteral("buyer01")).contains(hid));
    // The list's messages carry the project followed; its other projects stay as they came.
    const Value patched = list->pager().rows().at(report)["findhousecollection"];
    // Read from the pager again after the follow, while `projects` was taken before it and serves
    // as the comparison.
    EXPECT_TRUE(patched.at(index)["isattention"].boolValue());
    EXPECT_EQ(patched.at(other), projects.at(other));

    // Filled again, the row still shows the follow, and its next tap unfollows.
    list->tableView->reloadData();
    // Fetched again, because after a reload the old pointer need not be the cell that shows this
    // project.
    row = projectRow(*list, report, index);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->focusBtn->currentTitle(), RecomHouseCell::kUnfollowTitle);
    shoot(window.get(), "delegation_list_followed");
    // A refusal says the server's words and leaves the row followed.
    server().injectFault("attenion/cancel", Fault::ResultFalse, 1, 0, "取消失败");
    ASSERT_TRUE(kt::tap(row->focusBtn));
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, "取消失败"));
    EXPECT_EQ(row->focusBtn->currentTitle(), RecomHouseCell::kUnfollowTitle);
    // The next tap waits until the error message is gone from the screen.
    ASSERT_TRUE(kt::statusOverlayGone());
    // Noted before the unfollow: if the count is the same afterwards, the tap did not send a
    // second follow.
    const int added = requestCount("attenion/add");
    ASSERT_TRUE(kt::tap(row->focusBtn));
    ASSERT_TRUE(kt::pumpUntil([&] { return row->focusBtn->currentTitle() == RecomHouseCell::kFollowTitle; }));
    EXPECT_EQ(requestCount("attenion/add"), added);
    EXPECT_FALSE(followedOnServer(QStringLiteral("buyer01")).contains(hid));
    list->tableView->reloadData();
    row = projectRow(*list, report, index);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->focusBtn->currentTitle(), RecomHouseCell::kFollowTitle);

    // An answer that comes after the row was given another project leaves that project alone.
    server().injectFault("attenion/add", Fault::Delay, 1, kt::SampleServer::kHeldSeconds);
    {
        // The block bounds how long this object lives, so the follow is sent while it stands and
        // later requests are not.
        const kt::ClientTimeouts held(kt::ClientTimeouts::Held);
        ASSERT_TRUE(kt::tap(row->focusBtn));
        // The request has to reach the server before the row changes its project, or the case
        // would not arise.
        waitForRequest("attenion/add", added + 1);
    }
    // Does what reuse of a cell does while scrolling: the same row now stands for another project,
    // with the first one's answer still on its way.
    row->setModel(projects.at(other));
    server().advanceClock(kt::SampleServer::kHeldSeconds);
    ASSERT_TRUE(kt::pumpUntil([&] { return followedOnServer(QStringLiteral("buyer01")).contains(hid); }));
    // The server has recorded the follow by now. This lets the answer reach the app as well, so
    // that the checks below would see anything it changed.
    kt::settleRequests();
    EXPECT_EQ(row->model()["houseid"], projects.at(other)["houseid"]);
    EXPECT_EQ(row->focusBtn->currentTitle(),
              projects.at(other)["isattention"].boolValue() ? RecomHouseCell::kUnfollowTitle
                                                            : RecomHouseCell::kFollowTitle);
    EXPECT_FALSE(list->pager().rows().at(report)["findhousecollection"].at(index)["isattention"].boolValue())
        << "the late answer wrote nothing into the list";
}

TEST_F(DelegationList, TheBannerOpensTheRedPacketPageAndTheWayBackReadsTheListAgain)
{
    signIn();
    auto list = open();
    ASSERT_TRUE(list->model().showsBanner()) << "the sample server runs a red-packet activity";
    // The tap needs the banner in its final place, so its position is awaited first.
    ASSERT_TRUE(kt::pumpUntil([&] { return list->label_redPacket->frame().y() == 64; }));
    kt::settle();
    ASSERT_TRUE(kt::tap(list->label_redPacket));
    auto* page = waitForTop<RedPacketDetailVC>();
    ASSERT_TRUE(page);
    const Value data = list->model().data();
    // Both the address and the title come from the list's reply: its id is the page's id and its
    // title the page's title.
    EXPECT_EQ(page->urlStr(),
              server().root() + QStringLiteral("app/html/redpackets/redpackets-details.html?id=") +
                  data["id"].description());
    EXPECT_EQ(page->titleStr(), data["title"].toString());
    EXPECT_EQ(page->model()["type"].intValue(), 1);
    EXPECT_TRUE(page->hidesBottomBarWhenPushed);
    // The picture waits for the title and for painted content, since a web page loads after its
    // screen is already on top.
    ASSERT_TRUE(kt::pumpUntil([&] { return !page->shownTitle().isEmpty() && kt::painted(page->myWebView); }));
    shoot(window.get(), "delegation_list_red_packet_page");

    // Noted before going back, so that requests caused by the return can be told from earlier
    // ones.
    const int asked = requestCount(QStringLiteral("housekeeper/findhouse_details"));
    page->leftBarBtnAction(nullptr);
    // The same list object comes back, not a new one, so the request that follows is a refresh of
    // that list.
    EXPECT_EQ(waitForTop<SearchHouseDelegationVC>(), list.get());
    EXPECT_EQ(waitForRequest(QStringLiteral("housekeeper/findhouse_details"), asked + 1)["currentPage"].intValue(), 1);
    ASSERT_TRUE(kt::pumpUntil([&] { return !list->pager().isLoading(); }));
    // Checked after the loading has ended, so a second read of page 1 on the way back would show.
    EXPECT_EQ(requestCount(QStringLiteral("housekeeper/findhouse_details")), asked + 1) << "page 1 once";
}

TEST_F(DelegationList, AListLeftCoveredShowsTheNewStageWhenItShowsAgain)
{
    const QString buyer = QStringLiteral("13912347012");
    signInNewcomer(buyer);
    delegate(buyer);
    auto list = open();
    ASSERT_EQ(newestType(*list), 1);
    // The list is covered by another screen (as under another tab) while the analyst takes the
    // delegation up and a push tells of it.
    push(std::make_shared<BlankPage>());
    server().advanceClock(quvan::server::Analyst::kDefaultDelaySeconds);
    // The stage has moved on at the server, but the covered list has not asked since, so later
    // requests are counted from here.
    const int asked = requestCount(QStringLiteral("housekeeper/findhouse_details"));
    // Posts the notice with where it comes from and what it carries; without a second argument the
    // payload is absent, as for a change of counters.
    auto notice = [](int from, const Value& payload = Value()) {
        kit::NotificationCenter::defaultCenter().post(
            QVNotification::SEARCH_HOUSE_MESSAGE_NOTIFICATION, Value(),
            Value::dictionary({{QVNotification::FROM, from}, {QVNotification::USERINFO, payload}}));
    };
    notice(QVNotification::FromPushOpened, Value::dictionary({{"MessageType", 2}}));
    // News of another kind changes nothing.
    notice(QVNotification::FromPushOpened, Value::dictionary({{"MessageType", 1}}));
    // Lets outstanding requests finish before the count, so that one sent by mistake would be
    // seen.
    kt::settleRequests();
    EXPECT_EQ(requestCount(QStringLiteral("housekeeper/findhouse_details")), asked) << "not while covered";

    navigation->popViewControllerAnimated(false);
    ASSERT_TRUE(kt::pumpUntil([&] { return newestType(*list) == 2; }));
    kt::settle();
    // One read in all, although two notices came while the list was covered.
    EXPECT_EQ(requestCount(QStringLiteral("housekeeper/findhouse_details")), asked + 1);
    shoot(window.get(), "delegation_list_caught_up");

    // Shown, it reads page 1 at once when a delegation message is counted as unread, and only then.
    server().advanceClock(quvan::server::Analyst::kDefaultDelaySeconds);
    // The read of page 1 has just left the counter at zero, so this notice must not cause a
    // request even though a new stage is due.
    notice(QVNotification::FromCountersChanged);
    kt::settleRequests();
    EXPECT_EQ(requestCount(QStringLiteral("housekeeper/findhouse_details")), asked + 1);
    // The same notice is posted again with one message counted as unread, and that alone makes the
    // difference: now the list reads and reaches type 3.
    UserDefaults::writeUserDefaultObjectValue(1, UserDefaultKey::SEARCH_HOUSE_DELEGATION_KEY);
    notice(QVNotification::FromCountersChanged);
    ASSERT_TRUE(kt::pumpUntil([&] { return newestType(*list) == 3; }));
    // Reading page 1 has used up the unread count, so another notice of this kind would find it at
    // zero.
    EXPECT_EQ(UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::SEARCH_HOUSE_DELEGATION_KEY).intValue(),
              0);
}
