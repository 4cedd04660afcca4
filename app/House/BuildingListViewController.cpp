/*
 * Puts the shared shell and its title on the screen once it has loaded.
 */
#include "BuildingListViewController.h"

#include "AppShell/AppStyle.h"

BuildingListViewController::BuildingListViewController() = default;

void BuildingListViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressShell(this, QStringLiteral("对比列表"));
}
