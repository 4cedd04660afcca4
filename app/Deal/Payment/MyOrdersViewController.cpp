/*
 * Shows the user's orders in three tabs, with one table and one pager for each. Choosing a tab
 * reveals its table and, if that tab holds no rows, has its pager ask for a page; the pager calls
 * load, which posts the request, and the reply is handed back to the same pager. The table
 * callbacks first work out which tab the asking table belongs to, so a hidden table still reads
 * its own rows. Tabs count from 1 while the arrays count from 0, hence the repeated tab - 1.
 */
#include "Deal/Payment/MyOrdersViewController.h"

#include "AppShell/Shell/QVNotifications.h"
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Stores/UserDefaultKeys.h"
#include "AppShell/Stores/UserDefaults.h"
#include "Deal/Payment/MyOrderCell.h"
#include "Deal/Payment/MyOrdersViewControllerModel.h"
#include "Deal/Payment/OrderDetailViewController.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVHttpClientRecordsEndpoints.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "kit/foundation/Guarded.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/Button.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/StatusHUD.h"

using kit::Value;

void buildMyOrdersViewController(MyOrdersViewController* page);

MyOrdersViewController::MyOrdersViewController()
{
    // Made in the constructor because pager() dereferences its entry without a check.
    for (auto& pager : pagers_)
        pager = std::make_unique<PagedListTable>(kPageSize);
}

MyOrdersViewController::~MyOrdersViewController()
{
    // The observer is registered with this page as its key, so it has to be removed before the
    // page is gone.
    kit::NotificationCenter::defaultCenter().removeObserver(this);
}

void MyOrdersViewController::loadView()
{
    buildMyOrdersViewController(this);
}

void MyOrdersViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressPushedScreen(this, QStringLiteral("我的订单"));
    for (int tab = 1; tab <= MyOrdersViewControllerModel::kTabCount; ++tab) {
        kit::TableView* table = tables[static_cast<size_t>(tab - 1)];
        // The tables were made by the layout in loadView, so they exist by now. The pager attached
        // below asks through load with the tab number fixed in its callback.
        table->setDataSource(this);
        table->setDelegate(this);
        // A buyer with no orders of a tab is told so, not shown a blank page.
        pager(tab).setEmptyText(MyOrdersViewControllerModel::emptyText(tab));
        pager(tab).attach(table,
                          kit::guarded(this, [this, tab](const PagedList::Request& request) { load(tab, request); }));
    }
    // The strip reports a place, not a tab: place 1 is tab 3, the unpaid orders.
    tabs->onChoose(this, [this](int place) { chooseTab(MyOrdersViewControllerModel::tabAt(place)); });
    // The field starts at 1, and chooseTab(1) would then return early and load nothing. With 0 the
    // first choice counts as a change.
    typeFlag_ = 0;
    chooseTab(1);
    // An order paid from its detail changes tabs and state: the lists loaded so far start again.
    kit::NotificationCenter::defaultCenter().addObserver(
        this, QVNotification::UPDATE_PAY_STATE_NOTIFICATION, kit::guarded(this, [this](const kit::Notification&) {
            for (int tab = 1; tab <= MyOrdersViewControllerModel::kTabCount; ++tab) {
                // A page of 0 means the tab has loaded nothing yet; it will fetch fresh orders
                // when first opened, so it is skipped here.
                if (pager(tab).page() > 0)
                    pager(tab).reload();
            }
        }));
}

void MyOrdersViewController::allOrdersAction(kit::Button*)
{
    chooseTab(1);
}

void MyOrdersViewController::payOrdersAction(kit::Button*)
{
    chooseTab(2);
}

void MyOrdersViewController::noPayOrdersAction(kit::Button*)
{
    chooseTab(3);
}

void MyOrdersViewController::chooseTab(int tab)
{
    // The strip is set before the early return, so it shows the right tab even when the tab itself
    // doesn't change.
    tabs->choose(MyOrdersViewControllerModel::placeOf(tab));
    if (tab == typeFlag_)
        return;
    typeFlag_ = tab;
    for (int t = 1; t <= 3; ++t)
        tables[static_cast<size_t>(t - 1)]->setHidden(t != tab);
    mainTable = tables[static_cast<size_t>(tab - 1)];
    // A tab with rows is shown as it is, and one already loading isn't asked twice. An empty tab
    // asks on each visit: with loadFirstPage if no page ever arrived, otherwise with reload.
    if (pager(tab).count() == 0 && !pager(tab).isLoading())
        pager(tab).page() == 0 ? pager(tab).loadFirstPage() : pager(tab).reload();
}

