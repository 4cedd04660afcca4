/*
 * Shows the user's shared projects in a table whose rows and page numbers are held by a pager. The
 * pager calls `load` with a page request, `load` posts it with the stored account values, and the
 * reply comes back through `getMyshare` to the pager, from which the table callbacks read. The
 * request's ticket travels the whole way round, so that a reply can be matched to the request it
 * answers. The stored values and the pager's hookup must be in place before the first page is
 * asked for.
 */
#include "User/MyLists/MyShareViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Hud.h"
#include "Network/QVReplyCheck.h"
#include "AppShell/Stores/UserDefaults.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVHttpClientReferralEndpoints.h"
#include "Network/QVReplyBlock.h"
#include "kit/foundation/Guarded.h"
#include "Wallet/Wallet/ShareRewardsViewController.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/Tap.h"

const QString MyShareViewController::kTitle = QStringLiteral("我的分享");
const QString MyShareViewController::kRewardsTitle = QStringLiteral("我的奖励");
const QString MyShareViewController::kLoadingText = QStringLiteral("加载中...");
const QString MyShareViewController::kFailureText = QStringLiteral("加载失败！");

MyShareViewController::MyShareViewController() = default;

void MyShareViewController::loadView()
{
    buildMyShareViewController(this);
}

void MyShareViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressPushedScreen(this, kTitle, 100);
    if (rewardsBtn) {
        kit::onTap(rewardsBtn, this, &MyShareViewController::rightButtonPressed);
        // The layout gives this button no parent view; it reaches the screen only by being placed
        // in the bar here.
        navigationItem().setRightBarButtonItem(kit::BarButtonItem::withCustomView(rewardsBtn));
    }
    if (mainTable) {
        mainTable->setDataSource(this);
        mainTable->setDelegate(this);
    }
    // Read once, before the first request, and reused for later pages; `load` sends both. The user
    // name, by contrast, is read afresh for each request.
    usercode_ = UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::usercod);
    pwd_ = UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::password);
    pager_.attach(mainTable, kit::guarded(this, [this](const PagedList::Request& request) { load(request); }));
    // Has to come after `attach`, which gives the pager the function that sends its requests.
    pager_.loadFirstPage();
}

void MyShareViewController::headerRereshing()
{
    pager_.reload();
}

void MyShareViewController::footerRereshing()
{
    pager_.loadMore();
}

void MyShareViewController::rightButtonPressed(kit::Button*)
{
    // Without a navigation controller the tap does nothing. Otherwise each tap pushes a newly made
    // rewards screen.
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(std::make_shared<ShareRewardsViewController>(), true);
}

void MyShareViewController::load(const PagedList::Request& request)
{
    // Copied out so that the reply closure holds its own ticket and does not refer to `request`,
    // which may be gone when the reply arrives.
    const quint64 ticket = request.ticket;
    auto client = QVHttpClientWith<QVHttpClientReferralEndpoints>::make();
    const auto delegate = QVReplyBlock::make(
        QVHttpClientDlegate::Callback::getMyshare, this,
        [this, ticket](bool status, const kit::Value& result) { getMyshare(ticket, status, result); });
    // Set before the post, so the reply has somewhere to go.
    client->setDelegate(delegate);
    AppStyle::Hud::progress(kLoadingText);
    client->postMyshare(UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::username), pwd_, request.page,
                        request.pageSize, kit::Value(QStringLiteral("")), usercode_);
}

void MyShareViewController::getMyshare(quint64 ticket, bool status, const kit::Value& result)
{
    // A failed page leaves the rows and the page number, so the next pull asks for it again.
    QVReplyCheck::takePage(pager_, ticket, status, result, {.failureText = kFailureText});
}

int MyShareViewController::numberOfRowsInSection(kit::TableView&, int)
{
    return pager_.count();
}

kit::TableViewCell* MyShareViewController::cellForRowAtIndexPath(kit::TableView& tableView,
                                                                 const kit::IndexPath& indexPath)
{
    const QString identifier = QStringLiteral("cell");
    // The cast relies on this table using the identifier "cell" for `PrizeShareCell` alone;
    // another kind of cell needs its own identifier.
    auto* cell = static_cast<PrizeShareCell*>(tableView.dequeueReusableCellWithIdentifier(identifier));
    if (!cell)
        cell = PrizeShareCell::loadFromNib(identifier);
    cell->setDelegate(kit::sharedFrom(this));
    const kit::Value item = pager_.rows().at(indexPath.row);
    if (cell->shareBtn) {
        // The tag is the row plus 10, so row 3 gets 13. It is set again on each pass because a
        // reused cell still carries the tag of its former row.
        cell->shareBtn->setTag(indexPath.row + 10);
        cell->shareBtn->setHidden(true);
    }
    cell->showActivity(item, QStringLiteral("defaultPerson.png"));
    return cell;
}

double MyShareViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    return kRowHeight;
}

double MyShareViewController::heightForHeaderInSection(kit::TableView&, int)
{
    return 1;
}

double MyShareViewController::heightForFooterInSection(kit::TableView&, int)
{
    return 1;
}

void MyShareViewController::didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    // Rows open nothing; the highlight is just taken off again.
    tableView.deselectRowAtIndexPath(indexPath, true);
}
