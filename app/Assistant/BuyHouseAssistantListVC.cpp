/*
 * Gives the screen its title and common dressing after the base class's own loading.
 */
#include "BuyHouseAssistantListVC.h"

#include "AppShell/Style/AppStyle.h"

BuyHouseAssistantListVC::BuyHouseAssistantListVC() = default;

void BuyHouseAssistantListVC::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressShell(this, QStringLiteral("购房助手"));
}
