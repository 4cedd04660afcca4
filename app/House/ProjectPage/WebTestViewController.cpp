/*
 * Hosts a local web page and carries messages both ways between it and the app. Loading the view
 * fills in the web view and the button, which `viewDidLoad` then connects before it requests the
 * page. Navigation requests pass through `shouldStartLoadWithRequest`, where bridge links are
 * taken out and logged. In the other direction the app runs scripts in the page, once for its
 * title after loading and again on each tap of the button, and the answers arrive in callbacks.
 */
#include "House/ProjectPage/WebTestViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Hud.h"
#include "AppShell/Style/CustomBarButtonItem.h"
#include "kit/foundation/Guarded.h"
#include "kit/ui/Tap.h"
#include "kit/foundation/Log.h"
#include "kit/ui/Alert.h"
#include "kit/ui/NavigationController.h"

#include <QUrl>

WebTestViewController::WebTestViewController() = default;

void WebTestViewController::loadView()
{
    buildWebTestViewController(this);
}

void WebTestViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    // The model has no title yet, so this first bar is blank; it is there so that the user can go
    // back while the page loads.
    buildNavigationBar();
    if (chooseButton)
        kit::onTap(chooseButton, this, &WebTestViewController::clickAction);
    if (mainWebView) {
        // The delegate is set before the request, so the callbacks of this first load reach the
        // screen too.
        mainWebView->setDelegate(this);
        mainWebView->loadRequest(QUrl::fromLocalFile(pagePath()).toString());
    }
}

void WebTestViewController::buildNavigationBar()
{
    AppStyle::PushedBar bar =
        AppStyle::PushedBar::wordsBack(QStringLiteral("back_prev_n.png"), QStringLiteral("back_prev_p.png"));
    bar.back = [this](kit::Button* button) { backBtnAction(button); };
    AppStyle::dressPushedScreen(this, model_.title(), bar);
}

void WebTestViewController::backBtnAction(kit::Button*)
{
    if (kit::NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

bool WebTestViewController::shouldStartLoadWithRequest(kit::WebView&, const QString& url, kit::WebViewNavigationType)
{
    QString line;
    // A bridge link is a message and no address to visit: returning false keeps the current page
    // in place, even when the link yields no line to log.
    if (!isBridgeLink(url, &line))
        return true;
    if (!line.isEmpty())
        kit::logInfo(line);
    return false;
}

void WebTestViewController::webViewDidStartLoad(kit::WebView&)
{
    AppStyle::Hud::progress(QStringLiteral("加载中..."));
}

void WebTestViewController::webViewDidFinishLoad(kit::WebView& webView)
{
    AppStyle::Hud::dismiss();
    // The title is known only when the script answers, so the bar is built a second time inside
    // the callback, not after this call.
    webView.evaluateJavaScript(QStringLiteral("document.title"), kit::guarded(this, [this](const kit::Value& title) {
                                   model_.titleArrived(title);
                                   buildNavigationBar();
                               }));
}

void WebTestViewController::didFailLoadWithError(kit::WebView&, const kit::Error&)
{
    AppStyle::Hud::failure(QStringLiteral("加载失败！"));
}

void WebTestViewController::clickAction(kit::Button*)
{
    if (!mainWebView)
        return;
    // The function belongs to the page, and whatever it returns goes into the alert's message. The
    // alert's heading is the page title, which is empty until the page has reported one.
    mainWebView->evaluateJavaScript(QStringLiteral("iosttt();"), kit::guarded(this, [this](const kit::Value& result) {
                                        auto* alert = new kit::Alert(
                                            model_.title(), WebTestViewControllerModel::chosenBuildingText(result),
                                            nullptr, QStringLiteral("取消"));
                                        alert->show();
                                    }));
}
