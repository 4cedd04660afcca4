#include "House/HouseListViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Window.h"
#include "kit/ui/Tap.h"

#include <cmath>

namespace {

kit::Button* menuEntry(kit::View* menu, int index, const QString& title, const QString& icon)
{
    const double width = menu->frame().width() / 3;
    auto* button = new kit::Button(QRectF(width * index, 0, width, 60), kit::Button::Type::Custom);
    auto* image = new kit::ImageView(QRectF((width - 24) / 2, 8, 24, 24));
    image->setImage(kit::Image::named(icon));
    button->addSubview(image);
    auto* label = new kit::Label(QRectF(0, 36, width, 18));
    label->setText(title);
    label->setFont(AppStyle::Font::caption());
    label->setTextColor(AppStyle::Colour::termText);
    label->setTextAlignment(Qt::AlignCenter);
    button->addSubview(label);
    menu->addSubview(button);
    return button;
}

}  // namespace

void buildHouseListViewController(HouseListViewController* controller)
{
    const QSizeF screen = kit::Window::screenSize();
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::page, AppStyle::Page::Stretch::No);

    // viewDidLoad moves the table 60 points down, under the menu bar.
    auto* table = new kit::TableView(QRectF(0, 64, screen.width(), screen.height() - 64), kit::TableView::Style::Plain);
    root->addSubview(table);

    auto* menu = new kit::View(QRectF(0, 64, screen.width(), 60));
    menu->setBackgroundColor(AppStyle::Colour::white);
    root->addSubview(menu);
    controller->screenHousesBtn =
        menuEntry(menu, 0, QStringLiteral("条件找房"), QStringLiteral("house_list_menu_screen"));
    controller->radarFindHousesBtn =
        menuEntry(menu, 1, QStringLiteral("雷达找房"), QStringLiteral("house_list_menu_radar"));
    controller->mapFindHousesBtn =
        menuEntry(menu, 2, QStringLiteral("地图找房"), QStringLiteral("house_list_menu_map"));
    auto* linX = new kit::Label(QRectF(std::round(screen.width() / 3), 12, 1, 36));
    auto* linX2 = new kit::Label(QRectF(std::round(screen.width() * 2 / 3), 12, 1, 36));
    auto* linY = new kit::Label(QRectF(0, 59.5, screen.width(), 1));
    for (kit::Label* line : {linX, linX2, linY})
        menu->addSubview(line);

    kit::onTap(controller->screenHousesBtn, controller, &HouseListViewController::screenHousesAction);
    kit::onTap(controller->radarFindHousesBtn, controller, &HouseListViewController::radarFindHousesAction);
    kit::onTap(controller->mapFindHousesBtn, controller, &HouseListViewController::mapFindHousesAction);

    controller->setView(root);
    controller->mainTable = table;
    controller->menuView = menu;
    controller->lin_x = linX;
    controller->lin_x2 = linX2;
    controller->lin_y = linY;
}
