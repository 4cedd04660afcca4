// The building and room grid against the sample server's rooms showcase: the three toggle rows,
// the floors with rooms in both states, the room page it opens, the calls, the guard of a unit
// type without buildings and a building without units, and failures that leave it waiting.
#include "RoomsTestSupport.h"
#include "../SignInSupport.h"

#include "AppShell/Shell/OfferTaken.h"
#include "House/ProjectRooms/HouseRoomVC.h"
#include "House/ProjectRooms/HousingDetailsVC.h"
#include "kit/ui/Label.h"
#include "kit/ui/TextMeasurer.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace roomtest;
using Fault = kit::testing::SampleServer::Fault;

namespace {

// Checks the building and room grid on two levels: the model's choices, requests and texts with
// small hand-made lists, and the screen against the sample server. A choice of type, building or
// unit resets the choices below it, and asking for floors then yields either a request with a
// ticket or a text that says why there is nothing to ask. Screen tests wait for the grid, tap
// toggles and compare the table with the model. Because old floors stay visible until new ones
// arrive, the request count must be noted before a tap and passed to the wait after it.
Value typeRow(const QString& id, const Value& buildings)
{
    return Value::dictionary({{"ApartmentId", id}, {"Summary", id}, {"BuildingsList", buildings}});
}

// Id and name are separate so that a test can tell which of them a result was built from. An empty
// unit list makes a building that can be chosen but has no floors to ask for.
Value building(const QString& id, const QString& name, const Value& units)
{
    return Value::dictionary({{"BuildingsId", id}, {"BuildingName", name}, {"UnitsList", units}});
}

Value unit(const QString& id, const QString& name)
{
    return Value::dictionary({{"UnitId", id}, {"UnitName", name}});
}

// Gives the titles in the order in which the row holds its toggles, so a comparison checks the
// order as well as the texts.
QStringList titles(kit::ScrollView* row)
{
    QStringList list;
    for (kit::Button* b : HouseRoomVC::toggles(row))
        list << b->titleForState(kit::Control::Normal);
    return list;
}

// Taps a toggle of a row after scrolling the row to it, as a person would.
bool tapToggle(kit::ScrollView* row, int index)
{
    const auto buttons = HouseRoomVC::toggles(row);
    // A negative index counts from the end: with four toggles, -1 becomes 3. In an empty row it
    // stays -1 and the range check below refuses it.
    if (index < 0)
        index = static_cast<int>(buttons.size()) + index;
    if (index < 0 || index >= static_cast<int>(buttons.size()))
        return false;
    // A row can be wider than the screen, and a toggle outside the visible part could not be
    // tapped; the scroll has to settle before the tap uses its position.
    row->scrollRectToVisible(buttons[static_cast<size_t>(index)]->frame(), false);
    kt::settle();
    return kt::tap(buttons[static_cast<size_t>(index)]);
}

// Gives the first selected toggle, or -1 when the row is empty or nothing in it is selected.
int selectedIndex(kit::ScrollView* row)
{
    const auto buttons = HouseRoomVC::toggles(row);
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i]->isSelected())
            return static_cast<int>(i);
    return -1;
}

class RoomGrid : public RoomScreenTest {
protected:
    std::shared_ptr<HouseRoomVC> open(const Value& phone = Value(QStringLiteral("028-86668888,2")),
                                      const QString& hid = kShowcaseHid)
    {
        auto grid = std::make_shared<HouseRoomVC>();
        // There is a title and an hname but no name, so the project name handed to the room page
        // has to fall back to the title.
        grid->setHouseDic(Value::dictionary({{"hid", hid}, {"title", "锦城湖岸"}, {"hname", "锦城"}}));
        grid->setHtype(1);
        grid->setPhoneNum(phone);
        return push(grid);
    }
    static bool shown(const std::shared_ptr<HouseRoomVC>& grid)
    {
        // The pointer is tested before it is used, so the wait can begin before the grid's view
        // exists.
        return kt::pumpUntil([&] { return grid->view_show && !grid->view_show->isHidden(); });
    }
    static bool floorsFor(const std::shared_ptr<HouseRoomVC>& grid, int requestsBefore)
    {
        // All three conditions are needed. Floors alone may be the previous choice's, a counted
        // request may still be unanswered, and the busy notice goes only when the work is over.
        // Pass 0 after opening, or the count taken before the tap.
        return kt::pumpUntil([&] {
            return requestCount("housesforsource") > requestsBefore && grid->model().houseFloorArr().count() > 0 &&
                kit::StatusHUD::kind() != kit::StatusHUD::Kind::Busy;
        });
    }
    static Value lastFloorParams() { return server().lastRequest("newhouse/dynamic/housesforsource")["params"]; }
};

}  // namespace

