/*
 * Dresses the screen with the shared shell and its title once the view has loaded.
 */
#include "HouseModelDetailViewController.h"

#include "AppShell/AppStyle.h"

HouseModelDetailViewController::HouseModelDetailViewController() = default;

void HouseModelDetailViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressShell(this, QStringLiteral("户型详情"));
}
