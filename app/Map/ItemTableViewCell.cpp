/*
 * Draws one row of a vertical timeline and fills it for its place in the list. The constructor
 * fixes the geometry once; configure then sets the marker, the line pieces and the text, and has
 * to run for each row shown, since the constructor leaves the marker without a picture.
 */
#include "Map/ItemTableViewCell.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/PageWidth.h"
#include "kit/ui/Image.h"
#include "Map/MapStyle.h"

namespace {

constexpr double kStepTimelineX = 22;
constexpr double kStepMarkerSize = 14;

}  // namespace

ItemTableViewCell::ItemTableViewCell(const QString& reuseIdentifier)
    : kit::TableViewCell(Style::Default, reuseIdentifier)
{
    setSelectionStyle(SelectionStyle::None);
    const double width = AppStyle::Page::width();
    // Everything on the timeline is measured from the row's middle. With a height of 64 the middle
    // is 32, so the upper line runs from 0 to 25, the marker from 25 to 39 and the lower line from
    // 39 to 64, and neighbouring rows meet without a gap.
    const double middle = kHeight / 2;
    kit::View* content = contentView();
    img_lineTop = new kit::ImageView(QRectF(kStepTimelineX - 1, 0, 2, middle - kStepMarkerSize / 2));
    img_lineTop->setImage(kit::Image::named(QStringLiteral("line_plan_line")));
    content->addSubview(img_lineTop);
    img_lineBottom =
        new kit::ImageView(QRectF(kStepTimelineX - 1, middle + kStepMarkerSize / 2, 2, middle - kStepMarkerSize / 2));
    img_lineBottom->setImage(kit::Image::named(QStringLiteral("line_plan_line")));
    content->addSubview(img_lineBottom);
    img_arrow = new kit::ImageView(
        QRectF(kStepTimelineX - kStepMarkerSize / 2, middle - kStepMarkerSize / 2, kStepMarkerSize, kStepMarkerSize));
    content->addSubview(img_arrow);
    const double textX = kStepTimelineX + 20;
    label_title = AppStyle::label(content, QRectF(textX, 6, width - textX - 12, kHeight - 12), MapStyle::routeStep());
    label_title->setNumberOfLines(3);
}

void ItemTableViewCell::configure(int row, int count, const QString& text)
{
    // In a list of one, row 0 is both first and last; it is treated as the first, so it gets the
    // red marker and keeps its lower line.
    const bool last = row == count - 1 && row != 0;
    // Both line pieces are set on each call, not just hidden when needed, so a reused cell doesn't
    // keep the state of its former row.
    img_lineTop->setHidden(row == 0);
    img_lineBottom->setHidden(last);
    const QString marker = row == 0 ? QStringLiteral("line_plan_red")
        : last                      ? QStringLiteral("line_plan_green")
                                    : QStringLiteral("line_plan_gray");
    img_arrow->setImage(kit::Image::named(marker));
    img_arrow->setObjectName(marker);
    label_title->setText(text);
}
