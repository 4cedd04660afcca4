/*
 * Shows a paged list of projects narrowed by three filter keys. The pager asks for a page through
 * initTestData, the reply comes back to requestFinished with the ticket of its request, and the
 * table callbacks read the pager's rows. Tab touches go to filters_, whose callback reloads the
 * pager, and the next request picks up the keys then in force. The opening event and the map
 * button take ispoop_ once, as the view loads, while the query reads it per request, so it should
 * be set before the view is loaded.
 */
#include "House/ScreenHouesViewController.h"

#include "AppShell/Style/Hud.h"
#include "House/FilterTabBar.h"
#include "AppShell/Widgets/HouseCell.h"
#include "House/SearchBoxTitleView.h"
#include "House/ScreenHouesViewControllerModel.h"
#include "House/SearchVC.h"
#include "AppShell/Helpers/CellText.h"
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/CustomBarButtonItem.h"
#include "AppShell/Style/Page.h"
#include "AppShell/Helpers/CustomTool.h"
#include "House/ProjectPage/HouseDetailViewController.h"
#include "Map/MapFindHouseViewController.h"
#include "Network/BlackGlobalRequest.h"
#include "kit/foundation/Guarded.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Window.h"

const QString ScreenHouesViewController::kLoadingTitle = QStringLiteral("努力加载中...");

ScreenHouesViewController::ScreenHouesViewController()
    : filters_({ScreenHouesViewControllerModel::listMarker(),
                [](unsigned type) {
                    // Read inside the function, so a frame follows the screen size at the time it
                    // is asked for.
                    const QSizeF screen = kit::Window::screenSize();
                    // The feature column reaches the bottom of the screen.
                    if (type == QVPickerViewController::FeaturePicker)
                        return QRectF(0, 114, screen.width(), screen.height() - 114);
                    // The price column's nine rows of 44 need 396 and fit in 400; the area column
                    // is capped at 300 and fits in 366.
                    return QRectF(0, 112, screen.width(), type == QVPickerViewController::PricePicker ? 400 : 366);
                },
                QStringLiteral("0")})
{
}

ScreenHouesViewController::~ScreenHouesViewController() = default;

void ScreenHouesViewController::loadView()
{
    buildScreenHouesViewController(this);
}

void ScreenHouesViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    // ispoop_ is still 0 here unless the owner has called setIspoop before the view loads.
    CustomTool::analyticsEvent(ScreenHouesViewControllerModel::openingEvent(ispoop_));

    if (mainTable) {
        mainTable->setDataSource(this);
        mainTable->setDelegate(this);
    }
    // The second callback takes down the loading sign that initTestData puts up. Both test for
    // Load::First, and the two tests must stay alike, or a sign could stay up or be taken down
    // without having been shown.
    pager_.attach(mainTable, kit::guarded(this, [this](const PagedList::Request& request) { initTestData(request); }),
                  [](PagedList::Load load) {
                      if (load == PagedList::Load::First)
                          AppStyle::Hud::loadingDone();
                  });
    pager_.setEmptyText(kNoFilterMatchText);
    // Has to follow attach, which hands the pager the function that sends the request.
    pager_.loadFirstPage();

    buildNavigationBar();
    // The label and arrow pairs stand in the order of the picker types: area, price, feature. The
    // callback needs no keys passed to it, because initTestData reads them from filters_ when the
    // request is made.
    filters_.attach(
        this, this,
        {{{regionlabel, addressSelectImg}, {pricelanel, priceSelectImg}, {featureslabel, featureSelectImg}}},
        [this] { pager_.reload(); });
    // This observer just logs the notification's user info; it changes no filter and starts no
    // reload.
    kit::NotificationCenter::defaultCenter().addObserver(
        this, QStringLiteral("CHOOSE_PRICE_SCREEN_NOTIFICATION"),
        [](const kit::Notification& n) { kit::log(n.userInfo.description()); });
}

