#include "House/SearchBoxTitleView.h"

#include "AppShell/Style/AppStyle.h"
#include "kit/ui/Font.h"
#include "kit/ui/ImageView.h"

kit::View* makeSearchBoxTitleView(const SearchBoxLook& look, kit::TextFieldDelegate* delegate, kit::TextField** field)
{
    // The bar centres a title view at its own size, between the bar's items only when it is no
    // wider than the field it holds.
    auto* holder =
        new kit::View(QRectF(look.holderFrame.topLeft(), QSizeF(look.fieldFrame.right(), look.holderFrame.height())));
    holder->setCornerRadius(5);

    auto* box = new kit::TextField(look.fieldFrame);
    box->setBackgroundColor(AppStyle::Colour::white);
    box->setPlaceholder(look.placeholder);
    box->setFont(AppStyle::Font::searchBox());
    box->setBorder(0.5, AppStyle::Colour::border);
    box->setCornerRadius(4);
    box->setDelegate(delegate);

    auto* left = new kit::View(QRectF(QPointF(0, 0), look.leftViewSize));
    auto* icon = new kit::ImageView(look.iconFrame);
    icon->setImage(kit::Image::named(look.icon));
    left->addSubview(icon);
    box->setLeftView(left);
    box->setLeftViewMode(kit::TextField::ViewMode::Always);

    holder->addSubview(box);
    if (field)
        *field = box;
    return holder;
}
