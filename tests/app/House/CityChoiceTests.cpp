// The city page opened from the home tab's city button: the located city, the hot cities and
// the letter sections, the search, and what a choice binds (region id, districts, circles).
#include "../AppTestSupport.h"
#include "../SampleServerData.h"

#include "AppShell/Shell/QVNavigationController.h"
#include "AppShell/Stores/WebsitemanagementDao.h"
#include "House/HomeViewController.h"
#include "House/WebCityViewController.h"
#include "Map/MapFindHouseModel.h"
#include "Map/MapFindHouseViewController.h"
#include "kit/services/PositionSource.h"
#include "kit/ui/MapView.h"
#include "kit/testing/Interact.h"
#include "kit/testing/Pump.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/Label.h"
#include "kit/ui/Window.h"

#include <QApplication>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QTest>

#include <algorithm>

namespace kt = kit::testing;
using kit::Value;
using Fault = kit::testing::SampleServer::Fault;

namespace {

// Chinese text arrives from an input method as a committed string, not as key presses.
void commitText(QWidget* field, const QString& text)
{
    // Focus may pass to an inner widget, so the event goes to whatever holds focus once events
    // have run. The field itself is used only if nothing took it.
    field->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : field;
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(target, &event);
    QCoreApplication::processEvents();
}

// Leaves focus where it is, so Return reaches the widget the preceding typing left focused. The
// field passed in counts only when no widget has focus.
void pressReturn(QWidget* field)
{
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : field;
    QTest::keyClick(target, Qt::Key_Return);
    QCoreApplication::processEvents();
}

// Sets just the two coordinates; the other members of the location keep their defaults.
kit::Location fixAt(double latitude, double longitude)
{
    kit::Location fix;
    fix.latitude = latitude;
    fix.longitude = longitude;
    return fix;
}

// Every test starts on the loaded city page, pushed over a synced home tab, with the stored
// districts and circles emptied. Tests that choose a city release `page` themselves, so that the
// page can go away while its binding finishes, and then read the results from the defaults, the
// database and `home`.
class CityChoice : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // Fixes come only from the test.
        qputenv("QUVAN_LOCATION", "none");
        // The build the server offers: no update alert over the page.
        previousVersion = QCoreApplication::applicationVersion();
        // The application version is shared by the whole process, which is why the old one is
        // saved above and put back in TearDown.
        QCoreApplication::setApplicationVersion(QStringLiteral("1.2.0"));
        kit::SettingsFile::standard().setBool(true, UserDefaultKey::FIRSTRUN);
        WebsitemanagementDao dao;
        // Both tables start empty, so districts or circles found after a choice were put there by
        // the test itself.
        dao.deleteRegion();
        dao.deleteBusinessCircle();

