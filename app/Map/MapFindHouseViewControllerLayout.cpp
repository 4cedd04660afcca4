/*
 * Builds the views of the map screen and the throwaway views its markers are drawn from. The
 * builder hands the map, the nearby button and the search field to the controller's outlets, and
 * sets the root view last. The marker functions each return a new view without a parent, which the
 * caller turns into a picture and deletes. One screen-width test chooses between two sets of
 * sizes, so the numbers of a marker have to be changed in pairs.
 */
#include "Map/MapFindHouseViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "kit/ui/Image.h"
#include "kit/ui/Label.h"
#include "kit/ui/TextMeasurer.h"
#include "kit/ui/Window.h"

#include <algorithm>
#include <cmath>

namespace {

// Phones wider than the first ones get bigger markers.
bool mapWideScreen()
{
    // A width of exactly 320 counts as narrow; 375 counts as wide.
    return kit::Window::screenSize().width() > 320;
}

AppStyle::TextStyle mapMarkerTextStyle(const QFont& font)
{
    return AppStyle::TextStyle{font, AppStyle::Colour::white, Qt::AlignCenter};
}

}  // namespace

void buildMapFindHouseViewController(MapFindHouseViewController* controller)
{
    const QRectF page = AppStyle::Page::frame();
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::mapGround);

    // The map starts at 0 and takes bottom() as its height, not height(), so it reaches the page's
    // lower edge even when the page itself starts further down.
    auto* map = new kit::MapView(QRectF(0, 0, page.width(), page.bottom()));
    map->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight);
    map->setShowsScaleBar(true);
    // Zoom 13 is in the district band, which matches the controller's starting kind of 0. The map
    // has no delegate yet, so setting the zoom here does not call back into the controller.
    map->setZoomLevel(MapFindHouseViewController::kInitialZoom);
    root->addSubview(map);
    controller->mapView = map;

    // Placed from the bottom edge: 104 up and 45 high, which leaves 59 free below the button.
    auto* nearby = new kit::Button(QRectF(10, page.bottom() - 104, 44, 45));
    nearby->setCornerRadius(4);
    nearby->setBackgroundColor(AppStyle::Colour::shade40);
    nearby->setImage(kit::Image::named(QStringLiteral("map_nearby")));
    root->addSubview(nearby);
    controller->nearByBtn = nearby;

    // The bar's middle: a button that looks like a search field.
    auto* title = new kit::View(QRectF(0, 0, page.width() - 60, 35));
    // The button is 20 narrower than its holder: on a page 375 wide the holder is 315 and the
    // button 295. The controller takes the holder's width as the width of the bar's title.
    auto* field = new kit::Button(QRectF(0, 2, page.width() - 80, 30));
    field->setTitle(MapFindHouseViewController::kSearchPlaceholder);
    // The selected state gets the same text, so the placeholder reads the same in both states.
    field->setTitle(MapFindHouseViewController::kSearchPlaceholder, kit::Control::Selected);
    field->setTitleColor(AppStyle::Colour::placeholderText);
    AppStyle::buttonTitle(field, AppStyle::Font::button());
    field->titleEdgeInsets = kit::EdgeInsets{0, -80, 0, 0};
    field->setBackgroundColor(AppStyle::Colour::white);
    field->setBorder(0.5, AppStyle::Colour::caption);
    field->setCornerRadius(4);
    title->addSubview(field);
    controller->searchTitleView = title;
    controller->searchButton = field;

    controller->setView(root);
}

kit::View* makeMapBubbleLook(const QString& title, const QString& subtitle)
{
    const bool wide = mapWideScreen();
    const double side = wide ? 150 : 100;
    auto* look = new kit::View(QRectF(0, 0, side, side));
    look->setBackgroundColor(AppStyle::Colour::mapBubble);
    // Half the side makes the square a circle: 75 for a side of 150, 50 for a side of 100.
    look->setCornerRadius(side / 2);
    AppStyle::label(look, wide ? QRectF(0, 35, 150, 30) : QRectF(0, 15, 100, 30),
                    mapMarkerTextStyle(AppStyle::Font::title(wide ? 29 : 24)), title);
    AppStyle::label(look, wide ? QRectF(0, 75, 150, 30) : QRectF(0, 45, 100, 30),
                    mapMarkerTextStyle(AppStyle::Font::body(wide ? 24 : 20)), subtitle);
    return look;
}

