#include "HouseDetailViewController.h"

HouseDetailViewController::HouseDetailViewController() = default;

void HouseDetailViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    setTitle(QStringLiteral("楼盘详情"));
}
