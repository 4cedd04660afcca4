#include "Tools/MapCarViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "kit/ui/Window.h"

void buildMapCarViewController(MapCarViewController* c)
{
    const QSizeF screen = kit::Window::screenSize();
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::mapGround, AppStyle::Page::Stretch::No);
    auto* map = new kit::MapView(QRectF(QPointF(0, 0), screen));
    root->addSubview(map);
    c->mainMapView = map;
    c->setView(root);
}
