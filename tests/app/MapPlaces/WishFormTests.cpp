// The house-hunting wish form: what it shows at first, its grids, the wish sent with the located
// place, and the wish refused (signed out, no fix, no address, a refusing or failing server).
#include "MapPlacesTestSupport.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Helpers/DataTypeManipulation.h"
#include "AppShell/Stores/CityDatabase.h"
#include "AppShell/Stores/UserDefaultKeys.h"
#include "AppShell/Stores/UserDefaults.h"
#include "Map/HandLocationCell.h"
#include "Map/HouseTypeSizeCell.h"
#include "Map/LocationCell.h"
#include "Map/PriceCell.h"
#include "Map/RadarAddressTable.h"
#include "Map/RadarFindHousesViewController.h"
#include "Map/ZoneCell.h"
#include "User/Account/LoginViewController.h"

#include <cmath>
#include <future>

using namespace mapplaces;

namespace {

const kit::Location kHere{30.5, 104.0, 65, 0};

class WishForm : public MapScreenTest {
protected:
    void signIn()
    {
        const QString hash = DataTypeManipulation::myThreedMD5("123456");
        const Value account = server().call(
            "app/v1/user/login",
            Value::dictionary({{"username", "demo"}, {"password", hash}, {"i", 123456}, {"k", ClientKey()}}));
        ASSERT_TRUE(account["result"].boolValue());
        storeSignedIn("demo", hash, account["data"]);
        UserDefaults::writeUserDefaultObjectValue(account["usercod"], UserDefaultKey::usercod);
    }

    // The form with the districts the city database holds for the chosen city, once they are in.
    std::shared_ptr<RadarFindHousesViewController> open()
    {
        auto form = openAsDistrictsAreRead();
        EXPECT_TRUE(kt::pumpUntil([&] { return form->zoneArr().count() > 0; }));
        form->radarTableView->layoutIfNeeded();
        return form;
    }

    std::shared_ptr<RadarFindHousesViewController> openAsDistrictsAreRead()
    {
        UserDefaults::writeUserDefaultObjectValue(QStringLiteral("1"), UserDefaultKey::region_id);
        auto form = push(std::make_shared<RadarFindHousesViewController>());
        form->radarTableView->layoutIfNeeded();
        return form;
    }

    // The cell of a row, scrolled into view.
    template <class Cell>
    static Cell* cellAt(RadarFindHousesViewController* form, int row, int section)
    {
        form->radarTableView->scrollToRowAtIndexPath(kit::IndexPath::forRow(row, section),
                                                     kit::TableView::ScrollPosition::Middle, false);
        form->radarTableView->layoutIfNeeded();
        return qobject_cast<Cell*>(form->radarTableView->cellForRowAtIndexPath(kit::IndexPath::forRow(row, section)));
    }

    static bool addressShown(RadarFindHousesViewController* form)
    {
        return kt::pumpUntil([form] { return form->model().refresh(); });
    }
};

}  // namespace

