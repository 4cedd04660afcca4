// The favourites against the sample server: a project, a room and a unit type marked on their
// own pages, listed by tab, each row opening its page again (a room by its id); a tab tapped
// twice, a late reply of the tab left, and the failures. The room row's figures are checked as a
// table.
#include "MyListsTestSupport.h"

#include "User/MyLists/ListPrices.h"
#include "User/MyLists/MarksHomesCell.h"
#include "User/MyLists/MymarksViewController.h"
#include "House/ProjectPage/HouseDetailViewController.h"
#include "House/ProjectRooms/HousingDetailsVC.h"
#include "House/ProjectUnitTypes/HouseModelDetailViewController.h"
#include "User/MyLists/MarksHouseHtypeCell.h"

using namespace myliststest;

namespace {

// Builds the three favourites through the real pages, so the list tests depend on what those pages
// send and not on rows written straight into the database.
class Favourites : public MyListsTest {
protected:
    // Marks a project, a room and a unit type through the favourite buttons of their pages.
    struct Marked {
        // The ids go through textOf, so they can be compared as text with what the pages and the
        // list rows hold, whether a number or a string came from the database.
        QString hid;
        QString projectName;
        QString rid;
        QString aid;
    };
    // Returns an empty Marked when the sample data has no fitting room, so a caller has to check
    // rid before using the rest. The checks are EXPECT because gtest's ASSERT cannot be used in a
    // function that returns a value. On the normal path the navigation is back at its root page
    // afterwards.
    Marked markThroughTheirPages()
    {
        Marked m;
        // Takes the lowest room id among projects of kind 1, and the lowest unit type id of that
        // same project. Room, unit type and project thus belong together, which is why one
        // projectName can be compared on all three tabs. A project without unit types would still
        // give a row, with aid null.
        const kit::ValueArray room = query(
            "SELECT r.id AS rid, p.hid AS hid, p.name AS name, (SELECT t.id FROM unit_types t WHERE t.hid = p.hid "
            "ORDER BY t.id LIMIT 1) AS aid FROM rooms r JOIN projects p ON p.hid = r.hid WHERE p.htype = 1 "
            "ORDER BY r.id LIMIT 1");
        EXPECT_EQ(room.size(), 1u);
        // EXPECT_EQ above records the failure but does not stop, so this return is what keeps
        // front() from being called on an empty array.
        if (room.empty())
            return m;
        m.hid = textOf(room.front()["hid"]);
        m.projectName = room.front()["name"].toString();
        m.rid = textOf(room.front()["rid"]);
        m.aid = textOf(room.front()["aid"]);

        auto project = std::make_shared<HouseDetailViewController>();
        // Id and kind are set before the push, so the page already has them when it appears and
        // loads.
        project->setHid(m.hid);
        project->setHtype(1);
        navigation->pushViewController(project, false);
        // The detail has to be there and the busy overlay gone before the button is tapped. The
        // overlay is waited for second, because && skips it when the detail never came.
        EXPECT_TRUE(kt::pumpUntil([&] { return project->houseDetail().isDictionary(); }) && busyOverlayGone());
        EXPECT_TRUE(kt::tap(project->attentionBtn()));
        // The mark is polled for, since it turns on some time after the tap. Waiting for the
        // status message to go keeps it from lying over the next page.
        EXPECT_TRUE(kt::pumpUntil([&] { return project->isCollect(); }));
        EXPECT_TRUE(statusGone());

        auto roomPage = std::make_shared<HousingDetailsVC>();
        roomPage->setRoomDic(Value::dictionary({{"rid", m.rid}, {"hname", m.projectName}}));
        roomPage->setFlag(1);
        navigation->pushViewController(roomPage, false);
        // The room page keeps its scroll view hidden at first, so its appearance serves here as
        // the sign that the room has loaded.
        EXPECT_TRUE(kt::pumpUntil([&] { return !roomPage->mainScrollView->isHidden(); }) && busyOverlayGone());
        EXPECT_TRUE(kt::tap(roomPage->markBtn));
        EXPECT_TRUE(kt::pumpUntil([&] { return roomPage->iscollect(); }));
        EXPECT_TRUE(statusGone());

        auto unitType = std::make_shared<HouseModelDetailViewController>();
        // On this page setHid takes the unit type's id, not the project's.
        unitType->setHid(m.aid);
        unitType->setHtype(1);
        navigation->pushViewController(unitType, false);
        // The table pointer is tested first because the poll can run before the page has created
        // its table.
        EXPECT_TRUE(kt::pumpUntil([&] { return unitType->mainTable && !unitType->mainTable->isHidden(); }) &&
                    busyOverlayGone());
        EXPECT_TRUE(kt::tap(unitType->favouriteButton()));
        EXPECT_TRUE(kt::pumpUntil([&] { return unitType->iscollect(); }));
        EXPECT_TRUE(statusGone());
        // One unanimated pop removes the three pages together, so the favourites screen is later
        // pushed onto the root page.
        navigation->popToRootViewControllerAnimated(false);
        kt::settle();
        return m;
    }

