/*
 * Shows the user's favourites under three tabs that share one table and one pager. The model's
 * current tab decides which request `load` posts, which cell a row gets and which screen a tap
 * opens, so the pager's rows must belong to that tab. Changing tabs therefore updates the model,
 * empties the pager and asks for a first page, in that order. Replies of all three kinds end in
 * `getMyMarks`, which passes them to the pager with the ticket of their request.
 */
#include "User/MyLists/MymarksViewController.h"

#include "AppShell/Style/Hud.h"
#include "User/MyLists/MarksHomesCell.h"
#include "AppShell/Widgets/HouseCell.h"
#include "House/ProjectPage/HouseDetailViewController.h"
#include "House/ProjectRooms/HousingDetailsVC.h"
#include "House/ProjectUnitTypes/HouseModelDetailViewController.h"
#include "User/MyLists/MarksHouseHtypeCell.h"
#include "AppShell/Style/AppStyle.h"
#include "Network/QVReplyCheck.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVHttpClientRecordsEndpoints.h"
#include "Network/QVReplyBlock.h"
#include "kit/foundation/Guarded.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/RefreshFooter.h"

const QString MymarksViewController::kTitle = QStringLiteral("我的收藏");
const QString MymarksViewController::kLoadingText = QStringLiteral("加载中...");
const QString MymarksViewController::kFailureText = QStringLiteral("加载失败！");

namespace {

// Each kind of row has its own reuse identifier, because the table keeps cells of three different
// classes and the casts on dequeued cells trust the identifier.
const QString kMarksHouseIdentifier = QStringLiteral("MarksHouseCellIdentifier");
const QString kMarksHtypeIdentifier = QStringLiteral("houseTypeCellIdentifier");

}  // namespace

MymarksViewController::MymarksViewController() = default;

void MymarksViewController::loadView()
{
    buildMymarksViewController(this);
}

void MymarksViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressPushedScreen(this, kTitle);
    // The tabs show projects, rooms and unit types, in that order.
    menuView->onChoose(this, [this](int tab) {
        kit::Button* sender = menuView->tab(tab);
        // The bar's positions are not the model's tab values: position 1 is rooms, while
        // `MymarksModel::Tab` has unit types as 1. Hence each position is mapped to an action
        // instead of being cast; any position other than 0 or 1 goes to unit types.
        tab == 0 ? housesAction(sender) : tab == 1 ? homesAction(sender) : apartmentAction(sender);
    });
    if (mainTable) {
        mainTable->setDataSource(this);
        mainTable->setDelegate(this);
    }
    // The pager sends its requests through `load`, so this comes before the first page is asked
    // for.
    pager_.attach(mainTable, kit::guarded(this, [this](const PagedList::Request& request) { load(request); }));
    // The footer is looked up on the table and hidden, so the list shows no pull-up control. A
    // missing table or footer is passed over.
    if (kit::RefreshFooter* footer = mainTable ? kit::RefreshFooter::of(mainTable) : nullptr)
        footer->setHidden(true);
    pager_.loadFirstPage();
}

// Done at each appearance and not just once at loading, since another screen in the same
// navigation stack may have hidden the bar in between. Without animation the bar is there from the
// start.
void MymarksViewController::viewWillAppear(bool animated)
{
    kit::ViewController::viewWillAppear(animated);
    if (kit::NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false, false);
}

void MymarksViewController::housesAction(kit::Button*)
{
    // Marks the tab in the bar as well, so the action gives the same result when it is called
    // directly and not through a tap on the bar.
    menuView->choose(0);
    showTab(MymarksModel::Projects);
}

void MymarksViewController::homesAction(kit::Button*)
{
    menuView->choose(1);
    showTab(MymarksModel::Rooms);
}

void MymarksViewController::apartmentAction(kit::Button*)
{
    menuView->choose(2);
    showTab(MymarksModel::UnitTypes);
}

void MymarksViewController::showTab(MymarksModel::Tab tab)
{
    // A tap on the tab already shown stops here, keeping its rows and sending nothing. Otherwise
    // the model has now moved on, which must happen before the load below, as `load` picks its
    // request by the model's tab.
    if (!model_.choose(tab))
        return;
    // The rows of the tab left open another kind of screen: they go at once, and the new tab's
    // favourites replace them when they come (a reply of the tab left is dropped).
    pager_.clear();
    pager_.loadFirstPage();
}

// Asks again for the current tab's favourites; the tab itself stays as it is.
void MymarksViewController::headerRereshing()
{
    pager_.reload();
}

void MymarksViewController::load(const PagedList::Request& request)
{
    using Callback = QVHttpClientDlegate::Callback;
    const quint64 ticket = request.ticket;
    // One handler serves the three requests. It captures the ticket by value, so a reply that
    // comes after a tab change still carries the number of its own request.
    const auto block = [this, ticket](bool status, const kit::Value& result) { getMyMarks(ticket, status, result); };
    auto client = QVHttpClientWith<QVHttpClientRecordsEndpoints>::make();
    const kit::Value noSite(QStringLiteral(""));
    AppStyle::Hud::progress(kLoadingText);
    // The tab is read when the request goes out, not when the reply comes. In each case the
    // callback kind has to match the posted request, and the delegate is set before posting.
    switch (model_.markType()) {
    case MymarksModel::Projects: {
        const auto delegate = QVReplyBlock::make(Callback::getMyMarkHouseWithStatus, this, block);
        client->setDelegate(delegate);
        client->postMyMarkHouseWithCurrentpage(request.page, request.pageSize, noSite);
        break;
    }
    case MymarksModel::Rooms: {
        const auto delegate = QVReplyBlock::make(Callback::getMyMarkRoomWithStatus, this, block);
        client->setDelegate(delegate);
        client->postMyMarkRoomWithCurrentpage(request.page, request.pageSize, noSite);
        break;
    }
    case MymarksModel::UnitTypes: {
        const auto delegate = QVReplyBlock::make(Callback::getMyMarkHousetypeWithStatus, this, block);
        client->setDelegate(delegate);
        client->postMyMarkHousetypeWithCurrentpage(request.page, request.pageSize, noSite);
        break;
    }
    }
}

