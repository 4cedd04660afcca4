/*
 * Loads the commission bill, shows its balance and items, and opens the withdrawal and records
 * screens. viewDidLoad sends the request, and getBillList replaces the stored bill, the arrived
 * flag and the balance together before it reloads the table. The table callbacks read their rows
 * straight from that stored bill. A successful withdrawal comes back through withdrawSuccess,
 * which sends the same request again.
 */
#include "Wallet/Wallet/MyBillViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Hud.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVHttpClientRecordsEndpoints.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "Wallet/Wallet/BillItem.h"
#include "Wallet/Wallet/MyBillCell.h"
#include "Wallet/Wallet/RecordViewController.h"
#include "kit/foundation/Guarded.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Tap.h"

using kit::Value;

const QString MyBillViewController::kTitle = QStringLiteral("我的账单");
const QString MyBillViewController::kNoBalanceText = QStringLiteral("余额为0，无法提现");
const QString MyBillViewController::kFailureText = QStringLiteral("加载失败");

MyBillViewController::MyBillViewController() = default;

void MyBillViewController::loadView()
{
    buildMyBillViewController(this);
}

void MyBillViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    requestBill();
    kit::onTap(withdrawalBtn, this, &MyBillViewController::withdrawalBtnPressed);
    // Until a bill arrives the stored one is an empty dictionary, so the table gets a count of
    // zero and asks for no cells.
    mainTable->setDataSource(this);
    mainTable->setDelegate(this);
    AppStyle::dressPushedScreen(this, kTitle, 120);
    kit::onTap(recordBtn, this, &MyBillViewController::rightButtonPressed);
    navigationItem().setRightBarButtonItem(kit::BarButtonItem::withCustomView(recordBtn));
}

void MyBillViewController::requestBill()
{
    auto client = QVHttpClientWith<QVHttpClientRecordsEndpoints>::make();
    // Kept in a local until the post below, since the client holds its delegate weakly until the
    // request takes it.
    const auto delegate = QVReplyBlock::make(QVHttpClientDlegate::Callback::getBillListWithStatus, this,
                                             [this](bool status, const Value& result) { getBillList(status, result); });
    client->setDelegate(delegate);
    // Asks for page 1 with ten items; this screen requests no later page.
    client->postMyBillListWithCurrentpage(1, 10);
    AppStyle::Hud::progress(QStringLiteral("加载中..."));
}

void MyBillViewController::getBillList(bool status, const Value& result)
{
    // A failure keeps the bill and the balance as they were.
    const QVReplyCheck reply = QVReplyCheck::take(status, result, {.failureText = kFailureText});
    if (!reply)
        return;
    // A good reply whose data is no dictionary still counts as an arrived bill: it has no rows and
    // its balance is not known.
    billList_ = reply.data().isDictionary() ? reply.data() : Value::dictionary();
    billArrived_ = true;
    // Zero and not known are kept apart here, and withdrawalBtnPressed relies on it: a balance of
    // 0 blocks the withdrawal, while a missing one shows "--" and lets it open.
    balance_ = BillItem::amount(billList_[QStringLiteral("balance")]);
    balance->setText(BillItem::moneyText(billList_[QStringLiteral("balance")]));
    mainTable->reloadData();
}

void MyBillViewController::withdrawalBtnPressed(kit::Button*)
{
    // Nothing to take out: no bill yet (the panel reads ￥0.00), or a balance of nothing. A balance
    // the bill does not give is no zero: the withdrawal lists the items themselves.
    if (!billArrived_ || (balance_ && *balance_ <= kit::Money())) {
        AppStyle::Hud::failure(kNoBalanceText);
        return;
    }
    auto withdrawal = std::make_shared<MyWithdrawalViewController>();
    // Set before the push, so that the withdrawal screen can report its success here from the
    // start.
    withdrawal->setDelegate(kit::sharedFrom(this));
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(withdrawal, true);
}

void MyBillViewController::rightButtonPressed(kit::Button*)
{
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(std::make_shared<RecordViewController>(), true);
}

// The old balance and items stay on show until the new reply arrives, and remain if that request
// fails.
void MyBillViewController::withdrawSuccess()
{
    requestBill();
}

int MyBillViewController::numberOfRowsInSection(kit::TableView&, int)
{
    return static_cast<int>(BillItem::items(billList_).count());
}

kit::TableViewCell* MyBillViewController::cellForRowAtIndexPath(kit::TableView& tableView,
                                                                const kit::IndexPath& indexPath)
{
    const QString identifier = QStringLiteral("cell");
    // The cast holds because this method is the one place that makes cells for the table, and each
    // is a MyBillCell under the same identifier. Another kind of cell needs an identifier of its
    // own.
    auto* cell = static_cast<MyBillCell*>(tableView.dequeueReusableCellWithIdentifier(identifier));
    if (!cell)
        cell = MyBillCell::loadFromNib(identifier);
    // The row is in range because numberOfRowsInSection counts this same list. Any change to
    // billList_ therefore has to be followed by a reload, as in getBillList.
    cell->loadDatas(BillItem::items(billList_).at(indexPath.row));
    return cell;
}

double MyBillViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    return MyBillCell::kRowHeight;
}

double MyBillViewController::heightForHeaderInSection(kit::TableView&, int)
{
    return 1;
}

void MyBillViewController::didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    // Rows lead nowhere, so a tap only clears the selection.
    tableView.deselectRowAtIndexPath(indexPath, true);
}
