/*
 * Dresses the sign-in screen with its title on load, and on disappearing signed in reports to the
 * delegate when the flag asks for it.
 */
#include "LoginViewController.h"

#include "AppShell/AppStyle.h"
#include "AppShell/UserDefaults.h"

LoginViewController::LoginViewController() = default;

void LoginViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressShell(this, QStringLiteral("登录"));
}

void LoginViewController::viewWillDisappear(bool animated)
{
    kit::ViewController::viewWillDisappear(animated);
    const bool signedIn = UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::islogin).boolValue();
    if (signedIn && (fromFlag_ == 1 || fromFlag_ == 4)) {
        // The delegate is held weakly, so one that is already gone is simply skipped.
        if (auto delegate = delegate_.lock())
            delegate->finishLoginAndBack();
    }
}
