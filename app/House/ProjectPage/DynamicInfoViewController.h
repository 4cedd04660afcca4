/*
 * Declares a screen that loads a server page for one id and follows the load as the web view's
 * delegate.
 */
#pragma once

#include "kit/ui/Control.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/WebView.h"

#include <QPointer>

// "动态详情页": one project dynamic, the same server page without the app's picture links.
class DynamicInfoViewController : public kit::ViewController, public kit::WebViewDelegate {
    Q_OBJECT

public:
    DynamicInfoViewController();

    // Only stores the id; a page already requested is not loaded again.
    void setHid(const QString& value) { hid_ = value; }
    QString hid() const { return hid_; }
    QString pageAddress() const;

    void loadView() override;
    void viewDidLoad() override;
    void leftBarBtnAction(kit::Control* sender);

    void webViewDidStartLoad(kit::WebView& webView) override;
    void webViewDidFinishLoad(kit::WebView& webView) override;
    void didFailLoadWithError(kit::WebView& webView, const kit::Error& error) override;

    // Becomes null when the web view is destroyed, so it is checked before use.
    QPointer<kit::WebView> mainWebView;

private:
    QString hid_;
};
