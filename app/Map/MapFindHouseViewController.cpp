#include "MapFindHouseViewController.h"

MapFindHouseViewController::MapFindHouseViewController() = default;

void MapFindHouseViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    setTitle(QStringLiteral("地图找房"));
}
