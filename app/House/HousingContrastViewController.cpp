/*
 * Runs the base class's load step, then passes the screen and its title to the shared shell
 * styling.
 */
#include "HousingContrastViewController.h"

#include "AppShell/AppStyle.h"

HousingContrastViewController::HousingContrastViewController() = default;

void HousingContrastViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressShell(this, QStringLiteral("楼盘对比"));
}
