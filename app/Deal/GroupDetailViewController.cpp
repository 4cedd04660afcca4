/*
 * Gives the screen its title and shared dressing after the base class has loaded.
 */
#include "GroupDetailViewController.h"

#include "AppShell/AppStyle.h"

GroupDetailViewController::GroupDetailViewController() = default;

void GroupDetailViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressShell(this, QStringLiteral("团购详情"));
}
