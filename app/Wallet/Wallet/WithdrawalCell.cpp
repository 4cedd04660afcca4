#include "Wallet/Wallet/WithdrawalCell.h"

#include "AppShell/Helpers/CellText.h"
#include "AppShell/Style/AppStyle.h"
#include "Wallet/Wallet/BillItem.h"
#include "kit/ui/Image.h"
#include "kit/ui/Tap.h"

using kit::Value;

WithdrawalCell* WithdrawalCell::loadFromNib(const QString& reuseIdentifier)
{
    auto* cell = new WithdrawalCell(reuseIdentifier);
    buildWithdrawalCell(cell);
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
    btn_select->setSelected(select);
    btn_select->setTag(tag);
}

void WithdrawalCell::selectClick(kit::Button* sender)
{
    sender->setSelected(!sender->isSelected());
    if (const auto delegate = delegate_.lock())
        delegate->addMemoney(sender->isSelected(), idlabel->text(), sender->tag());
}

void buildWithdrawalCell(WithdrawalCell* cell)
{
    cell->setFrame(QRectF(0, 0, 320, WithdrawalCell::kRowHeight));
    cell->setBackgroundColor(AppStyle::Colour::white);
    cell->setSelectionStyle(kit::TableViewCell::SelectionStyle::None);
    kit::View* c = cell->contentView();
    auto* choice = new kit::Button(QRectF(5, 2, 40, 40));
    choice->setImage(kit::Image::named(QStringLiteral("uncheck_icon.png")));
    choice->setImage(kit::Image::named(QStringLiteral("check_icon.png")), kit::Control::Selected);
    choice->setImage(kit::Image::named(QStringLiteral("check_icon.png")),
                     kit::Control::Selected | kit::Control::Highlighted);
    c->addSubview(choice);
    cell->btn_select = choice;
    cell->business = AppStyle::label(c, QRectF(45, 0, 145, 44), AppStyle::text(14, AppStyle::Colour::body));
    cell->incometype = AppStyle::label(c, QRectF(190, 0, 36, 44), AppStyle::text(13, AppStyle::Colour::accent));
    cell->incomemoney = AppStyle::label(c, QRectF(226, 0, 84, 44),
                                        AppStyle::text(14, AppStyle::Colour::price, Qt::AlignRight | Qt::AlignVCenter));
    cell->idlabel = AppStyle::label(c, QRectF(0, 0, 0, 0), AppStyle::text(1));
    cell->idlabel->setHidden(true);
}
