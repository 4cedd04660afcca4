#pragma once

#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/WebView.h"

#include <QPointer>
#include <QString>

// A screen showing one web page (the viewing bus's rules), titled with the page's own title.
// The opener gives it the address in outUrlStr and pushes it; its back button pops it.
class AdShowViewController : public kit::ViewController, public kit::WebViewDelegate {
    Q_OBJECT

public:
    static const QString kLoadingText;
    static const QString kFailureText;

    // `nibName`: "AdShowViewController" or "AdShowViewController_2x" (the layouts agree).
    explicit AdShowViewController(const QString& nibName = QStringLiteral("AdShowViewController"));
    ~AdShowViewController() override;

    QString outUrlStr() const { return outUrlStr_; }
    void setOutUrlStr(const QString& outUrlStr) { outUrlStr_ = outUrlStr; }
    // The page's title: null until the first load has finished.
    QString adTitle() const { return adTitle_; }
    QString nibName() const { return nibName_; }

    void loadView() override;
    void viewDidLoad() override;

    void backBtnAction(kit::Button* sender);

    // The page.
    void webViewDidStartLoad(kit::WebView& webView) override;
    void webViewDidFinishLoad(kit::WebView& webView) override;
    void didFailLoadWithError(kit::WebView& webView, const kit::Error& error) override;

    // Outlet of the layout.
    QPointer<kit::WebView> mainWebView;
    // The title shown in the bar, made anew each time the bar is built.
    kit::Label* titleLabel() const { return titleLabel_; }

private:
    void buildNavigationBar();

    QString nibName_;
    QString outUrlStr_;
    QString adTitle_;
    QPointer<kit::Label> titleLabel_;
};

// The layout "AdShowViewController" / "AdShowViewController_2x": the screen's view with the web
// view under the navigation bar; fills the outlet.
void buildAdShowViewController(AdShowViewController* controller);
