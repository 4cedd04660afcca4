/*
 * Builds the views of the recommendation screen and hands them to the controller. The main builder
 * creates the table and the menu bar, wires the three menu buttons to controller methods and fills
 * the outlets, which are QPointers and so do not own the views. Two frame functions derive the
 * menu and table rectangles, at rest and scrolled down, from the same page frame. The other
 * functions make a recommendation row and the heading above the screened projects.
 */
#include "House/HouseListViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "kit/ui/ImageView.h"
#include "House/HouseStyle.h"
#include "kit/ui/Tap.h"

#include <cmath>

namespace {

constexpr double kMenuHeight = 60;

// Each entry takes a third of the menu's width, so the menu must have its frame before this runs.
// On a 375-point menu an entry is 125 wide, index 2 starts at 250, and the 24-point icon sits at x
// 50.5 within its button.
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
    const QRectF page = AppStyle::Page::frame();
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::page, AppStyle::Page::Stretch::No);

    // viewDidLoad moves the table 60 points down, under the menu bar.
    auto* table = new kit::TableView(page, kit::TableView::Style::Plain);
    // The table goes in before the menu, so the menu is drawn on top where the two overlap.
    root->addSubview(table);

    auto* menu = new kit::View(houseListMenuFrame(false));
    menu->setBackgroundColor(AppStyle::Colour::white);
    root->addSubview(menu);
    controller->screenHousesBtn =
        menuEntry(menu, 0, QStringLiteral("条件找房"), QStringLiteral("house_list_menu_screen"));
    controller->radarFindHousesBtn =
        menuEntry(menu, 1, QStringLiteral("雷达找房"), QStringLiteral("house_list_menu_radar"));
    controller->mapFindHousesBtn =
        menuEntry(menu, 2, QStringLiteral("地图找房"), QStringLiteral("house_list_menu_map"));
    // Rounding keeps the dividers on whole points: a 320-point page gives 107 and 213 instead of
    // 106.67 and 213.33.
    auto* linX = new kit::Label(QRectF(std::round(page.width() / 3), 12, 1, 36));
    auto* linX2 = new kit::Label(QRectF(std::round(page.width() * 2 / 3), 12, 1, 36));
    auto* linY = new kit::Label(QRectF(0, 59.5, page.width(), 1));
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

QRectF houseListMenuFrame(bool scrolledAway)
{
    const QRectF page = AppStyle::Page::frame();
    return QRectF(0, scrolledAway ? 0 : page.y(), page.width(), kMenuHeight);
}

QRectF houseListTableFrame(bool scrolledAway)
{
    const QRectF page = AppStyle::Page::frame();
    // Only the top edge moves, so the bottom stays put and the height shrinks: a page from y 64
    // with height 600 gives a table from 124 with height 540.
    return scrolledAway ? page : page.adjusted(0, kMenuHeight, 0, 0);
}

kit::TableViewCell* makeRecommendationCell(const QString& identifier, int badgeTag, int titleTag)
{
    auto* cell = new kit::TableViewCell(kit::TableViewCell::Style::Value1, identifier);
    cell->setSelectionStyle(kit::TableViewCell::SelectionStyle::None);
    auto* badge = new kit::ImageView(QRectF(15, 16, 46, 13));
    badge->setImage(kit::Image::named(QStringLiteral("news_type.png")));
    // The text is a child of the badge image, not of the content view, so finding it by tag means
    // descending into nested subviews.
    kit::Label* badgeText = AppStyle::label(badge, QRectF(0, 0, 46, 13), HouseStyle::recommendationBadge());
    badgeText->setTag(badgeTag);
    cell->contentView()->addSubview(badge);
    kit::Label* title = AppStyle::label(cell->contentView(), QRectF(70, 0, 230, 44), HouseStyle::recommendationTitle());
    title->setTag(titleTag);
    return cell;
}

kit::View* makeHotProjectsHeading(double width)
{
    // The height of 30 matches what the model's headerHeight gives section 1 when there are
    // recommendations.
    auto* header = new kit::View(QRectF(0, 0, width, 30));
    AppStyle::label(header, QRectF(0, 5, width, 20),
                    {AppStyle::Font::caption(), AppStyle::Colour::secondary, Qt::AlignCenter},
                    QStringLiteral("热门楼盘"));
    return header;
}
