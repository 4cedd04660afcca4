#include "AppShell/Style/AppStyle.h"
#include "User/MyLists/ProjectFollowRow.h"
#include "kit/ui/Window.h"

void buildProjectFollowRow(ProjectFollowRow* cell)
{
    const double width = kit::Window::screenSize().width();
    cell->setFrame(QRectF(0, 0, width, ProjectFollowRow::kRowHeight));
    cell->setBackgroundColor(AppStyle::Colour::white);
    cell->setClipsToBounds(true);
    cell->layoutIfNeeded();
    kit::View* c = cell->contentView();
    auto* picture = new kit::ImageView(QRectF(10, 9, 100, 80));
    picture->setContentMode(kit::View::ContentMode::ScaleAspectFill);
    picture->setClipsToBounds(true);
    c->addSubview(picture);
    cell->imgV = picture;
    cell->nameLabel = AppStyle::label(c, QRectF(120, 10, width - 130, 22), AppStyle::text(16, AppStyle::Colour::title));
    cell->addressLabel =
        AppStyle::label(c, QRectF(120, 38, width - 130, 18), AppStyle::text(13, AppStyle::Colour::detail));
    cell->priceLabel =
        AppStyle::label(c, QRectF(120, 64, width - 210, 20), AppStyle::text(14, AppStyle::Colour::price));
    auto* button = new kit::Button(QRectF(width - 84, 58, 74, 28));
    AppStyle::buttonTitle(button, AppStyle::Font::button(13), AppStyle::Colour::orange);
    button->setTitleColor(AppStyle::Colour::barButtonPressed, kit::Control::Highlighted);
    button->setBorder(1, AppStyle::Colour::orange);
    button->setCornerRadius(2);
    button->setAutoresizingMask(kit::View::FlexibleLeftMargin);
    c->addSubview(button);
    cell->focusBtn = button;
    cell->focusBtn->setTitle(ProjectFollowRow::kFollowTitle);
}
