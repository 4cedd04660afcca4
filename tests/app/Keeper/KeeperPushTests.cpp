// The housekeeper tab in the whole app against the sample server: pushed messages of every kind
// received while the app is in front (ignored or looked at) and while it is not, the counters,
// the badge and the tab's dot, the unread poll on becoming active, a delegation whose stages
// reach the feed as the server's analyst answers, and an answer that reaches its open thread.
#include "../AppTestSupport.h"
#include "../SampleServerData.h"
#include "../SignInSupport.h"
#include "Start/AppDelegate.h"
#include "AppShell/Shell/QVNotifications.h"
#include "AppShell/Shell/QVRootViewController.h"
#include "Assistant/Keeper/BuyHouseKeeperVC.h"
#include "Assistant/Keeper/KeeperScreens.h"
#include "Assistant/Threads/ConsultListVC.h"
#include "User/Account/AccountSession.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/services/Push.h"
#include "kit/testing/Interact.h"
#include "kit/ui/Alert.h"
#include "kit/ui/NavigationController.h"

#include <algorithm>

using kit::Value;
namespace kt = kit::testing;

namespace {

// How long the sample server's analyst takes over each stage of a delegation (its default), and
// over an answer.
constexpr double kAnalystDelay = 30;
constexpr double kAnswerDelay = 2.5;

}  // namespace

class KeeperPush : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        dismissAlerts();
        kit::Application::shared().setApplicationIconBadgeNumber(0);
        app = std::make_shared<AppDelegate>();
        server().injectFault("app/version", kit::testing::SampleServer::Fault::Status500, 0);
        kit::Application::shared().launch(app);
        ASSERT_TRUE(kt::pumpUntil([] { return kit::Push::isConnected(); }));
        kt::settleRequests();
        server().reset();
    }
    void TearDown() override
    {
        dismissAlerts();
        kit::Application::shared().becomeActive();
        kit::Application::shared().releaseDelegate();
        app.reset();
        kt::settle();
    }
    static void dismissAlerts()
    {
        for (kit::Alert* a : kit::Alert::visibleAlerts())
            a->dismissWithClickedButtonIndex(0, false);
    }

    kit::NavigationController* keeperStack() const
    {
        return dynamic_cast<kit::NavigationController*>(app->qvRootViewCtrl()->viewControllers()[1].get());
    }
    BuyHouseKeeperVC* keeper() const
    {
        return dynamic_cast<BuyHouseKeeperVC*>(keeperStack()->viewControllers().front().get());
    }
    QString keeperTop() const { return KeeperScreens::classNameOf(keeperStack()->topViewController()); }
    static qint64 counter(const QString& key) { return UserDefaults::readInteger(key); }
    bool dotShown() const
    {
        return !app->qvRootViewCtrl()->tabBar()->viewWithTag(QVRootViewController::kDotTag)->isHidden();
    }

    // Shows the housekeeper tab and waits for the feed it fetches.
    void showKeeper()
    {
        app->qvRootViewCtrl()->setSelectedIndex(0);
        kt::settle();
        const int before = requestsTo("housekeeper/index");
        app->qvRootViewCtrl()->setSelectedIndex(1);
        if (keeper()->isNeedRequest() || before == 0) {
            ASSERT_TRUE(
                kt::pumpUntil([&] { return requestsTo("housekeeper/index") > before && !keeper()->isNeedRequest(); }));
        }
        ASSERT_TRUE(kt::settleRequests());
        kt::settle();
    }
    static int requestsTo(const QString& path)
    {
        int n = 0;
        for (const Value& request : server().requests().elements())
            n += request["path"].toString().endsWith(path);
        return n;
    }

    // A notification as the operator's push service sends it.
    static void send(int messageType, const Value& extra = Value::dictionary())
    {
        Value payload = Value::dictionary(
            {{"aps", Value::dictionary({{"alert", "新的消息"}, {"badge", 1}})}, {"MessageType", messageType}});
        for (const auto& [key, value] : extra.entries())
            payload.set(key, value);
        server().call("push/send",
                      Value::dictionary(
                          {{"rid", kit::Push::registrationID()}, {"payload", QString::fromUtf8(payload.toJson())}}));
    }
    static kit::Alert* waitForAlert()
    {
        if (!kt::pumpUntil([] { return !kit::Alert::visibleAlerts().empty(); }))
            return nullptr;
        return kit::Alert::visibleAlerts().back();
    }
    void backToKeeperRoot()
    {
        keeperStack()->popToRootViewControllerAnimated(false);
        kt::settle();
    }

    std::shared_ptr<AppDelegate> app;
};

