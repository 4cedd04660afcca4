#include "CommitDelegationViewController.h"

CommitDelegationViewController::CommitDelegationViewController() = default;

void CommitDelegationViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    setTitle(QStringLiteral("委托找房"));
}