    // Waits for the end of loading as well as for the row count. In these tests one tab has as
    // many rows as the next, so the count alone could be met by the rows of the tab just left.
    // Gives false when the wait runs out.
    static bool rowsOfTab(MymarksViewController* screen, int rows)
    {
        return kt::pumpUntil(
            [&] { return !screen->pager().isLoading() && screen->mainTable->numberOfRowsInSection(0) == rows; });
    }
};

}  // namespace

TEST(FavouriteRoomRow, ShowsPriceAreasAndDiscounts)
{
    // From 10000 yuan the price is written in units of 万 with one decimal: 1200000 / 10000 gives
    // "￥120.0万". Below that it stays in yuan, so "9999.94" becomes "￥9999.9" and does not jump to
    // the other unit. Zero, an absent value and text that is no number give the pending word.
    struct PriceCase {
        Value tprice;
        QString text;
    };
    // Exact to the cent ("8500.05" is no 8500.0498), and a text that is no amount ("12万") is no
    // price of 12 yuan.
    const PriceCase prices[] = {
        {8500, "￥8500.0"},      {1200000, "￥120.0万"},  {0, "待定"},      {Value(), "待定"}, {"面议", "待定"},
        {"9999.94", "￥9999.9"}, {"8500.05", "￥8500.1"}, {"12万", "待定"},
    };
    for (const PriceCase& c : prices)
        EXPECT_EQ(MarksHomesCell::priceText(c.tprice), c.text) << c.tprice.description().toStdString();

    // The cell comes back as a raw pointer that the test has to delete, hence the unique_ptr.
    std::unique_ptr<MarksHomesCell> cell(MarksHomesCell::loadFromNib());
    cell->loadDatas(Value::dictionary({{"title", "3栋2单元1502"},
                                       {"tprice", 1200000},
                                       {"buildarea", 89.5},
                                       {"area", Value::null()},
                                       {"roomtype", "三室两厅"},
                                       {"allfund", 0},
                                       {"mortgage", 98},
                                       {"staging", ""},
                                       {"favorable", "送车位"}}));
    EXPECT_EQ(cell->nameLab->text(), "3栋2单元1502");
    EXPECT_EQ(cell->priceLab->text(), "￥120.0万");
    EXPECT_EQ(cell->built_areaLab->text(), "89.5m²");
    // A null area gets the words for "no figures yet", not "0m²", while the building area of 89.5
    // is written with its unit.
    EXPECT_EQ(cell->get_areaLab->text(), "暂无统计");
    // A discount of 0 shows in its own label but not in the combined line.
    EXPECT_EQ(cell->full_payment_discountLab->text(), "全款0%");
    EXPECT_EQ(cell->mortgage_discountLab->text(), "按揭98%");
    // The combined line joins the parts that say something with four spaces. Here allfund is 0 and
    // staging is empty, so both drop out without leaving a gap, and mortgage 98 and the free text
    // remain.
    EXPECT_EQ(cell->money_discountLab->text(), "按揭98%    送车位");

    // A row reused for a sparse room keeps nothing of the one before.
    cell->loadDatas(Value::null());
    // loadDatas has to write these labels even when it is given no dictionary at all. If it
    // skipped missing keys, a reused cell would go on showing "￥120.0万" and the discount of the
    // room before.
    EXPECT_EQ(cell->priceLab->text(), "待定");
    EXPECT_EQ(cell->money_discountLab->text(), "");
    EXPECT_EQ(cell->mortgage_discountLab->text(), "");
}

// A unit type's price per square metre is an amount in the places it needs, or pending.
TEST(FavouriteUnitTypeRow, APricePerSquareMetreIsAnAmountOrPending)
{
    struct PriceCase {
        Value price;
        QString text;
    };
    // Unlike a home's total, this price never moves to 万 in the cases here: 15800 is written in
    // full. Trailing zeros are dropped, so "8500.50" gives 8500.5, and "0.00" counts as zero and
    // is pending. "12万" must not be read as 12.
    const PriceCase prices[] = {
        {15800, "15800元/m²"}, {"8500.50", "8500.5元/m²"}, {0, "待定"},  {"0.00", "待定"}, {"面议", "待定"},
        {"12万", "待定"},      {Value::null(), "待定"},    {"", "待定"},
    };
    // The word for a missing price is passed in by the caller, so perSquareMetre itself is not
    // tied to this list's wording.
    for (const PriceCase& c : prices)
        EXPECT_EQ(ListPrices::perSquareMetre(c.price, QStringLiteral("待定")), c.text)
            << c.price.description().toStdString();
}

