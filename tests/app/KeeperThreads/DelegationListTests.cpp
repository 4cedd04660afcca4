// The delegation list against the sample server: a delegation sent through the form and its
// stages arriving as the analyst answers on the server's clock, the report they end with opening
// with its links, paging five at a time with the footer gone once all is there, and the banner,
// adviser button and consult bar as the reply says.
#include "KeeperThreadsSupport.h"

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
#include "kit/ui/RefreshFooter.h"
#include "server/Analyst.h"

#include <gtest/gtest.h>

using namespace keepertest;

namespace {

class DelegationList : public KeeperScreenTest {
protected:
    std::shared_ptr<SearchHouseDelegationVC> open()
    {
        auto list = std::make_shared<SearchHouseDelegationVC>();
        push(list);
        kt::pumpUntil([&] { return list->pager().page() > 0; });
        kt::settle();
        return list;
    }
    static int newestType(const SearchHouseDelegationVC& list) { return list.pager().rows().at(0)["type"].intValue(); }
    // Pulls page 1 again, as the buyer does, and waits for it.
    void refresh(SearchHouseDelegationVC& list)
    {
        const int before = requestCount(QStringLiteral("housekeeper/findhouse_details"));
        pullDown(list.tableView);
        kt::pumpUntil([&] {
            return requestCount(QStringLiteral("housekeeper/findhouse_details")) > before && !list.pager().isLoading();
        });
        kt::settle();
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
    EXPECT_EQ(DelegationListModel::recommendedProject(report, 3)["houseid"].toString(), "1001");
    for (int row : {0, 2, 4, -1})
        EXPECT_TRUE(DelegationListModel::recommendedProject(report, row).isAbsent()) << row;
    EXPECT_EQ(DelegationListModel::rowHeight(Value::dictionary({{"type", 4}})), 379);
    for (const Value& odd : {Value::dictionary({{"type", 5}}), Value::dictionary({{"type", Value::null()}}), Value()})
        EXPECT_EQ(DelegationListModel::rowHeight(odd), 0);
    DelegationListModel model;
    EXPECT_FALSE(model.hasAnalyst());
    EXPECT_FALSE(model.allLoaded(100));
    model.setData(Value::dictionary({{"count", 3}, {"isshow", true}, {"isredpackets", false}}));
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
    ASSERT_TRUE(kt::pumpUntil([&] { return list->pager().page() == 1; }));
    kt::settle();
    EXPECT_EQ(newestType(*list), 1);
    shoot(window.get(), "delegation_list_received");

    server().advanceClock(quvan::server::Analyst::kDefaultDelaySeconds);
    refresh(*list);
    EXPECT_EQ(newestType(*list), 2);
    server().advanceClock(quvan::server::Analyst::kDefaultDelaySeconds);
    refresh(*list);
    ASSERT_EQ(newestType(*list), 3);
    shoot(window.get(), "delegation_list_report");

    // The report's rows open the report page, which leads on to its projects.
    const Value report = list->pager().rows().at(0);
    list->routerEventWithName(QVRouterEvent::PushToReportDetail,
                              Value::dictionary({{QVRouterEvent::kMODELKEY, report}}));
    auto* page = waitForTop<ReportDetailWebVC>();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->pageAddress(),
              server().root() + QStringLiteral("app/html/report-details.html?reportid=") +
                  report["reportid"].toString() + QStringLiteral("&ios=1"));
    EXPECT_EQ(page->dic()["sharecode"], report["sharecode"]);
}

TEST_F(DelegationList, PagesFiveAtATimeAndZeroesTheCounterOnPageOne)
{
    signIn();
    UserDefaults::writeUserDefaultObjectValue(3, UserDefaultKey::SEARCH_HOUSE_DELEGATION_KEY);
    int told = 0;
    QObject watcher;
    kit::NotificationCenter::defaultCenter().addObserver(&watcher, QVNotification::SEARCH_HOUSE_MESSAGE_NOTIFICATION,
                                                         [&](const kit::Notification&) { ++told; });
    auto list = open();
    const qint64 count = list->model().data()["count"].integerValue();
    ASSERT_GT(count, 5);
    EXPECT_EQ(list->pager().count(), 5);
    EXPECT_EQ(UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::SEARCH_HOUSE_DELEGATION_KEY).intValue(),
              0);
    EXPECT_EQ(told, 1);
    shoot(window.get(), "delegation_list");

    while (list->pager().count() < count) {
        const int held = list->pager().count();
        pullUp(list->tableView);
        ASSERT_TRUE(kt::pumpUntil([&] { return list->pager().count() > held; }));
    }
    EXPECT_TRUE(kit::RefreshFooter::of(list->tableView)->isHidden());
    EXPECT_EQ(told, 1) << "later pages leave the counter";
}

TEST_F(DelegationList, BannerAdviserButtonAndConsultBarFollowTheReply)
{
    signIn();
    Value data = apptest::callAsApp(QStringLiteral("housekeeper/findhouse_details"),
                                    Value::dictionary({{"username", "demo"},
                                                       {"password", apptest::seededPasswordHash()},
                                                       {"currentPage", 1},
                                                       {"pageSize", 5}}))["data"]
                     .mutableDeepCopy();
    data.set(QStringLiteral("isshow"), false);
    data.set(QStringLiteral("isredpackets"), false);
    server().injectReply(QStringLiteral("housekeeper/findhouse_details"),
                         Value::dictionary({{"result", true}, {"data", data}}));
    auto list = open();
    EXPECT_FALSE(list->adviserButton());
    EXPECT_TRUE(kt::pumpUntil([&] { return list->label_redPacket->isHidden(); }));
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
    list->notificationRefreshList();
    ASSERT_TRUE(kt::pumpUntil([&] { return list->adviserButton() != nullptr; }));
    ASSERT_TRUE(kt::pumpUntil([&] { return !list->label_redPacket->isHidden(); }));
    EXPECT_TRUE(kt::pumpUntil([&] { return list->label_redPacket->frame().y() == 64; }));
    kt::settle();
    shoot(window.get(), "delegation_list_banner");
    ASSERT_TRUE(kt::tap(list->consultButton));
    EXPECT_TRUE(waitForTop<ConsultListVC>());
}
