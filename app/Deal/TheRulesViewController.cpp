#include "Deal/TheRulesViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "kit/foundation/Guarded.h"
#include "kit/ui/StatusHUD.h"
#include "kit/ui/Window.h"

TheRulesViewController::TheRulesViewController() = default;

TheRulesViewController::~TheRulesViewController()
{
    if (mainWebView)
        mainWebView->setDelegate(nullptr);
}

QString TheRulesViewController::addressOf(const QString& url, const QString& hid)
{
    QString address = url;
    const qsizetype at = address.indexOf(QStringLiteral("%@"));
    if (at >= 0)
        address.replace(at, 2, hid);
    return address;
}

void TheRulesViewController::loadView()
{
    const QSizeF size = kit::Window::screenSize();
    auto* root = new kit::View(QRectF(0, 0, size.width(), size.height()));
    root->setBackgroundColor(AppStyle::Colour::white);
    const double top = AppStyle::Metric::navigationBarBottom;
    mainWebView = new kit::WebView(QRectF(0, top, size.width(), size.height() - top));
    mainWebView->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight);
    root->addSubview(mainWebView);
    setView(root);
}

void TheRulesViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressPushedScreen(this, QString());
    mainWebView->setDelegate(this);
    mainWebView->loadRequest(addressOf(url_, hid_));
}

void TheRulesViewController::webViewDidStartLoad(kit::WebView&)
{
    kit::StatusHUD::showWithStatus(QStringLiteral("加载中..."));
}

void TheRulesViewController::webViewDidFinishLoad(kit::WebView& webView)
{
    kit::StatusHUD::dismiss();
    webView.evaluateJavaScript(QStringLiteral("document.title"), kit::guarded(this, [this](const kit::Value& title) {
                                   pageTitle_ = title.isString() ? title.toString() : QString();
                                   AppStyle::dressPushedScreen(this, pageTitle_);
                               }));
}

void TheRulesViewController::didFailLoadWithError(kit::WebView&, const kit::Error&)
{
    kit::StatusHUD::showErrorWithStatus(QStringLiteral("加载失败！"));
}