// Exercises the model without a screen or server: choose() reports whether the tab really changed,
// refreshType() follows the tab, and destination() turns a tab and a row into the page to open.
TEST(FavouriteTabs, ChoosingAndWhatARowOpens)
{
    MymarksModel model;
    // A new model already stands on the projects tab, which is why choosing Projects right
    // afterwards returns false.
    EXPECT_EQ(model.markType(), MymarksModel::Projects);
    EXPECT_EQ(model.refreshType(), 1);
    EXPECT_FALSE(model.choose(MymarksModel::Projects)) << "the tab shown asks for nothing";
    // True means the tab has changed and its list must be requested. The second choice of Rooms
    // returns false, since by then the model is already there.
    EXPECT_TRUE(model.choose(MymarksModel::Rooms));
    EXPECT_EQ(model.refreshType(), 2);
    EXPECT_FALSE(model.choose(MymarksModel::Rooms));
    EXPECT_TRUE(model.choose(MymarksModel::UnitTypes));
    EXPECT_EQ(model.refreshType(), 3);

    // The row carries two different ids on purpose: 812 for the unit type and 1003 for its
    // project. Expecting 812 below shows that a unit type opens by tid even though a hid is
    // present.
    const Value row = Value::dictionary({{"tid", "812"}, {"hid", "1003"}, {"hname", "锦城湖岸"}, {"htype", "1"}});
    const auto unitType = MymarksModel::destination(MymarksModel::UnitTypes, row);
    EXPECT_EQ(unitType.screen, MymarksModel::Destination::Screen::UnitType);
    EXPECT_EQ(unitType.hid, "812");
    EXPECT_EQ(unitType.htype, 1);
    EXPECT_EQ(unitType.dic["name"].toString(), "锦城湖岸");
    // The page is handed two dictionaries. Both have the project's name under "name", taken from
    // the row's hname, and getDic holds nothing besides that.
    EXPECT_EQ(unitType.getDic.entries().size(), 1u);
    EXPECT_EQ(unitType.getDic["name"].toString(), "锦城湖岸");
    EXPECT_TRUE(row["name"].isAbsent()) << "the row itself is left as it was";

    // The types are swapped against the row above: a numeric hid has to come out as the text "7",
    // and a textual htype as the number 2.
    const auto project =
        MymarksModel::destination(MymarksModel::Projects, Value::dictionary({{"hid", 7}, {"htype", "2"}}));
    EXPECT_EQ(project.hid, "7");
    EXPECT_EQ(project.htype, 2);
    // The screen follows from the tab alone, so even a null row yields the room page as its
    // destination.
    EXPECT_EQ(MymarksModel::destination(MymarksModel::Rooms, Value::null()).screen,
              MymarksModel::Destination::Screen::Room);
}

