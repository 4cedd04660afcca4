/*
 * Lists the share rewards of one kind at a time. Choosing a tab sets type_ and sends a request
 * under a new ticket; the reply handler compares that ticket with the latest one before it
 * replaces datas_ and reloads the table. The table methods read their rows from datas_ alone, so
 * it changes together with a reload.
 */
#include "Wallet/Wallet/ShareRewardsViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Hud.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVHttpClientReferralEndpoints.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "Wallet/Wallet/MyShareCell.h"

using kit::Value;

const QString ShareRewardsViewController::kTitle = QStringLiteral("分享奖励");
const QString ShareRewardsViewController::kFailureText = QStringLiteral("加载失败");

ShareRewardsViewController::ShareRewardsViewController() = default;

void ShareRewardsViewController::loadView()
{
    buildShareRewardsViewController(this);
}

void ShareRewardsViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    // The kind is set before the first request, which reads type_.
    type_ = 1;
    tabStrip->choose(0);
    requestRewards();
    mainTable->setDataSource(this);
    mainTable->setDelegate(this);
    AppStyle::dressPushedScreen(this, kTitle, 120);
    // The tabs ask for kind 1 (received) and kind 2 (not received).
    tabStrip->onChoose(this, [this](int tab) { tab == 0 ? receiveBtnPressed() : noReceiveBtnPressed(); });
}

void ShareRewardsViewController::requestRewards()
{
    // Each request takes the next number and its callback keeps a copy. If tab one sends ticket 1
    // and tab two then sends ticket 2, the reply to 1 finds ticket_ at 2 and is dropped.
    const quint64 ticket = ++ticket_;
    loading_ = true;
    auto client = QVHttpClientWith<QVHttpClientReferralEndpoints>::make();
    const auto delegate = QVReplyBlock::make(
        QVHttpClientDlegate::Callback::getBillPrizeShareWithStatus, this,
        [this, ticket](bool status, const Value& result) { getBillPrizeShare(ticket, status, result); });
    client->setDelegate(delegate);
    client->postBillPrizeShareWithPageIndex(1, 10, type_);
    AppStyle::Hud::progress(QStringLiteral("加载中..."));
}

void ShareRewardsViewController::getBillPrizeShare(quint64 ticket, bool status, const Value& result)
{
    // The reply of a tab left since: the overlay stays for the newer request.
    if (ticket != ticket_)
        return;
    // Cleared after the ticket check, so an outdated reply does not end the loading state of the
    // newer request, but before the reply check, so a failure ends it too.
    loading_ = false;
    const QVReplyCheck reply =
        QVReplyCheck::take(status, result, {.data = QVReplyShape::dictionary(), .failureText = kFailureText});
    if (!reply)
        return;
    const Value list = reply.data()[QStringLiteral("list")];
    // A missing list, or one of another type, becomes an empty array, which the table shows as no
    // rows.
    datas_ = list.isArray() ? list : Value::array();
    mainTable->reloadData();
}

void ShareRewardsViewController::choose(int type)
{
    type_ = type;
    // Kinds count from 1 and tabs from 0, so kind 2 marks tab 1. Marking the tab here keeps the
    // strip in step when the two public methods are called from code.
    tabStrip->choose(type - 1);
    requestRewards();
}

void ShareRewardsViewController::receiveBtnPressed()
{
    choose(1);
}

void ShareRewardsViewController::noReceiveBtnPressed()
{
    choose(2);
}

int ShareRewardsViewController::numberOfRowsInSection(kit::TableView&, int)
{
    return static_cast<int>(datas_.count());
}

kit::TableViewCell* ShareRewardsViewController::cellForRowAtIndexPath(kit::TableView& tableView,
                                                                      const kit::IndexPath& indexPath)
{
    const QString identifier = QStringLiteral("cell");
    // The cast holds because the cells made here under this identifier are MyShareCell objects.
    auto* cell = static_cast<MyShareCell*>(tableView.dequeueReusableCellWithIdentifier(identifier));
    if (!cell)
        cell = MyShareCell::loadFromNib(identifier);
    cell->loadDatas(datas_.at(indexPath.row));
    return cell;
}

double ShareRewardsViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    return MyShareCell::kRowHeight;
}

// Gives 49 for an empty list and 69 with rows, the full height of the header view the layout
// builds.
double ShareRewardsViewController::heightForHeaderInSection(kit::TableView&, int)
{
    // A gap under the tabs while there are rows.
    return datas_.count() > 0 ? kTabsHeight + 20 : kTabsHeight;
}

kit::View* ShareRewardsViewController::viewForHeaderInSection(kit::TableView&, int)
{
    // Built once by the layout and handed out again on each call, so a reload does not rebuild the
    // tabs.
    return heardView;
}

void ShareRewardsViewController::didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
}
