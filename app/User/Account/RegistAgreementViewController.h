#pragma once

#include "kit/ui/ViewController.h"
#include "kit/ui/WebView.h"

#include <QPointer>

// "注册服务协议": the registration agreement, a page of the API server.
class RegistAgreementViewController : public kit::ViewController, public kit::WebViewDelegate {
    Q_OBJECT

public:
    static const QString kLoadingText;  // "加载中..."
    static const QString kFailureText;  // "加载失败！"

    RegistAgreementViewController();
    ~RegistAgreementViewController() override;

    void loadView() override;
    void viewDidLoad() override;

    void webViewDidStartLoad(kit::WebView& webView) override;
    void webViewDidFinishLoad(kit::WebView& webView) override;
    void didFailLoadWithError(kit::WebView& webView, const kit::Error& error) override;

    // Outlet of the layout.
    QPointer<kit::WebView> mainWebView;
};

// The layout "RegistAgreementViewController": the web view under the bar.
void buildRegistAgreementViewController(RegistAgreementViewController* controller);
