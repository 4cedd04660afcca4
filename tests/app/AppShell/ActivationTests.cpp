#include "../AppTestSupport.h"
#include "../SignInSupport.h"
#include "Start/AppDelegate.h"
#include "AppShell/Shell/QVNotifications.h"
#include "AppShell/Shell/QVRootViewController.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/services/Push.h"
#include "kit/testing/Interact.h"
#include "kit/testing/Pump.h"
#include "kit/ui/Alert.h"
#include "kit/ui/Button.h"
#include "kit/ui/NotificationBanner.h"

using kit::Value;
namespace kt = kit::testing;

class Activation : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        for (kit::Alert* a : kit::Alert::visibleAlerts())
            a->dismissWithClickedButtonIndex(0, false);
        kit::Application::shared().setApplicationIconBadgeNumber(0);
        app = std::make_shared<AppDelegate>();
        // The home page's update offer is an alert of its own; these tests look at the push alerts.
        server().injectFault("app/version", kit::testing::SampleServer::Fault::Status500, 0);
        kit::Application::shared().launch(app);
        kt::pumpUntil([&] {
            return !server().lastRequest("user/statistics").isAbsent() &&
                !server().lastRequest("app/version").isAbsent();
        });
        server().reset();
        observer = std::make_shared<int>(0);
        kit::NotificationCenter::defaultCenter().addObserver(
            std::weak_ptr<void>(observer), QVNotification::SEARCH_HOUSE_MESSAGE_NOTIFICATION,
            [this](const kit::Notification& n) { notices.push_back(n.userInfo); });
    }
    void TearDown() override
    {
        for (kit::Alert* a : kit::Alert::visibleAlerts())
            a->dismissWithClickedButtonIndex(0, false);
        kit::Application::shared().releaseDelegate();
        app.reset();
    }
    void reactivate()
    {
        kit::Application::shared().enterBackground();
        kit::Application::shared().becomeActive();
    }
    static qint64 counter(const QString& key) { return UserDefaults::readInteger(key); }
    bool dotShown() const
    {
        return !app->qvRootViewCtrl()->tabBar()->viewWithTag(QVRootViewController::kDotTag)->isHidden();
    }
    // A push as the operator's push service sends it, naming no account.
    static void send(int type, const QString& text)
    {
        const Value payload =
            Value::dictionary({{"aps", Value::dictionary({{"alert", text}, {"badge", 1}})}, {"MessageType", type}});
        server().call("push/send",
                      Value::dictionary(
                          {{"rid", kit::Push::registrationID()}, {"payload", QString::fromUtf8(payload.toJson())}}));
    }
    static QStringList alertsShown()
    {
        QStringList shown;
        for (kit::Alert* a : kit::Alert::visibleAlerts())
            shown << a->message();
        return shown;
    }

    std::shared_ptr<AppDelegate> app;
    std::shared_ptr<int> observer;
    std::vector<Value> notices;
};

TEST_F(Activation, EveryActivationReportsStatisticsAndABadgePollsUnreadMessages)
{
    reactivate();
    ASSERT_TRUE(kt::pumpUntil([&] { return !server().lastRequest("user/statistics").isAbsent(); }));
    EXPECT_TRUE(server().lastRequest("housekeeper/statistics").isAbsent());
    const QString background = UserDefaults::readText(UserDefaultKey::ENTER_BACKGROUND_TIME);
    EXPECT_TRUE(background.endsWith(" +0000")) << background.toStdString();
    EXPECT_FALSE(server().lastRequest("user/statistics")["params"]["deviceid"].toString().isEmpty());

    // With a badge: the poll asks for what arrived since the app went to the background.
    kit::Application::shared().setApplicationIconBadgeNumber(3);
    server().reset();
    reactivate();
    ASSERT_TRUE(kt::pumpUntil([&] { return !notices.empty(); }));
    const Value poll = server().lastRequest("housekeeper/statistics");
    EXPECT_EQ(poll["params"]["time"].toString(), UserDefaults::readText(UserDefaultKey::ENTER_BACKGROUND_TIME));
    EXPECT_FALSE(poll["params"].contains("userid"));  // nobody signed in
    EXPECT_EQ(notices.back()[QVNotification::FROM].intValue(), 0);
    EXPECT_FALSE(server().lastRequest("user/statistics").isAbsent());
}

