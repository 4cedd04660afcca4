#include "RadarFindHousesViewController.h"

#include "AppShell/AppStyle.h"

RadarFindHousesViewController::RadarFindHousesViewController() = default;

void RadarFindHousesViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressShell(this, QStringLiteral("雷达找房"));
}