kit::View* makeMapPriceTagLook(const QString& title)
{
    const bool wide = mapWideScreen();
    auto* look = new kit::View(wide ? QRectF(0, 0, 148, 62) : QRectF(0, 0, 134, 56));
    auto* ground = new kit::ImageView(look->bounds());
    ground->setImage(kit::Image::named(wide ? QStringLiteral("level_3_iphone_6") : QStringLiteral("level_3")));
    look->addSubview(ground);
    // The title is the bare price, and priceText adds the unit or gives 待定 for 0. On a narrow
    // screen the label is 47 high in a tag of 56, so the text sits above the tag's middle.
    AppStyle::label(look, wide ? QRectF(0, 0, 148, 62) : QRectF(0, 0, 136, 47),
                    mapMarkerTextStyle(AppStyle::Font::boldPrice(wide ? 26 : 24)),
                    MapFindHouseModel::priceText(kit::Value(title)));
    return look;
}

kit::View* makeMapNameTagLook(const QString& title, const QString& subtitle)
{
    const bool wide = mapWideScreen();
    const double height = wide ? 110 : 87;
    const QFont nameFont = AppStyle::Font::title(wide ? 27 : 24);
    // The name keeps clear of the tag's rounded edges; a longer name widens the tag, up to the most
    // a phone's map has room for, and is cut short (or, on a wide screen, wrapped) beyond that.
    const double least = wide ? 176 : 143;
    const double most = wide ? kMapNameTagMostWide : kMapNameTagMost;
    // On a wide screen a name measuring 200.3 is rounded up to 201 and gets 20 of padding, so the
    // tag is 221 wide. A name of 100 would need 120 and is raised to 176; one of 300 would need
    // 320 and is held at 280. Without the rounding up, a name could be a fraction too wide for its
    // own label.
    const double width =
        std::clamp(std::ceil(kit::TextMeasurer::width(title, nameFont)) + 2 * kMapNameTagPadding, least, most);
    const double room = width - 2 * kMapNameTagPadding;
    auto* look = new kit::View(QRectF(0, 0, width, height));
    auto* ground = new kit::ImageView(look->bounds());
    // Stretched in its middle only: the rounded corners keep their size on a wider tag.
    ground->setImage(kit::Image::named(wide ? QStringLiteral("level_4_iphone6") : QStringLiteral("level_4"))
                         .resizableImageWithCapInsets(kit::EdgeInsets{12, 12, 12, 12}));
    look->addSubview(ground);
    // A narrow screen has one line for the name, so a text wider than `room` ends in an ellipsis.
    // A wide screen keeps the full name and lets the label wrap it.
    const QString name = wide ? title : kit::TextMeasurer::elided(title, nameFont, Qt::ElideRight, room);
    kit::Label* nameLabel =
        AppStyle::label(look, wide ? QRectF(kMapNameTagPadding, 0, room, 62) : QRectF(kMapNameTagPadding, 15, room, 30),
                        mapMarkerTextStyle(nameFont), name);
    // Zero means no limit on the number of lines, so a long name can wrap within its label.
    if (wide)
        nameLabel->setNumberOfLines(0);
    // The subtitle is the bare price and is formatted here. On a wide screen this label starts at
    // 52 while the name's ends at 62, so the two share 10 units of height.
    AppStyle::label(look, wide ? QRectF(kMapNameTagPadding, 52, room, 45) : QRectF(kMapNameTagPadding, 45, room, 30),
                    mapMarkerTextStyle(AppStyle::Font::price(wide ? 24 : 20)),
                    MapFindHouseModel::priceText(kit::Value(subtitle)));
    return look;
}
