#include "Tools/MapCarViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "kit/ui/Window.h"

void buildMapCarViewController(MapCarViewController* c)
{
    const QSizeF screen = kit::Window::screenSize();
    auto* root = new kit::View(QRectF(QPointF(0, 0), screen));
    root->setBackgroundColor(AppStyle::Colour::mapGround);
    auto* map = new kit::MapView(QRectF(QPointF(0, 0), screen));
    root->addSubview(map);
    c->mainMapView = map;
    c->setView(root);
}
