#include "Map/PriceCell.h"

#include "AppShell/Style/AppStyle.h"
#include "kit/ui/Image.h"
#include "kit/ui/Window.h"

PriceCell::PriceCell() : kit::TableViewCell(Style::Default, QStringLiteral("PriceCell"))
{
    setSelectionStyle(SelectionStyle::None);
    const double width = kit::Window::screenSize().width();
    AppStyle::label(contentView(), QRectF(15, 0, 120, 40), AppStyle::text(15, AppStyle::Colour::body),
                    QStringLiteral("单价（元/㎡）"));
    label_price = AppStyle::label(contentView(), QRectF(130, 0, width - 170, 40),
                                  AppStyle::text(14, AppStyle::Colour::detail, Qt::AlignRight | Qt::AlignVCenter));
    arrow = new kit::ImageView(QRectF(width - 28, 16.5, 12, 7));
    arrow->setImage(kit::Image::named(QStringLiteral("down_arrow")));
    arrow->setTag(kArrowTag);
    contentView()->addSubview(arrow);
}
