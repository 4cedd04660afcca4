#include "House/ProjectPage/HaveNewfavorableCell.h"

#include "AppShell/Style/AppStyle.h"
#include "kit/ui/Font.h"

HaveNewfavorableCell* HaveNewfavorableCell::loadFromNib(const QString& reuseIdentifier)
{
    return new HaveNewfavorableCell(reuseIdentifier);
}

HaveNewfavorableCell::HaveNewfavorableCell(const QString& reuseIdentifier)
    : kit::TableViewCell(Style::Default, reuseIdentifier)
{
    setFrame(QRectF(0, 0, 320, AppStyle::Metric::rowHeight));
    title = new kit::Label(QRectF(10, 0, 230, AppStyle::Metric::rowHeight));
    title->setFont(kit::Font::system(14));
    title->setTextColor(AppStyle::Colour::body);
    contentView()->addSubview(title);
    number = new kit::Label(QRectF(240, 0, 70, AppStyle::Metric::rowHeight));
    number->setFont(kit::Font::system(13));
    number->setTextColor(AppStyle::Colour::price);
    number->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    contentView()->addSubview(number);
}
