/*
 * Gives the screen its title bar; `hid_` and `htype_` aren't read here.
 */
#include "PreferentialViewController.h"

#include "AppShell/AppStyle.h"

PreferentialViewController::PreferentialViewController() = default;

void PreferentialViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressShell(this, QStringLiteral("淘优惠"));
}
