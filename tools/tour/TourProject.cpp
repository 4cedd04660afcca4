// A project: its page and what the page opens (each through the page's own handler, as a tap
// does), its unit types, the site plan down to a room, the comparison and the maps of places.
#include "Tour.h"

#include "AppShell/PhotoBrowser/PBPhotoBrowser.h"
#include "House/ProjectCompare/BuildingListViewController.h"
#include "House/ProjectCompare/HousingContrastViewController.h"
#include "House/ProjectComments/HouseStarRatingVC.h"
#include "House/ProjectComments/MyCommentaryController.h"
#include "House/ProjectPage/BUPOViewController.h"
#include "House/ProjectPage/DynamicInfoViewController.h"
#include "House/ProjectPage/DynamicListViewController.h"
#include "House/ProjectPage/HouseBasicInfoViewController.h"
#include "House/ProjectPage/HouseDetailViewController.h"
#include "House/ProjectPage/HouseImageViewController.h"
#include "House/ProjectPage/WebTestViewController.h"
#include "House/ProjectRooms/FloorChooseHouseVC.h"
#include "House/ProjectRooms/HouseRoomVC.h"
#include "House/ProjectRooms/HousingDetailsVC.h"
#include "House/ProjectRooms/RoomDetailViewController.h"
#include "House/ProjectUnitTypes/HouseModelDetailViewController.h"
#include "Map/LineMapViewController.h"
#include "Map/MapLinePlanTxtViewController.h"
#include "Map/MapLinePlanViewController.h"
#include "Map/MapNearViewController.h"
#include "Map/SurroundViewController.h"
#include "Tools/CallSaleViewController.h"
#include "Wallet/Referral/RuleViewController.h"
#include "kit/ui/Button.h"
#include "kit/ui/TableView.h"

#include <algorithm>

using kit::Value;

namespace {

// The seeded project the tour shows, and the one whose site plan has every kind of room.
const QString kProject = QStringLiteral("1001");
const QString kRoomsShowcase = QStringLiteral("1009");

// The project page, as a list's row opens it (with the row as its summary, when given).
std::shared_ptr<HouseDetailViewController> openProject(Tour& tour, const QString& hid, const Value& row = Value())
{
    auto page = std::make_shared<HouseDetailViewController>();
    page->setHid(hid);
    page->setHtype(1);
    if (row.isDictionary())
        page->setBuildingDic(row);
    tour.open(Tour::Home, page);
    tour.waitFor([&] { return page->houseDetail().isDictionary() && page->houseBase().isDictionary(); });
    return page;
}

// A button of the page's with `tag`, as the tapped one its handlers read.
kit::Button* tagged(int tag)
{
    static kit::Button button;
    button.setTag(tag);
    return &button;
}

// The first free room of the showcase's site plan: its floor and its index there.
std::pair<Value, int> firstRoom()
{
    const Value types = Tour::data(QStringLiteral("newhouse/dynamic/buildingdistributioncontrol"),
                                   Value::dictionary({{"hid", kRoomsShowcase}}));
    for (const Value& type : types.elements())
        for (const Value& building : type["BuildingsList"].elements())
            for (const Value& unit : building["UnitsList"].elements()) {
                const Value floors = Tour::data(QStringLiteral("newhouse/dynamic/housesforsource"),
                                                Value::dictionary({{"floorbuildingsid", building["BuildingsId"]},
                                                                   {"floorunitid", unit["UnitId"]}}));
                for (const Value& floor : floors.elements()) {
                    const Value rooms = floor["RoomsList"];
                    for (qsizetype i = 0; i < rooms.count(); ++i)
                        if (!rooms.at(i)["RentalStatus"].boolValue())
                            return {floor, static_cast<int>(i)};
                }
            }
    return {Value(), -1};
}

}  // namespace

