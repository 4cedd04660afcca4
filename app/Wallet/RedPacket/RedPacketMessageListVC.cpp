/*
 * Shows the user's red-packet messages page by page. The pager holds the rows and issues numbered
 * requests; loadDataWithPageIndex() sends them and pageArrived() settles each by its ticket, as
 * arrived or failed. The table's data source reads straight from the pager's rows, so heights and
 * cells follow the same list. A copy of page 1 is stored for the next visit and fills the table
 * until the server answers. Taps inside cells come back as router events, which redraw the table
 * or open an activity.
 */
#include "Wallet/RedPacket/RedPacketMessageListVC.h"

#include "AppShell/Shell/OfferTaken.h"
#include "AppShell/Shell/QVNotifications.h"
#include "AppShell/Stores/ComUrlDicCoredataService.h"
#include "AppShell/Stores/QuVan_CCoredataService.h"
#include "AppShell/Stores/ReplyCacheEntity.h"
#include "AppShell/Stores/UserDefaultKeys.h"
#include "AppShell/Stores/UserDefaults.h"
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/CustomBarButtonItem.h"
#include "AppShell/Shell/ApiConfig.h"
#include "Network/BlackGlobalRequest.h"
#include "Wallet/RedPacket/MyRedPacketVC.h"
#include "Wallet/RedPacket/RedPacketFeedCells.h"
#include "Wallet/RedPacket/RedPacketFeedModel.h"
#include "Wallet/RedPacket/RedPacketRecords.h"
#include "kit/foundation/Guarded.h"
#include "kit/db/WriteQueue.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/NavigationController.h"
#include "Wallet/RedPacket/RedPacketStyle.h"

using kit::Value;
namespace Feed = RedPacketFeedModel;

RedPacketMessageListVC::RedPacketMessageListVC() = default;

// The address is also the key under which page 1 is cached, for both reading and writing, so
// changing it leaves earlier cached lists unread.
QString RedPacketMessageListVC::listUrlStr()
{
    return ApiBaseUrl() + QStringLiteral("redpackets/messagelist");
}

void RedPacketMessageListVC::loadView()
{
    buildRedPacketMessageListVC(this);
}

void RedPacketMessageListVC::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    if (myTableView) {
        myTableView->setDataSource(this);
        myTableView->setDelegate(this);
    }
    AppStyle::dressPushedScreen(this, QStringLiteral("买房红包"), 120);
    navigationItem().rightBarButtonItems = {CustomBarButtonItem::initBarButtonWithTarget(
        this, QStringLiteral("我的红包"), kit::guarded(this, [this](kit::Button& sender) { MyRedPacket(&sender); }),
        RedPacketStyle::barButton().font, RedPacketStyle::barButton().colour)};
    // The cached list and the server's page 1 are both asked for here and either may come first;
    // loadLocalData() drops the cached one if it comes second.
    loadLocalData();
    // The pager must know how to send a request before reload() asks for page 1.
    pager_.attach(myTableView,
                  kit::guarded(this, [this](const PagedList::Request& request) { loadDataWithPageIndex(request); }));
    pager_.reload();
    // A red packet grabbed or applied for on its page is no longer offered: the list asks again
    // while the page still covers it.
    OfferTaken::askAgainWhenTaken(this, [this] { refreshList(); });
}

void RedPacketMessageListVC::loadLocalData()
{
    // The list kept from the last page 1 of the user signed in now, read off the main thread; it
    // shows only while the server's page 1 has not arrived.
    const Value userId = UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::loginData)["userid"];
    const QString url = listUrlStr();
    // The read function takes the user id and address as copies and does not touch the screen,
    // because it runs on another thread; only the second function uses the screen's state.
    QuVan_CCoredataService::defaultService().queue().read(
        [userId, url] { return ComUrlDicCoredataService::dicQueryByUserId(userId, url); },
        kit::guarded(this, [this](const Value& cached) {
            const Value list = cached["data"]["list"];
            if (pager_.page() > 0 || !list.isArray())
                return;
            // The rows are a mutable deep copy because cells write into their messages, for
            // example the expanded flag, and the cached value must not change with them.
            pager_.list().setRows(list.mutableDeepCopy());
            showsCache_ = true;
            if (myTableView)
                myTableView->reloadData();
        }));
}

void RedPacketMessageListVC::refreshList()
{
    pager_.reload();
}

void RedPacketMessageListVC::loadMoreList()
{
    pager_.loadMore();
}

void RedPacketMessageListVC::redPacketStateExchange()
{
    refreshList();
}

void RedPacketMessageListVC::MyRedPacket(kit::Button*)
{
    // Outside a navigation controller the tap does nothing.
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(std::make_shared<MyRedPacketVC>(), true);
}