void ScreenHouesViewController::buildNavigationBar()
{
    const double width = AppStyle::Page::frame().width();
    const bool withMap = ScreenHouesViewControllerModel::offersMap(ispoop_);
    kit::TextField* field = nullptr;
    AppStyle::PushedBar bar;
    // The field leaves more room on the right when the map button is there: on a bar 375 wide it
    // is 260 with the button and 325 without.
    bar.titleView = makeSearchBoxTitleView({QRectF(20, 0, width, 30), QRectF(5, 0, width - (withMap ? 115 : 50), 30),
                                            QStringLiteral(" 请输入楼盘名称"), QStringLiteral("search_icon")},
                                           this, &field);
    // The builder hands the field back through the pointer, so this must come after the title view
    // is made.
    searchField_ = field;
    AppStyle::dressPushedScreen(this, QString(), bar);

    // Emptied before the test, so a screen without the map button ends up with no items on the
    // right.
    navigationItem().rightBarButtonItems.clear();
    if (withMap) {
        // Kept in a member because mapButton() finds the button through it later.
        mapItem_ = CustomBarButtonItem::initBarButtonWithTarget(
            this, QStringLiteral(" 地图"), QStringLiteral("top_right_map"), QString(), QRectF(10, 0, 50, 30),
            kit::guarded(this, [this](kit::Button&) { mapAction(); }), AppStyle::Colour::red,
            AppStyle::Font::barButton());
        navigationItem().rightBarButtonItems = {kit::BarButtonItem::fixedSpace(-10), mapItem_};
    }
    // The bar is shared by the screens of the stack, so the item is shown right away only if this
    // screen is on top; otherwise it would replace the bar of another screen.
    if (kit::NavigationController* navigation = navigationController()) {
        if (navigation->topViewController() == this)
            navigation->navigationBar()->showItem(&navigationItem(), nullptr);
    }
}

kit::Button* ScreenHouesViewController::mapButton() const
{
    // Null before viewDidLoad has built the bar, and also when the screen offers no map.
    return mapItem_ ? mapItem_->buttonView() : nullptr;
}

// Pages.

void ScreenHouesViewController::headerRereshing()
{
    pager_.reload();
}

void ScreenHouesViewController::footerRereshing()
{
    pager_.loadMore();
}

void ScreenHouesViewController::initTestData(const PagedList::Request& request)
{
    // Only the first load covers the view with the loading sign; a refresh or a further page
    // leaves the rows in view.
    if (request.load == PagedList::Load::First)
        AppStyle::Hud::loading(view(), kLoadingTitle);
    // Copied out because the request is passed by reference and the reply arrives after this call.
    const quint64 ticket = request.ticket;
    // The keys are read afresh for each request, so a further page is asked for with the filters
    // in force at that moment, while page and page size come from the pager's request.
    const ScreeningQuery query =
        ScreenHouesViewControllerModel::query(filters_.areakey(), filters_.pricekey(), filters_.featurekey(), ispoop_);
    BlackGlobalRequest::postGetBuildingScreeningWithAreakey(
        query.areakey, query.pricekey, query.featurekey, request.page, request.pageSize, query.htypes, query.marker,
        query.ispoop,
        kit::guarded(this, [this, ticket](const kit::Value& reply, const std::optional<kit::Error>& error) {
            requestFinished(ticket, reply, error);
        }));
}

// The ticket goes back to the pager on success and failure alike, so it can tell which request has
// ended.
void ScreenHouesViewController::requestFinished(quint64 ticket, const kit::Value& reply,
                                                const std::optional<kit::Error>& error)
{
    // The request layer has told the user of a failure; the rows stay as they were.
    if (error)
        pager_.failed(ticket);
    else
        pager_.arrived(ticket, reply["data"]["list"]);
}

// Filter tabs and the panel.

