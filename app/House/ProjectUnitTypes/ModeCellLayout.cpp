/*
 * Lays out a 320-point-wide row for a unit type on the cell it is handed: the total on top, layout
 * and area below it, then the features beside a calculator button. The labels that wait for data
 * go into the cell's own fields, while the caption and the unit get their text here.
 */
#include "House/ProjectUnitTypes/ModeCell.h"
#include "House/ProjectUnitTypes/ProjectUnitTypesStyle.h"

#include "AppShell/Style/AppStyle.h"
#include "kit/ui/Tap.h"

void buildModeCell(ModeCell* cell)
{
    cell->setFrame(QRectF(0, 0, 320, ModeCell::kRowHeight));
    cell->setBackgroundColor(AppStyle::Colour::white);
    kit::View* content = cell->contentView();

    AppStyle::label(content, QRectF(10, 14, 36, 20), ProjectUnitTypesStyle::figureNote())
        ->setText(QStringLiteral("总价"));
    cell->label_total_price = AppStyle::label(content, QRectF(44, 8, 110, 30), ProjectUnitTypesStyle::total());
    // loadDatas puts the unit right after the figure.
    cell->layoutUnitText = QStringLiteral("万元");
    // This place is provisional: the total's frame runs from 44 to 154, so it overlaps the unit at
    // 120 until the unit is moved to the figure's end.
    cell->label_unit = AppStyle::label(content, QRectF(120, 16, 36, 18), ProjectUnitTypesStyle::figureNote());
    cell->label_unit->setText(cell->layoutUnitText);
    cell->label_sale_count = AppStyle::label(content, QRectF(180, 14, 130, 20), ProjectUnitTypesStyle::figureNote());
    cell->label_sale_count->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);

    cell->label_house_type = AppStyle::label(content, QRectF(10, 44, 180, 20), ProjectUnitTypesStyle::fact());
    cell->label_area = AppStyle::label(content, QRectF(190, 44, 120, 20), ProjectUnitTypesStyle::fact());
    cell->label_area->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);

    cell->label_feature = AppStyle::label(content, QRectF(10, 68, 244, 36), ProjectUnitTypesStyle::features());
    cell->label_feature->setNumberOfLines(2);

    // The features' frame ends at 10 + 244 = 254, 8 points short of the button, so the two do not
    // overlap.
    auto* calculator = new kit::Button(QRectF(262, 66, 48, 40));
    calculator->setImage(kit::Image::named(QStringLiteral("home_grid_calculator")));
    calculator->setBackgroundColor(AppStyle::Colour::clear);
    kit::onTap(calculator, cell, &ModeCell::calculatorAction);
    content->addSubview(calculator);
    cell->calculatorButton = calculator;
}