TEST_F(KeeperPush, EveryMessageTypeLandsOnItsScreen)
{
    struct Case {
        int type;
        QString screen;  // empty: none opens
        QString counter;  // the counter "忽略" raises
    };
    const Case cases[] = {
        {1, "BuyHouseAssistantListVC", UserDefaultKey::SEARCH_HOUSE_ASSISTANT_KEY},
        {8, "BuyHouseAssistantListVC", QString()},
        {2, "SearchHouseDelegationVC", UserDefaultKey::SEARCH_HOUSE_DELEGATION_KEY},
        {5, "RedPacketMessageListVC", UserDefaultKey::SEARCH_HOUSE_REAPACKET_KEY},
        {6, "MyHuntAdviserTVC", QString()},
        {7, "HouseNewsDetailsVC", QString()},
        {3, QString(), QString()},
    };
    // The counters are the signed-in account's.
    apptest::signInOnServer("demo");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // In front, ignored: only the counter rises, and the badge and the dot follow it.
        app->qvRootViewCtrl()->setSelectedIndex(0);
        kt::settle();
        const qint64 before = c.counter.isEmpty() ? 0 : counter(c.counter);
        send(c.type, Value::dictionary({{"id", "12"}}));
        kit::Alert* alert = waitForAlert();
        ASSERT_NE(alert, nullptr);
        ASSERT_TRUE(kt::tap(alert->buttonAtIndex(0)));
        kt::settle();
        EXPECT_EQ(app->qvRootViewCtrl()->selectedIndex(), 0);
        if (!c.counter.isEmpty()) {
            EXPECT_EQ(counter(c.counter), before + 1);
        }
        const qint64 sum = counter(UserDefaultKey::SEARCH_HOUSE_DELEGATION_KEY) +
            counter(UserDefaultKey::SEARCH_HOUSE_ASSISTANT_KEY) + counter(UserDefaultKey::SEARCH_HOUSE_REAPACKET_KEY);
        EXPECT_EQ(kit::Push::badge(), sum);
        EXPECT_EQ(kit::Application::shared().applicationIconBadgeNumber(), sum);
        EXPECT_EQ(dotShown(), sum != 0);
        EXPECT_TRUE(keeper()->isNeedRequest());

        // In front, looked at: the housekeeper tab opens the message's screen.
        send(c.type, Value::dictionary({{"id", "12"}}));
        alert = waitForAlert();
        ASSERT_NE(alert, nullptr);
        ASSERT_TRUE(kt::tap(alert->buttonAtIndex(1)));
        ASSERT_TRUE(kt::pumpUntil([&] { return app->qvRootViewCtrl()->selectedIndex() == 1; }));
        if (!c.screen.isEmpty()) {
            EXPECT_TRUE(kt::pumpUntil([&] { return keeperTop() == c.screen; })) << keeperTop().toStdString();
        } else {
            EXPECT_EQ(keeperTop(), "BuyHouseKeeperVC");
        }
        kt::settle();
        if (c.type == 2)
            kt::screenshot(app->window(), "keeper_push_opened_delegation");
        backToKeeperRoot();

        // Not in front: no question, the screen at once.
        app->qvRootViewCtrl()->setSelectedIndex(0);
        kit::Application::shared().resignActive();
        send(c.type, Value::dictionary({{"id", "12"}}));
        ASSERT_TRUE(kt::pumpUntil([&] { return app->qvRootViewCtrl()->selectedIndex() == 1; }));
        if (!c.screen.isEmpty()) {
            EXPECT_TRUE(kt::pumpUntil([&] { return keeperTop() == c.screen; }));
        }
        EXPECT_TRUE(kit::Alert::visibleAlerts().empty());
        kit::Application::shared().becomeActive();
        kt::settleRequests();
        dismissAlerts();
        backToKeeperRoot();
    }
    // A delegation list already open two screens deep is refreshed and popped back to, not made again.
    keeperStack()->pushViewController(KeeperScreens::make("SearchHouseDelegationVC"), false);
    keeperStack()->pushViewController(KeeperScreens::make("HouseDetailViewController"), false);
    kt::settle();
    kit::ViewController* list = keeperStack()->viewControllers()[1].get();
    send(2);
    ASSERT_TRUE(kt::tap(waitForAlert()->buttonAtIndex(1)));
    ASSERT_TRUE(kt::pumpUntil([&] { return keeperStack()->topViewController() == list; }));
    EXPECT_EQ(keeperStack()->viewControllers().size(), 2u);
    // So is an open red-packet list, which asks for its first page again.
    backToKeeperRoot();
    keeperStack()->pushViewController(KeeperScreens::make("RedPacketMessageListVC"), false);
    keeperStack()->pushViewController(KeeperScreens::make("HouseDetailViewController"), false);
    kt::settleRequests();
    kit::ViewController* redPackets = keeperStack()->viewControllers()[1].get();
    const auto listRequests = [] {
        return std::ranges::count_if(server().requests().elements(), [](const Value& request) {
            return request["path"].toString().endsWith("redpackets/messagelist");
        });
    };
    const auto asked = listRequests();
    send(5);
    ASSERT_TRUE(kt::tap(waitForAlert()->buttonAtIndex(1)));
    ASSERT_TRUE(kt::pumpUntil([&] { return keeperStack()->topViewController() == redPackets; }));
    EXPECT_EQ(keeperStack()->viewControllers().size(), 2u);
    EXPECT_TRUE(kt::pumpUntil([&] { return listRequests() > asked; }));
    // The adviser's page goes over whatever is open.
    keeperStack()->pushViewController(KeeperScreens::make("HouseDetailViewController"), false);
    kt::settle();
    send(6);
    ASSERT_TRUE(kt::tap(waitForAlert()->buttonAtIndex(1)));
    ASSERT_TRUE(kt::pumpUntil([&] { return keeperTop() == "MyHuntAdviserTVC"; }));
    EXPECT_EQ(keeperStack()->viewControllers().size(), 4u);
}

