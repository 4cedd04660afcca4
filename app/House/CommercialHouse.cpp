/*
 * Shows commercial projects as a paged table under an office and a shop tab, three filter buttons
 * and a search box. A tab or filter choice changes the request's parameters and then reloads the
 * pager. The pager calls loadDataFromHttp with a page and a ticket, and the reply returns with
 * that ticket to be put into the pager's rows, from which the table draws. loadView has to build
 * the outlets before viewDidLoad wires the table, the tabs, the pager and the filters to them.
 */
#include "House/CommercialHouse.h"

#include "AppShell/Style/Hud.h"
#include "House/CommercialHouseModel.h"
#include "House/FilterTabBar.h"
#include "AppShell/Widgets/HouseCell.h"
#include "House/HouseStyle.h"
#include "House/SearchBoxTitleView.h"
#include "House/SearchVC.h"
#include "AppShell/Helpers/CellText.h"
#include "Network/QVReplyCheck.h"
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/CustomBarButtonItem.h"
#include "AppShell/Style/Page.h"
#include "House/ProjectPage/HouseDetailViewController.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVHttpClientScreeningEndpoints.h"
#include "Network/QVReplyBlock.h"
#include "kit/foundation/Guarded.h"
#include "kit/foundation/Dispatch.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Window.h"

const QString CommercialHouse::kLoadingTitle = QStringLiteral("努力加载中...");
const QString CommercialHouse::kFailureText = QStringLiteral("请求超时");

CommercialHouse::CommercialHouse()
    : filters_({CommercialHouseModel::listMarker(),
                [](unsigned type) {
                    // The panel opens at 155, where the layout puts the top of the table, and
                    // spans the screen's width. The price list is 400 points high and ends at 555;
                    // the other lists are 366 high and end at 521.
                    return QRectF(0, 155, kit::Window::screenSize().width(),
                                  type == QVPickerViewController::PricePicker ? 400 : 366);
                },
                QString()})
{
    // Set here as well as in viewDidLoad, so that featureType() already answers for offices before
    // the view is loaded.
    filters_.setFeatureType(CommercialHouseModel::kindOf(CommercialHouseModel::Tab::Offices).featureType);
}

CommercialHouse::~CommercialHouse() = default;

void CommercialHouse::loadView()
{
    buildCommercialHouse(this);
}

void CommercialHouse::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    if (mainTable) {
        mainTable->setDataSource(this);
        mainTable->setDelegate(this);
        auto* header = new kit::Label(QRectF(0, 0, view()->frame().width(), 42));
        header->setBackgroundColor(AppStyle::Colour::page);
        header->setText(QStringLiteral("热门商业地产"));
        const AppStyle::TextStyle style = HouseStyle::commercialHeading();
        header->setTextColor(style.colour);
        header->setFont(style.font);
        header->setTextAlignment(style.alignment);
        mainTable->setTableHeaderView(header);
    }
    // The list opens on the offices tab, so the feature tags and the search start with offices.
    const CommercialHouseModel::Kind offices = CommercialHouseModel::kindOf(CommercialHouseModel::Tab::Offices);
    htypes_ = offices.htypes;
    filters_.setFeatureType(offices.featureType);
    if (businessView) {
        businessView->choose(0);
        businessView->onChoose(this, [this](int tab) {
            tab == 0 ? officebuildingsBtnTouch(businessView->tab(0)) : shopsBtnTouch(businessView->tab(1));
        });
    }
    buildNavigationBar();

    // The pager gets the table, the function that fetches a page and the one that is told about a
    // load. The last takes down the loading sign for a first load alone, as further pages are
    // fetched without that sign. The guard drops a fetch once the screen is gone.
    pager_.attach(mainTable,
                  kit::guarded(this, [this](const PagedList::Request& request) { loadDataFromHttp(request); }),
                  [](PagedList::Load load) {
                      if (load == PagedList::Load::First)
                          AppStyle::Hud::loadingDone();
                  });
    pager_.setEmptyText(kNoFilterMatchText);
    // Started once the build is over.
    kit::dispatch::main(kit::guarded(this, [this]() { pager_.loadFirstPage(); }));
    // A choice takes the rows of the old one away at once, and the table with them, so that
    // nothing can be tapped that the list no longer holds.
    filters_.attach(
        this, this,
        {{{regionlabel, addressSelectImg}, {pricelanel, priceSelectImg}, {featureslabel, featureSelectImg}}}, [this] {
            pager_.clear();
            pager_.reload();
        });
    // The first load is merely queued at this point, so the sign is up before a reply can take it
    // down.
    AppStyle::Hud::loading(view(), kLoadingTitle);
}

void CommercialHouse::buildNavigationBar()
{
    // The field is kSearchBoxInset narrower than the page. makeSearchBoxTitleView hands it back
    // through its last argument, and searchField_ keeps it.
    const double width = AppStyle::Page::frame().width();
    kit::TextField* field = nullptr;
    AppStyle::PushedBar bar;
    bar.titleView = makeSearchBoxTitleView({QRectF(10, 0, width, 30), QRectF(0, 0, width - kSearchBoxInset, 30),
                                            QStringLiteral(" 请输入搜索关键字"), QStringLiteral("home_tab2_n"),
                                            QSizeF(20, 20), QRectF(5, 3, 15, 15)},
                                           this, &field);
    searchField_ = field;
    AppStyle::dressPushedScreen(this, QString(), bar);
}

