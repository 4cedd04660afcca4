/*
 * Lays out an entry row: a picture, a name and an arrow held 15 from the right edge, each stored
 * in the cell's outlets.
 */
#include "User/MyPages/MyItemTableViewCell.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/PageWidth.h"
#include "User/MyPages/MyPagesStyle.h"

void buildMyItemTableViewCell(MyItemTableViewCell* cell)
{
    const double width = AppStyle::Page::width();
    cell->setFrame(QRectF(0, 0, width, AppStyle::Metric::rowHeight));
    cell->setBackgroundColor(AppStyle::Colour::white);
    kit::View* content = cell->contentView();
    cell->imgView_head = new kit::ImageView(QRectF(15, 11, 22, 22));
    content->addSubview(cell->imgView_head);
    cell->label_name =
        AppStyle::label(content, QRectF(50, 0, 200, AppStyle::Metric::rowHeight), MyPagesStyle::itemRow());
    // The fixed y offsets centre the views in a row 44 high (15 + 14 + 15); unlike the label, they
    // don't follow a change of rowHeight.
    cell->imgView_arrow = new kit::ImageView(QRectF(width - 23, 15, 8, 14));
    cell->imgView_arrow->setImage(kit::Image::named(QStringLiteral("my_arrow")));
    content->addSubview(cell->imgView_arrow);
}
