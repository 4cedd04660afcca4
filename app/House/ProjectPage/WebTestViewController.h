#pragma once

#include "House/ProjectPage/WebTestViewControllerModel.h"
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

    static QString pagePath() { return WebTestViewControllerModel::pagePath(); }
    static bool isBridgeLink(const QString& url, QString* logLine)
    {
        return WebTestViewControllerModel::isBridgeLink(url, logLine);
    }

    void loadView() override;
    void viewDidLoad() override;
    void backBtnAction(kit::Button* sender);
    void clickAction(kit::Button* sender);

    bool shouldStartLoadWithRequest(kit::WebView& webView, const QString& url,
                                    kit::WebViewNavigationType type) override;
    void webViewDidStartLoad(kit::WebView& webView) override;
    void webViewDidFinishLoad(kit::WebView& webView) override;
    void didFailLoadWithError(kit::WebView& webView, const kit::Error& error) override;

    QString mTitle() const { return model_.title(); }
    QPointer<kit::WebView> mainWebView;
    QPointer<kit::Button> chooseButton;

private:
    void buildNavigationBar();
    WebTestViewControllerModel model_;
};

// The layout "WebTestViewController": the web page over the button that asks for the chosen building.
void buildWebTestViewController(WebTestViewController* controller);