TEST_F(WishForm, OpensLocatingWithItsDefaultsAndItsGridsChoose)
{
    auto form = open();
    EXPECT_TRUE(form->locationManager()->isUpdating());
    auto* location = cellAt<LocationCell>(form.get(), 0, 0);
    ASSERT_TRUE(location);
    EXPECT_EQ(location->label_add->text(), QStringLiteral("定位中..."));
    EXPECT_TRUE(location->activityIndicator->isAnimating());
    EXPECT_TRUE(location->btn_refresh->isHidden());
    EXPECT_TRUE(location->btn_select->isSelected());
    EXPECT_EQ(cellAt<HandLocationCell>(form.get(), 1, 0)->label_zone->text(), QStringLiteral("不限"));
    EXPECT_EQ(cellAt<PriceCell>(form.get(), 1, 1)->label_price->text(), QStringLiteral("不限"));
    auto* types = cellAt<HouseTypeSizeCell>(form.get(), 0, 1);
    ASSERT_TRUE(types);
    EXPECT_EQ(types->btn_one->titleColorForState(kit::Control::Normal), AppStyle::Colour::red);
    EXPECT_EQ(types->btn_two->titleColorForState(kit::Control::Normal), AppStyle::Colour::black);

    // Row 0 of a closed section only moves the tick; row 1 opens the district grid.
    ASSERT_TRUE(tapRow(form->radarTableView, 0, 0));
    EXPECT_EQ(form->radarTableView->numberOfRowsInSection(0), 2);
    ASSERT_TRUE(tapRow(form->radarTableView, 1, 0));
    EXPECT_EQ(form->radarTableView->numberOfRowsInSection(0), 3);
    EXPECT_TRUE(form->model().handZone);
    auto* districts = cellAt<ZoneCell>(form.get(), 2, 0);
    ASSERT_TRUE(districts);
    const int zoneCount = form->zoneArr().count();
    ASSERT_GT(zoneCount, 0);
    EXPECT_EQ(static_cast<int>(districts->itemButtons().size()), zoneCount);
    EXPECT_DOUBLE_EQ(form->radarTableView->rectForRowAtIndexPath(kit::IndexPath::forRow(2, 0)).height(),
                     std::ceil(zoneCount / 3.0) * 40.0);

    // The price grid: seven bands in three rows with dividers under the first two.
    ASSERT_TRUE(tapRow(form->radarTableView, 1, 1));
    auto* prices = cellAt<ZoneCell>(form.get(), 2, 1);
    ASSERT_TRUE(prices);
    ASSERT_EQ(prices->itemButtons().size(), 7u);
    EXPECT_EQ(prices->horizontalDividers(), 2);
    EXPECT_DOUBLE_EQ(ZoneCell::getHeightCell(prices->dataArr), 120.0);
    EXPECT_DOUBLE_EQ(ZoneCell::getHeightCell(Value::array()), 0.0);
    kt::screenshot(window.get(), "map_wish_form_grids");
    prices = cellAt<ZoneCell>(form.get(), 2, 1);

    // A band: the price row shows it, the grid closes, the ticks stay.
    ASSERT_TRUE(kt::tap(prices->itemButtons()[3]));
    EXPECT_EQ(form->model().priceStr, QStringLiteral("7000~8000"));
    EXPECT_EQ(form->radarTableView->numberOfRowsInSection(1), 2);
    EXPECT_TRUE(form->model().handZone);
    // A district: its row shows it and is ticked.
    districts = cellAt<ZoneCell>(form.get(), 2, 0);
    ASSERT_TRUE(districts);
    ASSERT_TRUE(kt::tap(districts->itemButtons()[0]));
    EXPECT_EQ(form->model().handZoneStr, form->zoneArr().at(0)["aname"].toString());
    EXPECT_EQ(form->radarTableView->numberOfRowsInSection(0), 2);
    EXPECT_TRUE(cellAt<HandLocationCell>(form.get(), 1, 0)->btn_select->isSelected());
    // A unit type turns red alone.
    types = cellAt<HouseTypeSizeCell>(form.get(), 0, 1);
    ASSERT_TRUE(kt::tap(types->btn_three));
    EXPECT_EQ(form->model().houseTypeStr, QStringLiteral("三居"));
    types = cellAt<HouseTypeSizeCell>(form.get(), 0, 1);
    EXPECT_EQ(types->btn_three->titleColorForState(kit::Control::Normal), AppStyle::Colour::red);
    EXPECT_EQ(types->btn_one->titleColorForState(kit::Control::Normal), AppStyle::Colour::black);
}

// The city database's queue held by a job of the test until it is let go.
class HeldCityDatabase {
public:
    HeldCityDatabase()
    {
        CityDatabase::queue().async([held = gate_.get_future().share()] {
            held.wait();
            return true;
        });
    }
    ~HeldCityDatabase() { letGo(); }
    void letGo()
    {
        if (!open_) {
            open_ = true;
            gate_.set_value();
        }
    }

private:
    std::promise<void> gate_;
    bool open_ = false;
};

