#include "FangDaiViewController.h"

#include "AppShell/Style/AppStyle.h"

FangDaiViewController::FangDaiViewController() = default;

void FangDaiViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressShell(this, QStringLiteral("房贷计算器"));
}