TEST(RoomGridModel, BuildingsAndUnitsFollowTheChosenType)
{
    HouseRoomVCModel model;
    // Building 10 stands under types a and b with different units, 3 and 1 against 2 and 1, so the
    // lists for all types have something to merge. The numbers are out of order to show where
    // sorting happens.
    model.setTypes(Value::array(
        {typeRow("a",
                 Value::array({building("10", "10", Value::array({unit("u3", "3"), unit("u1", "1")})),
                               building("2", "2", Value::array({unit("u21", "1")})),
                               building("1", "1", Value::array({unit("u11", "1")}))})),
         typeRow("b", Value::array({building("10", "10", Value::array({unit("u2", "2"), unit("u1", "1")}))})),
         typeRow("c", Value::array())}));

    auto names = [](const Value& list, const char* key) {
        QStringList out;
        for (const Value& v : list.elements())
            out << v[key].toString();
        return out;
    };
    // All types: every building once, by number; a chosen type keeps its own order.
    EXPECT_EQ(names(model.buildingsFor(0), "BuildingName"), QStringList({"1", "2", "10"}));
    // Index 0 means all types, so index 1 is the first type in the list, whose buildings come in
    // the order given.
    EXPECT_EQ(names(model.buildingsFor(1), "BuildingName"), QStringList({"10", "2", "1"}));
    // A building under two types has the units of both, each once, by number.
    EXPECT_EQ(names(model.unitsFor(0, 2), "UnitName"), QStringList({"1", "2", "3"}));
    // Index 2 is type b, and its only building has index 0. Units 2 and 1 keep their given order,
    // because nothing is merged for a single type.
    EXPECT_EQ(names(model.unitsFor(2, 0), "UnitName"), QStringList({"2", "1"}));
    // A type without buildings, and indexes past a list, give empty lists.
    EXPECT_TRUE(model.buildingsFor(3).isEmpty());
    EXPECT_TRUE(model.unitsFor(3, 0).isEmpty());
    // Index 7 lies past the three merged buildings and must give an empty list, not an access out
    // of range.
    EXPECT_TRUE(model.unitsFor(0, 7).isEmpty());
    // "0" is the id for all types; from index 1 on the id comes from the list at one place less,
    // so index 2 gives the second type, "b".
    EXPECT_EQ(model.apartmentIdFor(0), "0");
    EXPECT_EQ(model.apartmentIdFor(2), "b");
    // Only digits at the start count: "12A" sorts as 12, while "A12" has none there and sorts as
    // 0.
    EXPECT_EQ(HouseRoomVCModel::leadingNumber(Value("12A")), 12);
    EXPECT_EQ(HouseRoomVCModel::leadingNumber(Value("A12")), 0);

    struct Case {
        double width;
        int rooms;
        int perLine;
        double height;
    };
    // A row is 50 high for each started line plus 5. At a width of 320, twelve rooms at five to a
    // line need three lines: 3 * 50 + 5 = 155. No rooms leave just the 5. At 414, thirteen rooms
    // at six to a line also need three lines, since the thirteenth starts a new one.
    for (const Case& c : {Case{320, 12, 5, 155}, Case{320, 5, 5, 55}, Case{320, 0, 5, 5}, Case{375, 12, 6, 105},
                          Case{414, 13, 6, 155}}) {
        EXPECT_EQ(HouseRoomVCModel::roomsPerLine(c.width), c.perLine) << c.width;
        EXPECT_DOUBLE_EQ(HouseRoomVCModel::floorRowHeight(c.rooms, c.width), c.height) << c.width << " " << c.rooms;
    }
}

TEST(RoomGridModel, TogglesAreNamedAndTheSitePlansBuildingOpensFirst)
{
    HouseRoomVCModel model;
    // Building 7 is listed before 3, so the row for all types must put them in order by number;
    // ids and names differ so that neither can pass for the other.
    model.setTypes(Value::array({typeRow(
        "三室两厅",
        Value::array({building("b7", "7", Value::array({unit("u1", "1")})), building("b3", "3", Value::array())}))}));
    // The model puts the entry for all types in front, which is why toggle indexes are one higher
    // than indexes into the server's list.
    EXPECT_EQ(model.typeTitles(), QStringList({"全部户型", "三室两厅"}));
    EXPECT_EQ(HouseRoomVCModel::buildingTitles(model.buildingsFor(0)), QStringList({"3栋", "7栋"}));
    // In sorted order building 7 has index 1, so these are its units and not those of building 3,
    // which has none.
    EXPECT_EQ(HouseRoomVCModel::unitTitles(model.unitsFor(0, 1)), QStringList({"1单元"}));
    EXPECT_TRUE(HouseRoomVCModel::unitTitles(Value::null()).isEmpty());

    // The row opens on the site plan's building once; a type chosen after starts at its first.
    struct Case {
        QString bid;
        int opening;
    };
    // The site plan names a building by id, and the opening index is its place in the sorted row:
    // b7 is at 1, b3 at 0. An unknown or empty id opens the first building.
    for (const Case& c : {Case{"b7", 1}, Case{"b3", 0}, Case{"b9", 0}, Case{"", 0}}) {
        HouseRoomVCModel opened;
        // The id is set before the types, because the arrival of the types decides which building
        // opens.
        opened.setBid(c.bid);
        opened.setTypes(model.houseTypeArr());
        EXPECT_EQ(opened.houseBuildingIndex(), c.opening) << c.bid.toStdString();
        // Choosing the type that is already chosen is enough to go back to the first building,
        // even for b7.
        opened.chooseType(0);
        EXPECT_EQ(opened.houseBuildingIndex(), 0) << "only the first row opens on it";
    }
}

