/*
 * Shows one hunt report in a web view and turns the page's own links into app screens. viewDidLoad
 * wires the buttons, sets the session cookie and then starts the load; from there the web view
 * calls back, asking shouldStartLoadWithRequest about a link and telling didFailLoadWithError when
 * a load breaks off. Addresses, link targets and share texts come from the model, and this class
 * acts on them.
 */
#include "Assistant/Delegation/ReportDetailWebVC.h"

#include "AppShell/Style/Hud.h"
#include "Assistant/Threads/MyHuntAdviserTVC.h"
#include "AppShell/Helpers/CustomTool.h"
#include "AppShell/Shell/ShareHandOff.h"
#include "AppShell/Stores/UserDefaultKeys.h"
#include "AppShell/Stores/UserDefaults.h"
#include "AppShell/Style/AppStyle.h"
#include "House/ProjectPage/HouseDetailViewController.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Tap.h"

#include <QUrl>

ReportDetailWebVC::ReportDetailWebVC(const QString& urlString) : model_(urlString) {}

void ReportDetailWebVC::loadView()
{
    buildReportDetailWebVC(this);
}

void ReportDetailWebVC::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    CustomTool::analyticsEvent(QStringLiteral("findhouse_baogao"));
    AppStyle::PushedBar bar;
    // Leaving stops the page first.
    bar.back = [this](kit::Button*) {
        if (webView)
            webView->stopLoading();
        if (kit::NavigationController* navigation = navigationController())
            navigation->popViewControllerAnimated(true);
    };
    AppStyle::dressPushedScreen(this, ReportDetailWebVCModel::kTitle, bar);
    if (shareButton)
        kit::onTap(shareButton, this, &ReportDetailWebVC::friendsSelectBtnTouched);
    if (webView) {
        // Set before the load starts, so the callbacks below are in place for the first request.
        webView->setDelegate(this);
        // The report opens for its buyer alone: the page carries the session the app is signed in with.
        kit::WebView::setSharedCookie(
            QStringLiteral("ASP.NET_SessionId"),
            ReportDetailWebVCModel::pageSession(UserDefaults::readBool(UserDefaultKey::islogin),
                                                UserDefaults::readText(UserDefaultKey::usercod)),
            model_.pageAddress());
        // The cookie has to be in place by now, as the request is what takes it to the server.
        // Skipping the local cache keeps a copy loaded under another session from being shown.
        webView->loadRequest(model_.pageAddress(), kit::WebView::CachePolicy::ReloadIgnoringLocalCacheData,
                             ReportDetailWebVCModel::kPageTimeoutSeconds);
    }
}

void ReportDetailWebVC::viewWillDisappear(bool animated)
{
    kit::ViewController::viewWillDisappear(animated);
    // Covers the ways of leaving that don't go through the back button's handler, such as a screen
    // pushed by a link.
    if (webView)
        webView->stopLoading();
}

bool ReportDetailWebVC::shouldStartLoadWithRequest(kit::WebView&, const QString& url, kit::WebViewNavigationType)
{
    const ReportDetailWebVCModel::LinkTarget target = ReportDetailWebVCModel::linkTarget(url);
    // The report's own address, ending in "&ios=1", matches neither link form and so passes here.
    if (target.link == ReportDetailWebVCModel::Link::Load)
        return true;
    std::shared_ptr<kit::ViewController> next;
    if (target.link == ReportDetailWebVCModel::Link::Adviser) {
        next = std::make_shared<MyHuntAdviserTVC>();
    } else {
        auto project = std::make_shared<HouseDetailViewController>();
        project->setHid(target.hid);
        project->setHtype(target.htype);
        next = project;
    }
    next->hidesBottomBarWhenPushed = true;
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(next, true);
    // The app has dealt with the link itself: the web view stays on the report, which is still
    // there when the pushed screen is left.
    return false;
}

void ReportDetailWebVC::didFailLoadWithError(kit::WebView&, const kit::Error& error)
{
    // A load this screen stopped on leaving is no failure to show.
    if (error.code == kit::WebView::Cancelled)
        return;
    AppStyle::Hud::failure(ReportDetailWebVCModel::kFailureText);
    if (failedView)
        failedView->setHidden(false);
    // Nor the engine's own error page beneath it.
    if (webView)
        webView->setHidden(true);
    if (shareButton)
        shareButton->setHidden(true);
}

void ReportDetailWebVC::friendsSelectBtnTouched(kit::Button*)
{
    CustomTool::analyticsEvent(QStringLiteral("findhouse_baogao_share"));
    ShareHandOff::Replies replies;
    replies.success = ReportDetailWebVCModel::kShareSucceededText;
    replies.failureWithCode = false;
    replies.failure = ReportDetailWebVCModel::kShareFailedText;
    // The link goes out twice: inside the text, which ends with it, and as the content's own
    // address.
    ShareHandOff::show(view(),
                       ShareHandOff::content(model_.shareText(), QUrl(ReportDetailWebVCModel::sharePicture()),
                                             ReportDetailWebVCModel::kShareTitle, model_.shareAddress()),
                       replies);
}
