/*
 * Drives the room grid from two requests, one for the project's types, buildings and units when
 * the view loads, and one for the floors of the current choice. A tap changes the model first and
 * then redraws downwards: showBuildings leads to showUnits, which leads to showChoice, which asks
 * for floors or shows why there are none. The model holds all the state, so the rows and the table
 * can be refilled from it at any point. The opener has to set the project before the view loads,
 * because the title and the project id are read there.
 */
#include "House/ProjectRooms/HouseRoomVC.h"

#include "AppShell/Shell/OfferTaken.h"
#include "AppShell/Stores/UserDefaultKeys.h"
#include "AppShell/Stores/UserDefaults.h"
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "AppShell/Widgets/CallPrompt.h"
#include "House/ProjectRooms/HousingDetailsVC.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVHttpClientRoomAndCommentEndpoints.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Tap.h"

#include <algorithm>

using kit::Value;

HouseRoomVC::HouseRoomVC() = default;

void HouseRoomVC::loadView()
{
    buildHouseRoomVC(this);
}

void HouseRoomVC::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressPushedScreen(this, model_.screenTitle(), 120);
    if (itemTableView) {
        itemTableView->setDataSource(this);
        itemTableView->setDelegate(this);
    }
    if (label_sale)
        label_sale->setBackgroundColor(AppStyle::Colour::roomSold);
    if (label_no_sale)
        label_no_sale->setBackgroundColor(AppStyle::Colour::roomForSale);
    if (btn_call_sale_house)
        kit::onTap(btn_call_sale_house, this, &HouseRoomVC::callPhone);
    if (btn_call_floor)
        kit::onTap(btn_call_floor, this, &HouseRoomVC::TheCallFloor);
    requestBuildings();
    // A room booked further on is sold here when the buyer steps back: the floors on show are
    // asked again while the booking covers the grid, and stay until the new reply replaces them.
    OfferTaken::askAgainWhenTaken(this, [this] { requestFloors(); });
}

void HouseRoomVC::requestBuildings()
{
    auto client = QVHttpClientWith<QVHttpClientRoomAndCommentEndpoints>::make();
    const auto delegate = QVReplyBlock::make(
        QVHttpClientDlegate::Callback::getBuildingDistributionControl, this,
        [this](bool status, const Value& result) { getBuildingDistributionControl(status, result); });
    client->setDelegate(delegate);  // held weakly by the client: alive here until the request takes it
    client->postGetBuildingDistributionControl(model_.houseDic()[QStringLiteral("hid")]);
}

void HouseRoomVC::getBuildingDistributionControl(bool status, const Value& result)
{
    // On a failure the screen stays as it is, waiting: nothing of the project is known.
    const QVReplyCheck reply = QVReplyCheck::take(status, result, {.overlay = QVReplyOverlay::None});
    if (!reply)
        return;
    // This already chooses "all types" and, through it, a building and a unit, so it has to run
    // before the rows below read their titles and chosen indexes.
    model_.setTypes(reply.data());
    fillRow(scrollView_houseType, model_.typeTitles(), model_.houseTypeIndex(), &HouseRoomVC::houseTypeClick);
    showBuildings();
    // The layout hides the content and the sales office button separately, so both are revealed
    // here, once there is something to choose from.
    if (view_show)
        view_show->setHidden(false);
    if (btn_call_sale_house)
        btn_call_sale_house->setHidden(false);
    if (activityIndicator)
        activityIndicator->stopAnimating();
}

// Rows.

void HouseRoomVC::fillRow(kit::ScrollView* row, const QStringList& titles, int chosen,
                          void (HouseRoomVC::*action)(kit::Button*))
{
    // Refilling makes new buttons, so the taps are bound anew each time; a missing row yields no
    // buttons and binds nothing.
    for (kit::Button* button : fillHouseRoomToggles(row, titles, chosen))
        kit::onTap(button, this, action);
}

void HouseRoomVC::markChosen(kit::ScrollView* row, int index)
{
    // Tags start at kFirstTag, so index 2 selects the toggle tagged 902 and clears the others in
    // the row.
    for (kit::Button* button : toggles(row))
        button->setSelected(button->tag() == kFirstTag + index);
}

void HouseRoomVC::showBuildings()
{
    // This is the index the model has just settled on, not 0 by rule: the first choice after
    // loading may land on the building the opener named, later type choices start at 0.
    const int chosen = model_.houseBuildingIndex();
    fillRow(scrollView_houseNum, HouseRoomVCModel::buildingTitles(model_.houseCurrBuildArr()), chosen,
            &HouseRoomVC::houseBuildingClick);
    // The site plan's building opens the row: scrolled to, as far as the row goes.
    if (chosen != 0 && scrollView_houseNum) {
        // The furthest offset that still fills the row, or 0 when the toggles are narrower than
        // it. Six toggles of 82 in a 375 wide row give 492 - 375 = 117: building 3 at x 246
        // scrolls to 117, building 1 at x 82 scrolls to 82.
        const double maxX =
            std::max(0.0, scrollView_houseNum->contentSize().width() - scrollView_houseNum->frame().width());
        // A non-zero index was found in the list the row has just been filled from, so a toggle
        // stands at that position.
        const double chosenX = toggles(scrollView_houseNum).at(static_cast<size_t>(chosen))->frame().x();
        scrollView_houseNum->setContentOffset(QPointF(std::min(maxX, chosenX), 0));
    }
    showUnits();
}

