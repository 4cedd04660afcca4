#include "HousingContrastViewController.h"

HousingContrastViewController::HousingContrastViewController() = default;

void HousingContrastViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    setTitle(QStringLiteral("楼盘对比"));
}
