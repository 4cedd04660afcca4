/*
 * Builds a prize-share row, fills it from an activity and passes presses of its share button on. A
 * cell comes from loadFromNib(), which runs the layout before wiring the tap, since the
 * constructor alone leaves the outlets empty. The cell does not know its row: it hands over the
 * button, whose tag the list has set.
 */
#include "Wallet/Shares/PrizeShareCell.h"

#include "AppShell/Widgets/UnitTypeStrip.h"
#include "AppShell/Helpers/CellText.h"
#include "AppShell/Style/AppStyle.h"
#include "Wallet/Shares/SharesStyle.h"
#include "Wallet/WalletLayout.h"
#include "kit/ui/Tap.h"

PrizeShareCell* PrizeShareCell::loadFromNib(const QString& reuseIdentifier)
{
    auto* cell = new PrizeShareCell(reuseIdentifier);
    buildPrizeShareCell(cell);
    kit::onTap(cell->shareBtn, cell, &PrizeShareCell::shareAction);
    return cell;
}

PrizeShareCell::PrizeShareCell(const QString& reuseIdentifier) : kit::TableViewCell(Style::Default, reuseIdentifier) {}

void PrizeShareCell::shareAction(kit::Button* sender)
{
    // The delegate is held weakly: locking keeps it alive during the call, and a press after it
    // has gone does nothing.
    if (const auto delegate = delegate_.lock())
        delegate->prizeShareCellShare(this, sender);
}

void PrizeShareCell::showActivity(const kit::Value& item, const QString& placeholder)
{
    // The outlets are QPointers, null before the layout has run and after a widget is deleted,
    // hence the checks.
    if (buildingName)
        buildingName->setText(CellText::changeString(item["title"]));
    if (Prize)
        Prize->setText(CellText::changeString(item["award"]));
    if (looknumlabel)
        looknumlabel->setText(CellText::changeString(item["looknum"]));
    // The picture from the server root and the path; without a path the placeholder stays.
    UnitTypeStrip::showPicture(buildingImage, item["imgrul"], placeholder, CellText::EmptyRule::Standard);
}

void buildPrizeShareCell(PrizeShareCell* cell)
{
    cell->setFrame(QRectF(0, 0, 320, PrizeShareCell::kRowHeight));
    cell->setBackgroundColor(AppStyle::Colour::white);
    kit::View* c = cell->contentView();
    // Ends at 103, which leaves the same 10 below the picture as above it in the 113 high row.
    cell->buildingImage = UnitTypeStrip::picture(c, QRectF(10, 10, 120, 93));
    cell->buildingName = AppStyle::label(c, QRectF(140, 12, 170, 22), SharesStyle::rowProject());
    AppStyle::label(c, QRectF(140, 42, 40, 20), SharesStyle::rowCaption(), QStringLiteral("奖品："));
    cell->Prize = AppStyle::label(c, QRectF(180, 42, 130, 20), SharesStyle::rowPrize());
    AppStyle::label(c, QRectF(140, 70, 70, 20), SharesStyle::rowCaption(), QStringLiteral("浏览次数："));
    cell->looknumlabel = AppStyle::label(c, QRectF(210, 70, 40, 20), SharesStyle::rowCount());
    // Ends at 310, level with the name and 10 short of the row's width. It starts at 250, where
    // the count's label stops, so widening that label would run under the button.
    cell->shareBtn = WalletLayout::framedRowButton(c, QRectF(250, 66, 60, 28), QStringLiteral("分享"));
}
