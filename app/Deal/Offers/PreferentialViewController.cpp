/*
 * Runs three offer lists, each tab pairing one table with one pager. Choosing a tab, scrolling on
 * or an offer taken elsewhere makes a pager ask for a page; the request leaves through fetch, and
 * its answer returns through reply with the same ticket. The tab asked for and the tab on screen
 * are kept apart, so a tab without rows can load behind the current one. Flash-sale rows pass
 * through the model's countdown before a cell or detail page gets them. The constructor makes the
 * pagers and loadView the tables, and viewDidLoad needs both to join them.
 */
#include "Deal/Offers/PreferentialViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Helpers/CellText.h"
#include "AppShell/Helpers/CustomTool.h"
#include "AppShell/Shell/OfferTaken.h"
#include "AppShell/Stores/UserDefaultKeys.h"
#include "AppShell/Stores/UserDefaults.h"
#include "AppShell/Style/Hud.h"
#include "Deal/Offers/CouponsToBuyController.h"
#include "Deal/Offers/FavorableDetailViewController.h"
#include "Deal/Offers/GroupDetailViewController.h"
#include "Deal/Offers/OfferCells.h"
#include "Deal/Offers/OfferCountdown.h"
#include "Deal/Offers/PreferentialInfoViewController.h"
#include "House/SearchVC.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVHttpClientOfferEndpoints.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "AppShell/Shell/Screens.h"
#include "kit/foundation/Guarded.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Tap.h"

using kit::Value;

PreferentialViewController::PreferentialViewController()
{
    // The tab numbers run from 1 to 3 and index the array directly. Slot 0 stays null, so a lookup
    // must use one of the tab numbers.
    for (int tab = GroupPurchases; tab <= Coupons; ++tab)
        pagers_.at(tab) = std::make_unique<PagedListTable>(kPageSize);
}

PreferentialViewController::~PreferentialViewController() = default;

void PreferentialViewController::loadView()
{
    // The builder sets the root view and fills searchField, tabs and tables, which viewDidLoad
    // then uses without null checks.
    buildPreferentialViewController(this);
}

void PreferentialViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::PushedBar bar;
    bar.titleWidth = 120;
    bar.backSize = QSizeF(13, 23);
    // Going back runs through leftBarBtnAction, so the countdown is stopped before the screen is
    // popped.
    bar.back = [this](kit::Button*) { leftBarBtnAction(); };
    AppStyle::dressPushedScreen(this, QStringLiteral("梵优惠"), bar);

    // The strip reports a place counted from the left, not a tab number: place 0 is Coupons (3),
    // place 1 GroupPurchases (1) and place 2 FlashSales (2).
    tabs->onChoose(this, [this](int place) {
        switch (PreferentialViewControllerModel::tabAt(place)) {
        case GroupPurchases: groupbuyingButtonPressed(); break;
        case FlashSales: seckillButtonPressed(); break;
        default: preferentialButtonPressed(); break;
        }
    });
    kit::onTap(searchField, this, &PreferentialViewController::searchPressed);

    // Read before the first load starts, since fetch sends this stored copy with each page
    // request.
    usercode_ = UserDefaults::readText(UserDefaultKey::usercod);
    for (int tab = GroupPurchases; tab <= Coupons; ++tab) {
        PagedListTable& pager = *pagers_.at(tab);
        pager.setEmptyText(PreferentialViewControllerModel::emptyText(tab));
        // The pager calls the first function to request a page and the second when a load ends.
        // Both capture the tab number, because the three pagers share fetch and showTab.
        pager.attach(tables.at(tab),
                     kit::guarded(this, [this, tab](const PagedList::Request& request) { fetch(tab, request); }),
                     kit::guarded(this, [this, tab](PagedList::Load load) {
                         // Loads of another kind, such as a further page, leave the overlay alone.
                         if (load == PagedList::Load::First)
                             AppStyle::Hud::loadingDone();
                         // A tab chosen before its first page came shows once its load has ended.
                         if (chosenTab_ == tab)
                             showTab(tab);
                     }));
    }
    // The overlay goes up before the load starts, so the end-of-load callback finds it there to
    // take down.
    AppStyle::Hud::loading(view(), QStringLiteral("努力加载中..."));
    showTab(Coupons);
    pagers_.at(Coupons)->loadFirstPage();
    OfferTaken::askAgainWhenTaken(this, [this] { askAgain(); });
}

