#include "BuyHouseAssistantListVC.h"

BuyHouseAssistantListVC::BuyHouseAssistantListVC() = default;

void BuyHouseAssistantListVC::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    setTitle(QStringLiteral("购房助手"));
}
