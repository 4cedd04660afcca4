#pragma once

#include "kit/ui/Label.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/WebView.h"

#include <QPointer>
#include <QString>

// One web page of the server (the about page), titled in the bar with the page's own
// document.title after every finished load, links followed inside it included.
class AboutQuVanViewController : public kit::ViewController, public kit::WebViewDelegate {
    Q_OBJECT

public:
    static const QString kFailureText;  // "加载失败！"

    AboutQuVanViewController();
    ~AboutQuVanViewController() override;

    void setOutUrlStr(const QString& value) { outUrlStr_ = value; }
    QString outUrlStr() const { return outUrlStr_; }
    // Kept for the openers; the bar shows the page's title instead.
    void setViewTitile(const QString& value) { viewTitile_ = value; }
    QString viewTitile() const { return viewTitile_; }
    void setPicUrlStr(const QString& value) { picUrlStr_ = value; }
    QString picUrlStr() const { return picUrlStr_; }
    // The title the bar shows: empty until a page has finished.
    QString pageTitle() const { return pageTitle_; }

    void loadView() override;
    void viewDidLoad() override;
    void leftBarBtnAction();

    void webViewDidStartLoad(kit::WebView& webView) override;
    void webViewDidFinishLoad(kit::WebView& webView) override;
    void didFailLoadWithError(kit::WebView& webView, const kit::Error& error) override;

    // Outlet of the layout.
    QPointer<kit::WebView> mainWebView;

private:
    void dressBar();

    QString outUrlStr_;
    QString viewTitile_;
    QString picUrlStr_;
    QString pageTitle_;
};

// The layout "AboutQuVanViewController": the web view under the bar.
void buildAboutQuVanViewController(AboutQuVanViewController* controller);
