#include "MapFindHouseViewController.h"

#include "AppShell/AppStyle.h"

MapFindHouseViewController::MapFindHouseViewController() = default;

void MapFindHouseViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressShell(this, QStringLiteral("地图找房"));
}