void MymarksViewController::getMyMarks(quint64 ticket, bool status, const kit::Value& result)
{
    // The reply of a tab left, or of a load a later one replaced, changes nothing.
    QVReplyCheck::takePage(pager_, ticket, status, result, {.failureText = kFailureText});
}

// The pager holds the rows of one tab only, so the count needs no look at the tab. It is zero
// after a tab change until the new favourites arrive.
int MymarksViewController::numberOfRowsInSection(kit::TableView&, int)
{
    return pager_.count();
}

kit::TableViewCell* MymarksViewController::cellForRowAtIndexPath(kit::TableView& tableView,
                                                                 const kit::IndexPath& indexPath)
{
    // The row comes from the pager and the cell's class from the model, so the two must agree on
    // the tab. `showTab` sees to this by clearing the rows whenever the tab changes.
    const kit::Value row = pager_.rows().at(indexPath.row);
    kit::TableViewCell* cell = nullptr;
    switch (model_.markType()) {
    case MymarksModel::Projects: {
        auto* house = static_cast<HouseCell*>(tableView.dequeueReusableCellWithIdentifier(kMarksHouseIdentifier));
        if (!house)
            house = HouseCell::loadFromNib(kMarksHouseIdentifier);
        house->loadDatas(row, ProjectKindResidential);
        cell = house;
        break;
    }
    case MymarksModel::Rooms: {
        // Dequeued under the cell class's own identifier, unlike the other two kinds, whose
        // identifiers are defined in this source and passed to `loadFromNib`.
        auto* room =
            static_cast<MarksHomesCell*>(tableView.dequeueReusableCellWithIdentifier(MarksHomesCell::kReuseIdentifier));
        if (!room)
            room = MarksHomesCell::loadFromNib();
        room->loadDatas(row);
        cell = room;
        break;
    }
    case MymarksModel::UnitTypes: {
        auto* type =
            static_cast<MarksHouseHtypeCell*>(tableView.dequeueReusableCellWithIdentifier(kMarksHtypeIdentifier));
        if (!type)
            type = MarksHouseHtypeCell::loadFromNib(kMarksHtypeIdentifier);
        type->loadDatas(row);
        cell = type;
        break;
    }
    }
    // Made once for each cell: a reused cell already has its selection view, and the check keeps
    // scrolling from building another.
    if (!cell->selectedBackgroundView()) {
        auto* selected = new kit::View(cell->bounds());
        selected->setBackgroundColor(AppStyle::Colour::selectedRow);
        cell->setSelectedBackgroundView(selected);
    }
    return cell;
}

// The same height for the three kinds of row, so changing tabs does not alter the spacing.
double MymarksViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    return kRowHeight;
}

double MymarksViewController::heightForHeaderInSection(kit::TableView&, int)
{
    // A tenth of a point, practically no gap above the rows; the footer does the same below them.
    return 0.1;
}

double MymarksViewController::heightForFooterInSection(kit::TableView&, int)
{
    return 0.1;
}

void MymarksViewController::didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    // Comes before the early returns, so the highlight goes even when the tap opens nothing.
    tableView.deselectRowAtIndexPath(indexPath, true);
    // The rows can be cleared or replaced between drawing and tapping, so the index is checked
    // against the present count before the row is read.
    if (indexPath.row >= pager_.count())
        return;
    kit::NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    // The tab decides how the row is read. A unit-type row gives its `tid` as the id, while a
    // project row gives its `hid`.
    const MymarksModel::Destination to = MymarksModel::destination(model_.markType(), pager_.rows().at(indexPath.row));
    switch (to.screen) {
    case MymarksModel::Destination::Screen::Project: {
        auto detail = std::make_shared<HouseDetailViewController>();
        detail->setHid(to.hid);
        detail->setBuildingDic(to.dic);
        detail->setHtype(to.htype);
        navigation->pushViewController(detail, true);
        break;
    }
    case MymarksModel::Destination::Screen::Room: {
        auto room = std::make_shared<HousingDetailsVC>();
        // The room page gets the whole row and no separate id; it finds `rid` in there.
        room->setRoomDic(to.dic);
        room->setFlag(1);
        navigation->pushViewController(room, true);
        break;
    }
    case MymarksModel::Destination::Screen::UnitType: {
        auto type = std::make_shared<HouseModelDetailViewController>();
        // Two dictionaries go along. For a row with `name` "B" and `hname` "Garden", `dic` is the
        // full row with `name` turned into "Garden", and `getDic` holds nothing but `name`
        // "Garden".
        type->setHouseDic(to.dic);
        type->setGetDic(to.getDic);
        type->setHid(to.hid);
        type->setHtype(to.htype);
        navigation->pushViewController(type, true);
        break;
    }
    }
}
