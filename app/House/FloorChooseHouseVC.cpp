/*
 * Gives the screen its shared shell and title when it loads.
 */
#include "FloorChooseHouseVC.h"

#include "AppShell/AppStyle.h"

FloorChooseHouseVC::FloorChooseHouseVC() = default;

void FloorChooseHouseVC::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressShell(this, QStringLiteral("在线选房"));
}
