#include "RadarFindHousesViewController.h"

RadarFindHousesViewController::RadarFindHousesViewController() = default;

void RadarFindHousesViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    setTitle(QStringLiteral("雷达找房"));
}