void RedPacketMessageListVC::loadDataWithPageIndex(const PagedList::Request& request)
{
    // The request is captured by value, so that the reply can be matched to its own page and
    // ticket even if the pager has since asked for something else.
    BlackGlobalRequest::postRedPacketMessageListWithPageIndex(
        request.page, request.pageSize,
        kit::guarded(this, [this, request](const Value& reply, const std::optional<kit::Error>& error) {
            pageArrived(request, reply, error);
        }));
}

// Holding every message the server counts, the list is at its end: the load-more footer goes.
std::optional<qint64> RedPacketMessageListVC::total(const Value& data)
{
    // No count from the server means the total is unknown, which is not the same as a total of 0.
    const Value count = data["count"];
    if (count.isNothing())
        return std::nullopt;
    return count.integerValue();
}

void RedPacketMessageListVC::pageArrived(const PagedList::Request& request, const Value& reply,
                                         const std::optional<kit::Error>& error)
{
    // The request layer has told the user of a failure; the rows and the page stay.
    if (error) {
        // Leaving before any page logic also keeps the cached copy and the unread counter as they
        // were.
        pager_.failed(request.ticket);
        return;
    }
    const Value data = reply["data"];
    const Value list = data["list"];
    if (request.page == 1) {
        // Only the reply the pager is still waiting for may replace the cache and reset the
        // counter; a late reply to an older page 1 must do neither. The check has to come before
        // arrived(), which settles the ticket.
        if (pager_.list().pending() && pager_.list().pending()->ticket == request.ticket) {
            ComUrlDicCoredataService::updateWithUrlStr_modelDic(listUrlStr(), reply);
            // The counter is set to 0 before the notification goes out, so whoever reads it in
            // response sees the new value.
            UserDefaults::writeUserDefaultObjectValue(Value(0), UserDefaultKey::SEARCH_HOUSE_REAPACKET_KEY);
            kit::NotificationCenter::defaultCenter().post(
                QVNotification::SEARCH_HOUSE_MESSAGE_NOTIFICATION, Value(),
                Value::dictionary({{QVNotification::FROM, QVNotification::FromCountersChanged}}));
        }
        showsCache_ = false;
        // A page 1 without a proper list empties the table, since page 1 replaces what was shown.
        // The copy is mutable for the same reason as the cached rows.
        pager_.arrived(request.ticket, list.isArray() ? list.mutableDeepCopy() : Value::array(), total(data));
        return;
    }
    // A later page lands only while the list holds fewer messages than the server counts; past
    // the end it is dropped and the next pull asks for the same page again.
    if (!list.isArray() || pager_.count() >= data["count"].integerValue()) {
        // A later page without a proper list ends here too and leaves the rows alone. With 20 rows
        // held, a count of 20 drops the page and a count of 21 lets it land.
        pager_.failed(request.ticket);
        return;
    }
    pager_.arrived(request.ticket, list.mutableDeepCopy(), total(data));
}

void RedPacketMessageListVC::routerEventWithName(const QString& name, const Value& userInfo)
{
    if (name == QVRouterEvent::MorePacket_RP) {
        // The expanded flag is already in the message, so a reload is enough: the table asks for
        // the heights again and the block's row grows.
        if (myTableView)
            myTableView->reloadData();
    } else if (name == QVRouterEvent::GrabBtnTouched_RP || name == QVRouterEvent::ApplyBtnTouched_RP) {
        openActivity(userInfo[QVRouterEvent::kMODELKEY]);
    }
}

void RedPacketMessageListVC::openActivity(const Value& activity)
{
    kit::NavigationController* navigation = navigationController();
    // An event that carries no activity opens nothing.
    if (!navigation || !activity.isDictionary())
        return;
    auto page = RedPacketDetailVC::forActivity(activity);
    page->setDelegate(std::static_pointer_cast<RedPacketDetailDelegate>(kit::sharedFrom(this)));
    // Once an application completes, the table is only redrawn from the rows already held; no
    // request is sent from here.
    page->setApplyRedPacketCompleteBlock(kit::guarded(this, [this] {
        if (myTableView)
            myTableView->reloadData();
    }));
    navigation->pushViewController(page, true);
}

int RedPacketMessageListVC::numberOfRowsInSection(kit::TableView&, int)
{
    // The section is ignored: the table is treated as one section with a row for each message
    // held.
    return pager_.count();
}

kit::TableViewCell* RedPacketMessageListVC::cellForRowAtIndexPath(kit::TableView& tableView,
                                                                  const kit::IndexPath& indexPath)
{
    return dequeueRedPacketMessageCell(tableView, pager_.rows().at(indexPath.row));
}

double RedPacketMessageListVC::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath)
{
    // Measured from the same message that cellForRowAtIndexPath() draws, without making a cell.
    return Feed::messageHeight(pager_.rows().at(indexPath.row));
}
