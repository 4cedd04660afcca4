/*
 * Sets up the rating screen's shell and title when its view loads.
 */
#include "HouseStarRatingVC.h"

#include "AppShell/AppStyle.h"

HouseStarRatingVC::HouseStarRatingVC() = default;

void HouseStarRatingVC::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressShell(this, QStringLiteral("我要评分"));
}