TEST_F(WishForm, ReadsItsDistrictsOffTheMainThreadAndShowsThemWhenTheyArrive)
{
    // The database busy with earlier work: the form opens at once (a read on the main thread
    // would wait here for that work) and its district grid opens empty.
    HeldCityDatabase busy;
    auto form = openAsDistrictsAreRead();
    EXPECT_EQ(form->zoneArr().count(), 0);
    ASSERT_TRUE(tapRow(form->radarTableView, 1, 0));
    ASSERT_EQ(form->radarTableView->numberOfRowsInSection(0), 3);
    EXPECT_DOUBLE_EQ(form->radarTableView->rectForRowAtIndexPath(kit::IndexPath::forRow(2, 0)).height(), 0.0);

    // The districts arrive into the open grid.
    busy.letGo();
    ASSERT_TRUE(kt::pumpUntil([&] { return form->zoneArr().count() > 0; }));
    form->radarTableView->layoutIfNeeded();
    const int zoneCount = form->zoneArr().count();
    auto* districts = cellAt<ZoneCell>(form.get(), 2, 0);
    ASSERT_TRUE(districts);
    EXPECT_EQ(static_cast<int>(districts->itemButtons().size()), zoneCount);
    EXPECT_DOUBLE_EQ(form->radarTableView->rectForRowAtIndexPath(kit::IndexPath::forRow(2, 0)).height(),
                     std::ceil(zoneCount / 3.0) * 40.0);

    // A form closed before its districts arrive hears nothing of them.
    form.reset();
    navigation->popToRootViewControllerAnimated(false);
    HeldCityDatabase again;
    const std::weak_ptr<RadarFindHousesViewController> closed = openAsDistrictsAreRead();
    navigation->popToRootViewControllerAnimated(false);
    ASSERT_TRUE(kt::pumpUntil([&] { return closed.expired(); }));
    again.letGo();
    CityDatabase::queue().waitForWrites();
    kt::settle();
}

TEST_F(WishForm, IsSentWithTheLocatedPlaceOnlyOnceItIsKnown)
{
    signIn();
    auto form = open();
    // No fix yet: the wish is refused, nothing is sent (not the place 0, 0 and "定位中...").
    ASSERT_TRUE(kt::tap(form->commitButton));
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, RadarFindHousesViewControllerModel::kWaitForFixText));
    EXPECT_EQ(requestCount(QStringLiteral("radar/add")), 0);

    form->locationManager()->deliver(kHere);
    ASSERT_TRUE(addressShown(form.get()));
    auto* location = cellAt<LocationCell>(form.get(), 0, 0);
    EXPECT_TRUE(location->label_add->text().startsWith(QStringLiteral("四川省成都市")))
        << location->label_add->text().toStdString();
    EXPECT_FALSE(location->activityIndicator->isAnimating());
    EXPECT_FALSE(location->btn_refresh->isHidden());
    kit::StatusHUD::dismiss();
    ASSERT_TRUE(picturesShown());
    kt::screenshot(window.get(), "map_wish_form_located");

    // Tapped again while the answer is on its way: still one wish.
    server().injectFault(QStringLiteral("radar/add"), Fault::Delay, 1, kt::SampleServer::kHeldSeconds);
    Value sent;
    {
        const kt::ClientTimeouts held(kt::ClientTimeouts::Held);
        ASSERT_TRUE(kt::tap(form->commitButton));
        sent = waitForRequest(QStringLiteral("radar/add"));
        ASSERT_TRUE(kt::tap(form->commitButton));
        kt::settle();
    }
    server().advanceClock(kt::SampleServer::kHeldSeconds);
    EXPECT_EQ(sent["params"]["mappoint"].toString(), QStringLiteral("104.000000,30.500000"));
    EXPECT_EQ(sent["params"]["address"].toString(), location->label_add->text());
    EXPECT_EQ(sent["params"]["housetype"].toString(), QStringLiteral("一居"));
    EXPECT_EQ(sent["params"]["area"].toString(), QStringLiteral("不限"));
    EXPECT_EQ(sent["params"]["price"].toString(), QStringLiteral("不限"));
    ASSERT_TRUE(kt::pumpUntil([] { return !kit::Alert::visibleAlerts().empty(); }));
    EXPECT_EQ(requestCount(QStringLiteral("radar/add")), 1);
    kit::Alert* alert = kit::Alert::visibleAlerts().back();
    EXPECT_EQ(alert->message(), QStringLiteral("已将您的找房需求发送给位置业顾问"));
    EXPECT_EQ(alert->buttonTitleAtIndex(0), QStringLiteral("好的"));
    kt::screenshot(window.get(), "map_wish_form_sent");
    ASSERT_TRUE(kt::tap(alert->buttonAtIndex(0)));
    navigation->finishTransition();
    kt::settle();
    EXPECT_NE(navigation->topViewController(), form.get());
}