        home = std::make_shared<HomeViewController>();
        navigation = std::make_shared<QVNavigationController>(home);
        window = std::make_unique<kit::Window>();
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        // The home tab's own start-up requests must be over before the button is tapped. A failed
        // ASSERT in SetUp skips the test body but still runs TearDown, so TearDown has to cope
        // with members that are still null.
        ASSERT_TRUE(kt::pumpUntil([&] { return !home->isSyncing(); }));
        ASSERT_TRUE(kt::tap(home->cityButton()));
        navigation->finishTransition();
        // The pushed page is last on the stack once the transition is finished. The cast gives
        // null if the button opened something else, and the assert below stops the test there.
        page = std::dynamic_pointer_cast<WebCityViewController>(navigation->viewControllers().back());
        ASSERT_TRUE(page);
        ASSERT_TRUE(kt::pumpUntil([&] { return page->hasLoadedCities(); }));
        page->mainTable->layoutIfNeeded();
    }
    void TearDown() override
    {
        // The window goes first, so nothing is displayed while the controllers under it are
        // released. `page` may already be null here, and resetting it again does no harm.
        window.reset();
        navigation.reset();
        page.reset();
        home.reset();
        qputenv("QUVAN_LOCATION", "none");  // as the test main leaves it
        QCoreApplication::setApplicationVersion(previousVersion);
        // Qt puts off deleteLater() until the event loop runs. Sending those events now destroys
        // the widgets within this test instead of during the next one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Takes the section first, although IndexPath::forRow takes the row first. The row is scrolled
    // to the middle without animation and laid out before its cell is asked for, so rows far down
    // the list work too. Callers use the pointer at once and fetch the cell again when they need
    // it later.
    kit::TableViewCell* cell(int section, int row)
    {
        page->mainTable->scrollToRowAtIndexPath(kit::IndexPath::forRow(row, section),
                                                kit::TableView::ScrollPosition::Middle, false);
        page->mainTable->layoutIfNeeded();
        return page->mainTable->cellForRowAtIndexPath(kit::IndexPath::forRow(row, section));
    }
    // Waits until the page has closed and its district and circle replies have been handled.
    void waitForBinding(const std::weak_ptr<WebCityViewController>& weak)
    {
        // Call this with a weak pointer taken before the tap and after dropping `page`. A page
        // that has been destroyed counts as finished, and so does one still alive that is no
        // longer binding. A failed ASSERT here leaves only this helper; the calling test carries
        // on.
        navigation->finishTransition();
        ASSERT_TRUE(kt::pumpUntil([&] {
            auto p = weak.lock();
            return !p || !p->isBinding();
        }));
    }
    static std::vector<QString> districtNames()
    {
        std::vector<QString> names;
        for (const auto& d : WebsitemanagementDao().selectRegion())
            names.push_back(d.cityname);
        return names;
    }
    static bool contains(const std::vector<QString>& names, const QString& name)
    {
        return std::find(names.begin(), names.end(), name) != names.end();
    }

    QString previousVersion;
    kit::Ref<HomeViewController> home;
    kit::Ref<QVNavigationController> navigation;
    kit::Ref<WebCityViewController> page;
    std::unique_ptr<kit::Window> window;
};

}  // namespace

TEST_F(CityChoice, ListsTheLocatedHotAndLetteredCities)
{
    // Section 0 is the located row, section 1 the hot cities, and the letters follow from section
    // 2. With 20 letters there would be 22 sections, the letters filling 2 to 21.
    const int letters = static_cast<int>(page->letterArr().size());
    ASSERT_GT(letters, 1);
    EXPECT_TRUE(std::is_sorted(page->letterArr().begin(), page->letterArr().end()));
    EXPECT_EQ(page->mainTable->numberOfSections(), letters + 2);
    EXPECT_EQ(page->mainTable->numberOfRowsInSection(1), static_cast<int>(page->hotcityArr().size()));
    EXPECT_FALSE(page->hotcityArr().empty());
    // The rows under the letters must add up to the full city list, so a city whose letter has no
    // section shows up here as a shortfall.
    int lettered = 0;
    for (int s = 2; s < letters + 2; ++s)
        lettered += page->mainTable->numberOfRowsInSection(s);
    EXPECT_EQ(lettered, static_cast<int>(page->cityArr().size()));
    // With hot cities the located row has no locate button.
    EXPECT_EQ(page->locateButton(), nullptr);

    // While locating, the located row says so and cannot be chosen.
    EXPECT_EQ(page->positioningText(), WebCityViewController::kLocating);
    auto* locating = dynamic_cast<kit::Label*>(cell(0, 0)->viewWithTag(501));
    ASSERT_TRUE(locating);
    EXPECT_EQ(locating->text(), WebCityViewController::kLocating);
    // The tap itself succeeds, since the row is there to be hit; the refusal shows in the message
    // and in the page staying on top.
    ASSERT_TRUE(kt::tap(cell(0, 0)));
    EXPECT_EQ(kit::StatusHUD::status(), QStringLiteral("正在定位中请稍后选择"));
    EXPECT_EQ(navigation->topViewController(), page.get());

    // A fix in Chengdu names the city.
    page->locationService()->deliver(fixAt(30.657, 104.066));
    // The text changes only after the fix has been turned into a city name, so this has to be
    // waited for. One fix is enough: the service must have stopped updating afterwards.
    ASSERT_TRUE(kt::pumpUntil([&] { return page->positioningText() != WebCityViewController::kLocating; }));
    EXPECT_EQ(page->positioningText(), QStringLiteral("成都市"));
    EXPECT_FALSE(page->locationService()->isUpdating());
    EXPECT_EQ(UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::Positioning)["City"].toString(),
              QStringLiteral("成都市"));
    // The latitude is stored as text with six decimals, so 30.657 reads back as 30.657000.
    EXPECT_EQ(UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::location)["lat"].toString(),
              QStringLiteral("30.657000"));
    auto* label = dynamic_cast<kit::Label*>(cell(0, 0)->viewWithTag(501));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), QStringLiteral("成都市"));

    // The index: its first letter scrolls to "全部城市" and shows the letter briefly.
    EXPECT_EQ(page->mainTable->dataSource()->sectionIndexTitles(*page->mainTable), page->letterArr());
    // The index lists letters only, while the table has two sections ahead of them, so index 0
    // must map to section 2. Asking for the section also puts the letter on the HUD, which the
    // next two checks rely on.
    EXPECT_EQ(page->sectionForSectionIndexTitle(*page->mainTable, page->letterArr().front(), 0), 2);
    EXPECT_EQ(kit::StatusHUD::kind(), kit::StatusHUD::Kind::Info);
    EXPECT_EQ(kit::StatusHUD::status(), page->letterArr().front());

    // Going back to the top and dismissing the letter gives the screenshot a fixed starting state.
    page->mainTable->setContentOffset(QPointF(0, 0), false);
    kit::StatusHUD::dismiss();
    ASSERT_TRUE(kt::settle());
    ASSERT_TRUE(kt::pumpUntil([&] { return kt::picturesLoaded(window.get()); }));
    kt::screenshot(window.get(), "city_choice");
}

