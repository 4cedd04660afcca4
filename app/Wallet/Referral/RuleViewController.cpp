/*
 * Loads a referral activity's rules page into a web view under a titled bar. The activity id has
 * to be set before the view loads, because viewDidLoad() builds the address from it once. The
 * spinner, already turning when the layout is done, stops when the web view reports the end of the
 * load.
 */
#include "Wallet/Referral/RuleViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Shell/ApiConfig.h"

const QString RuleViewController::kTitle = QStringLiteral("活动详情");

RuleViewController::RuleViewController() = default;

QString RuleViewController::addressFor(const QString& activityID)
{
    return ApiServerRoot() + QStringLiteral("app/html/recommend-rule.html?id=") + activityID;
}

void RuleViewController::loadView()
{
    buildRuleViewController(this);
}

void RuleViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::PushedBar bar;
    bar.titleWidth = 120;
    bar.backSize = QSizeF(13, 23);
    AppStyle::dressPushedScreen(this, kTitle, bar);
    // Set before the request, so that the end of the load finds its listener.
    myWebView->setDelegate(this);
    myWebView->loadRequest(addressFor(activityID_));
}

void RuleViewController::webViewDidFinishLoad(kit::WebView&)
{
    activityIndicator->stopAnimating();
}
