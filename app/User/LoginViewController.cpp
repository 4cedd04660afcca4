#include "LoginViewController.h"

#include "AppShell/AppStyle.h"

LoginViewController::LoginViewController() = default;

void LoginViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressShell(this, QStringLiteral("登录"));
}