void ScreenHouesViewController::addressChooseAction(kit::Button*)
{
    // The picker type alone tells filters_ which tab was touched; the button is not used, so a
    // caller may pass null.
    filters_.tabTouched(QVPickerViewController::AreaPicker);
}

void ScreenHouesViewController::priceChooseAction(kit::Button*)
{
    filters_.tabTouched(QVPickerViewController::PricePicker);
}

void ScreenHouesViewController::featureChooseAction(kit::Button*)
{
    filters_.tabTouched(QVPickerViewController::FeaturePicker);
}

void ScreenHouesViewController::touchRemoveQVCityPicker()
{
    // The panel does not remove itself when touched outside its lists, so its owner closes it
    // here.
    filters_.close();
}

// Search and map.

bool ScreenHouesViewController::textFieldShouldBeginEditing(kit::TextField&)
{
    // Counted before the navigation controller is looked up, so the event is sent even if no page
    // can be pushed.
    CustomTool::analyticsEvent(QStringLiteral("retrieve_search"));
    auto search = std::make_shared<SearchVC>();
    search->hidesBottomBarWhenPushed = true;
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(search, true);
    // Refusing the edit makes the box act as a button: typing happens on the search page, and no
    // keyboard opens here.
    return false;
}

void ScreenHouesViewController::mapAction()
{
    CustomTool::analyticsEvent(QStringLiteral("retrieve_map"));
    auto map = std::make_shared<MapFindHouseViewController>();
    // Set before the push, so the map page already has it when it comes on screen.
    map->setIsNew(ScreenHouesViewControllerModel::mapIsNew(ispoop_));
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(map, true);
}

// The table.

int ScreenHouesViewController::numberOfRowsInSection(kit::TableView&, int)
{
    // Must come from the same pager as the rows below, since cellForRowAtIndexPath indexes them
    // without a check of its own.
    return pager_.count();
}

kit::TableViewCell* ScreenHouesViewController::cellForRowAtIndexPath(kit::TableView& tableView,
                                                                     const kit::IndexPath& indexPath)
{
    // The cast is unchecked, so cells queued under this identifier must be HouseCell objects.
    auto* cell = static_cast<HouseCell*>(tableView.dequeueReusableCellWithIdentifier(HouseCell::kReuseIdentifier));
    if (!cell) {
        cell = HouseCell::loadFromNib();
        // Made once with a new cell; a reused cell already has its selection background.
        auto* selected = new kit::View(cell->bounds());
        selected->setBackgroundColor(AppStyle::Colour::selectedRow);
        cell->setSelectedBackgroundView(selected);
    }
    cell->setSeparatorInset(kit::EdgeInsets{0, 0, 0, 0});
    // Rows are drawn as residential whatever their own htype says, while the detail page gets the
    // row's htype.
    cell->loadDatas(pager_.rows().at(indexPath.row), ProjectKindResidential);
    return cell;
}

double ScreenHouesViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    return HouseCell::kRowHeight;
}

double ScreenHouesViewController::heightForHeaderInSection(kit::TableView&, int)
{
    return 0.1;
}

double ScreenHouesViewController::heightForFooterInSection(kit::TableView&, int)
{
    return 0.001;
}

void ScreenHouesViewController::didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    // Comes before the range check, so the highlight goes away even when the touch leads nowhere.
    tableView.deselectRowAtIndexPath(indexPath, true);
    // A reload may have shortened the list since the touched row was drawn, and reading past the
    // end must be avoided.
    if (indexPath.row >= pager_.count())
        return;
    const ProjectSummary row = pager_.rows().at(indexPath.row);
    auto detail = std::make_shared<HouseDetailViewController>();
    detail->setHid(CellText::changeString(row["hid"]));
    detail->setHtype(row["htype"].intValue());
    detail->setBuildingDic(row);
    // Recorded whether or not there is a navigation controller to push the page.
    ProjectSummaries::recordInHistory(row);
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(detail, true);
}
