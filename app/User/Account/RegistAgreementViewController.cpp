/*
 * Shows the registration agreement, a web page whose address is the API server root plus a fixed
 * path. viewDidLoad starts the request, and the web view then reports back here: a start raises
 * the progress overlay, a finish takes it down, and an error puts the failure text up.
 */
#include "User/Account/RegistAgreementViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Hud.h"
#include "AppShell/Shell/ApiConfig.h"

const QString RegistAgreementViewController::kLoadingText = QStringLiteral("加载中...");
const QString RegistAgreementViewController::kFailureText = QStringLiteral("加载失败！");

RegistAgreementViewController::RegistAgreementViewController() = default;

void RegistAgreementViewController::loadView()
{
    buildRegistAgreementViewController(this);
}

void RegistAgreementViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::PushedBar bar;
    bar.backSize = QSizeF(30, 30);
    AppStyle::dressPushedScreen(this, QStringLiteral("注册服务协议"), bar);
    // The delegate goes in before the request, so that the start report cannot be missed.
    mainWebView->setDelegate(this);
    mainWebView->loadRequest(ApiServerRoot() + QStringLiteral("app/html/regist-rule.html"));
}

void RegistAgreementViewController::webViewDidStartLoad(kit::WebView&)
{
    AppStyle::Hud::progress(kLoadingText);
}

void RegistAgreementViewController::webViewDidFinishLoad(kit::WebView&)
{
    AppStyle::Hud::dismiss();
}

void RegistAgreementViewController::didFailLoadWithError(kit::WebView&, const kit::Error&)
{
    AppStyle::Hud::failure(kFailureText);
}
