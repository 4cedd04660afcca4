#include "User/MyPages/SetTableViewCell.h"

#include "AppShell/Shell/AppConfig.h"
#include "AppShell/Style/AppStyle.h"
#include "kit/ui/Window.h"

void buildSetTableViewCell(SetTableViewCell* cell)
{
    const double width = kit::Window::screenSize().width();
    const double height = AppStyle::Metric::rowHeight;
    cell->setFrame(QRectF(0, 0, width, height));
    cell->setBackgroundColor(AppStyle::Colour::white);
    kit::View* content = cell->contentView();

    cell->label_title = AppStyle::label(content, QRectF(0, 0, width, height),
                                        AppStyle::text(15, AppStyle::Colour::price, Qt::AlignCenter));
    cell->imgView_right_arrow = new kit::ImageView(QRectF(width - 23, (height - 14) / 2, 8, 14));
    cell->imgView_right_arrow->setImage(kit::Image::named(QStringLiteral("my_arrow")));
    content->addSubview(cell->imgView_right_arrow);
    cell->label_tel_number = AppStyle::label(
        content, QRectF(width - 175, 0, 160, height),
        AppStyle::text(14, AppStyle::Colour::faint, Qt::AlignRight | Qt::AlignVCenter), AppConfig::kServiceHotline);
}
