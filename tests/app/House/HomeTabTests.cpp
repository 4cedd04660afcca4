// The home tab against the sample server: the first-run sync and the later news refresh, the
// version check, the city title and every entry, through real taps.
#include "../AppTestSupport.h"
#include "../AppShell/StoreTestSupport.h"

#include "AppShell/Shell/QVNavigationController.h"
#include "AppShell/Stores/WebsiteDao.h"
#include "Assistant/Threads/BuyHouseAssistantListVC.h"
#include "Assistant/Delegation/CommitDelegationViewController.h"
#include "Assistant/Threads/ConsultListVC.h"
#include "Deal/Booking/ChooseHouseSubscriptionViewController.h"
#include "House/CommercialHouse.h"
#include "Deal/Offers/PreferentialViewController.h"
#include "House/HomeOtherCell.h"
#include "House/HomeViewController.h"
#include "House/HouseNewToListVC.h"
#include "House/ScreenHouesViewController.h"
#include "House/SearchVC.h"
#include "House/WebCityViewController.h"
#include "Map/MapFindHouseViewController.h"
#include "Tools/FangDaiViewController.h"
#include "Tools/FreeCarViewController.h"
#include "User/Account/LoginViewController.h"
#include "kit/services/Analytics.h"
#include "kit/services/Push.h"
#include "kit/services/UrlOpener.h"
#include "kit/testing/Interact.h"
#include "kit/testing/Pump.h"
#include "kit/ui/Alert.h"
#include "kit/ui/TabBarController.h"
#include "kit/ui/Window.h"

#include <QCoreApplication>

#include <algorithm>
#include <functional>

namespace kt = kit::testing;
using kit::Value;
using Fault = kit::testing::SampleServer::Fault;

