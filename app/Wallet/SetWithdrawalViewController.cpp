/*
 * Gives the "提现账户" screen its title and dressing once the base class has handled the load.
 */
#include "SetWithdrawalViewController.h"

#include "AppShell/Style/AppStyle.h"

SetWithdrawalViewController::SetWithdrawalViewController() = default;

void SetWithdrawalViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressShell(this, QStringLiteral("提现账户"));
}