// Signing out ends the account's pushes on the device: the server lets the device's registration
// go, and a push about the account that was already on its way (or kept for the device while it
// was away) is not acted on, in front or not; a push for anyone still is.
TEST_F(KeeperPush, SigningOutEndsTheAccountsPushesOnTheDevice)
{
    const Value account = apptest::signInThroughClient("buyer01")["data"];
    const QString rid = kit::Push::registrationID();
    UserDefaults::writeUserDefaultObjectValue(rid, UserDefaultKey::PUSH_REGISTRATIONID);  // as the home tab keeps it
    apptest::callThroughClient(
        [&](QVHttpClient& client) { client.postUploadUserWithUserName(rid, account["userid"], 2, "", "", "2.0"); });
    const auto registeredTo = [&] {
        for (const Value& row : apptest::serverRows("select pushcode, userid from push_registrations"))
            if (row["pushcode"].toString() == rid)
                return row["userid"].integerValue();
        return qint64(0);
    };
    ASSERT_TRUE(kt::pumpUntil([&] { return registeredTo() == account["userid"].integerValue(); }));
    const Value aboutTheAccount = Value::dictionary({{"userid", account["userid"]}});
    send(2, aboutTheAccount);
    kit::Alert* standing = waitForAlert();
    ASSERT_NE(standing, nullptr) << "acted on while the account is signed in";

    std::optional<AccountSession::SignOutOutcome> outcome;
    AccountSession::signOut([&](AccountSession::SignOutOutcome o, const QString&) { outcome = o; });
    ASSERT_TRUE(kt::pumpUntil([&] { return outcome.has_value(); }));
    ASSERT_EQ(*outcome, AccountSession::SignOutOutcome::SignedOut);
    EXPECT_EQ(registeredTo(), 0) << "the server still pushes the account to this device";
    // The alert that stood through the sign-out opens nothing of the account that left.
    ASSERT_EQ(app->qvRootViewCtrl()->selectedIndex(), 0);
    ASSERT_TRUE(kt::tap(standing->buttonAtIndex(1)));
    ASSERT_TRUE(kt::settle());
    EXPECT_EQ(app->qvRootViewCtrl()->selectedIndex(), 0);

    // In front: no alert for the old account; the one for anyone, sent behind it, shows alone.
    send(2, aboutTheAccount);
    send(3);
    kit::Alert* alert = waitForAlert();
    ASSERT_NE(alert, nullptr);
    ASSERT_TRUE(kt::settle());
    EXPECT_EQ(kit::Alert::visibleAlerts().size(), 1u);
    EXPECT_EQ(alert->userInfo["MessageType"].intValue(), 3);
    dismissAlerts();

    // Away: the old account's push opens nothing; the one for anyone does.
    std::vector<int> opened;
    QObject observer;
    kit::NotificationCenter::defaultCenter().addObserver(
        &observer, QVNotification::SEARCH_HOUSE_MESSAGE_NOTIFICATION, [&](const kit::Notification& n) {
            if (n.userInfo[QVNotification::FROM].intValue() == QVNotification::FromPushOpened)
                opened.push_back(n.userInfo[QVNotification::USERINFO]["MessageType"].intValue());
        });
    kit::Application::shared().resignActive();
    send(2, aboutTheAccount);
    send(3);
    ASSERT_TRUE(kt::pumpUntil([&] { return !opened.empty(); }));
    ASSERT_TRUE(kt::settle());
    EXPECT_EQ(opened, std::vector<int>{3});
}