namespace {

// Fixture that puts the home tab in a real window against the sample server. A test prepares
// settings and server faults first, then calls open() or openAndSettle(), since the start-up
// requests and the cached rows depend on what is stored by then. Tests that run several cases call
// closeScreens() between them.
class HomeTab : public AppTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first; what follows clears records and rows that an earlier test in
        // the same process could have left.
        AppTest::SetUp();
        kit::Analytics::clearRecords();
        kit::UrlOpener::clearOpened();
        // With the site table emptied, any row found later comes from the sync under test.
        WebsiteDao().deleteWebsiteAll();
        // The application version is global to the process, so it is saved here and put back in
        // TearDown.
        previousVersion = QCoreApplication::applicationVersion();
        // Our build is the one the server offers, so no update alert unless a test asks for one.
        QCoreApplication::setApplicationVersion(QStringLiteral("1.2.0"));
    }
    void TearDown() override
    {
        // Harmless after a test that has already closed its screens: resetting an empty pointer
        // does nothing.
        closeScreens();
        QCoreApplication::setApplicationVersion(previousVersion);
    }
    void closeScreens()
    {
        // Button 0 is not the update button, which is at index 1, so closing a leftover alert does
        // not choose the update.
        for (kit::Alert* alert : kit::Alert::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
        // Released from the outside in: the window first, then the tab bar, the navigation stack
        // and the home screen it holds.
        window.reset();
        tabs.reset();
        navigation.reset();
        home.reset();
        // Objects handed to deleteLater() wait for the event loop. Sending their delete events
        // here removes them before the next case builds its own screens.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The home tab as the app shows it: the first tab of the root, in its navigation stack.
    void open()
    {
        // Returns without pumping events, so a test can look at the screen as it is before replies
        // are handled.
        home = std::make_shared<HomeViewController>();
        navigation = std::make_shared<QVNavigationController>(home);
        tabs = std::make_shared<kit::TabBarController>();
        tabs->setViewControllers({navigation});
        window = std::make_unique<kit::Window>();
        window->setRootViewController(tabs);
        window->makeKeyAndVisible();
        home->view();
    }
    // With `shortTimeouts`, the start-up requests give up after a short time-out
    // (kt::ClientTimeouts::Short): for a server that holds an answer back past it.
    void openAndSettle(bool shortTimeouts = false)
    {
        // The optional lives until the function returns, so the short time-outs cover opening,
        // waiting and settling. Without the flag nothing is constructed and the usual time-outs
        // stay.
        std::optional<kt::ClientTimeouts> timeouts;
        if (shortTimeouts)
            timeouts.emplace(kt::ClientTimeouts::Short);
        open();
        // A failed ASSERT leaves this helper only; the calling test carries on with its next line.
        ASSERT_TRUE(kt::pumpUntil([&] { return !home->isSyncing(); }));
        ASSERT_TRUE(kt::settle());
    }

    // Writes the list the home screen shows at its start, so it has to run before open(). Ids
    // count from 900 and titles from 1: row 0 is titled 缓存的资讯 1.
    static void storeNews(int count, qint64 type = 1)
    {
        Value rows = Value::array();
        for (int i = 0; i < count; ++i)
            rows.append(Value::dictionary({{QStringLiteral("id"), 900 + i},
                                           {QStringLiteral("type"), type},
                                           {QStringLiteral("title"), QStringLiteral("缓存的资讯 %1").arg(i + 1)}}));
        UserDefaults::writeUserDefaultObjectValue(rows, UserDefaultKey::HOME_NEWS_INFO_LIST);
    }
    // Counts the requests in the sample server's log whose path ends with `path`, so callers can
    // leave out the leading part. Resetting the server starts the count afresh.
    static int requestsTo(const QString& path)
    {
        const Value log = server().requests();
        return static_cast<int>(std::count_if(log.elements().begin(), log.elements().end(), [&](const Value& r) {
            return r[QStringLiteral("path")].toString().endsWith(path);
        }));
    }
    static bool firstRunDone() { return kit::SettingsFile::standard().boolForKey(UserDefaultKey::FIRSTRUN); }

    // The cast checks nothing and the lookup can give null, so tests lay the table out and assert
    // on a cell before they read from it.
    HomeOtherCell* newsCell(int row) const
    {
        return static_cast<HomeOtherCell*>(home->newsTable->cellForRowAtIndexPath(kit::IndexPath::forRow(row, 0)));
    }

    QString previousVersion;
    // The fixture shares ownership of the controllers so tests can reach into them; closeScreens()
    // has to let go of them all for the screens to go away.
    kit::Ref<HomeViewController> home;
    kit::Ref<QVNavigationController> navigation;
    kit::Ref<kit::TabBarController> tabs;
    std::unique_ptr<kit::Window> window;
};

}  // namespace

