/*
 * Lays out a 40-point-high row from the page width: the shared tick and caption at the left, the
 * district label from x 100, and the arrow at the right edge. The label ends at width - 40, which
 * leaves 12 points before the arrow.
 */
#include "Map/HandLocationCell.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/PageWidth.h"
#include "Map/LocationCell.h"
#include "kit/ui/Image.h"
#include "Map/MapStyle.h"

HandLocationCell::HandLocationCell() : kit::TableViewCell(Style::Default, QStringLiteral("HandLocationCell"))
{
    setSelectionStyle(SelectionStyle::None);
    const double width = AppStyle::Page::width();
    btn_select = addPlaceRowTick(contentView(), QStringLiteral("选择区域"));
    label_zone = AppStyle::label(contentView(), QRectF(100, 0, width - 140, 40), MapStyle::formChoice());
    arrow = new kit::ImageView(QRectF(width - 28, 16.5, 12, 7));
    arrow->setImage(kit::Image::named(QStringLiteral("down_arrow")));
    arrow->setTag(kArrowTag);
    contentView()->addSubview(arrow);
}
