/*
 * Launches the application delegate inside the test process and checks the result: the tab tree,
 * the located city, the chat delegate, the badge and dot, and the events reported. A fixture test
 * calls launch() itself, so it can store settings or set the environment first. The delegate is
 * held both by the fixture and by the shared Application, and a test that launches twice lets go
 * of both in between, as TearDown does. The server, analytics log, notification centre and
 * Application are shared by the whole process, so what one test leaves there can reach the next.
 */
#include "../AppTestSupport.h"
#include "Start/AppDelegate.h"
#include "AppShell/Helpers/CustomTool.h"
#include "AppShell/Shell/QVNavigationController.h"
#include "AppShell/Shell/QVNotifications.h"
#include "AppShell/Shell/QVRootViewController.h"
#include "House/HomeViewController.h"
#include "IMChat/QVXMPPManager.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/services/Analytics.h"
#include "kit/services/Push.h"
#include "kit/services/Share.h"
#include "kit/testing/Interact.h"
#include "kit/testing/Pump.h"
#include "kit/ui/Label.h"

using kit::Value;
namespace kt = kit::testing;

class Launch : public SettingsTest {
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        // The home page's update offer would cover the tab bar with an alert.
        setApiServerRoot(server().root());
        // The reset comes before the fault is injected, so the failing version check is set on a
        // fresh server.
        server().reset();
        server().injectFault("app/version", kit::testing::SampleServer::Fault::Status500, 0);
        // An empty log lets a test take the front event as the first one of its own launch.
        kit::Analytics::clearRecords();
        // Only an engine an earlier test made: making one with nobody signed in shows its alert.
        if (QVXMPPManager::hasSharedInstance())
            QVXMPPManager::sharedInstance().setChatDelegate(std::weak_ptr<QVChatMesDelegate>());
    }
    void TearDown() override
    {
        // The shared Application lets go first, so it no longer refers to the delegate when the
        // fixture drops its own reference.
        kit::Application::shared().releaseDelegate();
        app.reset();
        server().reset();
    }

    static kit::testing::SampleServer& server() { return kit::testing::SampleServer::shared(); }

    // Stores the delegate in app before handing it over, then settles so that the checks see the
    // finished screen rather than one still being built.
    void launch()
    {
        app = std::make_shared<AppDelegate>();
        kit::Application::shared().launch(app);
        kt::settle();
    }

    std::shared_ptr<AppDelegate> app;
};

TEST_F(Launch, BuildsTheThreeTabRootOnTheHomeTab)
{
    launch();
    auto root = app->qvRootViewCtrl();
    ASSERT_TRUE(root);
    EXPECT_EQ(app->window()->rootViewController(), root);
    EXPECT_EQ(root->selectedIndex(), 0);
    // Must hold before going on, since the lines below index entries 0 to 2.
    ASSERT_EQ(root->viewControllers().size(), 3u);
    auto* home = dynamic_cast<QVNavigationController*>(root->viewControllers()[0].get());
    auto* keeper = dynamic_cast<QVNavigationController*>(root->viewControllers()[1].get());
    auto* mine = dynamic_cast<QVNavigationController*>(root->viewControllers()[2].get());
    ASSERT_TRUE(home && keeper && mine);
    EXPECT_FALSE(home->isNavigationBarHidden());
    EXPECT_TRUE(keeper->isNavigationBarHidden());
    EXPECT_EQ(home->navigationBar()->titleFont().pixelSize(), 15);
    EXPECT_TRUE(home->navigationBar()->titleFont().bold());
    // Fails only if both hold: a font of 15 pixels that is not bold would pass, as would a bold
    // one of another size.
    EXPECT_FALSE(mine->navigationBar()->titleFont().pixelSize() == 15 && mine->navigationBar()->titleFont().bold());

    // One row per tab, in tab order. The tags are not positions: they run 1, 0, 3.
    const struct {
        QString title, image, selected;
        int tag;
    } items[] = {{"Quvan", "home_normal", "home_press", 1},
                 {QString::fromUtf8("买房管家"), "buy_house_keeper_press", "buy_house_keeper_normal", 0},
                 {QString::fromUtf8("我的"), "my_normal", "my_press", 3}};
    for (int i = 0; i < 3; ++i) {
        const kit::TabBarItem& item = root->viewControllers()[static_cast<size_t>(i)]->tabBarItem();
        EXPECT_EQ(item.title, items[i].title);
        EXPECT_EQ(item.image.name(), items[i].image);
        EXPECT_EQ(item.selectedImage.name(), items[i].selected);
        EXPECT_EQ(item.tag, items[i].tag);
    }

    // Page views by class name, containers included.
    const auto pages = kit::Analytics::pagesBegun();
    // Looks for each name anywhere in the list, so neither the order nor further pages matter.
    for (const QString& name :
         {QString("QVRootViewController"), QString("QVNavigationController"), QString("HomeViewController")})
        EXPECT_NE(std::find(pages.begin(), pages.end(), name), pages.end()) << name.toStdString();
    EXPECT_EQ(kit::Analytics::eventIds().front(), "quvanapp_xinfang");
    EXPECT_EQ(kit::Share::connections().size(), 4u);
    EXPECT_EQ(kit::Push::registeredTypes(), 7);
    EXPECT_TRUE(app->locationManager()->isUpdating());
    EXPECT_TRUE(app->locationManager()->delegate());
    kt::screenshot(app->window(), "app_launch_root");
}

