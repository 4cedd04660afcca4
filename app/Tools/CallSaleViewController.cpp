#include "CallSaleViewController.h"

#include "AppShell/Style/AppStyle.h"

CallSaleViewController::CallSaleViewController() = default;

void CallSaleViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressShell(this, QStringLiteral("置业顾问列表"));
}
