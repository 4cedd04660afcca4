/*
 * Runs the base class's loading step, then hands the screen and its title to `AppStyle`.
 */
#include "CommitDelegationViewController.h"

#include "AppShell/Style/AppStyle.h"

CommitDelegationViewController::CommitDelegationViewController() = default;

void CommitDelegationViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressShell(this, QStringLiteral("委托找房"));
}
