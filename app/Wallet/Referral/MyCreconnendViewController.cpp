/*
 * Shows the referred customers page by page, with pager_ holding the rows and deciding which page
 * is wanted. The pager calls load with a request, load posts it, and the reply returns through
 * getMyrecommended to the same pager under the request's ticket. The table's data source methods
 * read only from the pager, so the screen keeps no second copy of the rows. Tapping a row opens
 * that customer's progress, and the bar button opens the bill.
 */
#include "Wallet/Referral/MyCreconnendViewController.h"

#include "AppShell/Helpers/CellText.h"
#include "AppShell/Stores/UserDefaultKeys.h"
#include "AppShell/Stores/UserDefaults.h"
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Hud.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVHttpClientReferralEndpoints.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "Wallet/Referral/RecommendInfoViewController.h"
#include "Wallet/Wallet/MyBillViewController.h"
#include "kit/foundation/Guarded.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Tap.h"

using kit::Value;

const QString MyCreconnendViewController::kTitle = QStringLiteral("全部客户");

MyCreconnendViewController::MyCreconnendViewController() = default;

void MyCreconnendViewController::loadView()
{
    buildMyCreconnendViewController(this);
}

void MyCreconnendViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    mainTable->setDataSource(this);
    mainTable->setDelegate(this);
    // Read before loadFirstPage below, because load sends both values with its request.
    usercode_ = UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::usercod);
    password_ = UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::password);
    AppStyle::dressPushedScreen(this, kTitle, 120);
    kit::onTap(commissionBtn, this, &MyCreconnendViewController::rightButtonPressed);
    // The layout creates the button, and only here is it put into the navigation bar.
    navigationItem().setRightBarButtonItem(kit::BarButtonItem::withCustomView(commissionBtn));
    // The pager must know its table and its loader before loadFirstPage, which needs the loader to
    // send the request for the first page.
    pager_.attach(mainTable, kit::guarded(this, [this](const PagedList::Request& request) { load(request); }));
    pager_.setEmptyText(QStringLiteral("还没有推荐过客户"));
    pager_.loadFirstPage();
}

void MyCreconnendViewController::headerRereshing()
{
    pager_.reload();
}

void MyCreconnendViewController::footerRereshing()
{
    pager_.loadMore();
}

void MyCreconnendViewController::load(const PagedList::Request& request)
{
    // Copied out on its own because the reply comes after this call has returned, when the request
    // reference may no longer be valid.
    const quint64 ticket = request.ticket;
    auto client = QVHttpClientWith<QVHttpClientReferralEndpoints>::make();
    const auto delegate = QVReplyBlock::make(
        QVHttpClientDlegate::Callback::getMyrecommended, this,
        [this, ticket](bool status, const Value& result) { getMyrecommended(ticket, status, result); });
    client->setDelegate(delegate);
    AppStyle::Hud::progress(QStringLiteral("加载中..."));
    // The username is read afresh for each request, while password_ and usercode_ keep the values
    // read in viewDidLoad. The page number and size come from the pager's request, so this method
    // never counts pages itself.
    client->postpMyrecommended(UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::username), password_,
                               request.page, request.pageSize, QString(), usercode_);
}

void MyCreconnendViewController::getMyrecommended(quint64 ticket, bool status, const Value& result)
{
    // The ticket goes back with the reply so that the pager can tell which request is being
    // answered. The reply's data is expected to be a dictionary; the outcome is left to the pager,
    // and nothing is stored here.
    QVReplyCheck::takePage(pager_, ticket, status, result, {.data = QVReplyShape::dictionary()});
}

void MyCreconnendViewController::rightButtonPressed(kit::Button*)
{
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(std::make_shared<MyBillViewController>(), true);
}

int MyCreconnendViewController::numberOfRowsInSection(kit::TableView&, int)
{
    // The count and the rows come from the same pager, which keeps indexPath.row within the rows
    // that cellForRowAtIndexPath and didSelectRowAtIndexPath read.
    return pager_.count();
}

kit::TableViewCell* MyCreconnendViewController::cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath)
{
    // A new cell is made for every call, as fillReferredCustomerRow adds its contents to a cell
    // that must still be empty.
    auto* cell = new kit::TableViewCell(kit::TableViewCell::Style::Value1, QStringLiteral("cell"));
    fillReferredCustomerRow(cell, pager_.rows().at(indexPath.row));
    return cell;
}

double MyCreconnendViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    return kRowHeight;
}

double MyCreconnendViewController::heightForHeaderInSection(kit::TableView&, int)
{
    return 0.1;
}

double MyCreconnendViewController::heightForFooterInSection(kit::TableView&, int)
{
    return 1;
}

void MyCreconnendViewController::didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    const Value row = pager_.rows().at(indexPath.row);
    auto detail = std::make_shared<RecommendInfoViewController>();
    // The id is turned into text for the detail screen, while htype is passed on as the server
    // sent it. Both are set before the push, so the screen has them when it loads.
    detail->setCid(CellText::textOf(row[QStringLiteral("id")]));
    detail->setHtype(row[QStringLiteral("htype")]);
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(detail, true);
}