// Walks through the three tabs in one session. On each tab it waits for the single row, compares
// the row with the marked item, opens it, checks which id the page received and goes back to the
// list.
TEST_F(Favourites, ListsWhatTheirPagesMarkedAndOpensThemAgain)
{
    signIn("demo");
    const Marked marked = markThroughTheirPages();
    // Stops here when the marking found no room, because comparisons with empty ids would say
    // nothing.
    ASSERT_FALSE(marked.rid.isEmpty());

    auto screen = pushScreen<MymarksViewController>();
    ASSERT_TRUE(rowsOfTab(screen.get(), 1));
    EXPECT_EQ(server().lastRequest("user/mycollection/newhouse")["params"]["currentpage"].intValue(), 1);
    EXPECT_EQ(server().lastRequest("user/mycollection/newhouse")["params"]["pagesize"].intValue(), 10);
    // The cast gives null when the table uses another cell class, so the ASSERT below checks the
    // kind of row and also guards the label access.
    auto* projectRow = qobject_cast<HouseCell*>(screen->mainTable->cellForRowAtIndexPath(kit::IndexPath::forRow(0, 0)));
    ASSERT_TRUE(projectRow);
    EXPECT_EQ(projectRow->nameLab->text(), marked.projectName);
    EXPECT_TRUE(screen->menuView->tab(0)->isSelected());
    // Pictures and overlay are waited for so that the screenshot does not catch a half-loaded
    // list.
    ASSERT_TRUE(picturesShown() && overlayFaded());
    kt::screenshot(window.get(), "my_marks_projects");
    ASSERT_TRUE(tapRow(screen->mainTable, 0));
    auto* project = pushedOnTop<HouseDetailViewController>();
    ASSERT_TRUE(project);
    EXPECT_EQ(project->hid(), marked.hid);
    EXPECT_EQ(project->htype(), 1);
    // The opened page covers the list, so it has to be popped before the next tab can be tapped.
    popTo(screen.get());

    // The rooms tab: the room row, and the room page opened by the room's id.
    ASSERT_TRUE(kt::tap(screen->menuView->tab(1)));
    ASSERT_TRUE(rowsOfTab(screen.get(), 1));
    EXPECT_TRUE(screen->menuView->tab(1)->isSelected());
    EXPECT_FALSE(screen->menuView->tab(0)->isSelected());
    // The underline sits below the second tab when its left edge meets the right edge of the
    // first, as the tabs adjoin.
    EXPECT_EQ(screen->menuView->underline()->frame().x(), screen->menuView->tab(0)->frame().right());
    auto* roomRow =
        qobject_cast<MarksHomesCell*>(screen->mainTable->cellForRowAtIndexPath(kit::IndexPath::forRow(0, 0)));
    ASSERT_TRUE(roomRow);
    // The labels are compared with the item the screen holds, not with fixed texts, so the check
    // does not depend on which room the query picked.
    const Value room = screen->marksArr().at(0);
    EXPECT_EQ(textOf(room["rid"]), marked.rid);
    EXPECT_EQ(roomRow->nameLab->text(), room["title"].toString());
    EXPECT_EQ(roomRow->priceLab->text(), MarksHomesCell::priceText(room["tprice"]));
    ASSERT_TRUE(picturesShown() && overlayFaded());
    kt::screenshot(window.get(), "my_marks_rooms");
    ASSERT_TRUE(tapRow(screen->mainTable, 0));
    auto* roomPage = pushedOnTop<HousingDetailsVC>();
    ASSERT_TRUE(roomPage);
    EXPECT_EQ(roomPage->flag(), 1);
    EXPECT_EQ(textOf(roomPage->roomId()), marked.rid);
    // The page is on top before its room has arrived. The favourite state and the title below are
    // read only after data() has become a dictionary.
    ASSERT_TRUE(kt::pumpUntil([&] { return roomPage->data().isDictionary(); }));
    EXPECT_TRUE(roomPage->iscollect()) << "the room page knows the room is kept";
    // Titled with the project's name from the loaded room, not with the room's building and number.
    EXPECT_EQ(roomPage->title(), roomPage->data()["hname"].toString());
    EXPECT_EQ(roomPage->title(), marked.projectName);
    ASSERT_TRUE(busyOverlayGone());
    kt::screenshot(window.get(), "my_marks_room_page");
    popTo(screen.get());

    // The unit types tab: the row opens the unit-type page by the unit type's id.
    ASSERT_TRUE(kt::tap(screen->menuView->tab(2)));
    ASSERT_TRUE(rowsOfTab(screen.get(), 1));
    auto* typeRow =
        qobject_cast<MarksHouseHtypeCell*>(screen->mainTable->cellForRowAtIndexPath(kit::IndexPath::forRow(0, 0)));
    ASSERT_TRUE(typeRow);
    // What the marking query calls aid appears in this list's items as tid.
    EXPECT_EQ(textOf(screen->marksArr().at(0)["tid"]), marked.aid);
    // A unit type's price is per square metre, not the total of a home.
    const Value typePrice = screen->marksArr().at(0)["tprice"];
    // The range separates the two meanings of tprice: a home's total such as 1200000 would break
    // the upper bound, while a price per square metre such as 15800 lies well inside.
    EXPECT_GT(typePrice.intValue(), 1000);
    EXPECT_LT(typePrice.intValue(), 200000);
    EXPECT_EQ(typeRow->priceLab->text(), textOf(typePrice) + "元/m²");
    ASSERT_TRUE(picturesShown() && overlayFaded());
    kt::screenshot(window.get(), "my_marks_unit_types");
    ASSERT_TRUE(tapRow(screen->mainTable, 0));
    auto* unitType = pushedOnTop<HouseModelDetailViewController>();
    ASSERT_TRUE(unitType);
    EXPECT_EQ(unitType->hid(), marked.aid);
    // The dictionaries carry the name of the project the unit type belongs to, in line with the
    // destination test above.
    EXPECT_EQ(unitType->houseDic()["name"].toString(), marked.projectName);
    EXPECT_EQ(unitType->getDic()["name"].toString(), marked.projectName);
    popTo(screen.get());
}