// QUVAN_LOCATION unset on a machine whose system bus has no location service: the default place
// stands in at once, without waiting for a service that is not there.
TEST_F(CityChoice, WithoutALocationServiceTheDefaultPlaceIsLocatedAtOnce)
{
    // A null array means the variable was not set, which differs from set but empty. The end of
    // the test uses this to choose between unsetting it and writing the old value back.
    const QByteArray hadBus = qgetenv("DBUS_SYSTEM_BUS_ADDRESS");
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/quvan-test-system-bus");
    qunsetenv("QUVAN_LOCATION");
    kit::PositionSource::setDefaultLocation(fixAt(30.657, 104.066));
    {
        // The clock stands still, so no wait for a silent service can run out.
        kt::VirtualClock clock;
        // The fixture's page was created while location was set to "none", so a second page is
        // pushed to start locating under the changed environment.
        auto located = std::make_shared<WebCityViewController>();
        navigation->pushViewController(located, false);
        navigation->finishTransition();
        ASSERT_TRUE(kt::pumpUntil([&] { return located->positioningText() != WebCityViewController::kLocating; }));
        EXPECT_EQ(located->positioningText(), QStringLiteral("成都市"));
        ASSERT_TRUE(kt::pumpUntil([&] { return located->hasLoadedCities(); }));
        located->mainTable->layoutIfNeeded();
        ASSERT_TRUE(kt::pumpUntil([&] { return kt::picturesLoaded(window.get()); }));
        kt::screenshot(window.get(), "city_choice_default_place");
        // The page is popped inside the block. At the closing brace `located` is released before
        // `clock`, as locals go in reverse order, and only then is the default place cleared.
        navigation->popViewControllerAnimated(false);
        navigation->finishTransition();
    }
    kit::PositionSource::setDefaultLocation(std::nullopt);
    if (hadBus.isNull())
        qunsetenv("DBUS_SYSTEM_BUS_ADDRESS");
    else
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", hadBus);
}