TEST_F(Activation, ThePollRaisesTheCountersAndTheRootShowsThem)
{
    apptest::signInOnServer("demo");
    UserDefaults::writeUserDefaultObjectValue(1, UserDefaultKey::SEARCH_HOUSE_DELEGATION_KEY);
    app->getMyUnreadMessageResult(true,
                                  Value::fromJson(R"({"result":true,"data":[{"type":2,"count":3},{"type":8,"count":1},
                                 {"type":5,"count":1}],"usercod":"code-7"})"));
    EXPECT_EQ(counter(UserDefaultKey::SEARCH_HOUSE_DELEGATION_KEY), 4);
    EXPECT_EQ(counter(UserDefaultKey::SEARCH_HOUSE_ASSISTANT_KEY), 0);
    EXPECT_EQ(counter(UserDefaultKey::SEARCH_HOUSE_REAPACKET_KEY), 1);
    ASSERT_EQ(notices.size(), 1u);
    // The housekeeper tab redraws and the root's badge and dot follow.
    EXPECT_EQ(kit::Application::shared().applicationIconBadgeNumber(), 5);
    EXPECT_TRUE(dotShown());
    kt::screenshot(app->window(), "app_root_after_poll");

    // A refused poll shows the server's words and changes nothing; a failed one shows a time-out.
    app->getMyUnreadMessageResult(true, Value::fromJson(R"({"result":false,"message":"请先登录"})"));
    EXPECT_EQ(kit::StatusHUD::status(), QString::fromUtf8("请先登录"));
    app->getMyUnreadMessageResult(false, Value());
    EXPECT_EQ(kit::StatusHUD::status(), QString::fromUtf8("请求超时"));
    EXPECT_EQ(counter(UserDefaultKey::SEARCH_HOUSE_DELEGATION_KEY), 4);
    EXPECT_EQ(notices.size(), 1u);
}

TEST_F(Activation, APushWhileActiveAsksAndLooksOrIgnores)
{
    apptest::signInOnServer("demo");
    ASSERT_TRUE(kt::pumpUntil([] { return kit::Push::isConnected(); }));
    const QString longText = QString::fromUtf8("您委托的找房需求已有新的楼盘推荐，请及时查看分析师给出的报告和建议");
    send(2, longText);
    ASSERT_TRUE(kt::pumpUntil([] { return !kit::Alert::visibleAlerts().empty(); }));
    kit::Alert* alert = kit::Alert::visibleAlerts().back();
    EXPECT_EQ(alert->message(), longText.left(30) + "...");
    EXPECT_EQ(alert->buttonTitleAtIndex(0), QString::fromUtf8("忽略"));
    EXPECT_EQ(alert->buttonTitleAtIndex(1), QString::fromUtf8("查看"));
    kt::screenshot(app->window(), "app_push_alert");
    kt::tap(alert->buttonAtIndex(0));  // ignore: only the counter rises
    EXPECT_EQ(counter(UserDefaultKey::SEARCH_HOUSE_DELEGATION_KEY), 1);
    EXPECT_EQ(app->qvRootViewCtrl()->selectedIndex(), 0);
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices.back()[QVNotification::FROM].intValue(), 0);

    send(7, longText);
    ASSERT_TRUE(kt::pumpUntil([] { return !kit::Alert::visibleAlerts().empty(); }));
    kt::tap(kit::Alert::visibleAlerts().back()->buttonAtIndex(1));  // look
    ASSERT_TRUE(kt::pumpUntil([&] { return app->qvRootViewCtrl()->selectedIndex() == 1; }));
    EXPECT_EQ(notices.back()[QVNotification::FROM].intValue(), 1);
    EXPECT_EQ(notices.back()[QVNotification::USERINFO]["MessageType"].intValue(), 7);
}

