/*
 * Fills the page root with one map view and hands both to the controller, the map as its outlet.
 */
#include "Tools/MapCarViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"

void buildMapCarViewController(MapCarViewController* c)
{
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::mapGround, AppStyle::Page::Stretch::No);
    // The whole screen, under the bar.
    auto* map = new kit::MapView(root->frame());
    root->addSubview(map);
    c->mainMapView = map;
    c->setView(root);
}
