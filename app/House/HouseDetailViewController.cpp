#include "HouseDetailViewController.h"

#include "AppShell/AppStyle.h"

HouseDetailViewController::HouseDetailViewController() = default;

void HouseDetailViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressShell(this, QStringLiteral("楼盘详情"));
}
