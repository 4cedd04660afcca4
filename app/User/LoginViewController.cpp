#include "LoginViewController.h"

LoginViewController::LoginViewController() = default;

void LoginViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    setTitle(QStringLiteral("登录"));
}
