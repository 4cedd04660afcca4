#pragma once

#include "kit/ui/ViewController.h"
#include "kit/ui/WebView.h"

#include <QPointer>

// One web page of the API server (rules or an agreement) under a bar titled with the page's own
// title. `url` may hold one "%@", filled with `hid`; any other format sequence is loaded as it is.
class TheRulesViewController : public kit::ViewController, public kit::WebViewDelegate {
    Q_OBJECT

public:
    TheRulesViewController();

    void setUrl(const QString& value) { url_ = value; }
    QString url() const { return url_; }
    void setHid(const QString& value) { hid_ = value; }
    QString hid() const { return hid_; }

    // The address loaded: `url` with its "%@" filled by `hid`.
    static QString addressOf(const QString& url, const QString& hid);
    QString pageTitle() const { return pageTitle_; }

    void loadView() override;
    void viewDidLoad() override;

    void webViewDidStartLoad(kit::WebView& webView) override;
    void webViewDidFinishLoad(kit::WebView& webView) override;
    void didFailLoadWithError(kit::WebView& webView, const kit::Error& error) override;

    QPointer<kit::WebView> mainWebView;

private:
    QString url_{};
    QString hid_{};
    QString pageTitle_;
};
