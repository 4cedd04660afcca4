/*
 * Gives card rows their shared look: a default height of 44 whatever the model, and a frame on the
 * view tagged kCardTag, if there is one.
 */
#include "QVBaseTableViewCell.h"

#include "AppShell/Style/AppStyle.h"
#include "kit/ui/Font.h"

QVBaseTableViewCell::QVBaseTableViewCell(const QString& reuseIdentifier)
    : kit::TableViewCell(Style::Default, reuseIdentifier)
{
}

double QVBaseTableViewCell::getCellHeightWithModel(const kit::Value&)
{
    return 44;
}

void QVBaseTableViewCell::awakeFromNib()
{
    if (kit::View* card = contentView()->viewWithTag(kCardTag)) {
        // A copy is changed and set back, so the card's other layer settings survive.
        kit::Layer layer = card->layer();
        layer.borderWidth = 1;
        layer.borderColor = AppStyle::Colour::cellBorder;
        layer.cornerRadius = 4;
        layer.masksToBounds = true;
        card->setLayer(layer);
    }
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(AppStyle::Colour::clear);
}