TEST_F(HomeTab, FirstStartFillsTheNewsAndTheSiteList)
{
    open();
    // No events have been pumped since open(), so the first sync is still waiting: the table is
    // hidden and the indicator turns.
    EXPECT_TRUE(home->newsTable->isHidden());
    EXPECT_TRUE(home->activityIndicator->isAnimating());
    ASSERT_TRUE(kt::pumpUntil([&] { return !home->isSyncing(); }));

    EXPECT_FALSE(home->newsTable->isHidden());
    EXPECT_FALSE(home->activityIndicator->isAnimating());
    // The server has twelve rows: all are kept, eight shown, and the table is sized to them.
    EXPECT_EQ(UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::HOME_NEWS_INFO_LIST).count(), 12);
    EXPECT_EQ(home->newsTable->numberOfRowsInSection(0), 8);
    // Eight rows of 44 make 352, and the page's scrolling content ends exactly where the table
    // does.
    EXPECT_EQ(home->newsTable->frame().height(), 352);
    EXPECT_EQ(home->mainScrollView->contentSize().height(), home->newsTable->frame().bottom());
    home->newsTable->layoutIfNeeded();
    // Content height less the visible height is the furthest the page scrolls. This brings the
    // last row into view before its cell is asked for.
    home->mainScrollView->setContentOffset(
        QPointF(0, home->mainScrollView->contentSize().height() - home->mainScrollView->frame().height()), false);
    ASSERT_TRUE(newsCell(7));
    // Only the line under the last shown row is hidden; row 6 is checked to show that its
    // neighbour keeps its own.
    EXPECT_TRUE(newsCell(7)->img_line->isHidden());
    EXPECT_FALSE(newsCell(6)->img_line->isHidden());
    EXPECT_EQ(newsCell(0)->label_title->text(), home->newsArr().at(0)[QStringLiteral("title")].toString());

    // The two sync requests carry none of the client's common parameters.
    const Value news = server().lastRequest(QStringLiteral("index/new"));
    ASSERT_FALSE(news.isAbsent());
    EXPECT_FALSE(news[QStringLiteral("params")].contains(QStringLiteral("i")));
    EXPECT_FALSE(news[QStringLiteral("params")].contains(QStringLiteral("k")));
    // No session code stored yet: an empty one, not the text "(null)".
    EXPECT_EQ(news[QStringLiteral("headers")][QStringLiteral("cookie")].toString(),
              QStringLiteral("ASP.NET_SessionId="));
    EXPECT_EQ(requestsTo(QStringLiteral("app/website/list")), 1);
    EXPECT_FALSE(UserDefaults::readText(UserDefaultKey::usercod).isEmpty());
    // The first-run flag need not be set at the moment the sync ends, so it is waited for. The
    // site table is read after that.
    ASSERT_TRUE(kt::pumpUntil([] { return firstRunDone(); }));
    EXPECT_FALSE(WebsiteDao().selectWebsiteAll().empty());
    EXPECT_EQ(kit::Analytics::eventIds().front(), QStringLiteral("quvanapp_xinfang"));
    EXPECT_TRUE(kit::Alert::visibleAlerts().empty());

    // Back to the top and with the pictures loaded, so the screenshot shows the finished upper
    // part of the page.
    home->mainScrollView->setContentOffset(QPointF(0, 0), false);
    ASSERT_TRUE(kt::pumpUntil([&] { return kt::picturesLoaded(window.get()); }));
    kt::screenshot(window.get(), "home_tab");
}

TEST_F(HomeTab, LaterStartsShowTheCachedRowsAtOnceThenRefresh)
{
    // With the flag set this counts as a later start: no first-run sync, and no request for the
    // site list, as the last check confirms.
    kit::SettingsFile::standard().setBool(true, UserDefaultKey::FIRSTRUN);
    // Type 5 is a kind without a badge, which the empty badge image below relies on.
    storeNews(2, 5);
    open();
    // Shown before any reply; a kind without a badge shows the title alone.
    EXPECT_EQ(home->newsTable->numberOfRowsInSection(0), 2);
    // Two cached rows of 44 make 88, so the table is already sized to them before the refresh.
    EXPECT_EQ(home->newsTable->frame().height(), 88);
    home->newsTable->layoutIfNeeded();
    ASSERT_TRUE(newsCell(0));
    EXPECT_TRUE(newsCell(0)->label_type->image().isNull());
    EXPECT_EQ(newsCell(0)->label_title->text(), QStringLiteral("缓存的资讯 1"));
    // The refresh is still under way, but with cached rows on show no indicator turns.
    EXPECT_FALSE(home->activityIndicator->isAnimating());

    ASSERT_TRUE(kt::pumpUntil([&] { return !home->isSyncing(); }));
    // Eight rows instead of two show that the reply took the place of the cached list.
    EXPECT_EQ(home->newsTable->numberOfRowsInSection(0), 8);
    EXPECT_EQ(requestsTo(QStringLiteral("app/website/list")), 0);
}

