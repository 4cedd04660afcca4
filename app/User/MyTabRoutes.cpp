/*
 * Answers each request for a screen with a new placeholder page. The openers differ only in the
 * screen name and title they pass to one helper, and return the base controller type, so callers
 * don't depend on the class behind it. The page keeps both strings from construction and uses the
 * title once its view loads.
 */
#include "User/MyTabRoutes.h"

#include "AppShell/AppStyle.h"

namespace {

// The name is read as Latin-1, so it must stay plain ASCII; the title comes as a QString because
// it holds Chinese text. Nothing is cached: two calls give two separate pages.
std::shared_ptr<kit::ViewController> myTabPendingScreen(const char* screenName, const QString& title)
{
    return std::make_shared<MyTabPendingScreen>(QString::fromLatin1(screenName), title);
}

}  // namespace

namespace MyTabRoutes {

std::shared_ptr<kit::ViewController> registration()
{
    return myTabPendingScreen("RegistViewController", QStringLiteral("注册"));
}

std::shared_ptr<kit::ViewController> passwordChange()
{
    return myTabPendingScreen("ModifyPasswordViewController", QStringLiteral("修改登录密码"));
}

std::shared_ptr<kit::ViewController> followedProjects()
{
    return myTabPendingScreen("MyAttentionViewController", QStringLiteral("我的关注"));
}

std::shared_ptr<kit::ViewController> orders()
{
    return myTabPendingScreen("MyOrdersViewController", QStringLiteral("我的订单"));
}

std::shared_ptr<kit::ViewController> browsingHistory()
{
    return myTabPendingScreen("MyBrowserHistoryViewController", QStringLiteral("浏览历史"));
}

// The one route whose title is chosen by the caller.
std::shared_ptr<kit::ViewController> qrScanner(const QString& viewTitile)
{
    return myTabPendingScreen("QrScanningViewController", viewTitile);
}

std::shared_ptr<kit::ViewController> securityPasswordSetting()
{
    return myTabPendingScreen("SetSecurityCodeViewController", QStringLiteral("设置安全密码"));
}

std::shared_ptr<kit::ViewController> withdrawalAccount()
{
    return myTabPendingScreen("SetWithdrawalViewController", QStringLiteral("提现账户"));
}

std::shared_ptr<kit::ViewController> conversations()
{
    return myTabPendingScreen("FirendsViewController", QStringLiteral("消息"));
}

}  // namespace MyTabRoutes

MyTabPendingScreen::MyTabPendingScreen(const QString& screenName, const QString& title)
    : screenName_(screenName), title_(title)
{
}

void MyTabPendingScreen::viewDidLoad()
{
    // The base class loads first, then the page is dressed with the stored title.
    kit::ViewController::viewDidLoad();
    AppStyle::dressShell(this, title_);
}
