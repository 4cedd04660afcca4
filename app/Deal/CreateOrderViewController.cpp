/*
 * Applies the shell and title after the base class's own loading step.
 */
#include "CreateOrderViewController.h"

#include "AppShell/AppStyle.h"

CreateOrderViewController::CreateOrderViewController() = default;

void CreateOrderViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressShell(this, QStringLiteral("订单"));
}
