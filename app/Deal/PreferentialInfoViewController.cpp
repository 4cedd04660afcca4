/*
 * Gives the screen its title bar; `type_` and `detailsData_` are stored but not read here.
 */
#include "PreferentialInfoViewController.h"

#include "AppShell/AppStyle.h"

PreferentialInfoViewController::PreferentialInfoViewController() = default;

void PreferentialInfoViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressShell(this, QStringLiteral("优惠详情"));
}