TEST_F(CityChoice, LetterScrollsWithItsCitiesAndHidesNone)
{
    // Sections 2 and 3 are the first two letters, so the loop below needs at least two of them.
    ASSERT_GT(page->letterArr().size(), 1);
    kit::TableView* table = page->mainTable;
    // Scrolled a little into "全部城市" and into the second letter: each section's first city shows
    // whole, with its letter above it rather than over it.
    for (const int section : {2, 3}) {
        // Row and header positions are in the table's content coordinates. With a header at 500
        // the offset becomes 520, so its top 20 points are scrolled away. A header pinned to the
        // visible edge would move down to 520 and could cover the first row; its bottom must stay
        // at or above that row's top.
        const QRectF first = table->rectForRowAtIndexPath(kit::IndexPath::forRow(0, section));
        table->setContentOffset(QPointF(0, table->rectForHeaderInSection(section).top() + 20), false);
        table->layoutIfNeeded();
        const kit::View* letter = table->headerViewForSection(section);
        ASSERT_TRUE(letter) << section;
        EXPECT_LE(letter->frame().bottom(), first.top()) << section;
        EXPECT_TRUE(table->cellForRowAtIndexPath(kit::IndexPath::forRow(0, section))) << section;
    }
    ASSERT_TRUE(kt::settle());
    ASSERT_TRUE(kt::pumpUntil([&] { return kt::picturesLoaded(window.get()); }));
    kt::screenshot(window.get(), "city_choice_scrolled");
}

TEST_F(CityChoice, ChoosingTheLocatedCityBindsItsRegionAndRenamesTheHomeTab)
{
    page->locationService()->deliver(fixAt(30.657, 104.066));
    ASSERT_TRUE(kt::pumpUntil([&] { return page->positioningText() == QStringLiteral("成都市"); }));
    // Taken before `page` is dropped: the weak pointer lets the wait follow the page without
    // keeping it alive.
    std::weak_ptr<WebCityViewController> weak = page;
    ASSERT_TRUE(kt::tap(cell(0, 0)));
    page.reset();
    waitForBinding(weak);

    EXPECT_EQ(navigation->topViewController(), home.get());
    EXPECT_EQ(UserDefaults::readText(UserDefaultKey::region), QStringLiteral("成都市"));
    EXPECT_EQ(UserDefaults::readText(UserDefaultKey::region_id), QStringLiteral("510100"));
    // The stored region keeps the full name 成都市, while the button shows it without the closing 市.
    EXPECT_EQ(home->cityButton()->titleForState(kit::Control::Normal), QStringLiteral("成都"));
    EXPECT_TRUE(contains(districtNames(), QStringLiteral("锦江区")));
    EXPECT_FALSE(WebsitemanagementDao().selectBusinessCircle(QStringLiteral("510104")).isEmpty());
}