TEST_F(KeeperPush, BecomingActiveAsksForWhatArrivedMeanwhile)
{
    apptest::signInOnServer("demo");
    showKeeper();
    kit::Application::shared().enterBackground();
    const QString since = UserDefaults::readText(UserDefaultKey::ENTER_BACKGROUND_TIME);
    // The analyst answers a question while the app is away (this account has no device to push to).
    const Value asked = server().call("app/v1/buyingassistant/sendmessage",
                                      Value::dictionary({{"username", "demo"},
                                                         {"password", apptest::seededPasswordHash()},
                                                         {"userid", "10001"},
                                                         {"content", "摇号需要准备什么？"},
                                                         {"i", 123456},
                                                         {"k", ClientKey()}}));
    ASSERT_TRUE(asked["result"].boolValue()) << asked.toJson().constData();
    server().advanceClock(kAnswerDelay);
    kit::Application::shared().setApplicationIconBadgeNumber(1);
    server().reset();
    kit::Application::shared().enterForeground();
    kit::Application::shared().becomeActive();
    ASSERT_TRUE(kt::pumpUntil([] { return counter(UserDefaultKey::SEARCH_HOUSE_ASSISTANT_KEY) >= 1; }));
    EXPECT_EQ(server().lastRequest("housekeeper/statistics")["params"]["time"].toString(), since);
    kt::settle();
    EXPECT_TRUE(dotShown());
    kit::TableView* table = keeper()->itemTableView;
    table->setContentOffset(
        QPointF(0, std::min(table->rectForHeaderInSection(2).y(), table->maximumContentOffset().y())));
    table->layoutIfNeeded();
    auto* header = qobject_cast<KeeperHeadView*>(table->headerViewForSection(2));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->label_count->text(), QString::number(counter(UserDefaultKey::SEARCH_HOUSE_ASSISTANT_KEY)));
    EXPECT_FALSE(header->label_count->isHidden());
    kt::screenshot(app->window(), "keeper_counts_after_poll");
}