void HouseRoomVC::showUnits()
{
    fillRow(scrollView_houseUnit, HouseRoomVCModel::unitTitles(model_.houseUnitArr()), model_.houseUnitIndex(),
            &HouseRoomVC::houseUnitClick);
    showChoice();
}

void HouseRoomVC::houseTypeClick(kit::Button* sender)
{
    // Undoes the tag given when the row was filled, so 900 means all types and 901 the first type.
    // The model resets the building and unit as well, which is why both lower rows are rebuilt and
    // scrolled back.
    model_.chooseType(sender->tag() - kFirstTag);
    markChosen(scrollView_houseType, model_.houseTypeIndex());
    showBuildings();
    if (scrollView_houseNum)
        scrollView_houseNum->setContentOffset(QPointF(0, 0), true);
    if (scrollView_houseUnit)
        scrollView_houseUnit->setContentOffset(QPointF(0, 0), true);
}

void HouseRoomVC::houseBuildingClick(kit::Button* sender)
{
    // The type row keeps its state; only the units depend on the building, so the redraw starts
    // one step lower than for a type.
    model_.chooseBuilding(sender->tag() - kFirstTag);
    markChosen(scrollView_houseNum, model_.houseBuildingIndex());
    showUnits();
    if (scrollView_houseUnit)
        scrollView_houseUnit->setContentOffset(QPointF(0, 0), true);
}

void HouseRoomVC::houseUnitClick(kit::Button* sender)
{
    model_.chooseUnit(sender->tag() - kFirstTag);
    markChosen(scrollView_houseUnit, model_.houseUnitIndex());
    showChoice();
}

// Floors.

void HouseRoomVC::showChoice()
{
    // When a request goes out, the table keeps its floors until the reply. Without one no reply
    // will come, so the table, which the model has emptied, and the message are refreshed right
    // away.
    if (!requestFloors())
        showFloors();
}

bool HouseRoomVC::requestFloors()
{
    const std::optional<HouseRoomVCModel::FloorRequest> request = model_.askFloors();
    if (!request)
        return false;
    // A message about the earlier choice must not stay up while this one's floors are awaited.
    if (label_empty)
        label_empty->setHidden(true);
    auto client = QVHttpClientWith<QVHttpClientRoomAndCommentEndpoints>::make();
    const auto delegate = QVReplyBlock::make(QVHttpClientDlegate::Callback::getBuildingRoomControl, this,
                                             [this, ticket = request->ticket](bool status, const Value& result) {
                                                 // The ticket is captured by value, so each reply
                                                 // brings back the number of its own request even
                                                 // after newer ones have been sent.
                                                 getBuildingRoomControl(ticket, status, result);
                                             });
    client->setDelegate(delegate);
    client->postGetBuildingRoomControl(request->apartmentId, request->buildingId, request->unitId);
    return true;
}

void HouseRoomVC::getBuildingRoomControl(quint64 ticket, bool status, const Value& result)
{
    // A reply to an earlier choice, arriving late, would show another unit's floors under this
    // one's buttons (or its failure over them).
    if (!model_.isNewestFloors(ticket))
        return;
    const QVReplyCheck reply = QVReplyCheck::take(status, result, {.overlay = QVReplyOverlay::None});
    if (!reply)
        return;
    // The model has to take the floors before showFloors, since reloading the table reads the row
    // count, heights and cells from it.
    model_.floorsArrived(reply.data());
    showFloors();
}

void HouseRoomVC::showFloors()
{
    if (itemTableView)
        itemTableView->reloadData();
    if (!label_empty)
        return;
    const QString empty = model_.emptyText();
    if (!empty.isEmpty())
        label_empty->setText(empty);
    label_empty->setHidden(empty.isEmpty());
}

int HouseRoomVC::numberOfRowsInSection(kit::TableView&, int)
{
    return static_cast<int>(model_.houseFloorArr().count());
}

kit::TableViewCell* HouseRoomVC::cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    auto* cell = dynamic_cast<HouseRoomTableViewCell*>(
        tableView.dequeueReusableCellWithIdentifier(HouseRoomTableViewCell::kReuseIdentifier));
    if (!cell)
        cell = HouseRoomTableViewCell::loadFromNib();
    // Set for new and reused cells alike, before the squares can be tapped.
    cell->delegate = this;
    cell->initCellView(model_.houseFloorArr().at(indexPath.row));
    return cell;
}

double HouseRoomVC::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath)
{
    // The cell lays out its squares with this same page width; a different one here would give a
    // height for another number of lines.
    return model_.floorHeight(indexPath.row, AppStyle::Page::frame().width());
}

void HouseRoomVC::roomDetailWithRoomDic(const Value& floorDic, int roomIndex)
{
    auto page = std::make_shared<HousingDetailsVC>();
    // The page receives the whole floor, and the index picks the room within its `RoomsList`.
    page->setRoomDic(floorDic);
    page->setRoomIndex(roomIndex);
    page->setRoomLocationDic(model_.roomLocation());
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(page, true);
}

// Calls.

void HouseRoomVC::call(const QString& number, const QString& noNumberText)
{
    if (number.isEmpty())
        CallPrompt::cannotCall(noNumberText);
    else
        CallPrompt::call(number);
}

void HouseRoomVC::callPhone(kit::Button*)
{
    call(model_.salesPhone(), HouseRoomVCModel::kNoPhoneText);
}

void HouseRoomVC::TheCallFloor(kit::Button*)
{
    // The number is read at the tap rather than at loading, so the value stored at that moment is
    // the one used.
    call(HouseRoomVCModel::consultantPhone(
             UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::consultantPhone)),
         HouseRoomVCModel::kConsultantOfflineText);
}
