/*
 * Shows one withdrawable item and reports when its choice changes. A cell is laid out and
 * connected once in loadFromNib, filled for its row by loadDatas, and reports through selectClick.
 */
#include "Wallet/Wallet/WithdrawalCell.h"

#include "AppShell/Helpers/CellText.h"
#include "Wallet/Wallet/BillItem.h"
#include "kit/ui/Tap.h"

using kit::Value;

WithdrawalCell* WithdrawalCell::loadFromNib(const QString& reuseIdentifier)
{
    auto* cell = new WithdrawalCell(reuseIdentifier);
    buildWithdrawalCell(cell);
    // Connected after the layout has made the button, and once for each cell, since reuse only
    // calls loadDatas again.
    kit::onTap(cell->btn_select, cell, &WithdrawalCell::selectClick);
    return cell;
}

WithdrawalCell::WithdrawalCell(const QString& reuseIdentifier) : kit::TableViewCell(Style::Default, reuseIdentifier) {}

void WithdrawalCell::loadDatas(const Value& item, bool select, int tag)
{
    const Value row = item.isDictionary() ? item : Value::dictionary();
    business->setText(CellText::changeString(row[QStringLiteral("business")]));
    idlabel->setText(CellText::changeString(row[QStringLiteral("id")]));
    incometype->setText(BillItem::incomeTypeText(row[QStringLiteral("incometype")]));
    incomemoney->setText(BillItem::moneyText(row[QStringLiteral("incomemoney")]));
    // Set on each load, because a reused cell still holds the choice and tag of its former row.
    btn_select->setSelected(select);
    btn_select->setTag(tag);
}

void WithdrawalCell::selectClick(kit::Button* sender)
{
    // Flipped first, so the delegate hears the new choice; the id is read back from the hidden
    // label.
    sender->setSelected(!sender->isSelected());
    if (const auto delegate = delegate_.lock())
        delegate->addMemoney(sender->isSelected(), idlabel->text(), sender->tag());
}
