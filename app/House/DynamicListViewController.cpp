/*
 * Puts the shared shell and its title on the screen once it has loaded.
 */
#include "DynamicListViewController.h"

#include "AppShell/AppStyle.h"

DynamicListViewController::DynamicListViewController() = default;

void DynamicListViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressShell(this, QStringLiteral("楼盘动态"));
}
