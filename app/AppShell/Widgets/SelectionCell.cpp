/*
 * Builds the row in code: loadFromNib() sizes it, adds a styled label and sets it as lb(), which
 * the constructor alone leaves null.
 */
#include "SelectionCell.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Widgets/WidgetsStyle.h"
#include "kit/ui/Label.h"

const QString SelectionCell::kReuseIdentifier = QStringLiteral("SelectionCell");

SelectionCell::SelectionCell(Style style, const QString& reuseIdentifier) : kit::TableViewCell(style, reuseIdentifier)
{
}

SelectionCell* SelectionCell::loadFromNib()
{
    auto* cell = new SelectionCell(Style::Default, kReuseIdentifier);
    cell->setFrame(QRectF(0, 0, 320, 44));
    auto* label = new kit::Label(QRectF(15, 0, 290, 44));
    label->setFont(WidgetsStyle::selectionRow().font);
    label->setTextColor(WidgetsStyle::selectionRow().colour);
    // The label leaves 15 free on both sides of the 320 and stretches with the row.
    label->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight);
    cell->contentView()->addSubview(label);
    cell->setLb(label);
    return cell;
}
