/*
 * Lists the prize-share activities page by page and opens one from its row or its share button.
 * The pager drives the loading: viewDidLoad() attaches it to the table, it calls initdata() when a
 * page is wanted, and getprizeshare() returns the reply to it. The table's answers are read
 * straight from the pager's rows, so there is no second copy to keep in step. Both ways of
 * choosing an activity end in openActivity(), which checks the row.
 */
#include "Wallet/Shares/PrizeToShareViewController.h"

#include "AppShell/Stores/UserDefaultKeys.h"
#include "AppShell/Stores/UserDefaults.h"
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Hud.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVHttpClientReferralEndpoints.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "AppShell/Shell/Screens.h"
#include "Wallet/Shares/ShareEventDetailsViewController.h"
#include "kit/foundation/Guarded.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Tap.h"

using kit::Value;

PrizeToShareViewController::PrizeToShareViewController() = default;

void PrizeToShareViewController::loadView()
{
    buildPrizeToShareViewController(this);
}

void PrizeToShareViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    if (mainTable) {
        mainTable->setDataSource(this);
        mainTable->setDelegate(this);
    }
    // The list goes on with the session and password of the moment it opened.
    usercode_ = UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::usercod);
    pwd_ = UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::password);
    AppStyle::dressPushedScreen(this, QStringLiteral("有奖分享"), 100);
    if (myShareBtn) {
        kit::onTap(myShareBtn, this, &PrizeToShareViewController::rightButtonPressed);
        navigationItem().setRightBarButtonItem(kit::BarButtonItem::withCustomView(myShareBtn));
    }
    // Attached before the first load, since this callback is how the pager's requests reach
    // initdata().
    pager_.attach(mainTable, kit::guarded(this, [this](const PagedList::Request& request) { initdata(request); }));
    pager_.loadFirstPage();
}

void PrizeToShareViewController::headerRereshing()
{
    pager_.reload();
}

void PrizeToShareViewController::footerRereshing()
{
    pager_.loadMore();
}

void PrizeToShareViewController::rightButtonPressed(kit::Button*)
{
    // Without a navigation controller there is nothing to push onto, and the press is ignored.
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(Screens::opener().myShares(), true);
}

void PrizeToShareViewController::initdata(const PagedList::Request& request)
{
    // Copied for the reply's lambda, because `request` is a reference that need not outlive this
    // call. The ticket tells the pager which request a reply belongs to.
    const quint64 ticket = request.ticket;
    auto client = QVHttpClientWith<QVHttpClientReferralEndpoints>::make();
    const auto delegate =
        QVReplyBlock::make(QVHttpClientDlegate::Callback::getprizeshare, this,
                           [this, ticket](bool status, const Value& result) { getprizeshare(ticket, status, result); });
    client->setDelegate(delegate);  // held weakly by the client: alive here until the request takes it
    AppStyle::Hud::progress(kLoadingText);
    // The user name is read anew for each page, whereas the password and `usercode_` are those
    // kept since viewDidLoad().
    client->postprizeshare(UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::username), pwd_, request.page,
                           request.pageSize, Value(QStringLiteral("")), usercode_);
}

void PrizeToShareViewController::getprizeshare(quint64 ticket, bool status, const Value& result)
{
    // A failed or empty page keeps the rows and the page number, so the next pull asks for it again.
    QVReplyCheck::takePage(pager_, ticket, status, result);
}

void PrizeToShareViewController::prizeShareCellShare(PrizeShareCell*, kit::Button* sender)
{
    // The tag is the row that cellForRowAtIndexPath() last gave this button.
    if (sender)
        openActivity(sender->tag());
}

void PrizeToShareViewController::openActivity(int row)
{
    kit::NavigationController* navigation = navigationController();
    // The row may come from a button's tag, so it is checked against the rows held now: with five
    // rows 0 to 4 pass, while -1 and 5 do nothing.
    if (!navigation || row < 0 || row >= pager_.count())
        return;
    auto page = std::make_shared<ShareEventDetailsViewController>();
    // Handed over before the push, so that the page has its activity by the time it is shown.
    page->setSharedata(pager_.rows().at(row));
    navigation->pushViewController(page, true);
}

int PrizeToShareViewController::numberOfRowsInSection(kit::TableView&, int)
{
    return pager_.count();
}

kit::TableViewCell* PrizeToShareViewController::cellForRowAtIndexPath(kit::TableView& tableView,
                                                                      const kit::IndexPath& indexPath)
{
    const QString identifier = QStringLiteral("cell");
    // The cast holds because the cells made for this identifier below are PrizeShareCells; another
    // cell class in this table needs an identifier of its own.
    auto* cell = static_cast<PrizeShareCell*>(tableView.dequeueReusableCellWithIdentifier(identifier));
    if (!cell) {
        cell = PrizeShareCell::loadFromNib(identifier);
        // Made once with the cell and kept through its reuse.
        auto* pressed = new kit::View();
        pressed->setBackgroundColor(AppStyle::Colour::selectedRow);
        cell->setSelectedBackgroundView(pressed);
    }
    cell->setDelegate(kit::sharedFrom(this));
    // Set on each use, not only on creation: a cell that showed row 1 and now shows row 6 would
    // otherwise still open row 1.
    if (cell->shareBtn)
        cell->shareBtn->setTag(indexPath.row);
    cell->showActivity(pager_.rows().at(indexPath.row), QStringLiteral("default_img_166x136"));
    return cell;
}

double PrizeToShareViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    return PrizeShareCell::kRowHeight;
}

void PrizeToShareViewController::didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    // Deselected before the push, so that the row is not left highlighted when the user comes
    // back.
    tableView.deselectRowAtIndexPath(indexPath, true);
    openActivity(indexPath.row);
}
