/*
 * Runs the list of red packets: the pager decides which page to ask for, requestData sends the
 * request, and the answer goes back into the pager, whose rows the table then draws. A ticket
 * travels with each request and returns with its answer. The use state of a record settles the
 * cell class and the row height through the same rule, so the two agree. After an accepted
 * exchange the whole list is read again.
 */
#include "Wallet/RedPacket/MyRedPacketVC.h"

#include "AppShell/Style/AppStyle.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVHttpClientHousekeeperEndpoints.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "Wallet/RedPacket/MyRedPacketModel.h"
#include "kit/foundation/Guarded.h"
#include "kit/ui/RefreshFooter.h"

using kit::Value;
namespace Owned = MyRedPacketModel;

MyRedPacketVC::MyRedPacketVC() = default;

void MyRedPacketVC::loadView()
{
    buildMyRedPacketVC(this);
}

void MyRedPacketVC::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressPushedScreen(this, QStringLiteral("我的红包"), 120);
    if (itemTableView) {
        itemTableView->setDataSource(this);
        itemTableView->setDelegate(this);
    }
    // A user who holds none is told so, not shown a blank page.
    pager_.setEmptyText(kEmptyText);
    // The pager gets its table and its way of requesting before the first reload, which needs
    // both.
    pager_.attach(itemTableView,
                  kit::guarded(this, [this](const PagedList::Request& request) { requestData(request); }));
    pager_.reload();
}

void MyRedPacketVC::refreshList()
{
    pager_.reload();
}

void MyRedPacketVC::loadMoreList()
{
    pager_.loadMore();
}

void MyRedPacketVC::applyUseRedPacket(const Value&)
{
    // The record handed over is not used, since the fresh list brings the state from the server.
    refreshList();
}

void MyRedPacketVC::requestData(const PagedList::Request& request)
{
    // Every refresh offers the load-more again; the answer takes it away once all are held.
    if (request.page == 1)
        if (kit::RefreshFooter* footer = itemTableView ? kit::RefreshFooter::of(itemTableView) : nullptr)
            footer->setHidden(false);
    // Copied out for the answer, so that takePage can tell which request it belongs to.
    const quint64 ticket = request.ticket;
    auto client = QVHttpClientWith<QVHttpClientHousekeeperEndpoints>::make();
    const auto delegate = QVReplyBlock::make(
        QVHttpClientDlegate::Callback::getMyRedPacketResult, this,
        [this, ticket](bool status, const Value& result) { getMyRedPacketResult(ticket, status, result); });
    client->setDelegate(delegate);  // held weakly by the client: alive here until the request takes it
    client->postMyRedPacket(request.page);
}

void MyRedPacketVC::getMyRedPacketResult(quint64 ticket, bool status, const Value& result)
{
    // A failure keeps the rows and the page, so the next pull asks for the same page again.
    const QVReplyCheck reply = QVReplyCheck::takePage(
        pager_, ticket, status, result, {.failureText = kFailureText, .overlay = QVReplyOverlay::None},
        QVReplyCheck::PageRows::DataList, [this, &result](const Value&) { total_ = result["count"].integerValue(); });
    if (!reply)
        return;
    // The total was renewed by the callback given to takePage. With 25 red packets the footer
    // stays after page 2, as 25 is more than 20, and goes after page 3, as 25 is within 30.
    if (kit::RefreshFooter* footer = itemTableView ? kit::RefreshFooter::of(itemTableView) : nullptr)
        footer->setHidden(total_ <= static_cast<qint64>(pager_.page()) * kPageSize);
}

int MyRedPacketVC::numberOfRowsInSection(kit::TableView&, int)
{
    return pager_.count();
}

kit::TableViewCell* MyRedPacketVC::cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    const Value packet = pager_.rows().at(indexPath.row);
    const Owned::RowKind kind = Owned::rowKind(packet);
    // The cast holds because each cell class is constructed with the identifier of its own kind,
    // so a dequeued cell is of the class that kind calls for. A new kind needs its own identifier,
    // or rows of different classes would mix.
    auto* cell = static_cast<RPCardCell*>(tableView.dequeueReusableCellWithIdentifier(Owned::identifier(kind)));
    if (!cell) {
        switch (kind) {
        case Owned::RowKind::Use: cell = RPUseCell::loadFromNib(); break;
        case Owned::RowKind::NotPass: cell = RPNotPassCell::loadFromNib(); break;
        case Owned::RowKind::General: cell = RPGeneralCell::loadFromNib(); break;
        }
    }
    // Set on reused cells too; other kinds of row fail the cast and are skipped. The cell keeps
    // only a weak pointer, so it does not hold the screen alive.
    if (auto* use = dynamic_cast<RPUseCell*>(cell))
        use->setDelegate(std::static_pointer_cast<RedPacketUseDelegate>(kit::sharedFrom(this)));
    cell->initCellWithData(packet);
    return cell;
}

double MyRedPacketVC::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath)
{
    return Owned::rowHeight(pager_.rows().at(indexPath.row));
}
