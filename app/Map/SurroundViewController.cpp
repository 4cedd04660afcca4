#include "SurroundViewController.h"

#include "AppShell/AppStyle.h"

SurroundViewController::SurroundViewController() = default;

void SurroundViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressShell(this, QStringLiteral("周边配套"));
}
