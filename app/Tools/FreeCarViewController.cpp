#include "FreeCarViewController.h"

#include "AppShell/Style/AppStyle.h"

FreeCarViewController::FreeCarViewController() = default;

void FreeCarViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressShell(this, QStringLiteral("免费看房车"));
}
