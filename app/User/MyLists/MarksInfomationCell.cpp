/*
 * Creates a row with a picture, a title and a short note at fixed positions. loadFromNib runs the
 * layout right after construction, since the constructor alone leaves the outlets null.
 */
#include "User/MyLists/MarksInfomationCell.h"

#include "AppShell/Widgets/UnitTypeStrip.h"
#include "AppShell/Style/AppStyle.h"
#include "User/MyLists/MyListsStyle.h"

const QString MarksInfomationCell::kReuseIdentifier = QStringLiteral("MarksInfomationCell");

MarksInfomationCell* MarksInfomationCell::loadFromNib(const QString& reuseIdentifier)
{
    auto* cell = new MarksInfomationCell(reuseIdentifier);
    buildMarksInfomationCell(cell);
    return cell;
}

MarksInfomationCell::MarksInfomationCell(const QString& reuseIdentifier)
    : kit::TableViewCell(Style::Default, reuseIdentifier)
{
}

void buildMarksInfomationCell(MarksInfomationCell* cell)
{
    cell->setFrame(QRectF(0, 0, 320, 113));
    cell->setBackgroundColor(AppStyle::Colour::white);
    kit::View* c = cell->contentView();
    cell->picImage = UnitTypeStrip::picture(c, QRectF(10, 10, 100, 85));
    cell->titleLab = AppStyle::label(c, QRectF(120, 10, 190, 20), MyListsStyle::rowName());
    // Same left and right edges as the title, x 120 to 310 (120 + 190).
    cell->contentLab = AppStyle::label(c, QRectF(120, 36, 190, 60), MyListsStyle::rowNote());
    // Three lines share the 60 points of height, 20 each; allowing more needs a taller label.
    cell->contentLab->setNumberOfLines(3);
}
