/*
 * Loads the matches of a search page by page and shows them in a table. viewDidLoad attaches the
 * pager, which calls load for a page it wants; load sends the request, and getSearch hands the
 * reply back to the pager under the same ticket. The table callbacks then read the pager's rows,
 * while the model words the heading and decides where a tap leads. The opener has to set the
 * conditions, the kind and the source flag before the view loads, because the first page is
 * requested there.
 */
#include "House/SearchResultsVC.h"

#include "AppShell/Style/Hud.h"
#include "House/ProjectRooms/FloorChooseHouseVC.h"
#include "AppShell/Widgets/HouseCell.h"
#include "AppShell/Helpers/CellText.h"
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Stores/HouseListSQ.h"
#include "AppShell/Stores/UserDefaults.h"
#include "House/ProjectPage/HouseDetailViewController.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVHttpClientSearchEndpoints.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "kit/foundation/Guarded.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/RefreshFooter.h"
#include "kit/ui/RefreshHeader.h"

const QString SearchResultsVC::kUpdateDataSourceNotification = QStringLiteral("UPDATE_DATASOURCE_NOTIFICATION");
const QString SearchResultsVC::kNoReplyText = QStringLiteral("网络错误");

SearchResultsVC::SearchResultsVC() = default;

void SearchResultsVC::loadView()
{
    buildSearchResultsVC(this);
}

void SearchResultsVC::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    // Both are read before the first page is asked for, since load sends them. They then stay as
    // they are for this screen, while load reads the user name again for each request.
    usercode_ = UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::usercod);
    pwd_ = UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::password);

    AppStyle::dressPushedScreen(this, QStringLiteral("查询结果"));
    if (mainTable) {
        mainTable->setDataSource(this);
        mainTable->setDelegate(this);
    }
    // Attached before loadFirstPage, so that the request has load to go to.
    pager_.attach(mainTable, kit::guarded(this, [this](const PagedList::Request& request) { load(request); }));
    pager_.loadFirstPage();
}

// This, footerRereshing and initdata go through the pager and do not call load themselves, because
// the page number and ticket that load needs come from the pager.
void SearchResultsVC::headerRereshing()
{
    pager_.reload();
}

void SearchResultsVC::footerRereshing()
{
    pager_.loadMore();
}

void SearchResultsVC::initdata()
{
    pager_.loadFirstPage();
}

void SearchResultsVC::load(const PagedList::Request& request)
{
    // Copied out for the callback, which runs later, when the request passed by reference may be
    // gone.
    const quint64 ticket = request.ticket;
    auto client = QVHttpClientWith<QVHttpClientSearchEndpoints>::make();
    const auto delegate = QVReplyBlock::make(
        QVHttpClientDlegate::Callback::getSearch, this,
        [this, ticket](bool status, const kit::Value& result) { getSearch(ticket, status, result); });
    client->setDelegate(delegate);  // held weakly by the client: alive here until the request takes it
    // Only page 1 puts up the loading overlay; a later page is fetched without covering the rows
    // already there.
    if (request.page == 1)
        AppStyle::Hud::loading(view(), QStringLiteral("努力加载中..."));
    client->postSearch(UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::username), pwd_, request.page,
                       request.pageSize, kit::Value(QStringLiteral("")), usercode_, kit::Value(conditions_), htype_);
}

void SearchResultsVC::getSearch(quint64 ticket, bool status, const kit::Value& result)
{
    // The reply of a load that a later one replaced changes nothing.
    const QVReplyCheck reply = QVReplyCheck::takePage(pager_, ticket, status, result,
                                                      {.failureText = kNoReplyText, .overlay = QVReplyOverlay::Loading},
                                                      QVReplyCheck::PageRows::DataList, [this](const kit::Value& data) {
                                                          // The count words the heading over the rows. The
                                                          // empty text names just the keyword, so it can be
                                                          // set whatever the count is.
                                                          model_.setCount(data["count"].integerValue());
                                                          // No match is said the way every paged list says it: the
                                                          // pager's heading over the empty list.
                                                          pager_.setEmptyText(model_.noMatchText());
                                                      });
    if (!reply)
        return;
    const std::optional<bool> hidden =
        SearchResultsVCModel::footerHidden(pager_.count(), reply.data()["count"].integerValue());
    auto* footer = mainTable ? kit::RefreshFooter::of(mainTable) : nullptr;
    // The test is whether there is an answer, not whether it is true: an answer of false must
    // still reach setHidden, to bring back a footer hidden by an earlier search result.
    if (footer && hidden)
        footer->setHidden(*hidden);
}

int SearchResultsVC::numberOfRowsInSection(kit::TableView&, int)
{
    return static_cast<int>(pager_.rows().count());
}

kit::TableViewCell* SearchResultsVC::cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    const QString identifier = QStringLiteral("cells");
    // The cast is unchecked, so no cell class other than HouseCell may be queued under this
    // identifier in this table.
    auto* cell = static_cast<HouseCell*>(tableView.dequeueReusableCellWithIdentifier(identifier));
    if (!cell)
        cell = HouseCell::loadFromNib(identifier);
    // Loaded for new and reused cells alike, since a reused one still shows another project.
    cell->loadDatas(pager_.rows().at(indexPath.row), ProjectKindResidential);
    return cell;
}

double SearchResultsVC::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    return 114;
}

double SearchResultsVC::heightForHeaderInSection(kit::TableView&, int)
{
    // Without rows the pager's heading says that nothing was found.
    return pager_.count() > 0 ? 30 : 0;
}

double SearchResultsVC::heightForFooterInSection(kit::TableView&, int)
{
    return 1;
}

kit::View* SearchResultsVC::viewForHeaderInSection(kit::TableView& tableView, int)
{
    // The same test gives the header a height of 0 in heightForHeaderInSection; change the two
    // together.
    if (pager_.count() == 0)
        return nullptr;
    return makeListHeading(tableView.frame().width(), model_.heading().value_or(QString()));
}

void SearchResultsVC::didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    // A row past the end is ignored, as when the list has become shorter than what the table last
    // drew.
    if (indexPath.row >= pager_.rows().count())
        return;
    const ProjectSummary row = pager_.rows().at(indexPath.row);
    kit::NavigationController* navigation = navigationController();
    const SearchResultsVCModel::Opens opens = SearchResultsVCModel::opens(sourceFlag_);
    if (opens == SearchResultsVCModel::Opens::CompareList) {
        // Saved before the notification is posted, so that an observer that reads the stored list
        // finds the project in it.
        HouseListSQ().saveHouseList(row, HouseListSQ::ContrastList);
        kit::NotificationCenter::defaultCenter().post(kUpdateDataSourceNotification, kit::Value(), row);
        if (navigation) {
            // Back to the compare list that opened the search page.
            const auto stack = navigation->viewControllers();
            // The stack ends with the compare list, the search page and this screen. With 4
            // screens, index 4 - 3 = 1 is the compare list; with fewer than 3 the index would fall
            // below 0, so nothing is popped.
            if (stack.size() >= 3)
                navigation->popToViewController(stack.at(stack.size() - 3).get(), true);
        }
        return;
    }
    if (opens == SearchResultsVCModel::Opens::RoomChoice) {
        auto choose = std::make_shared<FloorChooseHouseVC>();
        choose->setDataDic(row);
        if (navigation)
            navigation->pushViewController(choose, true);
        return;
    }
    auto detail = std::make_shared<HouseDetailViewController>();
    detail->setHid(CellText::changeString(row["hid"]));
    detail->setHtype(row["htype"].intValue());
    detail->setBuildingDic(row);
    if (navigation)
        navigation->pushViewController(detail, true);
}
