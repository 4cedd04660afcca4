#include "FangDaiViewController.h"

FangDaiViewController::FangDaiViewController() = default;

void FangDaiViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    setTitle(QStringLiteral("房贷计算器"));
}
