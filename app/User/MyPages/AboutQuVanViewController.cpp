/*
 * Shows one web page and puts its title in the navigation bar. The address has to be set before
 * viewDidLoad, which reads it once to start the load. Each finished load then asks the page for
 * document.title, and the callback with the answer dresses the bar again.
 */
#include "User/MyPages/AboutQuVanViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Hud.h"
#include "kit/foundation/Guarded.h"
#include "kit/ui/NavigationController.h"

const QString AboutQuVanViewController::kFailureText = QStringLiteral("加载失败！");

AboutQuVanViewController::AboutQuVanViewController() = default;

void AboutQuVanViewController::loadView()
{
    buildAboutQuVanViewController(this);
}

void AboutQuVanViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    dressBar();
    if (!mainWebView)
        return;
    // The delegate is set before the load starts, so that it is in place for the load's first
    // callback.
    mainWebView->setDelegate(this);
    mainWebView->loadRequest(outUrlStr_);
}

void AboutQuVanViewController::dressBar()
{
    AppStyle::PushedBar bar;
    bar.back = [this](kit::Button*) { leftBarBtnAction(); };
    AppStyle::dressPushedScreen(this, pageTitle_, bar);
}

void AboutQuVanViewController::leftBarBtnAction()
{
    if (mainWebView)
        mainWebView->stopLoading();
    if (kit::NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void AboutQuVanViewController::webViewDidStartLoad(kit::WebView&) {}

void AboutQuVanViewController::webViewDidFinishLoad(kit::WebView& webView)
{
    // The title comes back through a callback, and this controller may be gone by then, so the
    // callback is wrapped in kit::guarded.
    webView.evaluateJavaScript(QStringLiteral("document.title"), kit::guarded(this, [this](const kit::Value& title) {
                                   // An answer that isn't a string clears the title, so the
                                   // previous page's title doesn't stay in the bar.
                                   pageTitle_ = title.isString() ? title.toString() : QString();
                                   dressBar();
                               }));
}

void AboutQuVanViewController::didFailLoadWithError(kit::WebView&, const kit::Error&)
{
    AppStyle::Hud::failure(kFailureText);
}