void PreferentialViewController::askAgain()
{
    // An offer taken further on (an order, a sign-up) changes the counts, the sales left and the
    // countdowns: each tab that has its rows asks for its first page again and keeps them on
    // screen until it comes. A tab never shown waits for its first tap as before.
    for (int tab = GroupPurchases; tab <= Coupons; ++tab) {
        PagedListTable& pager = *pagers_.at(tab);
        // A tab still waiting for its first page has page 0 but is loading. It is asked again too,
        // because the answer on its way may hold the counts from before the offer was taken.
        if (pager.page() > 0 || pager.isLoading())
            pager.reload();
    }
}

const Value& PreferentialViewController::rowsOf(int tab) const
{
    // Ticks leave the rows off screen behind, so all of them catch up before the list is handed
    // out: a row last stepped at second 10 and read at second 25 loses 15 seconds here.
    if (tab == FlashSales)
        model_.countAllRows(pagers_.at(FlashSales)->rows());
    return pagers_.at(tab)->rows();
}

int PreferentialViewController::pageOf(int tab) const
{
    return pagers_.at(tab)->page();
}

kit::TableView* PreferentialViewController::tableOf(int tab) const
{
    return tables.at(tab);
}

int PreferentialViewController::tabOf(const kit::TableView& table) const
{
    // The table callbacks receive only a table, so its address is matched against the outlets to
    // find the tab.
    for (int tab = GroupPurchases; tab <= Coupons; ++tab)
        if (tables.at(tab) == &table)
            return tab;
    // A table that matches none counts as the coupons, the same fallback the model's switches use,
    // so callers always get a usable tab number.
    return Coupons;
}

// --- Tabs -----------------------------------------------------------------------------------

void PreferentialViewController::groupbuyingButtonPressed()
{
    // The event is reported before selectTab starts a load, so the tap counts even when the page
    // request fails.
    CustomTool::analyticsEvent(PreferentialViewControllerModel::tabEvent(GroupPurchases));
    selectTab(GroupPurchases);
}

void PreferentialViewController::seckillButtonPressed()
{
    CustomTool::analyticsEvent(PreferentialViewControllerModel::tabEvent(FlashSales));
    selectTab(FlashSales);
}

void PreferentialViewController::preferentialButtonPressed()
{
    CustomTool::analyticsEvent(PreferentialViewControllerModel::tabEvent(Coupons));
    selectTab(Coupons);
}

void PreferentialViewController::selectTab(int tab)
{
    // Set before a load starts, because the end-of-load callback compares it with its own tab. Tap
    // group purchases (1), then coupons (3) before the answer is in: the late page for tab 1 finds
    // 3 here and its table stays hidden.
    chosenTab_ = tab;
    // The strip marks the new tab at once, even while the former tab's table is still the visible
    // one.
    tabs->choose(PreferentialViewControllerModel::placeOf(tab));
    // After a failed first load the page is still 0 and nothing is loading, so choosing the tab
    // again sends a new request.
    PagedListTable& pager = *pagers_.at(tab);
    // A tab that has its rows shows them without asking again; one that has none asks for its
    // first page and shows once the page is in, the former tab staying on screen meanwhile.
    if (pager.page() > 0 || pager.isLoading())
        showTab(tab);
    else
        pager.loadFirstPage();
}

void PreferentialViewController::showTab(int tab)
{
    // Changed together with the hidden flags, so shownTab_ names the one visible table.
    shownTab_ = tab;
    for (int t = GroupPurchases; t <= Coupons; ++t)
        tables.at(t)->setHidden(t != tab);
}

void PreferentialViewController::searchPressed()
{
    auto search = std::make_shared<SearchVC>();
    // Set before the push, so the flag is already in place when the page goes on the stack.
    search->hidesBottomBarWhenPushed = true;
    navigationController()->pushViewController(search, true);
}