TEST_F(Activation, ANewerPushOfAThreadReplacesItsAlertAndIgnoringCountsBoth)
{
    apptest::signInOnServer("demo");
    ASSERT_TRUE(kt::pumpUntil([] { return kit::Push::isConnected(); }));
    const QString writing = QString::fromUtf8("分析师正在为您撰写找房报告");
    const QString sent = QString::fromUtf8("您的找房报告已发送");
    const QString packet = QString::fromUtf8("您有一个新红包");
    send(2, writing);
    ASSERT_TRUE(kt::pumpUntil([&] { return alertsShown() == QStringList{writing}; }));
    send(5, packet);
    send(2, sent);
    // The report's alert took the place of the one it follows, over the red packet's.
    ASSERT_TRUE(kt::pumpUntil([&] { return alertsShown().contains(sent); }));
    ASSERT_TRUE(kt::settle());
    EXPECT_EQ(alertsShown(), (QStringList{packet, sent}));
    kt::screenshot(app->window(), "app_push_alert_newest_of_thread");

    ASSERT_TRUE(kt::tap(kit::Alert::visibleAlerts().back()->buttonAtIndex(0)));
    ASSERT_TRUE(kt::settle());
    EXPECT_EQ(alertsShown(), QStringList{packet}) << "an older message of the thread came back";
    // Both delegation pushes were left unread.
    EXPECT_EQ(counter(UserDefaultKey::SEARCH_HOUSE_DELEGATION_KEY), 2);
    ASSERT_TRUE(kt::tap(kit::Alert::visibleAlerts().back()->buttonAtIndex(0)));
    EXPECT_EQ(counter(UserDefaultKey::SEARCH_HOUSE_REAPACKET_KEY), 1);
    EXPECT_TRUE(alertsShown().isEmpty());
}

TEST_F(Activation, ASignedOutAppCountsNothing)
{
    ASSERT_TRUE(kt::pumpUntil([] { return kit::Push::isConnected(); }));
    // A push for anyone still asks; ignored, it counts for no account.
    send(2, QString::fromUtf8("新楼盘开盘啦"));
    ASSERT_TRUE(kt::pumpUntil([] { return !kit::Alert::visibleAlerts().empty(); }));
    ASSERT_TRUE(kt::tap(kit::Alert::visibleAlerts().back()->buttonAtIndex(0)));
    // Nor does the unread poll's answer.
    app->getMyUnreadMessageResult(
        true, Value::fromJson(R"({"result":true,"data":[{"type":1,"count":2},{"type":5,"count":1}]})"));
    ASSERT_TRUE(kt::settle());
    for (const QString& key : {UserDefaultKey::SEARCH_HOUSE_DELEGATION_KEY, UserDefaultKey::SEARCH_HOUSE_ASSISTANT_KEY,
                               UserDefaultKey::SEARCH_HOUSE_REAPACKET_KEY})
        EXPECT_EQ(counter(key), 0) << key.toStdString();
    EXPECT_FALSE(dotShown());
    EXPECT_EQ(kit::Application::shared().applicationIconBadgeNumber(), 0);
    kt::screenshot(app->window(), "app_signed_out_after_ignored_push");
}

TEST_F(Activation, APushWhileInactiveOpensTheHousekeeperAtOnce)
{
    kit::Application::shared().resignActive();
    app->applicationDidReceiveRemoteNotification(
        kit::Application::shared(),
        Value::dictionary({{"aps", Value::dictionary({{"alert", "hi"}})}, {"MessageType", 5}}));
    EXPECT_TRUE(kit::Alert::visibleAlerts().empty());
    EXPECT_EQ(app->qvRootViewCtrl()->selectedIndex(), 1);
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices.back()[QVNotification::FROM].intValue(), 1);
    kit::Application::shared().becomeActive();
}

TEST(PushText, IsCutToThirtyWholeCharacters)
{
    const QString thirty(30, u'字');
    struct Case {
        Value alert;
        QString shown;
    };
    const Case cases[] = {
        {Value(thirty), thirty},
        {Value(thirty + u'多'), thirty + "..."},
        {Value::dictionary({{"body", "from a dictionary"}}), "from a dictionary"},
        {Value(12), ""},
        // Whole characters as a reader counts them: no flag cut to a lone letter, no family
        // emoji cut into its members.
        {Value(QString(29, u'字') + "🇨🇳🇨🇳"), QString(29, u'字') + "🇨🇳..."},
        {Value(QString(29, u'字') + "👨‍👩‍👧‍👦"), QString(29, u'字') + "👨‍👩‍👧‍👦"},
        {Value(QString(28, u'字') + "e\u0301👨‍👩‍👧‍👦"),
         QString(28, u'字') + "e\u0301👨‍👩‍👧‍👦"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AppDelegate::pushAlertText(Value::dictionary({{"aps", Value::dictionary({{"alert", c.alert}})}})),
                  c.shown);
}