TEST_F(CityChoice, ChoosingAHotCityBindsItToo)
{
    const auto& hot = page->hotcityArr();
    // `hot` and the iterator point into the page's own list. The row number is worked out inside
    // the tap below, before `page` is released, and neither is used after that.
    const auto beijing = std::find_if(hot.begin(), hot.end(),
                                      [](const Websitemanagement& c) { return c.cityname == QStringLiteral("北京"); });
    ASSERT_NE(beijing, hot.end());
    std::weak_ptr<WebCityViewController> weak = page;
    ASSERT_TRUE(kt::tap(cell(1, static_cast<int>(beijing - hot.begin()))));
    page.reset();
    waitForBinding(weak);

    EXPECT_EQ(UserDefaults::readText(UserDefaultKey::region), QStringLiteral("北京"));
    EXPECT_EQ(UserDefaults::readText(UserDefaultKey::region_id), QStringLiteral("110100"));
    EXPECT_EQ(home->cityButton()->titleForState(kit::Control::Normal), QStringLiteral("北京"));
    const auto names = districtNames();
    EXPECT_TRUE(contains(names, QStringLiteral("朝阳区")));
    EXPECT_FALSE(contains(names, QStringLiteral("锦江区")));
    // Written on the database's worker, which a read waits for; the filter panel's read finds the
    // districts with their circles.
    const Value lists = WebsitemanagementDao().selectRegionsWithBusinessCircles();
    EXPECT_FALSE(WebsitemanagementDao::isWritingInBackground());
    ASSERT_EQ(static_cast<size_t>(lists.count()), names.size());
    EXPECT_TRUE(std::any_of(lists.elements().begin(), lists.elements().end(),
                            [](const Value& d) { return d["street_dict"].count() > 0; }));
    // The circles are requested with the region id that was stored for the city, not with its
    // name.
    EXPECT_EQ(server().lastRequest(QStringLiteral("app/business/list"))["params"]["websitecode"].toString(),
              QStringLiteral("110100"));

    // In the same run the home tab's news become 北京's...
    const kit::ValueArray beijingNews = apptest::serverRows(
        QStringLiteral("SELECT id FROM news WHERE cityid = 110100 ORDER BY publishtime DESC, id DESC LIMIT 3"));
    // Guards the [0] used in the wait below, and makes sure the comparison has a row to go by.
    ASSERT_FALSE(beijingNews.empty());
    // A filled list is not enough, because the home tab may still hold the news it loaded before
    // the choice. The first id has to match the newest one for the chosen city.
    ASSERT_TRUE(kt::pumpUntil([&] {
        return home->newsArr().count() > 0 &&
            home->newsArr().at(0)["id"].description() == beijingNews[0]["id"].description();
    }));
    ASSERT_TRUE(kt::pumpUntil([&] { return kt::picturesLoaded(window.get()); }));
    kt::screenshot(window.get(), "home_tab_chosen_city");

    // ...and the map search opens on 北京 with its projects, a bubble for its districts in view.
    ASSERT_TRUE(kt::tap(home->btn_map_house.data()));
    navigation->finishTransition();
    auto* map = dynamic_cast<MapFindHouseViewController*>(navigation->topViewController());
    ASSERT_TRUE(map);
    // A finished request does not yet mean the map has a position; a latitude of 0 is treated as
    // not set.
    ASSERT_TRUE(kt::pumpUntil([&] { return map->requestFinished() && map->currentPoint().latitude != 0; }));
    EXPECT_EQ(map->model().cityData()["cityname"].toString(), QStringLiteral("北京"));
    // The tolerance accepts a centre between 39.7 and 40.1 degrees.
    EXPECT_NEAR(map->currentPoint().latitude, 39.9, 0.2);
    ASSERT_TRUE(kt::pumpUntil([&] { return !map->markers().empty(); }));
    for (const auto& marker : map->markers())
        EXPECT_EQ(marker->pinType, MapFindHouseModel::District);
    ASSERT_TRUE(kt::pumpUntil([&] { return kt::picturesLoaded(window.get()); }));
    kt::screenshot(window.get(), "map_search_chosen_city");
    // Zoomed out to this level, the district bubbles give way to a single one for the city.
    // Nothing is pumped before the next check, so the markers must already be rebuilt when
    // setZoomLevel returns.
    map->mapView->setZoomLevel(11);
    ASSERT_EQ(map->markers().size(), 1u);
    EXPECT_EQ(map->markers().front()->title(), QStringLiteral("北京"));
}

TEST_F(CityChoice, SearchListsEveryNameHoldingTheTextAndAResultIsChosen)
{
    kit::TextField* field = page->searchField();
    // A lone blank is refused, so the field is still empty when the real text arrives and the
    // search runs on 海 alone.
    kt::typeText(field, QStringLiteral(" "));
    EXPECT_EQ(field->text(), QString());
    commitText(field, QStringLiteral("海"));
    EXPECT_EQ(field->text(), QStringLiteral("海"));
    pressReturn(field);
    ASSERT_TRUE(page->qryView());
    // The result view may hold other subviews, so only the buttons are collected, in the order
    // they were added.
    std::vector<kit::Button*> results;
    for (kit::View* v : page->qryView()->subviews())
        if (auto* b = dynamic_cast<kit::Button*>(v))
            results.push_back(b);
    // Results are expected letter by letter, and within a letter in the order of the city list.
    // Walking the letters on the outside rebuilds that order even if the city list itself is not
    // sorted by letter.
    std::vector<QString> expected;
    for (const QString& letter : page->letterArr())
        for (const auto& c : page->cityArr())
            if (c.citysort == letter && c.cityname.contains(QStringLiteral("海")))
                expected.push_back(c.cityname);
    ASSERT_FALSE(expected.empty());
    ASSERT_EQ(results.size(), expected.size());
    for (size_t k = 0; k < results.size(); ++k) {
        EXPECT_EQ(results[k]->titleForState(kit::Control::Normal), expected[k]);
        // Buttons are stacked without gaps, 30 high: the third one, k = 2, starts at y = 60.
        EXPECT_EQ(results[k]->frame(), QRectF(5, 30.0 * static_cast<double>(k), 300, 30));
    }
    kt::screenshot(window.get(), "city_search");

    // A copy of the name, since it is compared after the page has been released.
    const QString chosen = expected.front();
    std::weak_ptr<WebCityViewController> weak = page;
    ASSERT_TRUE(kt::tap(results.front()));
    page.reset();
    waitForBinding(weak);
    EXPECT_EQ(UserDefaults::readText(UserDefaultKey::region), chosen);
    EXPECT_EQ(home->cityButton()->titleForState(kit::Control::Normal), chosen);
    EXPECT_FALSE(UserDefaults::readText(UserDefaultKey::region_id).isEmpty());
    EXPECT_FALSE(districtNames().empty());
}

