/*
 * Builds a 320 by 113 row with one picture and seven labels. loadFromNib creates the cell under
 * the default identifier and runs buildMarksHouseCell, which creates the views and points the
 * outlets at them. A cell made straight through the constructor has null outlets until that
 * function has run.
 */
#include "House/MarksHouseCell.h"

#include "AppShell/Style/AppStyle.h"
#include "House/HouseStyle.h"

const QString MarksHouseCell::kReuseIdentifier = QStringLiteral("MarksHouseCellIdentifier");

MarksHouseCell* MarksHouseCell::loadFromNib()
{
    auto* cell = new MarksHouseCell();
    buildMarksHouseCell(cell);
    return cell;
}

MarksHouseCell::MarksHouseCell(const QString& reuseIdentifier) : kit::TableViewCell(Style::Default, reuseIdentifier) {}

void buildMarksHouseCell(MarksHouseCell* cell)
{
    cell->setFrame(QRectF(0, 0, 320, 113));
    kit::View* content = cell->contentView();
    cell->picImage = new kit::ImageView(QRectF(10, 14, 100, 85));
    content->addSubview(cell->picImage);
    // Takes just the font from a style, so the colours in HouseStyle are not applied to these
    // labels.
    const auto label = [content](const QRectF& frame, const QFont& font) {
        auto* view = new kit::Label(frame);
        view->setFont(font);
        content->addSubview(view);
        return view;
    };
    // The text column starts at x 120, 10 points right of the picture's edge (10 + 100), and ends
    // at 310.
    cell->nameLab = label(QRectF(120, 10, 190, 22), HouseStyle::markedName().font);
    cell->priceLab = label(QRectF(120, 34, 90, 18), HouseStyle::markedPrice().font);
    cell->timeLab = label(QRectF(215, 34, 95, 18), AppStyle::Font::caption());
    cell->addressLab = label(QRectF(120, 54, 190, 18), AppStyle::Font::caption());
    // Three labels of 60 points share the last line with gaps of 5: 120 to 180, 185 to 245, 250 to
    // 310.
    cell->youhuiLab = label(QRectF(120, 74, 60, 18), AppStyle::Font::caption());
    cell->xuqiuLab = label(QRectF(185, 74, 60, 18), AppStyle::Font::caption());
    cell->saleNumLab = label(QRectF(250, 74, 60, 18), AppStyle::Font::caption());
}
