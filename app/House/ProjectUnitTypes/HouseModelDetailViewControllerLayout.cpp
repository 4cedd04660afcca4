#include "House/ProjectUnitTypes/HouseModelDetailViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "kit/ui/Window.h"

namespace {

kit::Button* unitTypeBarButton(kit::View* bar, const QRectF& frame, const QString& title, const QColor& ground,
                               const QColor& text)
{
    auto* button = new kit::Button(frame);
    button->setTitle(title);
    AppStyle::buttonTitle(button, AppStyle::Font::button(), text);
    button->setTitleColor(AppStyle::Colour::caption, kit::Control::Disabled);
    button->setBackgroundColor(ground);
    bar->addSubview(button);
    return button;
}

}  // namespace

void buildHouseModelDetailViewController(HouseModelDetailViewController* controller)
{
    const QSizeF screen = kit::Window::screenSize();
    const double barTop = screen.height() - HouseModelDetailViewController::kBottomBarHeight;
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::page);

    auto* table = new kit::TableView(AppStyle::Page::frameAbove(HouseModelDetailViewController::kBottomBarHeight),
                                     kit::TableView::Style::Grouped);
    table->setBackgroundColor(AppStyle::Colour::page);
    table->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight);
    root->addSubview(table);

    auto* bar = new kit::View(QRectF(0, barTop, screen.width(), HouseModelDetailViewController::kBottomBarHeight));
    bar->setBackgroundColor(AppStyle::Colour::white);
    bar->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleTopMargin);
    auto* line = new kit::View(QRectF(0, 0, screen.width(), AppStyle::Metric::hairline));
    line->setBackgroundColor(AppStyle::Colour::hairline);
    line->setAutoresizingMask(kit::View::FlexibleWidth);
    bar->addSubview(line);
    const double third = screen.width() / 3;
    const double top = 6;
    const double height = HouseModelDetailViewController::kBottomBarHeight - 12;
    controller->btn_collect = unitTypeBarButton(bar, QRectF(8, top, third - 12, height), QStringLiteral("收藏"),
                                                AppStyle::Colour::white, AppStyle::Colour::body);
    controller->btn_collect->setBorder(1, AppStyle::Colour::border);
    controller->btn_collect->setCornerRadius(4);
    controller->btn_consult =
        unitTypeBarButton(bar, QRectF(third + 4, top, third - 8, height), QStringLiteral("在线咨询"),
                          AppStyle::Colour::orange, AppStyle::Colour::white);
    controller->btn_consult->setCornerRadius(4);
    controller->btn_sallHouse =
        unitTypeBarButton(bar, QRectF(2 * third + 4, top, third - 12, height), QStringLiteral("电话咨询"),
                          AppStyle::Colour::price, AppStyle::Colour::white);
    controller->btn_sallHouse->setCornerRadius(4);
    root->addSubview(bar);

    controller->setView(root);
    controller->mainTable = table;
    controller->view_bottom = bar;
}
