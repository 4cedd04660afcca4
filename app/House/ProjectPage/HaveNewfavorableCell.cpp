/*
 * Builds a one-row cell for a 320-point width: the title spans 10 to 240 and the count 240 to 310,
 * leaving 10 points at both edges. The texts are left for the caller to set.
 */
#include "House/ProjectPage/HaveNewfavorableCell.h"
#include "House/ProjectPage/ProjectPageStyle.h"

#include "AppShell/Style/AppStyle.h"

HaveNewfavorableCell* HaveNewfavorableCell::loadFromNib(const QString& reuseIdentifier)
{
    return new HaveNewfavorableCell(reuseIdentifier);
}

HaveNewfavorableCell::HaveNewfavorableCell(const QString& reuseIdentifier)
    : kit::TableViewCell(Style::Default, reuseIdentifier)
{
    setFrame(QRectF(0, 0, 320, AppStyle::Metric::rowHeight));
    title =
        AppStyle::label(contentView(), QRectF(10, 0, 230, AppStyle::Metric::rowHeight), ProjectPageStyle::offerTitle());
    number =
        AppStyle::label(contentView(), QRectF(240, 0, 70, AppStyle::Metric::rowHeight), ProjectPageStyle::offerCount());
}