// Each row is a first start of its own: cleared settings, a location setting, a launch, and a
// teardown before the next row.
TEST_F(Launch, TheLocatedCityReachesTheHomeTabOnTheFirstStart)
{
    // The setting's fix, and the default place a machine without a location service is given.
    const struct {
        const char* setting;
        QString city;
    } rows[] = {{"39.904,116.407", QStringLiteral("北京")}, {"default", QStringLiteral("成都")}};
    for (const auto& row : rows) {
        // Without this the second row would start with the city the first one stored.
        clearSettings();
        qputenv("QUVAN_LOCATION", row.setting);
        launch();
        auto* nav = dynamic_cast<QVNavigationController*>(app->qvRootViewCtrl()->viewControllers()[0].get());
        auto* home = dynamic_cast<HomeViewController*>(nav->viewControllers().front().get());
        ASSERT_TRUE(home);
        // Runs the event loop until the delegate reports its load finished; checked sooner, the
        // button might not have its city yet.
        ASSERT_TRUE(kt::pumpUntil([&] { return app->isLoadFinish; })) << row.setting;
        EXPECT_EQ(home->cityButton()->titleForState(kit::Control::Normal), row.city);
        // The stored name carries a suffix the button leaves out: 北京 on the button, 北京市 in the
        // settings.
        EXPECT_EQ(UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::CURR_ADDRESSDIC)["City"].toString(),
                  row.city + QStringLiteral("市"));
        if (row.city == QStringLiteral("成都"))
            kt::screenshot(app->window(), "app_launch_located_city");
        kit::Application::shared().releaseDelegate();
        app.reset();
    }
    // The environment outlives the test, so later launches would otherwise still see the last
    // row's setting.
    qputenv("QUVAN_LOCATION", "none");
}

// Launches twice, without and then with a stored user name, and compares who the chat engine's
// delegate is.
TEST_F(Launch, OnlyAStoredUserNameMakesUsTheChatDelegate)
{
    launch();
    EXPECT_FALSE(QVXMPPManager::sharedInstance().chatDelegate());
    kit::Application::shared().releaseDelegate();
    app.reset();
    UserDefaults::writeUserDefaultObjectValue(Value("demo"), UserDefaultKey::username);
    // The login flag is stored as false, which shows that the name alone decides.
    UserDefaults::writeUserDefaultObjectValue(false, UserDefaultKey::islogin);
    launch();
    // The cast gives the app delegate's QVChatMesDelegate part, the type of pointer chatDelegate()
    // hands out.
    EXPECT_EQ(QVXMPPManager::sharedInstance().chatDelegate().get(), static_cast<QVChatMesDelegate*>(app.get()));
}