TEST_F(CityChoice, AnEmptySearchCoversTheListWithNothing)
{
    kt::typeText(page->searchField(), QString());
    pressReturn(page->searchField());
    // Return must bring up the result view even for empty text. It may contain other views, but no
    // button to choose.
    ASSERT_TRUE(page->qryView());
    EXPECT_TRUE(page->qryView()->subviews().empty() ||
                std::none_of(page->qryView()->subviews().begin(), page->qryView()->subviews().end(),
                             [](kit::View* v) { return dynamic_cast<kit::Button*>(v) != nullptr; }));
}

TEST_F(CityChoice, TheOnScreenKeysSearchAndTheKeyboardGoesAfterwards)
{
    kit::TextField* field = page->searchField();
    ASSERT_TRUE(kt::tap(field));
    ASSERT_TRUE(kit::Keyboard::isVisible());
    // Looks the key up by its label at each tap and hits its centre. It gives false when the
    // keyboard has no such key, so the assert around it catches a missing key as well as a missed
    // tap.
    const auto tapKey = [](const QString& label) {
        const std::optional<kit::KeyboardKey> key = kit::Keyboard::key(label);
        return key && kt::tapAt(kit::Keyboard::panel(), key->frame.center());
    };
    // A blank is refused, letters and delete work, Chinese comes through the input method.
    for (const QString& label : {QStringLiteral("空格"), QStringLiteral("x"), QStringLiteral("⌫")})
        ASSERT_TRUE(tapKey(label)) << label.toStdString();
    // Shows that the blank was refused: had it been accepted, the text would have gone from " " to
    // " x" and back to " ", not to empty.
    EXPECT_EQ(field->text(), QString());
    commitText(field, QStringLiteral("海"));
    EXPECT_EQ(field->text(), QStringLiteral("海"));
    kt::screenshot(window.get(), "city_search_keyboard");

    // This on-screen key does the work of Return: it starts the search, ends editing and hides the
    // keyboard.
    ASSERT_TRUE(tapKey(QStringLiteral("换行")));
    ASSERT_TRUE(page->qryView());
    const auto results = page->qryView()->subviews();
    EXPECT_TRUE(std::any_of(results.begin(), results.end(),
                            [](kit::View* v) { return dynamic_cast<kit::Button*>(v) != nullptr; }));
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_FALSE(kit::Keyboard::isVisible());

    // Editing again, a tap on the page ends it.
    ASSERT_TRUE(kt::tap(field));
    ASSERT_TRUE(kit::Keyboard::isVisible());
    ASSERT_TRUE(kt::tapAt(page->view(), QPointF(4, 94)));
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_FALSE(kit::Keyboard::isVisible());
}

