/*
 * Places a favourite row's picture and labels at fixed coordinates, leaving the row height and the
 * position of the combined line to the caller. The outlets are stored on the cell, so this runs
 * before the row is filled.
 */
#include "User/MyLists/FavouriteRowCell.h"

#include "AppShell/Widgets/UnitTypeStrip.h"
#include "AppShell/Style/AppStyle.h"
#include "User/MyLists/MyListsStyle.h"

void buildFavouriteRowCell(FavouriteRowCell* cell, double rowHeight, double discountLineY)
{
    cell->setFrame(QRectF(0, 0, 320, rowHeight));
    cell->setBackgroundColor(AppStyle::Colour::white);
    kit::View* c = cell->contentView();
    const auto muted = MyListsStyle::factCaption();
    const auto body = MyListsStyle::fact();
    const auto discount = MyListsStyle::discount();
    cell->picImage = UnitTypeStrip::picture(c, QRectF(10, 10, 100, 85));
    cell->nameLab = AppStyle::label(c, QRectF(120, 8, 120, 20), MyListsStyle::rowName());
    cell->priceLab = AppStyle::label(c, QRectF(220, 8, 90, 20), MyListsStyle::rowPrice());
    // Right alignment ends the price at x 310 (220 + 90), the edge the layout line and the
    // combined line also keep.
    cell->priceLab->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The captions never change, so they get no outlet.
    AppStyle::label(c, QRectF(120, 32, 34, 18), muted, QStringLiteral("建面"));
    cell->built_areaLab = AppStyle::label(c, QRectF(152, 32, 66, 18), body);
    AppStyle::label(c, QRectF(220, 32, 34, 18), muted, QStringLiteral("套内"));
    cell->get_areaLab = AppStyle::label(c, QRectF(252, 32, 66, 18), body);
    cell->spreadLab = AppStyle::label(c, QRectF(120, 52, 190, 18), body);
    cell->full_payment_discountLab = AppStyle::label(c, QRectF(120, 72, 90, 18), discount);
    cell->mortgage_discountLab = AppStyle::label(c, QRectF(210, 72, 100, 18), discount);
    // Begins at x 10 beneath the picture, which ends at y 95 (10 + 85); a smaller discountLineY
    // would run into it.
    cell->money_discountLab = AppStyle::label(c, QRectF(10, discountLineY, 300, 18), discount);
}
