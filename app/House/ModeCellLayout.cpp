/*
 * Lays out a row 320 points wide: the total price with its unit and a right-aligned label on top,
 * two labels under them, then a two-line feature text beside the calculator button. buildModeCell
 * creates the views and stores them in the cell's outlets, so it has to run before code that fills
 * those outlets. A tap on the button goes back to the cell's calculatorAction.
 */
#include "ModeCell.h"

#include "AppShell/AppStyle.h"
#include "kit/ui/Font.h"

namespace {

kit::Label* label(kit::View* parent, const QRectF& frame, const QFont& font, const QColor& colour)
{
    auto* view = new kit::Label(frame);
    view->setFont(font);
    view->setTextColor(colour);
    view->setBackgroundColor(AppStyle::Colour::clear);
    parent->addSubview(view);
    return view;
}

}  // namespace

void buildModeCell(ModeCell* cell)
{
    cell->setFrame(QRectF(0, 0, 320, ModeCell::kRowHeight));
    cell->setBackgroundColor(AppStyle::Colour::white);
    kit::View* content = cell->contentView();

    // This caption's text is fixed, so no outlet keeps it.
    label(content, QRectF(10, 14, 36, 20), kit::Font::system(13), AppStyle::Colour::muted)
        ->setText(QStringLiteral("总价"));
    cell->label_total_price =
        label(content, QRectF(44, 8, 110, 30), kit::Font::boldSystem(22), AppStyle::Colour::price);
    // loadDatas puts the unit right after the figure.
    cell->layoutUnitText = QStringLiteral("万元");
    // x 120 lies inside the price label's frame (44 to 154), so this is just a starting position.
    cell->label_unit = label(content, QRectF(120, 16, 36, 18), kit::Font::system(13), AppStyle::Colour::muted);
    cell->label_unit->setText(cell->layoutUnitText);
    cell->label_sale_count = label(content, QRectF(180, 14, 130, 20), kit::Font::system(13), AppStyle::Colour::muted);
    cell->label_sale_count->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);

    cell->label_house_type = label(content, QRectF(10, 44, 180, 20), kit::Font::system(13), AppStyle::Colour::body);
    cell->label_area = label(content, QRectF(190, 44, 120, 20), kit::Font::system(13), AppStyle::Colour::body);
    cell->label_area->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // Ends at 254, which leaves 8 points before the button at 262.
    cell->label_feature = label(content, QRectF(10, 68, 244, 36), kit::Font::system(12), AppStyle::Colour::orange);
    cell->label_feature->setNumberOfLines(2);

    auto* calculator = new kit::Button(QRectF(262, 66, 48, 40));
    calculator->setImage(kit::Image::named(QStringLiteral("home_grid_calculator")));
    calculator->setBackgroundColor(AppStyle::Colour::clear);
    // The handler holds a QPointer, which turns null when the cell is destroyed, so a late tap
    // does nothing instead of reaching a dead cell.
    QPointer<ModeCell> guard(cell);
    calculator->addTarget(
        [guard](kit::Control& sender) {
            // The cast holds because this handler is registered on a kit::Button alone.
            if (guard)
                guard->calculatorAction(static_cast<kit::Button*>(&sender));
        },
        kit::Control::TouchUpInside);
    content->addSubview(calculator);
    cell->calculatorButton = calculator;
}