TEST_F(KeeperPush, ADelegationsStagesReachTheFeedAsTheAnalystAnswers)
{
    apptest::signInOnServer("buyer02");
    const QString rid = kit::Push::registrationID();
    apptest::callThroughClient(
        [&](QVHttpClient& client) { client.postUploadUserWithUserName(rid, "10003", 2, "", "", "2.0"); });
    const Value tags = server().call("app/v1/findhouse/gettags", Value::dictionary({{"i", 1}, {"k", ClientKey()}}));
    ASSERT_GE(tags["data"].count(), 2);
    const QString chosen = tags["data"].at(0)["tags"].toString() + "," + tags["data"].at(1)["tags"].toString();
    const auto submitted = apptest::callThroughClient(
        [&](QVHttpClient& client) { client.postSubmitHouseDelegationTags(chosen, QStringLiteral("离地铁近")); });
    ASSERT_TRUE(submitted && submitted->result["result"].boolValue());

    showKeeper();
    const auto shownStage = [&] { return keeper()->model().lastMessageOf(1)["type"].intValue(); };
    EXPECT_EQ(shownStage(), 1);
    const qint64 before = counter(UserDefaultKey::SEARCH_HOUSE_DELEGATION_KEY);

    // The analyst takes it up: the push asks, "忽略" counts it, the next look fetches the feed.
    server().advanceClock(kAnalystDelay);
    kit::Alert* alert = waitForAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->message(), "分析师正在为您撰写找房报告");
    ASSERT_TRUE(kt::tap(alert->buttonAtIndex(0)));
    EXPECT_EQ(counter(UserDefaultKey::SEARCH_HOUSE_DELEGATION_KEY), before + 1);
    EXPECT_TRUE(keeper()->isNeedRequest());
    showKeeper();
    EXPECT_EQ(shownStage(), 2);

    // The report: "查看" opens the delegation list; back on the feed the report shows its projects.
    server().advanceClock(kAnalystDelay);
    alert = waitForAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->message(), "您的找房报告已发送");
    ASSERT_TRUE(kt::tap(alert->buttonAtIndex(1)));
    ASSERT_TRUE(kt::pumpUntil([&] { return keeperTop() == "SearchHouseDelegationVC"; }));
    backToKeeperRoot();
    ASSERT_TRUE(kt::pumpUntil([&] { return !keeper()->isNeedRequest(); }));
    ASSERT_TRUE(kt::settleRequests());
    EXPECT_EQ(shownStage(), 3);
    const Value report = keeper()->model().lastMessageOf(1);
    EXPECT_EQ(report["findhousecollection"].count(), 3);
    EXPECT_FALSE(report["reportid"].toString().isEmpty());
    kt::pumpUntil([&] { return kt::picturesLoaded(app->window()); });
    kt::screenshot(app->window(), "keeper_feed_after_report");
}

TEST_F(KeeperPush, AnAnswerNamesItsAnalystAndItsOpenThreadShowsItWithoutAsking)
{
    apptest::signInOnServer("demo");
    const QString rid = kit::Push::registrationID();
    apptest::callThroughClient(
        [&](QVHttpClient& client) { client.postUploadUserWithUserName(rid, "10001", 2, "", "", "2.0"); });
    const QString analyst = apptest::serverRows("select a.name from advisers a join adviser_choices c on "
                                                "c.adviserid = a.id where c.userid = 10001")
                                .front()["name"]
                                .toString();
    ASSERT_FALSE(analyst.isEmpty());
    const auto ask = [](const QString& question) {
        const Value asked = server().call("app/v1/buyingassistant/sendmessage",
                                          Value::dictionary({{"username", "demo"},
                                                             {"password", apptest::seededPasswordHash()},
                                                             {"userid", "10001"},
                                                             {"content", question},
                                                             {"i", 123456},
                                                             {"k", ClientKey()}}));
        ASSERT_TRUE(asked["result"].boolValue()) << asked.toJson().constData();
        server().advanceClock(kAnswerDelay);
    };

    // Another screen in front: the question names who answered, as the thread does.
    app->qvRootViewCtrl()->setSelectedIndex(0);
    kt::settle();
    ask(QStringLiteral("摇号需要准备什么？"));
    kit::Alert* alert = waitForAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->message(), QStringLiteral("分析师%1回复了您的问题").arg(analyst));
    ASSERT_TRUE(kt::tap(alert->buttonAtIndex(0)));

    // The question thread in front: no question; the thread asks for its newest page and shows
    // the answer.
    showKeeper();
    const auto opened = KeeperScreens::make("ConsultListVC");
    opened->hidesBottomBarWhenPushed = true;
    keeperStack()->pushViewController(opened, false);
    auto* thread = dynamic_cast<ConsultListVC*>(keeperStack()->topViewController());
    ASSERT_NE(thread, nullptr);
    ASSERT_TRUE(kt::settleRequests());
    const auto lastRow = [&] {
        const Value& rows = thread->thread().rows();
        return rows.count() ? rows.at(rows.count() - 1) : Value();
    };
    ask(QStringLiteral("贷款首付最低多少？"));
    ASSERT_TRUE(kt::pumpUntil([&] { return lastRow()["message"].toString().contains(QStringLiteral("三成")); }));
    EXPECT_EQ(lastRow()["type"].intValue(), 9);
    EXPECT_EQ(lastRow()["name"].toString(), analyst);
    kt::settle();
    EXPECT_TRUE(kit::Alert::visibleAlerts().empty());
    EXPECT_EQ(keeperStack()->topViewController(), thread);
    kt::pumpUntil([&] { return kt::picturesLoaded(app->window()); });
    kt::screenshot(app->window(), "question_thread_answer_arrived");
}