TEST_F(HomeTab, AFailedRefreshKeepsTheCachedRowsAndSaysNothing)
{
    struct Case {
        const char* name;
        Fault fault;
        // Matters for the delayed answer: 600 seconds is far longer than a test would wait, so
        // that case runs with the short time-outs and the client gives up first.
        double seconds;
    };
    const Case cases[] = {
        {"result false", Fault::ResultFalse, 0},
        {"not JSON", Fault::NotJson, 0},
        {"HTTP 500", Fault::Status500, 0},
        {"slower than the time-out", Fault::Delay, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh server, so a fault or a logged request of the case before
        // has no part in it.
        server().reset();
        // A later start is needed here, since the case is about a refresh over cached rows and not
        // about the first sync.
        kit::SettingsFile::standard().setBool(true, UserDefaultKey::FIRSTRUN);
        storeNews(3);
        server().injectFault(QStringLiteral("index/new"), c.fault, 1, c.seconds);
        openAndSettle(c.fault == Fault::Delay);
        EXPECT_EQ(home->newsTable->numberOfRowsInSection(0), 3);
        // The stored copy is checked as well as the table, because the next start shows its rows
        // from there.
        EXPECT_EQ(UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::HOME_NEWS_INFO_LIST).count(), 3);
        // An empty history means that no status message was shown at any time, not just that none
        // is visible now.
        EXPECT_TRUE(kit::StatusHUD::history().empty());
        closeScreens();
    }
}

TEST_F(HomeTab, AFirstStartWithoutTheSiteListIsTriedAgainNextTime)
{
    // Only the site list fails. The news still arrives and is shown, but the first run stays
    // unfinished, which is what makes the next start ask for both again.
    server().injectFault(QStringLiteral("app/website/list"), Fault::ResultFalse);
    openAndSettle();
    EXPECT_FALSE(home->activityIndicator->isAnimating());
    EXPECT_FALSE(home->newsTable->isHidden());
    EXPECT_EQ(home->newsTable->numberOfRowsInSection(0), 8);
    // The next two checks expect something not to have happened, so the requests are given time to
    // finish first.
    ASSERT_TRUE(kt::settleRequests());
    EXPECT_FALSE(firstRunDone());
    EXPECT_TRUE(WebsiteDao().selectWebsiteAll().empty());

    // The next start syncs again, and this time the list arrives.
    closeScreens();
    // Clears the fault and the request log, so the single site list request counted below belongs
    // to the second start.
    server().reset();
    openAndSettle();
    EXPECT_EQ(requestsTo(QStringLiteral("app/website/list")), 1);
    ASSERT_TRUE(kt::pumpUntil([] { return firstRunDone(); }));
    EXPECT_FALSE(WebsiteDao().selectWebsiteAll().empty());
}