void MyOrdersViewController::headerRereshing()
{
    // Refreshing and loading more act on the tab in view only; the other lists keep their pages.
    pager(typeFlag_).reload();
}

void MyOrdersViewController::footerRereshing()
{
    pager(typeFlag_).loadMore();
}

void MyOrdersViewController::load(int tab, const PagedList::Request& request)
{
    // The ticket and tab are copied into the callback, since the request is only a reference and
    // the reply comes later. Together they tell which list and which request a reply answers, even
    // if the user has changed tabs meanwhile.
    const quint64 ticket = request.ticket;
    auto client = QVHttpClientWith<QVHttpClientRecordsEndpoints>::make();
    const auto delegate = QVReplyBlock::make(
        QVHttpClientDlegate::Callback::getMyOdersWithStatus, this,
        [this, tab, ticket](bool status, const Value& result) { getMyOdersWithStatus(tab, ticket, status, result); });
    client->setDelegate(delegate);
    client->postMyOdersWithUserName(UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::username),
                                    UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::password), QString(),
                                    request.page, request.pageSize, QString(),
                                    UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::usercod),
                                    MyOrdersViewControllerModel::status(tab));
}

void MyOrdersViewController::getMyOdersWithStatus(int tab, quint64 ticket, bool status, const Value& result)
{
    // On a failure the rows that were shown stay, and the page they came from: a failed page is
    // asked again.
    QVReplyCheck::takePage(pager(tab), ticket, status, result,
                           {.failureText = QStringLiteral("加载失败！"), .overlay = QVReplyOverlay::None});
}

int MyOrdersViewController::tabOf(const kit::TableView& table) const
{
    for (size_t i = 0; i < tables.size(); ++i)
        if (tables[i] == &table)
            return static_cast<int>(i) + 1;
    // A table that isn't one of the three counts as the first tab, so the result is always a valid
    // index for pager().
    return 1;
}

const Value& MyOrdersViewController::currentOrders() const
{
    // typeFlag_ is 0 for a moment while the page loads; without the lower bound, 0 - 1 would
    // become a huge index.
    return pagers_[static_cast<size_t>(std::max(typeFlag_, 1) - 1)]->rows();
}

int MyOrdersViewController::numberOfRowsInSection(kit::TableView& tableView, int)
{
    return pager(tabOf(tableView)).count();
}

kit::TableViewCell* MyOrdersViewController::cellForRowAtIndexPath(kit::TableView& tableView,
                                                                  const kit::IndexPath& indexPath)
{
    // The cast relies on this identifier being used for MyOrderCell alone.
    auto* cell = static_cast<MyOrderCell*>(tableView.dequeueReusableCellWithIdentifier(MyOrderCell::kIdentifier));
    if (!cell)
        cell = new MyOrderCell();
    const Value& rows = pager(tabOf(tableView)).rows();
    // A row past the end of the list is filled from an empty dictionary, so the cell still drops
    // the order it showed before.
    cell->configure(indexPath.row < rows.count() ? rows.at(indexPath.row) : Value::dictionary());
    return cell;
}

double MyOrdersViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    return MyOrderCell::kHeight;
}

void MyOrdersViewController::didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    const Value& rows = pager(tabOf(tableView)).rows();
    kit::NavigationController* navigation = navigationController();
    // Checked before the detail screen is made: without a navigation controller, or with a row
    // that is gone or isn't a dictionary, the tap does nothing more than clear the selection.
    if (!navigation || indexPath.row >= rows.count() || !rows.at(indexPath.row).isDictionary())
        return;
    auto detail = std::make_shared<OrderDetailViewController>();
    // The order is set before the push, so the detail screen has it before it appears.
    detail->setOrderInfoDict(rows.at(indexPath.row));
    navigation->pushViewController(detail, true);
}
