#include "ChooseHouseSubscriptionViewController.h"

ChooseHouseSubscriptionViewController::ChooseHouseSubscriptionViewController() = default;

void ChooseHouseSubscriptionViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    setTitle(QStringLiteral("选房认购"));
}