// A start-up request that fails leaves a trace: one warning line naming the endpoint and why.
TEST_F(HomeTab, EachFailedStartUpRequestLogsOneWarningWithItsEndpoint)
{
    // `path` is both where the fault is injected and how the warning line begins; `reason` is a
    // piece of text that line has to contain.
    struct Case {
        const char* name;
        const char* path;
        Fault fault;
        double seconds;
        // The site list is requested on a first start only, so its case needs the first-run flag
        // unset. The others run as later starts.
        bool firstStart;
        const char* reason;
    };
    const Case cases[] = {
        {"news: HTTP 500", "index/new", Fault::Status500, 0, false, ""},
        {"site list: not JSON", "app/website/list", Fault::NotJson, 0, true, "not a JSON object"},
        {"version check: another request's code", "app/version", Fault::EchoMismatch, 0, false, "not our code"},
        {"news: slower than the time-out", "index/new", Fault::Delay, 600, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server().reset();
        kit::SettingsFile::standard().setBool(!c.firstStart, UserDefaultKey::FIRSTRUN);
        server().injectFault(QString::fromLatin1(c.path), c.fault, 1, c.seconds);
        // Capturing begins before the screen opens, so a warning from the first request is not
        // missed. A new capture per case keeps the counts apart.
        LogCapture log;
        // For the version check this gives "app/version failed: ", the beginning shared by that
        // endpoint's warnings.
        const QString prefix = QStringLiteral("%1 failed: ").arg(QLatin1String(c.path));
        openAndSettle(c.fault == Fault::Delay);
        // openAndSettle() waits for the news sync, which is not tied to the version check, so the
        // warning itself is waited for.
        ASSERT_TRUE(kt::pumpUntil([&] { return log.contains(prefix); }));
        // Exactly one: a failure that is logged twice along its way would fail here.
        EXPECT_EQ(log.count(prefix), 1);
        EXPECT_TRUE(log.lines().filter(prefix).join('\n').contains(QString::fromUtf8(c.reason)))
            << log.lines().join('\n').toStdString();
        // Counts the failure lines of every endpoint. Together with the check above, a total of 1
        // means the only line is the expected one.
        EXPECT_EQ(log.count(QStringLiteral(" failed: ")), 1) << "the other requests went through";
        closeScreens();
    }
}

TEST_F(HomeTab, TheServerDownLeavesAnEmptyTableAndNoCrash)
{
    // Set before the screen opens, so the start-up requests go to this address instead of the
    // sample server.
    setApiServerRoot(QStringLiteral("http://127.0.0.1:9/"));
    openAndSettle();
    // Nothing is cached and nothing arrives, so the table has no rows and the height 0 * 44 = 0.
    EXPECT_EQ(home->newsTable->numberOfRowsInSection(0), 0);
    EXPECT_EQ(home->newsTable->frame().height(), 0);
    EXPECT_FALSE(home->activityIndicator->isAnimating());
    // An unreachable server leaves the first run unfinished, so a later start can sync again.
    EXPECT_FALSE(firstRunDone());
    EXPECT_TRUE(kit::Alert::visibleAlerts().empty());
}

TEST_F(HomeTab, OnlyANewerBuildIsOffered)
{
    // `own` is the version the app claims to be, and `alert` says whether the offered one counts
    // as newer.
    struct Case {
        const char* own;
        bool alert;
    };
    // The server offers 1.2.0.
    const Case cases[] = {{"1.0", true}, {"1.1.9", true}, {"1.2", false}, {"1.2.0", false}, {"1.3", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.own);
        QCoreApplication::setApplicationVersion(QString::fromLatin1(c.own));
        openAndSettle();
        // The end of the news sync says nothing about the version check. Waiting for its request
        // and then for its reply gives an unwanted alert time to appear before the check that
        // there is none.
        ASSERT_TRUE(kt::pumpUntil([] { return !server().lastRequest(QStringLiteral("app/version")).isAbsent(); }));
        ASSERT_TRUE(kt::settleRequests());
        EXPECT_EQ(home->updateAlert() != nullptr, c.alert);
        closeScreens();
        // Also forgets the version request, so the wait in the next case cannot be satisfied by
        // this one.
        server().reset();
    }

    // The loop ended with a build that gets no offer, so an older version is set again to bring up
    // the alert and answer it.
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0"));
    openAndSettle();
    ASSERT_TRUE(kt::pumpUntil([&] { return home->updateAlert() != nullptr; }));
    kit::Alert* alert = home->updateAlert();
    EXPECT_EQ(alert->message(), QStringLiteral("有新的版本可供更新"));
    EXPECT_EQ(alert->tag(), HomeViewController::kUpdateAlertTag);
    EXPECT_EQ(alert->buttonTitleAtIndex(1), QStringLiteral("更新"));
    kt::screenshot(window.get(), "home_update_alert");
    // Index 1 is the update button, and tapping it must also close the alert.
    ASSERT_TRUE(kt::tap(alert->buttonAtIndex(1)));
    EXPECT_TRUE(kit::Alert::visibleAlerts().empty());

    // The argument is a system version that picks the manifest: 17.2 gets the general one and 7.1
    // the one for iOS 7.
    const QString install = HomeViewController::installAddress(QStringLiteral("17.2"));
    EXPECT_TRUE(install.startsWith(QStringLiteral("itms-services://?action=download-manifest&url=https://")));
    EXPECT_TRUE(install.endsWith(QStringLiteral("/Quvan.plist")));
    EXPECT_TRUE(
        HomeViewController::installAddress(QStringLiteral("7.1")).endsWith(QStringLiteral("/Quvan_ios7.plist")));
}

TEST_F(HomeTab, AVersionReplyWithoutAVersionOffersNothing)
{
    // Version 1.0 would be offered an update by a normal reply, so the missing alert comes from
    // the failed reply and not from the versions being equal.
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0"));
    server().injectFault(QStringLiteral("app/version"), Fault::ResultFalse);
    openAndSettle();
    ASSERT_TRUE(kt::pumpUntil([] { return !server().lastRequest(QStringLiteral("app/version")).isAbsent(); }));
    ASSERT_TRUE(kt::settleRequests());
    EXPECT_EQ(home->updateAlert(), nullptr);
}

TEST_F(HomeTab, TheCityButtonShowsTheStoredCity)
{
    struct Case {
        // `stored` is the saved address the button reads at start. 乌鲁木齐市 loses its closing 市 and
        // needs 45 for four characters, while two characters take 30.
        Value stored;
        const char* shown;
        double width;
    };
    const Case cases[] = {
        {Value::dictionary({{QStringLiteral("City"), QStringLiteral("成都市")}}), "成都", 30},
        {Value::dictionary({{QStringLiteral("City"), QStringLiteral("乌鲁木齐市")}}), "乌鲁木齐", 45},
        {Value(), "城市", 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // Cleared first so the last case, which writes an absent value, does not start with the
        // city of the case before.
        UserDefaults::clearUserDefaultWithKey(UserDefaultKey::CURR_ADDRESSDIC);
        UserDefaults::writeUserDefaultObjectValue(c.stored, UserDefaultKey::CURR_ADDRESSDIC);
        openAndSettle();
        EXPECT_EQ(home->cityButton()->titleForState(kit::Control::Normal), QString::fromUtf8(c.shown));
        EXPECT_EQ(home->cityButton()->frame().width(), c.width);
        // On the screen: the city clear of its left edge, its arrow clear of the search box, the
        // logo clear of the right edge.
        const QRectF city = home->cityButton()->convertRectToView(home->cityButton()->bounds(), nullptr);
        const QRectF search = home->searchField()->convertRectToView(home->searchField()->bounds(), nullptr);
        EXPECT_GE(city.left(), 8);
        // Beyond the button's right edge 2 + 13 = 15 more has to fit before the search box begins.
        EXPECT_LE(city.right() + 2 + 13, search.left());
        EXPECT_LE(home->titleView()->convertRectToView(home->titleView()->bounds(), nullptr).right(),
                  kit::Window::screenSize().width() - 8);
        // The width of 30 fits the first and the last case; asking for a dictionary as well leaves
        // only 成都 for the screenshot.
        if (c.width == 30 && c.stored.isDictionary())
            kt::screenshot(window.get(), "home_tab_city");
        closeScreens();
    }

    // A choice on the city page replaces the stored address by the city alone.
    openAndSettle();
    home->chooseWebCityWithCityname(QStringLiteral("北京"), QString());
    EXPECT_EQ(home->cityButton()->titleForState(kit::Control::Normal), QStringLiteral("北京"));
    // The whole dictionary is compared, so any other key left over from an earlier address would
    // fail this.
    EXPECT_EQ(UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::CURR_ADDRESSDIC),
              Value::dictionary({{QStringLiteral("City"), QStringLiteral("北京")}}));
}

TEST_F(HomeTab, EveryEntryOpensItsScreenWithoutTheTabBar)
{
    openAndSettle();
    // `control` is a function so that the widget is looked up when its turn comes. `opened`
    // recognises the screen and, where one class serves several entries, its mode. A null `event`
    // means the home tab sends none of its own.
    struct Entry {
        const char* name;
        std::function<QWidget*()> control;
        std::function<bool(kit::ViewController*)> opened;
        const char* event;
    };
    const Entry entries[] = {
        {"residential", [&] { return home->view_new_house->subviews().back(); },
         [](kit::ViewController* c) {
             // Residential and remaining units open the same class, so the type alone proves
             // little: ispoop is 1 for the first and 2 for the second.
             auto* list = dynamic_cast<ScreenHouesViewController*>(c);
             return list && list->ispoop() == 1;
         },
         nullptr},
        {"remaining units", [&] { return home->view_last_house->subviews().back(); },
         [](kit::ViewController* c) {
             auto* list = dynamic_cast<ScreenHouesViewController*>(c);
             return list && list->ispoop() == 2;
         },
         nullptr},
        {"commercial", [&] { return home->view_busniness->subviews().back(); },
         [](kit::ViewController* c) {
             // The mode is checked along with the class, so an entry that opens the right screen
             // with another htype fails.
             auto* list = dynamic_cast<CommercialHouse*>(c);
             return list && list->htype() == 3;
         },
         "quvanapp_shangyedichan"},
        {"offers", [&] { return home->view_preferential->subviews().back(); },
         [](kit::ViewController* c) { return dynamic_cast<PreferentialViewController*>(c) != nullptr; },
         "quvanapp_taoyouhui"},
        {"subscription", [&] { return home->btn_choose_house_buy.data(); },
         [](kit::ViewController* c) { return dynamic_cast<ChooseHouseSubscriptionViewController*>(c) != nullptr; },
         "quvanapp_xuanfangrengou"},
        {"delegation", [&] { return home->btn_house_contrast.data(); },
         [](kit::ViewController* c) { return dynamic_cast<CommitDelegationViewController*>(c) != nullptr; }, nullptr},
        {"viewing bus", [&] { return home->btn_free_car.data(); },
         [](kit::ViewController* c) { return dynamic_cast<FreeCarViewController*>(c) != nullptr; },
         "quvanapp_kanfangche"},
        {"calculator", [&] { return home->btn_house_calculate.data(); },
         [](kit::ViewController* c) { return dynamic_cast<FangDaiViewController*>(c) != nullptr; },
         "quvanapp_jisuanqi"},
        {"market news", [&] { return home->btn_house_market_info.data(); },
         [](kit::ViewController* c) {
             auto* news = dynamic_cast<HouseNewToListVC*>(c);
             return news && news->informationType() == 1;
         },
         "quvanapp_new"},
        {"map", [&] { return home->btn_map_house.data(); },
         [](kit::ViewController* c) { return dynamic_cast<MapFindHouseViewController*>(c) != nullptr; },
         "quvanapp_map"},
        {"search box", [&] { return home->searchField(); },
         [](kit::ViewController* c) {
             auto* search = dynamic_cast<SearchVC*>(c);
             return search && search->htype() == 1;
         },
         "quvanapp_search"},
        {"city button", [&] { return home->cityButton(); },
         [](kit::ViewController* c) { return dynamic_cast<WebCityViewController*>(c) != nullptr; }, nullptr},
    };
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.name);
        // Cleared before each tap, so the first recorded event belongs to this entry and not to
        // the one before.
        kit::Analytics::clearRecords();
        ASSERT_TRUE(kt::tap(e.control()));
        // Ends the push animation, so that the stack and its top screen can be read at once.
        navigation->finishTransition();
        // The home screen plus the one pushed. More would mean that a tap opened two screens or
        // that the last one was not popped.
        ASSERT_EQ(navigation->viewControllers().size(), 2u);
        kit::ViewController* top = navigation->topViewController();
        EXPECT_TRUE(e.opened(top));
        EXPECT_TRUE(top->hidesBottomBarWhenPushed);
        // The home tab's own event comes first; the screen opened may send its own after it.
        if (e.event) {
            // Has to be an ASSERT: front() on an empty list is undefined, and a plain EXPECT would
            // go on to call it.
            ASSERT_FALSE(kit::Analytics::eventIds().empty());
            EXPECT_EQ(kit::Analytics::eventIds().front(), QString::fromLatin1(e.event));
        } else {
            // The delegation form sends its own event as it loads.
            const auto ids = kit::Analytics::eventIds();
            // Fails on an id outside these three, which are allowed because the opened screens may
            // send them while loading. No event at all passes too.
            EXPECT_TRUE(std::none_of(ids.begin(), ids.end(), [](const QString& id) {
                return id != QStringLiteral("quvanapp_xinfang") && id != QStringLiteral("quvanapp_weifang") &&
                    id != QStringLiteral("findhouse_zhaofang");
            }));
        }
        // Returns to the home tab without animation, so the next entry's control is there to be
        // tapped and the stack is back to one screen.
        navigation->popToRootViewControllerAnimated(false);
        kt::settle();
    }
    // The search box opened the search page and never took the keyboard.
    EXPECT_FALSE(home->searchField()->isEditing());
}