void PreferentialViewController::leftBarBtnAction()
{
    // The countdown stops before the pop, so it does not go on ticking for a list being left.
    // Without a navigation controller this is the only effect.
    stopTimer();
    if (kit::NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

// --- Pages ----------------------------------------------------------------------------------

void PreferentialViewController::fetch(int tab, const PagedList::Request& request)
{
    using Callback = QVHttpClientDlegate::Callback;
    // The callback chosen here has to pair with the post call in the switch below. A mismatch
    // would leave reply uncalled for that request, and the pager's load would not be completed.
    const Callback callback = tab == GroupPurchases ? Callback::getGrouppurchaseListWithStatus
        : tab == FlashSales                         ? Callback::getSeckillListWithStatus
                                                    : Callback::getCouponListWithStatus;
    // The lambda keeps its own copy of the ticket, since the request comes by reference and need
    // not outlive this call.
    const quint64 ticket = request.ticket;
    auto client = QVHttpClientWith<QVHttpClientOfferEndpoints>::make();
    const auto delegate = QVReplyBlock::make(
        callback, this, [this, tab, ticket](bool status, const Value& result) { reply(tab, ticket, status, result); });
    // The delegate is in place before the request is posted, so the answer has a way back to
    // reply.
    client->setDelegate(delegate);
    const QString empty;
    // The city's offers without a project; a project's with one.
    const Value hid = model_.hidParameter();
    const Value htype = model_.htypeParameter();
    switch (tab) {
    case GroupPurchases:
        client->postGrouppurchaseListWithUserName(empty, empty, request.page, request.pageSize, empty, usercode_, hid,
                                                  htype);
        break;
    case FlashSales:
        client->postSeckillListWithUserName(empty, empty, request.page, request.pageSize, empty, usercode_, hid, htype);
        break;
    default:
        client->postCouponListWithUserName(empty, empty, request.page, request.pageSize, empty, usercode_, hid, htype);
        break;
    }
}

void PreferentialViewController::reply(int tab, quint64 ticket, bool status, const Value& result)
{
    // The catch-up passed to takePage has to run while the pager still holds the old list, because
    // the model drops the old counts once it meets a new container. A row last stepped at second
    // 12 would otherwise stay 18 seconds behind at second 30.
    PagedListTable& pager = *pagers_.at(tab);
    // On a failure the rows shown stay, and so does the page counter: the next load-more asks
    // again. The loading overlay goes when the first load ends.
    const QVReplyCheck page = QVReplyCheck::takePage(pager, ticket, status, result, {.overlay = QVReplyOverlay::None},
                                                     QVReplyCheck::PageRows::DataList, [this, tab](const Value&) {
                                                         // A first page replaces the rows: those shown so far are left
                                                         // current.
                                                         if (tab == FlashSales)
                                                             model_.countAllRows(pagers_.at(FlashSales)->rows());
                                                     });
    // Without a page taken into the list there is nothing new to count down.
    if (!page)
        return;
    // The clock is asked for only once flash sales are in the list, and it calls startTimer for
    // each second.
    if (tab == FlashSales && pager.count() > 0)
        countdown_.keepRunning([this] { startTimer(); });
}

// --- Countdown ------------------------------------------------------------------------------

void PreferentialViewController::startTimer()
{
    // This is one tick of the countdown, not its start: reply hands it to the clock, which calls
    // it again and again.
    PagedListTable& pager = *pagers_.at(FlashSales);
    // With an empty list the second is not counted at all. Rows use only differences between
    // counts, so the model's count need not match the time passed.
    if (pager.count() == 0)
        return;
    // Every row takes this second: the rows on screen now, each other row when it is shown or
    // read (a tick of 200 rows would otherwise look each one up).
    model_.tick(pager.rows());
    kit::TableView* table = tables.at(FlashSales);
    // Only visible cells are redrawn. The cell's type, its path and the row range are checked
    // first, since a cell can still be on screen after its row has left the list.
    for (kit::TableViewCell* cell : table->visibleCells()) {
        auto* shown = qobject_cast<SecondKillCell*>(cell);
        const kit::IndexPath path = table->indexPathForCell(cell);
        if (shown && path.row >= 0 && path.row < pager.count())
            shown->updateCountdown(countedRow(path.row));
    }
}

Value PreferentialViewController::countedRow(int index) const
{
    // Repeated calls within one second step the row once, as the second call finds a difference of
    // 0. The tick, the cells and the row taps can therefore all read through here.
    return model_.countedRow(pagers_.at(FlashSales)->rows(), index);
}

void PreferentialViewController::stopTimer()
{
    countdown_.stop();
}

// --- The table ------------------------------------------------------------------------------

int PreferentialViewController::numberOfRowsInSection(kit::TableView& tableView, int)
{
    return pagers_.at(tabOf(tableView))->count();
}

double PreferentialViewController::heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath&)
{
    switch (tabOf(tableView)) {
    case GroupPurchases: return GroupAndFavorableTableViewCell::kRowHeight;
    case FlashSales: return SecondKillCell::kRowHeight;
    default: return FavorableTableViewCell::kRowHeight;
    }
}

double PreferentialViewController::heightForHeaderInSection(kit::TableView&, int)
{
    return 0.0001;
}

double PreferentialViewController::heightForFooterInSection(kit::TableView&, int)
{
    return 0.0001;
}

kit::TableViewCell* PreferentialViewController::cellForRowAtIndexPath(kit::TableView& tableView,
                                                                      const kit::IndexPath& indexPath)
{
    const int tab = tabOf(tableView);
    // A flash sale scrolled into view catches up now. Reading it through rowsOf would step the
    // whole list for a single cell.
    const Value row = tab == FlashSales ? countedRow(indexPath.row) : rowsOf(tab).at(indexPath.row);
    switch (tab) {
    case GroupPurchases: {
        // The static_cast is unchecked, so this reuse identifier must stand for this cell class
        // alone.
        auto* cell = static_cast<GroupAndFavorableTableViewCell*>(
            tableView.dequeueReusableCellWithIdentifier(GroupAndFavorableTableViewCell::kReuseIdentifier));
        if (!cell)
            cell = new GroupAndFavorableTableViewCell();
        // Filled on both paths, because a reused cell still carries the row it showed before.
        cell->fill(row);
        return cell;
    }
    case FlashSales: {
        auto* cell =
            static_cast<SecondKillCell*>(tableView.dequeueReusableCellWithIdentifier(SecondKillCell::kReuseIdentifier));
        if (!cell)
            cell = new SecondKillCell();
        cell->initCellViewWithDic(row);
        return cell;
    }
    default: {
        auto* cell = static_cast<FavorableTableViewCell*>(
            tableView.dequeueReusableCellWithIdentifier(FavorableTableViewCell::kReuseIdentifier));
        // The tap handler is attached once, when the cell is made. Attaching it at each reuse
        // would stack handlers, and one tap would then buy more than once.
        if (!cell) {
            cell = new FavorableTableViewCell();
            // The button buys what the row shows at the moment of the tap.
            QPointer<FavorableTableViewCell> owner = cell;
            // The QPointer turns null when the cell is destroyed, so a tap handled after that does
            // nothing.
            kit::onTap(cell->btn_buy, this, [this, owner] {
                if (owner)
                    buyCoupon(owner->dataDic);
            });
        }
        // The row is stored first because initViewWithData takes none itself; the buy button later
        // reads the same stored row.
        cell->setDataDic(row);
        cell->initViewWithData();
        return cell;
    }
    }
}

void PreferentialViewController::didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    const int tab = tabOf(tableView);
    // A reload may have left fewer rows than the table last drew, so the index is checked against
    // the pager before the row is read.
    if (indexPath.row < 0 || indexPath.row >= pagers_.at(tab)->count())
        return;
    // The detail page gets a flash sale stepped to the current second, not with the remaining time
    // it arrived with.
    const Value row = tab == FlashSales ? countedRow(indexPath.row) : rowsOf(tab).at(indexPath.row);
    kit::Ref<kit::ViewController> detail;
    using Opens = PreferentialViewControllerModel::Opens;
    const Opens opens = PreferentialViewControllerModel::opens(tab);
    if (opens == Opens::OfferDetail) {
        auto info = std::make_shared<PreferentialInfoViewController>();
        info->setType(PreferentialInfoViewControllerModel::FlashSale);
        info->setDetailsData(row);
        detail = info;
    } else if (opens == Opens::GroupDetail) {
        auto group = std::make_shared<GroupDetailViewController>();
        group->setDetailsData(row);
        detail = group;
    } else {
        auto coupon = std::make_shared<FavorableDetailViewController>();
        coupon->setDetailsData(row);
        detail = coupon;
    }
    navigationController()->pushViewController(detail, true);
}

void PreferentialViewController::buyCoupon(const Value& row)
{
    // Reported before the sign-in check, so taps by signed-out users are counted as well.
    CustomTool::analyticsEvent(QStringLiteral("favored_pay"));
    kit::Ref<kit::ViewController> next;
    if (UserDefaults::readBool(UserDefaultKey::islogin)) {
        auto form = std::make_shared<CouponsToBuyController>();
        form->setDetailsData(row);
        next = form;
    } else {
        // The coupon row is not passed along, so after signing in the user is back at the list and
        // taps the buy button again.
        next = Screens::opener().signIn(Screens::SignInThen::BackToOpener, {});
    }
    navigationController()->pushViewController(next, true);
}