// Overlaps two requests: the projects list is still unanswered when the rooms tab is chosen, and
// its answer is released after the rooms are shown. The second half uses the same screen for a
// repeated tap and two failing pull-downs.
TEST_F(Favourites, ALateReplyOfTheTabLeftIsDroppedAndTheShownTabAsksOnce)
{
    signIn("buyer02");
    // Any room will do, as nothing here depends on its project. The order makes the choice
    // repeatable.
    const kit::ValueArray room = query("SELECT id FROM rooms ORDER BY id DESC LIMIT 1");
    ASSERT_EQ(room.size(), 1u);
    // Kept as the room page and the project page keep them.
    const QString rid = textOf(room.front()["id"]);
    // The last argument separates the kinds: 3 goes with a room's id and 1 with a project's. One
    // of each is kept, so both tabs have exactly one row.
    ASSERT_TRUE(send([&](QVHttpClient& c) { c.postFavoriteHouseWithHid(rid, 1, 3); })["result"].boolValue());
    ASSERT_TRUE(send([&](QVHttpClient& c) { c.postFavoriteHouseWithHid("1001", 1, 1); })["result"].boolValue());

    // The projects' answer is held back until the rooms tab has its own.
    server().injectFault("user/mycollection/newhouse", Fault::Delay, 1, kt::SampleServer::kHeldSeconds);
    // Held in an optional so that it can be ended in the middle of the test by reset(), once the
    // projects request is on its way, and not at the closing brace.
    std::optional<kt::ClientTimeouts> held(std::in_place, kt::ClientTimeouts::Held);
    auto screen = pushScreen<MymarksViewController>();
    // The request has to reach the server before the tab is changed. Otherwise there might be no
    // late reply to drop, and the test would pass without testing anything.
    waitForRequest("user/mycollection/newhouse");
    held.reset();
    ASSERT_TRUE(kt::tap(screen->menuView->tab(1)));
    ASSERT_TRUE(rowsOfTab(screen.get(), 1));
    EXPECT_FALSE(screen->marksArr().at(0)["rid"].isAbsent());
    // Counted before the late reply is released, and compared again after the second tap on the
    // same tab.
    const int roomRequests = requestCount("user/mycollection/room");
    // Moves the server's clock by the same span as the injected delay, so the held answer falls
    // due now. The two settle calls give it time to reach the client and the screen.
    server().advanceClock(kt::SampleServer::kHeldSeconds);
    kt::settleRequests();
    kt::settle();
    // One row proves little by itself, since the projects tab would have one too. The rid and the
    // cell class checked next tell a room from a project.
    EXPECT_EQ(screen->mainTable->numberOfRowsInSection(0), 1);
    EXPECT_FALSE(screen->marksArr().at(0)["rid"].isAbsent()) << "the projects' late answer stays out of the rooms";
    EXPECT_TRUE(qobject_cast<MarksHomesCell*>(screen->mainTable->cellForRowAtIndexPath(kit::IndexPath::forRow(0, 0))));

    ASSERT_TRUE(statusGone());
    // The rooms tab is already selected, so this tap must not send another request.
    ASSERT_TRUE(kt::tap(screen->menuView->tab(1)));
    kt::settle();
    EXPECT_EQ(requestCount("user/mycollection/room"), roomRequests) << "the tab shown asks for nothing";

    // A pull-down asks for page 1 again; a failure keeps the rows and says so.
    server().injectFault("user/mycollection/room", Fault::Status500);
    pullDown(screen->mainTable);
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, MymarksViewController::kFailureText));
    EXPECT_EQ(server().lastRequest("user/mycollection/room")["params"]["currentpage"].intValue(), 1);
    EXPECT_EQ(screen->mainTable->numberOfRowsInSection(0), 1);
    // The first error has to be gone before the next one is provoked, or it could still be on
    // screen then.
    ASSERT_TRUE(statusGone());
    // Here the server answers but refuses, and its own message is shown in place of the screen's
    // general failure text. The row stays in this case too.
    server().injectFault("user/mycollection/room", Fault::ResultFalse, 1, 0, "请重新登录");
    pullDown(screen->mainTable);
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, "请重新登录"));
    EXPECT_EQ(screen->mainTable->numberOfRowsInSection(0), 1);
}
