#include "FilterTabBar.h"

#include "kit/ui/Font.h"

kit::Button* makeFilterTab(kit::View* bar, int index, const QString& title, kit::Label** label, kit::ImageView** arrow)
{
    const double width = bar->frame().width() / 3;
    const double height = bar->frame().height();
    auto* button = new kit::Button(QRectF(width * index, 0, width, height), kit::Button::Type::Custom);
    button->setBackgroundColor(QColor(255, 255, 255));
    *label = new kit::Label(QRectF(6, 4, width - 30, height - 8));
    (*label)->setFont(kit::Font::system(14));
    (*label)->setTextColor(kit::rgb(60, 60, 60));
    (*label)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    (*label)->setText(title);
    button->addSubview(*label);
    *arrow = new kit::ImageView(QRectF(width - 20, (height - 6) / 2, 10, 6));
    (*arrow)->setImage(kit::Image::named(QStringLiteral("down_select_n.png")));
    button->addSubview(*arrow);
    bar->addSubview(button);
    return button;
}

void addFilterTabDividers(kit::View* bar)
{
    const double width = bar->frame().width() / 3;
    const double height = bar->frame().height();
    for (int index : {1, 2}) {
        auto* divider = new kit::View(QRectF(width * index - 0.5, height / 4, 1, height / 2));
        divider->setBackgroundColor(kit::rgb(225, 225, 225));
        bar->addSubview(divider);
    }
}