TEST_F(CityChoice, LocationOffLeavesTheRowInert)
{
    // The failure is handed straight to the page's callback, so the test does not depend on how
    // the machine answers a location request.
    page->locationManagerDidFailWithError(*page->locationService(), QStringLiteral("denied"));
    EXPECT_EQ(page->locatedRowText(), WebCityViewController::kLocationOff);
    auto* label = dynamic_cast<kit::Label*>(cell(0, 0)->viewWithTag(501));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), WebCityViewController::kLocationOff);
    ASSERT_TRUE(kt::tap(cell(0, 0)));
    EXPECT_EQ(navigation->topViewController(), page.get());
    // With no city located there is nothing to bind, so the tap must leave the stored region
    // empty.
    EXPECT_TRUE(UserDefaults::readText(UserDefaultKey::region).isEmpty());
}

TEST_F(CityChoice, AFailedDistrictReplyKeepsTheOldRowsAndStillFetchesTheCircles)
{
    // `message` is both what is passed along with the fault and the error text the user must see.
    // `seconds` matters for the delayed case, where 600 lies far beyond the shortened time-out.
    struct Case {
        const char* name;
        Fault fault;
        double seconds;
        const char* message;
    };
    const Case cases[] = {
        {"result false", Fault::ResultFalse, 0, "城市区域暂不可用"},
        {"slower than the time-out", Fault::Delay, 600, "请求超时"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous round released the page by choosing a city, so every round after the first
        // opens it again from the home tab.
        if (!page) {
            ASSERT_TRUE(kt::tap(home->cityButton()));
            navigation->finishTransition();
            page = std::dynamic_pointer_cast<WebCityViewController>(navigation->viewControllers().back());
            ASSERT_TRUE(page);
        }
        kit::StatusHUD::clearHistory();
        // One known row is stored first. Finding exactly this row afterwards proves that the
        // failed reply neither cleared nor replaced the table.
        WebsitemanagementDao().replaceRegion({Websitemanagement::initWebsitemanagementWithAreaid(
            QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("旧区"), QString())});
        // Requests from opening the page or from the previous round must not count, as the check
        // at the end looks for a circles request made in this round.
        server().reset();
        server().injectFault(QStringLiteral("app/cityarea/list"), c.fault, 1, c.seconds, QString::fromUtf8(c.message));
        std::weak_ptr<WebCityViewController> weak = page;
        {
            // A held-back answer: the districts' request gives up after a short time-out.
            std::optional<kt::ClientTimeouts> timeouts;
            // The short time-outs exist only for the delayed case and only until the tap returns.
            // The districts' request starts within the tap and gets them; what is sent after the
            // block has the normal ones.
            if (c.fault == Fault::Delay)
                timeouts.emplace(kt::ClientTimeouts::Short);
            ASSERT_TRUE(kt::tap(cell(1, 0)));
        }
        page.reset();
        waitForBinding(weak);
        EXPECT_EQ(districtNames(), std::vector<QString>{QStringLiteral("旧区")});
        // The history is searched rather than the current status, since a later message may have
        // taken the error's place by now.
        const auto shown = kit::StatusHUD::history();
        EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](const kit::StatusHUD::Shown& s) {
            return s.kind == kit::StatusHUD::Kind::Error && s.text == QString::fromUtf8(c.message);
        }));
        EXPECT_FALSE(server().lastRequest(QStringLiteral("app/business/list")).isAbsent());
        EXPECT_EQ(navigation->topViewController(), home.get());
    }
}

TEST_F(CityChoice, TheServerDownShowsAnErrorAndKeepsTheDatabase)
{
    WebsitemanagementDao().replaceRegion({Websitemanagement::initWebsitemanagementWithAreaid(
        QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("旧区"), QString())});
    // Changed only now, because SetUp needed a working server to load the cities. From here on the
    // requests made by the choice get no answer.
    setApiServerRoot(QStringLiteral("http://127.0.0.1:9/"));
    std::weak_ptr<WebCityViewController> weak = page;
    ASSERT_TRUE(kt::tap(cell(1, 0)));
    page.reset();
    waitForBinding(weak);
    EXPECT_EQ(districtNames(), std::vector<QString>{QStringLiteral("旧区")});
    // Even with no reply the page closes and returns to the home tab, so a failed binding does not
    // trap the user on it.
    EXPECT_EQ(navigation->topViewController(), home.get());
    EXPECT_FALSE(hudShown(kit::StatusHUD::Kind::Error).isNull());
}
