#include "TheRulesViewController.h"

#include "AppShell/AppStyle.h"

TheRulesViewController::TheRulesViewController() = default;

void TheRulesViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressShell(this, QStringLiteral("规则"));
}
