/*
 * Fills a bill row in one of two modes that share the same labels. Each load method moves the
 * labels for its mode, sets the texts through BillItem and shows or hides the name and project.
 */
#include "Wallet/Wallet/MyBillCell.h"

#include "AppShell/Helpers/CellText.h"
#include "Wallet/Wallet/BillItem.h"

using kit::Value;

// Cells should come from here: the constructor alone leaves the outlets null, and the load methods
// use them unchecked.
MyBillCell* MyBillCell::loadFromNib(const QString& reuseIdentifier)
{
    auto* cell = new MyBillCell(reuseIdentifier);
    buildMyBillCell(cell);
    return cell;
}

MyBillCell::MyBillCell(const QString& reuseIdentifier) : kit::TableViewCell(Style::Default, reuseIdentifier) {}

void MyBillCell::loadDatas(const Value& item)
{
    // Anything but a dictionary is read as an empty one, so a bad item still gives a row, with
    // "--" as its amount.
    const Value row = item.isDictionary() ? item : Value::dictionary();
    layoutMyBillCell(this, false);
    userNane->setHidden(false);
    path->setHidden(false);
    userNane->setText(BillItem::nameLine(row));
    path->setText(CellText::changeString(row[QStringLiteral("business")]));
    billDate->setText(BillItem::billDate(row[QStringLiteral("incometime")]));
    billYype->setText(BillItem::incomeTypeText(row[QStringLiteral("incometype")]));
    money->setText(BillItem::moneyText(row[QStringLiteral("incomemoney")]));
}

void MyBillCell::loadBillRecordDatas(const Value& record)
{
    const Value row = record.isDictionary() ? record : Value::dictionary();
    layoutMyBillCell(this, true);
    money->setText(BillItem::moneyText(row[QStringLiteral("incomemoney")]));
    billYype->setText(BillItem::recordStateText(row[QStringLiteral("state")]));
    billDate->setText(BillItem::recordDate(row[QStringLiteral("incometime")]));
    RUserLab->setText(QStringLiteral("支付宝账户"));
    // In record mode the account caption and the state take the places of these two labels, at
    // (15, 10) and (15, 38); left visible, their texts would overlap.
    userNane->setHidden(true);
    path->setHidden(true);
}
