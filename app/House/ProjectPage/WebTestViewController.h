#pragma once

#include "kit/ui/Button.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/WebView.h"

#include <QPointer>
#include <QStringList>

// A test screen for the app's own page "housetype.html": its title comes from the page, its
// "objc://" links reach the app (logged), and a tap asks the page which building is chosen.
class WebTestViewController : public kit::ViewController, public kit::WebViewDelegate {
    Q_OBJECT

public:
    WebTestViewController();

    static QString pagePath();
    // What a bridge link writes to the log ("doFunc1", "doFunc1:parameter"), or nothing; and
    // whether the address is a bridge link at all.
    static bool isBridgeLink(const QString& url, QString* logLine);

    void loadView() override;
    void viewDidLoad() override;
    void backBtnAction(kit::Button* sender);
    void clickAction(kit::Button* sender);

    bool shouldStartLoadWithRequest(kit::WebView& webView, const QString& url,
                                    kit::WebViewNavigationType type) override;
    void webViewDidStartLoad(kit::WebView& webView) override;
    void webViewDidFinishLoad(kit::WebView& webView) override;
    void didFailLoadWithError(kit::WebView& webView, const kit::Error& error) override;

    QString mTitle() const { return mTitle_; }
    QPointer<kit::WebView> mainWebView;
    QPointer<kit::Button> chooseButton;

private:
    void buildNavigationBar();
    QString mTitle_;
};
