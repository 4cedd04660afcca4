/*
 * Creates the map and its two buttons and stores them in the controller's outlets, without
 * attaching any taps or delegate. The controller's view must exist by then, as the three are added
 * to it.
 */
#include "Map/QVDrawSearchMapViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "kit/ui/Image.h"

void buildDrawSearchMapViews(QVDrawSearchMapViewController* controller, const QRectF& mapFrame,
                             const QPointF& drawButtonOrigin, const QPointF& cancelButtonOrigin)
{
    kit::View* root = controller->view();
    auto* map = new kit::MapView(mapFrame);
    // The map grows and shrinks with the root view, while the buttons keep the sizes given here.
    map->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight);
    map->setMapType(kit::MapView::MapType::Standard);
    map->setZoomLevel(14);
    root->addSubview(map);
    controller->mainMapView = map;

    auto* draw = new kit::Button(QRectF(drawButtonOrigin, QSizeF(54, 54)));
    draw->setBackgroundImage(kit::Image::named(QStringLiteral("path_normal.png")));
    draw->setBackgroundImage(kit::Image::named(QStringLiteral("path_pressed.png")), kit::Control::Selected);
    draw->setImage(kit::Image::named(QStringLiteral("path_icon")));
    draw->setImage(kit::Image::named(QStringLiteral("path_icon_selected")), kit::Control::Selected);
    // The buttons are added after the map, so they lie above it and receive their taps.
    root->addSubview(draw);
    controller->pathButton = draw;

    auto* cancel = new kit::Button(QRectF(cancelButtonOrigin, QSizeF(121, 36)));
    cancel->setImage(kit::Image::named(QStringLiteral("map_cancel_path_normal.png")));
    cancel->setImage(kit::Image::named(QStringLiteral("map_cancel_path_highlighted.png")), kit::Control::Highlighted);
    // Hidden until drawMapPath() starts a drawing; clearShape() hides it again.
    cancel->setHidden(true);
    root->addSubview(cancel);
    controller->btnCancelPath = cancel;
}