TEST_F(Launch, BadgeAndDotFollowTheCounters)
{
    launch();
    auto root = app->qvRootViewCtrl();
    kit::View* dot = root->tabBar()->viewWithTag(QVRootViewController::kDotTag);
    ASSERT_TRUE(dot);
    // Half of the 320 point width plus 15 puts the left edge at 175, over the middle tab.
    EXPECT_EQ(dot->frame(), QRectF(320 / 2.0 + 15, 5, 8, 8));
    EXPECT_TRUE(dot->isHidden());

    auto post = [] { kit::NotificationCenter::defaultCenter().post(QVNotification::BOTTOM_DOTIMAGE_NOTIFICATION); };
    post();
    EXPECT_EQ(kit::Application::shared().applicationIconBadgeNumber(), 0);
    EXPECT_TRUE(dot->isHidden());

    // The badge is the sum of the three counters: 2 + 0 + 1 = 3.
    UserDefaults::writeUserDefaultObjectValue(2, UserDefaultKey::SEARCH_HOUSE_DELEGATION_KEY);
    UserDefaults::writeUserDefaultObjectValue(0, UserDefaultKey::SEARCH_HOUSE_ASSISTANT_KEY);
    UserDefaults::writeUserDefaultObjectValue(1, UserDefaultKey::SEARCH_HOUSE_REAPACKET_KEY);
    post();
    EXPECT_EQ(kit::Application::shared().applicationIconBadgeNumber(), 3);
    EXPECT_FALSE(dot->isHidden());
    root->setSelectedIndex(2);
    EXPECT_EQ(dot->frame().topLeft(), QPointF(175, 5));  // the same wherever the selection is
    kt::screenshot(app->window(), "app_root_with_dot");

    // The assistant counter is already 0, so clearing these two brings the sum to 0.
    for (const QString& key : {UserDefaultKey::SEARCH_HOUSE_DELEGATION_KEY, UserDefaultKey::SEARCH_HOUSE_REAPACKET_KEY})
        UserDefaults::writeUserDefaultObjectValue(0, key);
    // The housekeeper tab redraws on a counters change and posts the dot notification itself.
    kit::NotificationCenter::defaultCenter().post(QVNotification::SEARCH_HOUSE_MESSAGE_NOTIFICATION, Value(),
                                                  Value::dictionary({{QVNotification::FROM, 0}}));
    // Checked without calling post() again, so the hiding comes from the housekeeper tab's own
    // notification.
    EXPECT_TRUE(dot->isHidden());
    EXPECT_EQ(kit::Push::badge(), 0);
}

TEST_F(Launch, TabTapsReportTheTappedTab)
{
    launch();
    auto root = app->qvRootViewCtrl();
    // Drops the events of the launch itself, so that only the taps are counted.
    kit::Analytics::clearRecords();
    ASSERT_TRUE(kt::tap(root->tabBar()->buttonAt(1)));
    EXPECT_EQ(root->selectedIndex(), 1);
    ASSERT_TRUE(kt::tap(root->tabBar()->buttonAt(2)));
    ASSERT_TRUE(kt::tap(root->tabBar()->buttonAt(0)));
    // Three taps leave two events: going back to the home tab reports nothing.
    EXPECT_EQ(kit::Analytics::eventIds(), (std::vector<QString>{"housemanagent", "my_quvan_index"}));
}

TEST_F(Launch, SwipeBackOnlyBeyondTheRootAndTouchesComeBack)
{
    launch();
    auto* home = dynamic_cast<QVNavigationController*>(app->qvRootViewCtrl()->viewControllers()[0].get());
    EXPECT_FALSE(home->gestureRecognizerShouldBegin());
    // Switched off by hand so that the push below has something to restore.
    app->window()->setUserInteractionEnabled(false);
    home->pushViewController(std::make_shared<kit::ViewController>(), false);
    EXPECT_TRUE(home->gestureRecognizerShouldBegin());
    EXPECT_TRUE(app->window()->isUserInteractionEnabled());
}

// Uses no fixture, so it clears the log itself. Three calls leave two records, as the empty id is
// skipped.
TEST(AnalyticsEvents, CarryTheCountAndSkipEmptyIds)
{
    kit::Analytics::clearRecords();
    CustomTool::analyticsEvent("retrieve_map");
    CustomTool::analyticsEvent("");
    CustomTool::analyticsEvent("kcar_add", Value::dictionary({{"from", "bus"}}), 3);
    const auto records = kit::Analytics::records();
    ASSERT_EQ(records.size(), 2u);
    // A call without a count gets 1, stored as text and not as a number.
    EXPECT_EQ(records[0].attributes, Value::dictionary({{"__ct__", "1"}}));
    EXPECT_EQ(records[1].attributes, Value::dictionary({{"__ct__", "3"}, {"from", "bus"}}));
}
