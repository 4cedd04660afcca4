#include "House/ProjectPage/HaveNewfavorableCell.h"

#include "AppShell/Style/AppStyle.h"

HaveNewfavorableCell* HaveNewfavorableCell::loadFromNib(const QString& reuseIdentifier)
{
    return new HaveNewfavorableCell(reuseIdentifier);
}

HaveNewfavorableCell::HaveNewfavorableCell(const QString& reuseIdentifier)
    : kit::TableViewCell(Style::Default, reuseIdentifier)
{
    setFrame(QRectF(0, 0, 320, AppStyle::Metric::rowHeight));
    title = AppStyle::label(contentView(), QRectF(10, 0, 230, AppStyle::Metric::rowHeight),
                            AppStyle::text(14, AppStyle::Colour::body));
    number = AppStyle::label(contentView(), QRectF(240, 0, 70, AppStyle::Metric::rowHeight),
                             {AppStyle::Font::price(13), AppStyle::Colour::price, Qt::AlignRight | Qt::AlignVCenter});
}
