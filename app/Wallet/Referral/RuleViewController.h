#pragma once

#include "kit/ui/ActivityIndicator.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/WebView.h"

#include <QPointer>

// "活动详情": the rules of one referral activity, the server's page "recommend-rule.html" with the
// activity's id. The spinner turns until the page has loaded.
class RuleViewController : public kit::ViewController, public kit::WebViewDelegate {
    Q_OBJECT

public:
    static const QString kTitle;  // "活动详情"

    RuleViewController();

    void setActivityID(const QString& value) { activityID_ = value; }
    QString activityID() const { return activityID_; }
    // The page's address for an activity: its id as the value of `id`, unchanged.
    static QString addressFor(const QString& activityID);

    void loadView() override;
    void viewDidLoad() override;
    void webViewDidFinishLoad(kit::WebView& webView) override;

    // Outlets of the layout.
    QPointer<kit::WebView> myWebView;
    QPointer<kit::ActivityIndicator> activityIndicator;

private:
    QString activityID_{};
};

// The layout "RuleViewController": the web view under the bar and a spinner over its middle.
void buildRuleViewController(RuleViewController* controller);