TEST_F(HomeTab, TheAdviserEntryDependsOnTheSignIn)
{
    struct Case {
        const char* name;
        // Puts the sign-in state in place before the screen opens; the signed-out case leaves the
        // cleared settings as they are.
        std::function<void()> arrange;
        std::function<bool(kit::ViewController*)> opened;
    };
    const Case cases[] = {
        {"signed out", [] {},
         [](kit::ViewController* c) {
             // The sign-in screen has to know what follows, here the assistant thread, and needs a
             // delegate to report back to.
             auto* login = dynamic_cast<LoginViewController*>(c);
             return login && login->fromFlag() == Screens::SignInThen::OpenAssistantThread &&
                 login->delegate() != nullptr;
         }},
        {"an adviser",
         [] {
             storeSignedIn(QStringLiteral("13800000001"), QStringLiteral("x"),
                           Value::dictionary({{QStringLiteral("isadviser"), true}}));
         },
         [](kit::ViewController* c) { return dynamic_cast<ConsultListVC*>(c) != nullptr; }},
        {"a buyer",
         [] {
             // No isadviser key at all: stored user data without the flag is enough to be treated
             // as a buyer.
             storeSignedIn(QStringLiteral("13800000002"), QStringLiteral("x"),
                           Value::dictionary({{QStringLiteral("userid"), 7}}));
         },
         [](kit::ViewController* c) { return dynamic_cast<BuyHouseAssistantListVC*>(c) != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the sign-in of the case before. It has to come ahead of arrange(), or it would
        // wipe what that just stored.
        clearSettings();
        c.arrange();
        openAndSettle();
        ASSERT_TRUE(kt::tap(home->btn_my_adviser));
        navigation->finishTransition();
        // Each check is a dynamic_cast, so on a mismatch the class name printed below tells which
        // screen came instead.
        EXPECT_TRUE(c.opened(navigation->topViewController()))
            << navigation->topViewController()->className().toStdString();
        closeScreens();
    }
}

TEST_F(HomeTab, ThePushRegistrationIdIsKeptForTheSignIn)
{
    kit::SettingsFile::standard().setBool(true, UserDefaultKey::FIRSTRUN);
    openAndSettle();
    // Shut down first, so the registration begins anew with the home screen already open.
    kit::Push::shutdown();
    kit::Push::setupWithOption(Value(), server().root());
    // The id arrives some time after the set-up, so the setting is polled until it holds text.
    ASSERT_TRUE(kt::pumpUntil([] { return !UserDefaults::readText(UserDefaultKey::PUSH_REGISTRATIONID).isEmpty(); }));
    // Not just any text: the stored id has to be the one the push service itself reports.
    EXPECT_EQ(UserDefaults::readText(UserDefaultKey::PUSH_REGISTRATIONID), kit::Push::registrationID());
    // Stopped again, so the service does not run on into later tests, and then what is still
    // pending is left to settle.
    kit::Push::shutdown();
    kt::settle();
}
