/*
 * Dresses the screen under its title after the base class's viewDidLoad.
 */
#include "ChooseRoompurchaseVC.h"

#include "AppShell/AppStyle.h"

ChooseRoompurchaseVC::ChooseRoompurchaseVC() = default;

void ChooseRoompurchaseVC::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressShell(this, QStringLiteral("认购"));
}