// What a choice of type, building and unit asks for, or says instead of asking.
TEST(RoomGridModel, AChoiceAsksForItsUnitsFloorsOrSaysWhyNot)
{
    const Value types =
        Value::array({typeRow("a",
                              Value::array({building("b1", "1", Value::array({unit("u1", "1"), unit("u2", "2")})),
                                            building("b2", "2", Value::array())})),
                      typeRow("c", Value::array())});
    using Choose = std::function<void(HouseRoomVCModel&)>;
    // Each helper turns an index into a stored action, so that a case can list its taps as data
    // and the loop can replay them in order.
    const auto type = [](int i) -> Choose { return [i](HouseRoomVCModel& m) { m.chooseType(i); }; };
    const auto buildingAt = [](int i) -> Choose { return [i](HouseRoomVCModel& m) { m.chooseBuilding(i); }; };
    const auto unitAt = [](int i) -> Choose { return [i](HouseRoomVCModel& m) { m.chooseUnit(i); }; };
    struct Case {
        const char* name;
        Value types;
        std::vector<Choose> taps;
        QStringList asked;  // apartment, building, unit; empty: no request
        QString empty;
    };
    // The case of a new building taps the building that is already chosen, after its second unit:
    // the unit must still go back to u1. The last case gives null in place of a list and taps all
    // types, which must end in the same text as an empty list.
    const Case cases[] = {
        {"the opening choice", types, {}, {"0", "b1", "u1"}, ""},
        {"a type", types, {type(1)}, {"a", "b1", "u1"}, ""},
        {"a unit", types, {unitAt(1)}, {"0", "b1", "u2"}, ""},
        {"a new building starts at its first unit", types, {unitAt(1), buildingAt(0)}, {"0", "b1", "u1"}, ""},
        {"a building without units", types, {buildingAt(1)}, {}, HouseRoomVCModel::kNoUnitsText},
        {"a type without buildings", types, {type(2)}, {}, HouseRoomVCModel::kNoBuildingsText},
        {"no types", Value::array(), {}, {}, HouseRoomVCModel::kNoRoomsText},
        {"no types, all types tapped", Value::null(), {type(0)}, {}, HouseRoomVCModel::kNoRoomsText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HouseRoomVCModel model;
        model.setTypes(c.types);
        for (const Choose& tap : c.taps)
            tap(model);
        // Floors are asked for once, after all taps, so only the final choice counts, as the
        // expected ids require.
        const auto request = model.askFloors();
        // A request must exist exactly when ids are expected. This is fatal because the comparison
        // below would otherwise skip a missing request silently.
        ASSERT_EQ(request.has_value(), !c.asked.isEmpty());
        if (request) {
            EXPECT_EQ(QStringList({request->apartmentId.toString(), request->buildingId.toString(),
                                   request->unitId.toString()}),
                      c.asked);
            EXPECT_TRUE(model.isNewestFloors(request->ticket));
        }
        // Checked in both branches: a request leaves the text empty, and the lack of one must name
        // its reason.
        EXPECT_EQ(model.emptyText(), c.empty);
    }
}

TEST(RoomGridModel, FloorsComeFromTheNewestRequestAndGoWithAChoiceWithoutAUnit)
{
    HouseRoomVCModel model;
    model.setHouseDic(Value::dictionary({{"title", "锦城湖岸"}, {"name", "锦城湖岸·二期"}}));
    model.setTypes(
        Value::array({typeRow("a",
                              Value::array({building("b1", "1", Value::array({unit("u1", "1"), unit("u2", "2")})),
                                            building("b2", "2", Value::array())}))}));
    // One floor has three rooms and the other has null in place of its list, so the row heights
    // below cover both a filled and a missing list.
    const Value floors = Value::array({Value::dictionary({{"FloorName", "2"}, {"RoomsList", Value::array({1, 2, 3})}}),
                                       Value::dictionary({{"FloorName", "1"}, {"RoomsList", Value::null()}})});

    // The opening choice has a building with units, so the request exists and can be dereferenced
    // directly.
    const quint64 first = model.askFloors()->ticket;
    model.chooseUnit(1);
    const quint64 second = model.askFloors()->ticket;
    EXPECT_FALSE(model.isNewestFloors(first)) << "a reply to the earlier unit is dropped";
    // The reply must carry the newest ticket to be taken; the screen can then drop late replies
    // without comparing ids.
    EXPECT_TRUE(model.isNewestFloors(second));
    EXPECT_EQ(model.emptyText(), "") << "nothing said while the floors are asked for";
    model.floorsArrived(floors);
    EXPECT_EQ(model.houseFloorArr(), floors);
    // Three rooms fit on one line of five, so the height is 50 + 5.
    EXPECT_DOUBLE_EQ(model.floorHeight(0, 320), 55);
    EXPECT_DOUBLE_EQ(model.floorHeight(1, 320), 5) << "a floor without a room list has no line";
    // The location names the chosen unit, "2", and takes the project's name before its title,
    // which differs here so that the choice shows.
    EXPECT_EQ(model.roomLocation(),
              Value::dictionary({{"BuildingName", "1"}, {"UnitName", "2"}, {"HouseName", "锦城湖岸·二期"}}));

    // Another unit: the floors shown stay until its own arrive, empty ones saying so.
    model.chooseUnit(0);
    const quint64 third = model.askFloors()->ticket;
    EXPECT_EQ(model.houseFloorArr(), floors);
    // A null reply counts as an empty list and replaces the floors, so the table cannot go on
    // showing another unit's rooms.
    model.floorsArrived(Value::null());
    EXPECT_TRUE(model.houseFloorArr().isEmpty());
    EXPECT_EQ(model.emptyText(), HouseRoomVCModel::kNoRoomsText);
    // Asking again for the same unit takes a new ticket, one higher, and clears the text that said
    // there were no rooms.
    EXPECT_EQ(model.askFloors()->ticket, third + 1) << "asked again, as after a booking";
    EXPECT_EQ(model.emptyText(), "");

    // A building without units empties the table and drops the reply still awaited.
    model.floorsArrived(floors);
    const quint64 awaited = model.askFloors()->ticket;
    // The choice itself must void the awaited ticket. No new request follows for this building, so
    // nothing else would stop the late reply from filling the emptied table.
    model.chooseBuilding(1);
    EXPECT_TRUE(model.houseFloorArr().isEmpty());
    // Checked before floors are asked for again, so it is the choice that is seen to void the
    // ticket.
    EXPECT_FALSE(model.isNewestFloors(awaited));
    EXPECT_FALSE(model.askFloors().has_value());
    EXPECT_EQ(model.roomLocation()["UnitName"], Value()) << "no unit to name";
}

TEST(RoomGridModel, TitlesAndNumbersToCall)
{
    struct Title {
        Value houseDic;
        QString screen;
        QString project;
    };
    // The screen uses the title, else hname, and never the name. The project uses the name, then
    // the title, then hname. A title of null counts as given for the screen and shows nothing,
    // while the project still finds its name.
    for (const Title& c :
         {Title{Value::dictionary({{"title", "T"}, {"name", "N"}, {"hname", "H"}}), "T", "N"},
          Title{Value::dictionary({{"title", "T"}, {"hname", "H"}}), "T", "T"},
          Title{Value::dictionary({{"hname", "H"}}), "H", "H"},
          Title{Value::dictionary({{"title", Value::null()}, {"name", "N"}}), "", "N"}, Title{Value(), "", ""}}) {
        HouseRoomVCModel model;
        model.setHouseDic(c.houseDic);
        EXPECT_EQ(model.screenTitle(), c.screen) << c.houseDic.toJson().constData();
        EXPECT_EQ(model.projectName(), c.project) << c.houseDic.toJson().constData();
    }

    // The sales office's number as given, or none: nothing to dial says so instead.
    struct Phone {
        Value given;
        QString dialled;
    };
    // A number is passed on as written, dash and extension included, and a numeric value becomes
    // its digits. Null, the null word, blanks and an absent value all come out empty, which is
    // what the grid tests for before it dials.
    for (const Phone& c : {Phone{Value("028-86668888,2"), "028-86668888,2"}, Phone{Value(86668888), "86668888"},
                           Phone{Value("<null>"), ""}, Phone{Value::null(), ""}, Phone{Value(""), ""},
                           Phone{Value("  "), ""}, Phone{Value(), ""}}) {
        HouseRoomVCModel model;
        model.setPhoneNum(c.given);
        EXPECT_EQ(model.salesPhone(), c.dialled) << c.given.description().toStdString();
    }
    // The consultant's number goes through a function of its own, since it comes from the settings
    // and not from the opener.
    for (const Phone& c : {Phone{Value("13800000000"), "13800000000"}, Phone{Value(""), ""}, Phone{Value::null(), ""},
                           Phone{Value(), ""}})
        EXPECT_EQ(HouseRoomVCModel::consultantPhone(c.given), c.dialled) << c.given.description().toStdString();
}

TEST_F(RoomGrid, ShowsTypesBuildingsUnitsAndFloorsInBothStates)
{
    // The server's own list is the measure for titles, ids and counts below, so they do not have
    // to be repeated here as constants.
    const Value types = buildings(kShowcaseHid);
    ASSERT_GE(types.count(), 2);
    auto grid = open();
    ASSERT_TRUE(shown(grid));
    ASSERT_TRUE(floorsFor(grid, 0));
    EXPECT_FALSE(grid->btn_call_sale_house->isHidden());
    // The indicator that turns while the buildings are awaited must have stopped once they are
    // shown.
    EXPECT_FALSE(grid->activityIndicator->isAnimating());
    EXPECT_EQ(server().lastRequest("buildingdistributioncontrol")["params"]["hid"].toString(), kShowcaseHid);

    QStringList typeTitles{"全部户型"};
    for (const Value& t : types.elements())
        typeTitles << t["Summary"].toString();
    EXPECT_EQ(titles(grid->scrollView_houseType), typeTitles);
    EXPECT_EQ(selectedIndex(grid->scrollView_houseType), 0);
    // Every toggle shows its whole title (a unit type's summary is wider than the narrowest
    // toggle), side by side, and the row scrolls to the last one.
    for (kit::ScrollView* row : {grid->scrollView_houseType, grid->scrollView_houseNum, grid->scrollView_houseUnit}) {
        // Carries the right edge of the toggle before: each one must start exactly there, and
        // after the loop the same value is the width the row has to scroll over.
        double right = 0;
        for (kit::Button* b : HouseRoomVC::toggles(row)) {
            // The label's frame is only right after a layout, which a toggle outside the visible
            // part may not have had yet.
            b->layoutIfNeeded();
            const QString title = b->titleForState(kit::Control::Normal);
            EXPECT_GE(b->titleLabel()->frame().width(), kit::TextMeasurer::width(title, b->titleLabel()->font()))
                << title.toStdString();
            EXPECT_GE(b->frame().width(), HouseRoomVC::kToggleWidth);
            EXPECT_DOUBLE_EQ(b->frame().x(), right) << title.toStdString();
            right = b->frame().right();
        }
        EXPECT_DOUBLE_EQ(row->contentSize().width(), right);
    }
    // Shows that the summary really is wider than the narrowest toggle; otherwise the width checks
    // above would pass without any toggle having grown.
    EXPECT_GT(HouseRoomVC::toggles(grid->scrollView_houseType).at(1)->frame().width(), HouseRoomVC::kToggleWidth);
    const QStringList buildingTitles = titles(grid->scrollView_houseNum);
    ASSERT_FALSE(buildingTitles.isEmpty());
    EXPECT_EQ(buildingTitles.first(), "1栋");
    EXPECT_EQ(buildingTitles.last(), "9栋") << "the planned building comes last";
    EXPECT_TRUE(titles(grid->scrollView_houseUnit).first().endsWith("单元"));

    // All types: the unit type is left out of the floor request.
    const Value p = lastFloorParams();
    // The parameter is absent, not sent as "0", although the model's id for all types is "0".
    EXPECT_FALSE(p.contains("apartmentid"));
    // The opening request must name the first building and unit that the rows show, so the table
    // and the selected toggles agree.
    EXPECT_EQ(p["floorbuildingsid"].toString(), grid->model().houseCurrBuildArr().at(0)["BuildingsId"].toString());
    EXPECT_EQ(p["floorunitid"].toString(), grid->model().houseUnitArr().at(0)["UnitId"].toString());

    // Every row shows its own floor's rooms, each coloured by its state.
    kt::settle();
    // Both flags are collected over the visible rows, so that the colour check is known to have
    // met each state at least once.
    bool sold = false;
    bool forSale = false;
    for (const kit::IndexPath& path : grid->itemTableView->indexPathsForVisibleRows()) {
        // A cell of another type casts to null, and the assertion stops before it is used.
        auto* cell = dynamic_cast<HouseRoomTableViewCell*>(grid->itemTableView->cellForRowAtIndexPath(path));
        ASSERT_TRUE(cell);
        const Value floor = grid->model().houseFloorArr().at(path.row);
        EXPECT_EQ(cell->label_floor->text(), floor["FloorName"].toString() + "层");
        const auto buttons = cell->roomButtons();
        // The count is asserted first because the loop uses one index for both the buttons and the
        // rooms.
        ASSERT_EQ(static_cast<qsizetype>(buttons.size()), floor["RoomsList"].count());
        for (size_t i = 0; i < buttons.size(); ++i) {
            const Value room = floor["RoomsList"].at(static_cast<qsizetype>(i));
            EXPECT_EQ(buttons[i]->titleForState(kit::Control::Normal), room["RoomNumber"].toString());
            const bool isSold = room["RentalStatus"].boolValue();
            (isSold ? sold : forSale) = true;
            EXPECT_EQ(buttons[i]->backgroundColor(), isSold ? QColor(234, 234, 234) : QColor(255, 131, 82));
            // Rooms start at 65, stand 50 apart and wrap after five: the seventh, with i = 6, is
            // in column 1 and so at 115.
            EXPECT_DOUBLE_EQ(buttons[i]->frame().x(), static_cast<double>(i % 5) * 50 + 65);
        }
        EXPECT_DOUBLE_EQ(grid->itemTableView->rectForRowAtIndexPath(path).height(),
                         HouseRoomVCModel::floorRowHeight(static_cast<int>(buttons.size()), 320));
    }
    EXPECT_TRUE(sold && forSale) << "the first unit shows sold rooms and rooms for sale";
    ASSERT_TRUE(kt::statusOverlayGone());
    kt::screenshot(window.get(), "room_grid");

    // A unit type: its id goes with the request, building and unit start again from the first.
    const int before = requestCount("housesforsource");
    ASSERT_TRUE(tapToggle(grid->scrollView_houseType, 1));
    // Waiting for a further request matters here, because the floors of all types are still in the
    // model right after the tap.
    ASSERT_TRUE(floorsFor(grid, before));
    EXPECT_EQ(grid->model().houseTypeIndex(), 1);
    EXPECT_EQ(selectedIndex(grid->scrollView_houseType), 1);
    EXPECT_EQ(selectedIndex(grid->scrollView_houseNum), 0);
    EXPECT_EQ(selectedIndex(grid->scrollView_houseUnit), 0);
    // Toggle 1 stands for the first type of the server's list, hence index 0 here.
    EXPECT_EQ(lastFloorParams()["apartmentid"].toString(), types.at(0)["ApartmentId"].toString());
    EXPECT_EQ(grid->model().houseCurrBuildArr().count(), types.at(0)["BuildingsList"].count());
    kt::screenshot(window.get(), "room_grid_type_chosen");
}

TEST_F(RoomGrid, ATypeWithoutBuildingsOrABuildingWithoutUnitsAsksForNoFloors)
{
    auto grid = open();
    ASSERT_TRUE(shown(grid));
    ASSERT_TRUE(floorsFor(grid, 0));
    EXPECT_TRUE(grid->label_empty->isHidden());

    // The planned building: no units, so no unit buttons and no request.
    int before = requestCount("housesforsource");
    // The planned building is the last in its row, so -1 finds it however many buildings the
    // showcase has.
    ASSERT_TRUE(tapToggle(grid->scrollView_houseNum, -1));
    kt::settle();
    EXPECT_EQ(grid->model().houseCurrBuildArr().at(grid->model().houseBuildingIndex())["BuildingsId"].toString(),
              kPlannedBuilding);
    EXPECT_TRUE(titles(grid->scrollView_houseUnit).isEmpty());
    // The floors shown before belong to another building and must go at once, since no reply will
    // come to replace them.
    EXPECT_EQ(grid->model().houseFloorArr().count(), 0);
    EXPECT_FALSE(grid->label_empty->isHidden());
    EXPECT_EQ(grid->label_empty->text(), "该楼栋暂无单元");
    // Compared after things have settled, so a request sent late by the tap would still be
    // counted.
    EXPECT_EQ(requestCount("housesforsource"), before);
    kt::screenshot(window.get(), "room_grid_building_without_units");

    // The second-phase type: no buildings at all.
    ASSERT_TRUE(tapToggle(grid->scrollView_houseType, -1));
    kt::settle();
    EXPECT_TRUE(titles(grid->scrollView_houseNum).isEmpty());
    // With no building there is nothing to take units from, so both lower rows are empty and the
    // text names the missing buildings, not the missing units.
    EXPECT_TRUE(titles(grid->scrollView_houseUnit).isEmpty());
    EXPECT_EQ(grid->label_empty->text(), "该户型暂无楼栋");
    EXPECT_EQ(requestCount("housesforsource"), before);

    // Back to all types: floors again.
    ASSERT_TRUE(tapToggle(grid->scrollView_houseType, 0));
    // The earlier count still serves, because neither of the two taps before sent a request.
    ASSERT_TRUE(floorsFor(grid, before));
    EXPECT_TRUE(grid->label_empty->isHidden());
}

TEST_F(RoomGrid, ARoomInEitherStateOpensItsRoomPage)
{
    auto grid = open();
    ASSERT_TRUE(shown(grid));
    ASSERT_TRUE(floorsFor(grid, 0));
    kt::settle();
    // A sold room opens its page as well; the room page, not the grid, is where subscribing is
    // refused.
    for (const bool sold : {true, false}) {
        SCOPED_TRACE(sold ? "sold" : "for sale");
        kit::Button* target = nullptr;
        Value floor;
        int index = -1;
        for (const kit::IndexPath& path : grid->itemTableView->indexPathsForVisibleRows()) {
            auto* cell = dynamic_cast<HouseRoomTableViewCell*>(grid->itemTableView->cellForRowAtIndexPath(path));
            const Value rooms = grid->model().houseFloorArr().at(path.row)["RoomsList"];
            // The state must match, and a point inside the button must lie within the table's
            // bounds: a row can be partly cut off, and a tap on its hidden part would miss.
            for (qsizetype i = 0; i < rooms.count() && !target; ++i)
                if (rooms.at(i)["RentalStatus"].boolValue() == sold &&
                    grid->itemTableView->bounds().contains(
                        cell->roomButtons()[static_cast<size_t>(i)]->mapTo(grid->itemTableView, QPoint(20, 20)))) {
                    target = cell->roomButtons()[static_cast<size_t>(i)];
                    // The floor and the index are kept from the moment of the search, to be
                    // compared with what the page was handed.
                    floor = grid->model().houseFloorArr().at(path.row);
                    index = static_cast<int>(i);
                }
            if (target)
                break;
        }
        ASSERT_TRUE(target);
        ASSERT_TRUE(kt::tap(target));
        ASSERT_TRUE(kt::pumpUntil([&] { return top<HousingDetailsVC>() != nullptr; }));
        HousingDetailsVC* page = top<HousingDetailsVC>();
        EXPECT_EQ(page->roomDic(), floor);
        EXPECT_EQ(page->roomIndex(), index);
        // Flag 0 marks a page opened from a grid, so its title comes from the location and not
        // from the loaded room.
        EXPECT_EQ(page->flag(), 0);
        EXPECT_EQ(page->roomId().toString(), floor["RoomsList"].at(index)["HouseSourceId"].toString());
        EXPECT_EQ(page->roomLocationDic()["HouseName"].toString(), "锦城湖岸") << "name, else title, else hname";
        EXPECT_EQ(page->roomLocationDic()["BuildingName"].toString(),
                  grid->model().houseCurrBuildArr().at(grid->model().houseBuildingIndex())["BuildingName"].toString());
        EXPECT_EQ(page->roomLocationDic()["UnitName"].toString(),
                  grid->model().houseUnitArr().at(grid->model().houseUnitIndex())["UnitName"].toString());
        // The page is titled with the project's name the grid hands on, before and after the room
        // has loaded (never with the room's building and number).
        EXPECT_EQ(page->title(), "锦城湖岸");
        // The title was read before this wait and is read again after it, so a change made by the
        // arriving data would show.
        ASSERT_TRUE(kt::pumpUntil([&] { return page->data().isDictionary(); }));
        EXPECT_EQ(page->title(), "锦城湖岸");
        // The grid must be on top again before the second pass looks for its target.
        navigation->popViewControllerAnimated(false);
        kt::settle();
    }
}

// A room booked over the grid (its page and form pushed on it) is sold in the grid the buyer steps
// back to, though the grid never left the stack.
TEST_F(RoomGrid, ARoomBookedFurtherOnIsSoldThereOnReturn)
{
    const QString session = apptest::signInOnServer(QStringLiteral("demo"))["usercod"].toString();
    auto grid = open();
    ASSERT_TRUE(shown(grid));
    ASSERT_TRUE(floorsFor(grid, 0));
    // Looks in the model's current floors on each call, so it can be polled. No value means the
    // room is not listed, which is kept apart from a room that is listed as unsold.
    const auto soldNow = [&grid](const QString& rid) -> std::optional<bool> {
        const Value floors = grid->model().houseFloorArr();
        for (qsizetype f = 0; f < floors.count(); ++f) {
            const Value rooms = floors.at(f)["RoomsList"];
            for (qsizetype r = 0; r < rooms.count(); ++r)
                if (rooms.at(r)["HouseSourceId"].description() == rid)
                    return rooms.at(r)["RentalStatus"].boolValue();
        }
        return std::nullopt;
    };
    QString rid;
    const Value floors = grid->model().houseFloorArr();
    // Both loops stop at the first unsold room, as a filled id ends them.
    for (qsizetype f = 0; f < floors.count() && rid.isEmpty(); ++f) {
        const Value rooms = floors.at(f)["RoomsList"];
        for (qsizetype r = 0; r < rooms.count() && rid.isEmpty(); ++r)
            if (!rooms.at(r)["RentalStatus"].boolValue())
                rid = rooms.at(r)["HouseSourceId"].description();
    }
    ASSERT_FALSE(rid.isEmpty()) << "a room on sale in the first unit";

    // The booking as the room's form sends it, and the hand-off to payment that follows it.
    const Value reply = call(QStringLiteral("user/payhouse/add"),
                             Value::dictionary({{"rid", rid},
                                                {"name", "张伟"},
                                                {"tel", "13800138000"},
                                                {"certificate", "11010519491231002X"},
                                                {"subtype", "1"},
                                                {"paytype", "2"},
                                                {"usercod", session}}));
    // The server has to accept the booking, or the wait below would run out for a reason that has
    // nothing to do with the grid.
    ASSERT_TRUE(reply["result"].boolValue()) << reply.toJson().constData();
    EXPECT_EQ(soldNow(rid), std::optional<bool>(false)) << "the grid has not been told yet";
    // The notice makes the grid ask for its floors again. The model changes when that reply
    // arrives, hence the wait and not a direct check.
    OfferTaken::tell();
    ASSERT_TRUE(kt::pumpUntil([&] { return soldNow(rid) == std::optional<bool>(true); }));
    // The rooms have to be there again after the refresh, not just the one that was booked.
    EXPECT_GT(grid->model().houseFloorArr().count(), 0);
    kt::settle();
    kt::screenshot(window.get(), "room_grid_after_booking");
}

TEST_F(RoomGrid, TheTwoCalls)
{
    struct Case {
        const char* name;
        Value phone;
        QStringList opened;
        bool alert;
    };
    const Case cases[] = {
        {"number", Value("028-86668888,2"), {"telprompt:028-86668888,2"}, false},
        {"null word", Value("<null>"), {}, true},
        {"JSON null", Value::null(), {}, true},
        {"empty", Value(""), {}, true},
        {"blank", Value("  "), {}, true},
        {"none", Value(), {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list of opened addresses is shared by all cases, so it is emptied before each one.
        kit::UrlOpener::clearOpened();
        auto grid = open(c.phone);
        ASSERT_TRUE(shown(grid));
        ASSERT_TRUE(kt::tap(grid->btn_call_sale_house));
        // Read while the prompt is still up: the address is recorded with the tap and does not
        // wait for an answer.
        EXPECT_EQ(opened(), c.opened);
        // A call asks the person first (an alert of its own); without a number the grid says so.
        int noPhone = 0;
        for (kit::Alert* alert : kit::Alert::visibleAlerts()) {
            // Only the grid's own message is counted, because a successful call puts up an alert
            // too; all of them are closed below so that the next case starts without any.
            if (alert->message() == "暂无电话") {
                ++noPhone;
                EXPECT_EQ(alert->buttonTitleAtIndex(0), "确定");
            }
            alert->dismissWithClickedButtonIndex(0, false);
        }
        EXPECT_EQ(noPhone, c.alert ? 1 : 0);
        navigation->popViewControllerAnimated(false);
        kt::settle();
    }

    // The consultant's number is read from the settings, where nothing writes it: the button says
    // why it cannot call, and the answer stays until it is read.
    kit::UrlOpener::clearOpened();
    auto grid = open();
    ASSERT_TRUE(shown(grid));
    ASSERT_TRUE(kt::tap(grid->btn_call_floor));
    ASSERT_EQ(kit::Alert::visibleAlerts().size(), 1u);
    kit::Alert* offline = kit::Alert::visibleAlerts().front();
    EXPECT_EQ(offline->message(), "当前置业顾问不在线！");
    EXPECT_EQ(offline->buttonTitleAtIndex(0), "确定");
    EXPECT_TRUE(opened().isEmpty());
    kt::screenshot(grid->view()->window(), "room_grid_consultant_offline");
    // Tapped like a person would, and not dismissed by a call, to show that the button itself
    // closes the alert.
    ASSERT_TRUE(kt::tap(offline->buttonAtIndex(0)));
    EXPECT_TRUE(kit::Alert::visibleAlerts().empty());
    // The number is written while the grid is open, so the next tap shows that it is read at each
    // call and not kept from the opening.
    UserDefaults::writeUserDefaultObjectValue(QStringLiteral("13800000000"), UserDefaultKey::consultantPhone);
    ASSERT_TRUE(kt::tap(grid->btn_call_floor));
    EXPECT_EQ(opened(), QStringList({"telprompt:13800000000"}));
    for (kit::Alert* alert : kit::Alert::visibleAlerts())
        alert->dismissWithClickedButtonIndex(0, false);
}

TEST_F(RoomGrid, FailuresLeaveTheGridWaitingOrKeepTheFloors)
{
    struct Case {
        const char* name;
        Fault fault;
        QString text;  // the server's refusal; no answer says the time-out
    };
    // A refusal is shown in the server's words, while an unreadable answer and a server error both
    // end in the time-out text.
    const Case cases[] = {
        {"refused", Fault::ResultFalse, "楼盘不存在"},
        {"not JSON", Fault::NotJson, "请求超时"},
        {"server error", Fault::Status500, "请求超时"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The wait below ends with the first entry in the history, so one left from the case
        // before would end it too early.
        kit::StatusHUD::clearHistory();
        server().injectFault("newhouse/dynamic/buildingdistributioncontrol", c.fault, 1, 0, c.text);
        auto grid = open();
        ASSERT_TRUE(kt::pumpUntil([] { return !kit::StatusHUD::history().empty(); }));
        EXPECT_EQ(kit::StatusHUD::history().back().kind, kit::StatusHUD::Kind::Error);
        EXPECT_EQ(kit::StatusHUD::history().back().text, c.text);
        EXPECT_TRUE(grid->view_show->isHidden());
        EXPECT_TRUE(grid->activityIndicator->isAnimating());
        // No floors can be asked for without the buildings, so a failure of the first request must
        // not lead to a second one.
        EXPECT_EQ(requestCount("housesforsource"), 0);
        if (c.fault == Fault::ResultFalse)
            kt::screenshot(window.get(), "room_grid_refused");
        navigation->popViewControllerAnimated(false);
        kt::settle();
    }

    // A failed floor request keeps the floors shown.
    auto grid = open();
    ASSERT_TRUE(shown(grid));
    ASSERT_TRUE(floorsFor(grid, 0));
    // Taken before the tap, so the comparison at the end is with what was on screen when the
    // request failed.
    const Value shownFloors = grid->model().houseFloorArr();
    kit::StatusHUD::clearHistory();
    // Set after the opening floors have arrived, so the fault meets the request of the next tap.
    server().injectFault("newhouse/dynamic/housesforsource", Fault::ResultFalse, 1, 0, "单元不存在");
    ASSERT_TRUE(tapToggle(grid->scrollView_houseType, 1));
    ASSERT_TRUE(kt::pumpUntil([] { return errorShown("单元不存在"); }));
    // A refusal differs from an empty answer: an empty one clears the table, while this one leaves
    // it as it was.
    EXPECT_EQ(grid->model().houseFloorArr(), shownFloors);
}

TEST_F(RoomGrid, OnlyTheNewestChoiceFillsTheTable)
{
    auto grid = open();
    ASSERT_TRUE(shown(grid));
    ASSERT_TRUE(floorsFor(grid, 0));
    // The reply to the first type's floors is held back; the second type's arrives first.
    server().injectFault("newhouse/dynamic/housesforsource", Fault::Delay, 1, kt::SampleServer::kHeldSeconds);
    {
        // Covers the sending of the delayed request, with time-outs meant for a held reply. The
        // block ends only when the server has seen that request.
        const kt::ClientTimeouts held(kt::ClientTimeouts::Held);
        const int asked = requestCount("housesforsource");
        ASSERT_TRUE(tapToggle(grid->scrollView_houseType, 1));
        waitForRequest("housesforsource", asked + 1);
    }
    const int before = requestCount("housesforsource");
    // The second choice is made while the first reply is still held, which puts the two replies in
    // the wrong order.
    ASSERT_TRUE(tapToggle(grid->scrollView_houseType, 2));
    ASSERT_TRUE(
        kt::pumpUntil([&] { return lastFloorParams()["apartmentid"].toString() == grid->model().apartmentIdFor(2); }));
    // The room's own type id tells whose floors are in the model; a count above 0 would also hold
    // for the floors shown before.
    ASSERT_TRUE(kt::pumpUntil([&] {
        return grid->model().houseFloorArr().count() > 0 &&
            grid->model().houseFloorArr().at(0)["RoomsList"].at(0)["ApartmentId"].toString() ==
            grid->model().apartmentIdFor(2);
    }));
    EXPECT_GT(requestCount("housesforsource"), before - 1);
    // Moving the server's clock on by the held time lets the late reply go, and settling gives the
    // grid the chance to handle it.
    server().advanceClock(kt::SampleServer::kHeldSeconds);
    kt::settle();
    // Each room is checked, so even a partial fill from the late reply would be noticed.
    for (const Value& floor : grid->model().houseFloorArr().elements())
        for (const Value& room : floor["RoomsList"].elements())
            EXPECT_EQ(room["ApartmentId"].toString(), grid->model().apartmentIdFor(2));
}
