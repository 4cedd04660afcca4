/*
 * Lays out a settings row at the page width and the standard row height, and fills the three
 * outlets, which initViewWithIndexPath uses without null checks.
 */
#include "User/MyPages/SetTableViewCell.h"

#include "AppShell/Shell/AppConfig.h"
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/PageWidth.h"
#include "User/MyPages/MyPagesStyle.h"

void buildSetTableViewCell(SetTableViewCell* cell)
{
    const double width = AppStyle::Page::width();
    const double height = AppStyle::Metric::rowHeight;
    cell->setFrame(QRectF(0, 0, width, height));
    cell->setBackgroundColor(AppStyle::Colour::white);
    kit::View* content = cell->contentView();

    cell->label_title = AppStyle::label(content, QRectF(0, 0, width, height), MyPagesStyle::signOutRow());
    // Ends 15 from the right edge (23 - 8) and is centred in height.
    cell->imgView_right_arrow = new kit::ImageView(QRectF(width - 23, (height - 14) / 2, 8, 14));
    cell->imgView_right_arrow->setImage(kit::Image::named(QStringLiteral("my_arrow")));
    content->addSubview(cell->imgView_right_arrow);
    // Keeps the same 15 at the right: 175 - 160.
    cell->label_tel_number = AppStyle::label(content, QRectF(width - 175, 0, 160, height), MyPagesStyle::hotline(),
                                             AppConfig::kServiceHotline);
}