void tourProject(Tour& tour)
{
    auto page = openProject(tour, kProject);
    tour.shoot(QStringLiteral("project_page_facts"));
    const Value detail = page->houseDetail();
    // Kept among the buyer's favourites, as its star does, for the my tab's lists.
    if (!page->isCollect()) {
        page->collect(tagged(0));
        tour.waitFor([&] { return page->isCollect(); });
    }

    page->showPicture(tagged(0));
    tour.shoot(QStringLiteral("photo_browser_page"));
    // Closed as a tap and the zoom back to the page close it.
    const auto children = tour.window()->rootViewController()->childViewControllers();
    for (const auto& child : children)
        if (auto browser = std::dynamic_pointer_cast<PBPhotoBrowser>(child)) {
            browser->photoViewSingleTap(nullptr);
            browser->photoViewDidEndZoom(nullptr);
            break;
        }

    page = openProject(tour, kProject);
    page->didSelectRowAtIndexPath(*page->detailTable(),
                                  kit::IndexPath::forRow(1, static_cast<int>(HouseDetailSection::Dynamic)));
    auto* dynamics = tour.top<DynamicListViewController>();
    tour.shoot(QStringLiteral("dynamics"), [&] { return dynamics && dynamics->datasArray().count() > 0; });
    auto dynamic = std::make_shared<DynamicInfoViewController>();
    dynamic->setHid(QStringLiteral("3"));
    tour.push(dynamic);
    tour.shoot(QStringLiteral("dynamic_page"));

    auto facts = std::make_shared<HouseBasicInfoViewController>();
    facts->setHid(kProject);
    facts->setHtype(1);
    facts->setTitle1(detail["title"].toString());
    tour.open(Tour::Home, facts);
    tour.shootUnopened(QStringLiteral("basic_info"), [&] { return !facts->datas().empty(); });

    const Value pictures = detail["picture"];
    auto album = std::make_shared<BUPOViewController>();
    album->setPhotosArr(pictures);
    tour.tab(Tour::Home).presentViewController(album, false);
    tour.shootUnopened(QStringLiteral("album_first_type"));
    album->dismissViewControllerAnimated(false);
    QStringList paths;
    for (const Value& group : pictures.elements())
        for (const Value& path : group["imgurl"].elements())
            paths << path.description();
    auto pager = std::make_shared<HouseImageViewController>();
    pager->setImageUrls(paths);
    tour.open(Tour::Home, pager);
    tour.shootUnopened(QStringLiteral("picture_pager"));
    tour.open(Tour::Home, std::make_shared<WebTestViewController>());
    tour.shootUnopened(QStringLiteral("web_test"));

    auto rules = std::make_shared<RuleViewController>();
    rules->setActivityID(QStringLiteral("3"));
    tour.open(Tour::Home, rules);
    tour.shoot(QStringLiteral("referral_rules"));

    page = openProject(tour, kProject);
    page->openSurroundings();
    tour.top<SurroundViewController>();
    tour.shoot(QStringLiteral("map_surroundings"));

    page = openProject(tour, kProject);
    page->houseStarRating();
    tour.top<HouseStarRatingVC>();
    tour.shoot(QStringLiteral("star_rating_screen"));
    page = openProject(tour, kProject);
    page->myComment(tagged(0));
    tour.top<MyCommentaryController>();
    tour.shoot(QStringLiteral("comments_screen"));

    // Two projects of the residential list added to the comparison from their pages, then the
    // comparison from the second one: its chooser, both ticked, and the comparison itself.
    const Value rows = Tour::data(QStringLiteral("newhouse/list"),
                                  Value::dictionary({{"htype", "1"}, {"currentpage", 1}, {"pagesize", 6}}))["list"];
    for (qsizetype i = 0; i < std::min<qsizetype>(rows.count(), 2); ++i) {
        page = openProject(tour, rows.at(i)["hid"].description(), rows.at(i));
        page->addCompare(tagged(0));
    }
    page->compare(tagged(0));
    if (auto* chooser = tour.top<BuildingListViewController>()) {
        // The compare list comes from the device's store, off the main thread.
        tour.waitFor([&] { return chooser->dataSource().count() >= 2; });
        for (int row = 0; row < 2; ++row)
            chooser->didSelectRowAtIndexPath(*chooser->_mainTab, kit::IndexPath::forRow(row, 0));
        tour.shoot(QStringLiteral("compare_chooser_two_ticked"));
        chooser->beginContrast();
    }
    auto* comparison = tour.top<HousingContrastViewController>();
    tour.shoot(QStringLiteral("compare_general"),
               [&] { return comparison && comparison->contrastDicFirst().isDictionary(); });

    // A unit type, as the project page opens one of its pictures, and its consultants.
    Value unitType;
    for (const Value& group : detail["housetype"].elements())
        for (const Value& entry : group["data"].elements())
            if (unitType.isAbsent())
                unitType = entry;
    auto unit = std::make_shared<HouseModelDetailViewController>();
    unit->setHid(unitType["aid"].description());
    unit->setHtype(1);
    unit->setHouseDic(Value::dictionary({{"hid", kProject}, {"htype", 1}, {"name", detail["title"]}}));
    unit->setGetDic(unitType);
    tour.open(Tour::Home, unit);
    tour.shoot(QStringLiteral("unit_type_page"), [&] { return unit->mainTable && !unit->mainTable->isHidden(); });
    unit->callSaleHouse(tagged(0));
    tour.top<CallSaleViewController>();
    tour.shoot(QStringLiteral("consultants"));

    // The site plan, a building's rooms and a room.
    auto plan = std::make_shared<FloorChooseHouseVC>();
    plan->setDataDic(Value::dictionary({{"hid", kRoomsShowcase},
                                        {"htype", "1"},
                                        {"phone", "028-8666 8888转2"},
                                        {"title", "锦城湖岸"},
                                        {"name", "锦城"}}));
    tour.open(Tour::Home, plan);
    tour.shoot(QStringLiteral("sand_map"));
    auto grid = std::make_shared<HouseRoomVC>();
    grid->setHouseDic(Value::dictionary({{"hid", kRoomsShowcase}, {"title", "锦城湖岸"}, {"hname", "锦城"}}));
    grid->setHtype(1);
    grid->setPhoneNum(QStringLiteral("028-8666 8888转2"));
    tour.open(Tour::Home, grid);
    tour.shoot(QStringLiteral("room_grid"), [&] { return grid->view_show && !grid->view_show->isHidden(); });
    const auto [floor, index] = firstRoom();
    if (index >= 0) {
        grid->roomDetailWithRoomDic(floor, index);
        auto* room = tour.top<HousingDetailsVC>();
        tour.shoot(QStringLiteral("room_detail"), [&] { return room && !room->mainScrollView->isHidden(); });
    }
    tour.open(Tour::Home, std::make_shared<RoomDetailViewController>());
    tour.shootUnopened(QStringLiteral("room_page"));

    // The maps of places that nothing opens yet, and the route's steps.
    auto route = std::make_shared<MapLinePlanViewController>();
    route->setCoordinate(QStringLiteral("104.072,30.663"));
    tour.open(Tour::Home, route);
    tour.shootUnopened(QStringLiteral("map_route_planning"), [&] { return route->answered(); });
    route->lineDetail();
    tour.top<MapLinePlanTxtViewController>();
    tour.shoot(QStringLiteral("map_route_steps"));
    auto near = std::make_shared<MapNearViewController>();
    near->setHouseInfoDic(
        Value::dictionary({{"title", QStringLiteral("附近")}, {"coordinate", "104.065700,30.657000"}}));
    tour.open(Tour::Home, near);
    tour.waitFor([&] { return !near->searching(); });
    // The bar's fourth category, the banks, as a tap on it chooses them.
    if (near->itemButtons.size() > 3)
        near->itemAction(near->itemButtons[3]);
    tour.shootUnopened(QStringLiteral("map_nearby_banks"), [&] { return !near->searching(); });
    tour.open(Tour::Home, std::make_shared<LineMapViewController>());
    tour.shootUnopened(QStringLiteral("map_sample_line_map"));
    tour.push(std::make_shared<CellMapViewController>());
    tour.shoot(QStringLiteral("map_sample_cell_map"));
}
