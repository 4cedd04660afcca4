#include "House/ProjectPage/WebTestViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Hud.h"
#include "AppShell/Style/Page.h"
#include "AppShell/Style/CustomBarButtonItem.h"
#include "kit/foundation/Guarded.h"
#include "kit/ui/Tap.h"
#include "kit/foundation/Format.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/Paths.h"
#include "kit/ui/Alert.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Window.h"

#include <QUrl>

WebTestViewController::WebTestViewController() = default;

QString WebTestViewController::pagePath()
{
    return kit::Paths::resources() + QStringLiteral("/housetype.html");
}

bool WebTestViewController::isBridgeLink(const QString& url, QString* logLine)
{
    const QStringList parts = QUrl::fromPercentEncoding(url.toUtf8()).split(QStringLiteral("://"));
    if (parts.first() != u"objc")
        return false;
    QString line;
    if (parts.size() >= 2) {
        const QStringList call = parts[1].split(QStringLiteral(":/"));
        if (call.size() == 1 && call[0] == u"doFunc1")
            line = QStringLiteral("doFunc1");
        else if (call.size() == 2 && call[0] == u"doFunc1")
            line = QStringLiteral("doFunc1:") + call[1];
    }
    if (logLine)
        *logLine = line;
    return true;
}

void WebTestViewController::loadView()
{
    const QSizeF screen = kit::Window::screenSize();
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::white, AppStyle::Page::Stretch::No);
    const double top = AppStyle::Metric::navigationBarBottom;
    auto* web = new kit::WebView(QRectF(0, top, screen.width(), screen.height() - top - 44));
    root->addSubview(web);
    mainWebView = web;
    auto* choose = new kit::Button(QRectF(0, screen.height() - 44, screen.width(), 44));
    choose->setTitle(QStringLiteral("查看选中的楼栋"));
    choose->setTitleColor(AppStyle::Colour::white);
    choose->setBackgroundColor(AppStyle::Colour::price);
    root->addSubview(choose);
    chooseButton = choose;
    setView(root);
}

void WebTestViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    buildNavigationBar();
    if (chooseButton)
        kit::onTap(chooseButton, this, &WebTestViewController::clickAction);
    if (mainWebView) {
        mainWebView->setDelegate(this);
        mainWebView->loadRequest(QUrl::fromLocalFile(pagePath()).toString());
    }
}

void WebTestViewController::buildNavigationBar()
{
    AppStyle::PushedBar bar =
        AppStyle::PushedBar::wordsBack(QStringLiteral("back_prev_n.png"), QStringLiteral("back_prev_p.png"));
    bar.back = [this](kit::Button* button) { backBtnAction(button); };
    AppStyle::dressPushedScreen(this, mTitle_, bar);
}

void WebTestViewController::backBtnAction(kit::Button*)
{
    if (kit::NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

bool WebTestViewController::shouldStartLoadWithRequest(kit::WebView&, const QString& url, kit::WebViewNavigationType)
{
    QString line;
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
    webView.evaluateJavaScript(QStringLiteral("document.title"), kit::guarded(this, [this](const kit::Value& title) {
                                   mTitle_ = title.isString() ? title.toString() : QString();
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
    mainWebView->evaluateJavaScript(QStringLiteral("iosttt();"), kit::guarded(this, [this](const kit::Value& result) {
                                        auto* alert = new kit::Alert(
                                            mTitle_, kit::stringWithFormat(QStringLiteral("选中的楼栋:%@"), {result}),
                                            nullptr, QStringLiteral("取消"));
                                        alert->show();
                                    }));
}
