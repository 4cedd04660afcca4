/*
 * Loads one page of withdrawal records and shows it as a plain list. viewDidLoad sends the request
 * and connects the table; getBillRecord stores the reply's data in billList_ and reloads. The
 * table methods read the rows through records(), so the count and the cells come from the same
 * list.
 */
#include "Wallet/Wallet/RecordViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Hud.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVHttpClientRecordsEndpoints.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "Wallet/Wallet/MyBillCell.h"

using kit::Value;

const QString RecordViewController::kTitle = QStringLiteral("提现记录");
const QString RecordViewController::kFailureText = QStringLiteral("加载失败");

RecordViewController::RecordViewController() = default;

void RecordViewController::loadView()
{
    buildRecordViewController(this);
}

void RecordViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    auto client = QVHttpClientWith<QVHttpClientRecordsEndpoints>::make();
    const auto delegate =
        QVReplyBlock::make(QVHttpClientDlegate::Callback::getBillRecordWithStatus, this,
                           [this](bool status, const Value& result) { getBillRecord(status, result); });
    client->setDelegate(delegate);
    client->postBillRecordWithCurrentpage(1, 20);
    // The progress notice stays up while the request runs; on success getBillRecord puts its own
    // notice in place.
    AppStyle::Hud::progress(QStringLiteral("加载中..."));
    mainTable->setDataSource(this);
    mainTable->setDelegate(this);
    AppStyle::dressPushedScreen(this, kTitle, 120);
}

void RecordViewController::getBillRecord(bool status, const Value& result)
{
    const QVReplyCheck reply = QVReplyCheck::take(status, result, {.failureText = kFailureText});
    // After a refused reply billList_ is unchanged and the table is not reloaded.
    if (!reply)
        return;
    AppStyle::Hud::success(QStringLiteral("加载成功！"));
    billList_ = reply.data().isDictionary() ? reply.data() : Value::dictionary();
    mainTable->reloadData();
}

// Gives an empty array when "list" is missing or not an array. Before the first reply billList_ is
// an empty dictionary, so the table can ask for its rows at once and gets none.
Value RecordViewController::records() const
{
    const Value list = billList_[QStringLiteral("list")];
    return list.isArray() ? list : Value::array();
}

int RecordViewController::numberOfRowsInSection(kit::TableView&, int)
{
    return static_cast<int>(records().count());
}

kit::TableViewCell* RecordViewController::cellForRowAtIndexPath(kit::TableView& tableView,
                                                                const kit::IndexPath& indexPath)
{
    const QString identifier = QStringLiteral("cell");
    // The cast holds because this table's cells are created just below, all as MyBillCell.
    auto* cell = static_cast<MyBillCell*>(tableView.dequeueReusableCellWithIdentifier(identifier));
    if (!cell)
        cell = MyBillCell::loadFromNib(identifier);
    cell->loadBillRecordDatas(records().at(indexPath.row));
    return cell;
}

double RecordViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    return MyBillCell::kRowHeight;
}

double RecordViewController::heightForHeaderInSection(kit::TableView&, int)
{
    return 10;
}

void RecordViewController::didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    // Records open nothing; a tap only has its highlight removed.
    tableView.deselectRowAtIndexPath(indexPath, true);
}
