/*
 * Shows a web page in a pushed screen. `loadView` makes the web view, `viewDidLoad` starts the
 * load, and the web view's callbacks then drive the progress overlay and the title. `url_` and
 * `hid_` must be set before the view loads, as the address is built once.
 */
#include "Deal/TheRulesViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Hud.h"
#include "AppShell/Style/Page.h"
#include "kit/foundation/Guarded.h"

TheRulesViewController::TheRulesViewController() = default;

QString TheRulesViewController::addressOf(const QString& url, const QString& hid)
{
    QString address = url;
    // Only the first "%@" is filled in: "rules?id=%@" with `hid` "7" becomes "rules?id=7". An
    // address without one is used unchanged.
    const qsizetype at = address.indexOf(QStringLiteral("%@"));
    if (at >= 0)
        address.replace(at, 2, hid);
    return address;
}

void TheRulesViewController::loadView()
{
    mainWebView = AppStyle::Page::webPage(this);
}

void TheRulesViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressPushedScreen(this, QString());
    // Set before the request, so that the start of the load is reported too.
    mainWebView->setDelegate(this);
    mainWebView->loadRequest(addressOf(url_, hid_));
}

void TheRulesViewController::webViewDidStartLoad(kit::WebView&)
{
    AppStyle::Hud::progress(QStringLiteral("加载中..."));
}

void TheRulesViewController::webViewDidFinishLoad(kit::WebView& webView)
{
    AppStyle::Hud::dismiss();
    // The bar has an empty title until the page gives its own; a result that isn't text leaves it
    // empty.
    webView.evaluateJavaScript(QStringLiteral("document.title"), kit::guarded(this, [this](const kit::Value& title) {
                                   pageTitle_ = title.isString() ? title.toString() : QString();
                                   AppStyle::dressPushedScreen(this, pageTitle_);
                               }));
}

void TheRulesViewController::didFailLoadWithError(kit::WebView&, const kit::Error&)
{
    AppStyle::Hud::failure(QStringLiteral("加载失败！"));
}
