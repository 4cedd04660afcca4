/*
 * Builds the route screen's views in code and hands them to the controller as its outlets and root
 * view. loadView calls it, and viewDidLoad uses the map and the button right afterwards without a
 * check, so both must be set here.
 */
#include "Map/MapLinePlanViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "kit/ui/Window.h"

// The map fills the screen; the strip with the step-list button lies under the bar, over the map.
void buildMapLinePlanViewController(MapLinePlanViewController* controller)
{
    const QSizeF screen = kit::Window::screenSize();
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::mapGround, AppStyle::Page::Stretch::No);
    auto* map = new kit::MapView(QRectF(QPointF(0, 0), screen));
    map->setBackgroundColor(AppStyle::Colour::mapGround);
    root->addSubview(map);
    controller->mainMapView = map;

    auto* strip = new kit::View(
        QRectF(0, AppStyle::Metric::navigationBarBottom, screen.width(), MapLinePlanViewController::kStripHeight));
    strip->setBackgroundColor(AppStyle::Colour::routeStrip);
    // Added after the map, so that it is drawn above it.
    root->addSubview(strip);
    controller->view_lineDetail = strip;
    // Placed in the strip's coordinates with margins of 10 at the sides and 5 above and below: a
    // screen 375 wide gives a button of 355 by 30.
    auto* button = new kit::Button(QRectF(10, 5, screen.width() - 20, MapLinePlanViewController::kStripHeight - 10));
    AppStyle::buttonTitle(button, AppStyle::Font::button(), AppStyle::Colour::white);
    button->setTitle(QStringLiteral("查看路线详情"));
    button->setTitleColor(AppStyle::Colour::routeStripDisabled, kit::Control::Disabled);
    button->setBackgroundColor(AppStyle::Colour::action);
    button->setCornerRadius(4);
    // Stays off until onGetDrivingRouteResult receives a plan with detailEnabled, as before that
    // there are no steps to list.
    button->setEnabled(false);
    strip->addSubview(button);
    controller->btn_lineDetail = button;
    controller->setView(root);
}
