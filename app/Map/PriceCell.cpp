/*
 * Lays out the price row of the wish form from the page width, with the caption on the left, the
 * chosen band in the middle and the arrow at the right edge.
 */
#include "Map/PriceCell.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/PageWidth.h"
#include "kit/ui/Image.h"
#include "Map/MapStyle.h"

PriceCell::PriceCell() : kit::TableViewCell(Style::Default, QStringLiteral("PriceCell"))
{
    setSelectionStyle(SelectionStyle::None);
    const double width = AppStyle::Page::width();
    AppStyle::label(contentView(), QRectF(15, 0, 120, 40), MapStyle::formCaption(), QStringLiteral("单价（元/㎡）"));
    // The label ends at 130 + width - 170 = width - 40, which leaves 12 points before the arrow at
    // width - 28.
    label_price = AppStyle::label(contentView(), QRectF(130, 0, width - 170, 40), MapStyle::formChoice());
    arrow = new kit::ImageView(QRectF(width - 28, 16.5, 12, 7));
    arrow->setImage(kit::Image::named(QStringLiteral("down_arrow")));
    arrow->setTag(kArrowTag);
    contentView()->addSubview(arrow);
}
