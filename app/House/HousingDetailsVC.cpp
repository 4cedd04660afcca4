/*
 * Loads the base view first, then gives the screen its shell and title.
 */
#include "HousingDetailsVC.h"

#include "AppShell/AppStyle.h"

HousingDetailsVC::HousingDetailsVC() = default;

void HousingDetailsVC::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressShell(this, QStringLiteral("房源详情"));
}
