/*
 * Gives the screen its title and shell once the base class has handled viewDidLoad.
 */
#include "ChooseHouseSubscriptionViewController.h"

#include "AppShell/AppStyle.h"

ChooseHouseSubscriptionViewController::ChooseHouseSubscriptionViewController() = default;

void ChooseHouseSubscriptionViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressShell(this, QStringLiteral("选房认购"));
}