void CommercialHouse::leftBarBtnAction(kit::Button*)
{
    if (kit::NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

// Tabs.

void CommercialHouse::switchTab(CommercialHouseModel::Tab tab)
{
    // The kind has to be stored before the reload, because loadDataFromHttp reads htypes_ when it
    // builds the request. For shops htypes_ becomes "2", the feature tags take ProjectKindShop and
    // the strip marks tab 1; for offices it is "3", ProjectKindOffice and tab 0. Marking the strip
    // here keeps it in step when a button handler is called directly.
    const CommercialHouseModel::Kind kind = CommercialHouseModel::kindOf(tab);
    htypes_ = kind.htypes;
    filters_.setFeatureType(kind.featureType);
    if (businessView)
        businessView->choose(tab == CommercialHouseModel::Tab::Offices ? 0 : 1);
    pager_.reload();
}

void CommercialHouse::officebuildingsBtnTouch(kit::Button*)
{
    switchTab(CommercialHouseModel::Tab::Offices);
}

void CommercialHouse::shopsBtnTouch(kit::Button*)
{
    switchTab(CommercialHouseModel::Tab::Shops);
}

// Pages.

void CommercialHouse::headerRereshing()
{
    pager_.reload();
}

void CommercialHouse::footerRereshing()
{
    pager_.loadMore();
}

void CommercialHouse::loadDataFromHttp(const PagedList::Request& request)
{
    // A client and a delegate of its own for every page, so that each reply is known by the
    // request it answers.
    const quint64 ticket = request.ticket;
    auto client = QVHttpClientWith<QVHttpClientScreeningEndpoints>::make();
    const auto delegate = QVReplyBlock::make(
        QVHttpClientDlegate::Callback::getGetBuildingScreening, this,
        [this, ticket](bool status, const kit::Value& result) { getGetBuildingScreening(ticket, status, result); });
    client->setDelegate(delegate);  // held weakly by the client: alive here until the request takes it
    // The filters and the kind are read at the moment of the request, not kept in it by the pager.
    // With no filter chosen on the offices tab the three keys are null, htypes is "3", the marker
    // "1" and ispoop "0".
    const ScreeningQuery query =
        CommercialHouseModel::query(filters_.areakey(), filters_.pricekey(), filters_.featurekey(), htypes_);
    client->postGetBuildingScreening(query.areakey, query.pricekey, query.featurekey, request.page, request.pageSize,
                                     query.htypes, query.marker, query.ispoop);
}

void CommercialHouse::getGetBuildingScreening(quint64 ticket, bool status, const kit::Value& result)
{
    // A page of a load that a later one replaced (an old tab, an old filter) changes nothing.
    QVReplyCheck::takePage(pager_, ticket, status, result, {.failureText = kFailureText});
}

// Filters.

void CommercialHouse::RegionBtn(kit::Button*)
{
    filters_.tabTouched(QVPickerViewController::AreaPicker);
}

void CommercialHouse::priceBtn_(kit::Button*)
{
    filters_.tabTouched(QVPickerViewController::PricePicker);
}

void CommercialHouse::featuresBtn_(kit::Button*)
{
    filters_.tabTouched(QVPickerViewController::FeaturePicker);
}

void CommercialHouse::touchRemoveQVCityPicker()
{
    // A touch beside the lists closes the panel, as in the residential list.
    filters_.close();
}

// Search.

bool CommercialHouse::textFieldShouldBeginEditing(kit::TextField&)
{
    // The box only leads to the search screen: returning false keeps editing from starting here.
    // The search takes the kind of the tab now shown.
    auto search = std::make_shared<SearchVC>();
    search->hidesBottomBarWhenPushed = true;
    search->setHtype(filters_.featureType());
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(search, true);
    return false;
}

bool CommercialHouse::isBlankString(const kit::Value& value)
{
    // Text made of spaces counts as blank because it is trimmed first: "  " gives true, "0" gives
    // false.
    return value.isNothing() || CellText::changeString(value).trimmed().isEmpty();
}

// The table.

int CommercialHouse::numberOfRowsInSection(kit::TableView&, int)
{
    return pager_.count();
}

kit::TableViewCell* CommercialHouse::cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    // The cast holds as long as the table keeps nothing but HouseCells under this identifier. The
    // selection background is made for a new cell alone, since a reused one brings its own along.
    auto* cell = static_cast<HouseCell*>(tableView.dequeueReusableCellWithIdentifier(HouseCell::kReuseIdentifier));
    if (!cell) {
        cell = HouseCell::loadFromNib();
        auto* selected = new kit::View(cell->bounds());
        selected->setBackgroundColor(AppStyle::Colour::selectedRow);
        cell->setSelectedBackgroundView(selected);
    }
    cell->loadDatas(pager_.rows().at(indexPath.row), ProjectKindShop);
    return cell;
}

double CommercialHouse::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    return 114;
}

double CommercialHouse::heightForFooterInSection(kit::TableView&, int)
{
    return 0.1;
}

void CommercialHouse::didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    // A tap may arrive for a row that the pager has dropped, such as row 12 after a reload that
    // left 10 rows; it must not reach at().
    if (indexPath.row >= pager_.count())
        return;
    const ProjectSummary row = pager_.rows().at(indexPath.row);
    auto detail = std::make_shared<HouseDetailViewController>();
    detail->setHid(CellText::changeString(row["hid"]));
    detail->setBuildingDic(row);
    detail->setHtype(row["htype"].intValue());
    ProjectSummaries::recordInHistoryIfAbsent(row);
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(detail, true);
}
