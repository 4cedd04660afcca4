/*
 * Gives the "活动详情" screen its title and dressing once the base class has handled the load.
 */
#include "RuleViewController.h"

#include "AppShell/Style/AppStyle.h"

RuleViewController::RuleViewController() = default;

void RuleViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressShell(this, QStringLiteral("活动详情"));
}