TEST_F(WishForm, IsRefusedSignedOutWithoutAnAddressOrByTheServer)
{
    // Signed out: the sign-in screen, and nothing sent.
    {
        auto form = open();
        form->locationManager()->deliver(kHere);
        ASSERT_TRUE(addressShown(form.get()));
        ASSERT_TRUE(kt::tap(form->commitButton));
        navigation->finishTransition();
        kt::settle();
        EXPECT_TRUE(top<LoginViewController>(navigation));
        EXPECT_EQ(requestCount(QStringLiteral("radar/add")), 0);
        navigation->popToRootViewControllerAnimated(false);
        kt::settle();
    }
    signIn();
    // Locating fails: the row says so and offers its refresh; the wish waits for an address.
    server().injectFault(QStringLiteral("map/reversegeocode"), Fault::Status500);
    auto form = open();
    form->locationManager()->deliver(kHere);
    ASSERT_TRUE(addressShown(form.get()));
    auto* location = cellAt<LocationCell>(form.get(), 0, 0);
    EXPECT_EQ(location->label_add->text(), QStringLiteral("定位失败，请再试"));
    EXPECT_FALSE(location->btn_refresh->isHidden());
    ASSERT_TRUE(kt::tap(form->commitButton));
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, RadarFindHousesViewControllerModel::kNoAddressText));
    EXPECT_EQ(requestCount(QStringLiteral("radar/add")), 0);
    // The refresh locates again, and the address comes.
    ASSERT_TRUE(kt::tap(location->btn_refresh));
    location = cellAt<LocationCell>(form.get(), 0, 0);
    EXPECT_EQ(form->model().currAddress, QStringLiteral("定位中..."));
    ASSERT_TRUE(form->locationManager()->isUpdating());
    form->locationManager()->deliver(kHere);
    ASSERT_TRUE(kt::pumpUntil([&] { return form->model().commitProblem().isEmpty(); }));

    // The server refuses: its message; the transport fails: "请求超时". The form stays filled.
    kit::StatusHUD::dismiss();
    kit::StatusHUD::clearHistory();
    server().injectFault(QStringLiteral("radar/add"), Fault::ResultFalse, 1, 0, QStringLiteral("今日需求已达上限"));
    ASSERT_TRUE(kt::tap(form->commitButton));
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, QStringLiteral("今日需求已达上限")));
    server().injectFault(QStringLiteral("radar/add"), Fault::Status500);
    ASSERT_TRUE(kt::tap(form->commitButton));
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, QStringLiteral("请求超时")));
    EXPECT_EQ(navigation->topViewController(), form.get());
    EXPECT_TRUE(kit::Alert::visibleAlerts().empty());
}

TEST_F(WishForm, TheDistrictPickerHandsOnItsPickAndStaysOpen)
{
    struct Picks : RadarAddressTableDelegate {
        QStringList picked;
        void didRadarAddressTableSelected(const QString& name) override { picked << name; }
    };
    auto picks = std::make_shared<Picks>();
    auto picker = std::make_shared<RadarAddressTable>();
    picker->setDelegate(picks);
    push(picker);
    EXPECT_EQ(picker->navigationItem().title, QStringLiteral("选择地区"));
    ASSERT_EQ(picker->tableView()->numberOfRowsInSection(0), 7);
    ASSERT_TRUE(tapRow(picker->tableView(), 2));
    EXPECT_EQ(picks->picked, QStringList{QStringLiteral("锦江区")});
    EXPECT_EQ(navigation->topViewController(), picker.get());  // the picker stays
    kt::screenshot(window.get(), "map_district_picker");
    // Without a delegate a tap changes nothing; a list set first replaces the sample.
    picker->setDelegate(std::weak_ptr<RadarAddressTableDelegate>());
    ASSERT_TRUE(tapRow(picker->tableView(), 0));
    EXPECT_EQ(picks->picked.size(), 1);
    auto other = std::make_shared<RadarAddressTable>();
    other->setAddressArr(QStringList());
    push(other);
    EXPECT_EQ(other->tableView()->numberOfRowsInSection(0), 0);
}
