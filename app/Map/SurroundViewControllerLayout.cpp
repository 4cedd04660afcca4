/*
 * Builds the surroundings screen from the bottom up: the bar's top edge fixes the list's, and the
 * map takes what is left above. The order of adding matters where views overlap, as later ones lie
 * on top. The outlets are filled along the way, and the button tags and the underline's geometry
 * must agree with what the controller's markSelected() computes later.
 */
#include "Map/SurroundViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "Map/MapStyle.h"

// The map over the page, the list of places under it and the category bar at the bottom, its
// underline under the first category.
void buildSurroundViewController(SurroundViewController* controller)
{
    const QRectF page = AppStyle::Page::frame();
    const double width = page.width();
    // For a page ending at 667 the bar starts at 618 and the list at 486, so the map is 486 high.
    const double barTop = page.bottom() - SurroundViewController::kBarHeight;
    const double listTop = barTop - SurroundViewController::kListHeight;
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::white, AppStyle::Page::Stretch::No);

    // The map starts at 0 and not at page.top(), so its height is simply listTop.
    auto* map = new kit::MapView(QRectF(0, 0, width, listTop));
    map->setBackgroundColor(AppStyle::Colour::mapGround);
    root->addSubview(map);
    controller->mapView = map;

    auto* table = new kit::TableView(QRectF(0, listTop, width, SurroundViewController::kListHeight));
    table->setBackgroundColor(AppStyle::Colour::white);
    root->addSubview(table);
    controller->placeTable = table;
    // Added after the table so that it shows over the empty list, one row high at the top. The
    // controller blanks its text once there are places.
    controller->emptyLabel =
        AppStyle::label(root, QRectF(0, listTop, width, SurroundViewController::kRowHeight), MapStyle::noPlaces());

    auto* bar = new kit::ScrollView(QRectF(0, barTop, width, SurroundViewController::kBarHeight));
    bar->setBackgroundColor(AppStyle::Colour::white);
    bar->showsHorizontalScrollIndicator = false;
    bar->showsVerticalScrollIndicator = false;
    bar->alwaysBounceVertical = false;
    const QStringList& categories = SurroundViewControllerModel::categories();
    // The 8 categories of 50 each make a content 400 wide, which scrolls sideways on a narrower
    // page. The height of 20 stays below the bar's 49, so there is nothing to scroll vertically.
    bar->setContentSize(QSizeF(categories.size() * SurroundViewController::kButtonWidth, 20));
    root->addSubview(bar);
    // The line belongs to root and not to the bar, so it stays put while the buttons scroll.
    auto* topLine = new kit::View(QRectF(0, barTop - AppStyle::Metric::hairline, width, AppStyle::Metric::hairline));
    topLine->setBackgroundColor(AppStyle::Colour::hairline);
    root->addSubview(topLine);
    controller->scrollView = bar;
    for (int i = 0; i < categories.size(); ++i) {
        auto* button =
            new kit::Button(QRectF(i * SurroundViewController::kButtonWidth, 0, SurroundViewController::kButtonWidth,
                                   SurroundViewController::kBarHeight));
        AppStyle::buttonTitle(button, AppStyle::Font::button(),
                              i == 0 ? AppStyle::Colour::price : AppStyle::Colour::body);
        button->setTitle(categories[i]);
        button->setTitle(categories[i], kit::Button::Selected);
        // selectTag() subtracts kFirstTag again to get the index into categories(), so tags must
        // follow the list's order without gaps.
        button->setTag(SurroundViewControllerModel::kFirstTag + i);
        bar->addSubview(button);
        controller->categoryButtons.push_back(button);
    }
    // A child of the bar, so it scrolls along with the buttons it marks.
    auto* underline =
        AppStyle::label(bar, QRectF(0, 48, SurroundViewController::kButtonWidth, 1), MapStyle::categoryUnderline());
    underline->setBackgroundColor(AppStyle::Colour::price);
    controller->selectLabel = underline;
    controller->setView(root);
}
