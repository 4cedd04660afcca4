#include "Assistant/Delegation/ReportDetailWebVC.h"

#include "Assistant/Threads/MyHuntAdviserTVC.h"
#include "AppShell/Helpers/CellText.h"
#include "AppShell/Helpers/CustomTool.h"
#include "AppShell/Shell/ShareHandOff.h"
#include "AppShell/Stores/UserDefaultKeys.h"
#include "AppShell/Stores/UserDefaults.h"
#include "AppShell/Style/AppStyle.h"
#include "House/ProjectPage/HouseDetailViewController.h"
#include "Network/ApiConfig.h"
#include "kit/foundation/Format.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/StatusHUD.h"
#include "kit/ui/Tap.h"

#include <QUrl>

const QString ReportDetailWebVC::kTitle = QStringLiteral("报告详情");
const QString ReportDetailWebVC::kFailureText = QStringLiteral("加载失败！");
const QString ReportDetailWebVC::kFailedPageText = QStringLiteral("数据加载失败！请检查网络连接状态!");
const QString ReportDetailWebVC::kShareTitle = QStringLiteral("最近准备买房，求参谋");

namespace {

constexpr double kPageTimeoutSeconds = 30;

}  // namespace

ReportDetailWebVC::ReportDetailWebVC(const QString& urlString) : urlString_(urlString) {}

QString ReportDetailWebVC::pageAddress() const
{
    return kit::stringWithFormat(QStringLiteral("%@&ios=1"), {urlString_});
}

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
    AppStyle::dressPushedScreen(this, kTitle, bar);
    if (shareButton)
        kit::onTap(shareButton, this, &ReportDetailWebVC::friendsSelectBtnTouched);
    if (webView) {
        webView->setDelegate(this);
        // The report opens for its buyer alone: the page carries the session the app is signed in
        // with (signed out, an empty one, so that an earlier sign-in's cookie speaks for nobody).
        const bool signedIn = UserDefaults::readBool(UserDefaultKey::islogin);
        kit::WebView::setSharedCookie(QStringLiteral("ASP.NET_SessionId"),
                                      signedIn ? UserDefaults::readText(UserDefaultKey::usercod) : QString(),
                                      pageAddress());
        webView->loadRequest(pageAddress(), kit::WebView::CachePolicy::ReloadIgnoringLocalCacheData,
                             kPageTimeoutSeconds);
    }
}

void ReportDetailWebVC::viewWillDisappear(bool animated)
{
    kit::ViewController::viewWillDisappear(animated);
    if (webView)
        webView->stopLoading();
}

ReportDetailWebVC::LinkTarget ReportDetailWebVC::linkTarget(const QString& url)
{
    const QStringList parts = QUrl::fromPercentEncoding(url.toUtf8()).split(u':');
    if (parts.back().endsWith(QStringLiteral("iosapp")))
        return {Link::Adviser, QString(), 0};
    if (parts.size() >= 2 && parts.front().startsWith(QStringLiteral("parameters")))
        return {Link::Project, parts[1], parts.back().toInt()};
    return {};
}

bool ReportDetailWebVC::shouldStartLoadWithRequest(kit::WebView&, const QString& url, kit::WebViewNavigationType)
{
    const LinkTarget target = linkTarget(url);
    kit::NavigationController* navigation = navigationController();
    switch (target.link) {
    case Link::Load: return true;
    case Link::Adviser: {
        auto adviser = std::make_shared<MyHuntAdviserTVC>();
        adviser->hidesBottomBarWhenPushed = true;
        if (navigation)
            navigation->pushViewController(adviser, true);
        return false;
    }
    case Link::Project: {
        auto project = std::make_shared<HouseDetailViewController>();
        project->setHid(target.hid);
        project->setHtype(target.htype);
        project->hidesBottomBarWhenPushed = true;
        if (navigation)
            navigation->pushViewController(project, true);
        return false;
    }
    }
    return true;
}

void ReportDetailWebVC::didFailLoadWithError(kit::WebView&, const kit::Error& error)
{
    // A load this screen stopped on leaving is no failure to show.
    if (error.code == kit::WebView::Cancelled)
        return;
    kit::StatusHUD::showErrorWithStatus(kFailureText);
    if (failedView)
        failedView->setHidden(false);
    // Nor the engine's own error page beneath it.
    if (webView)
        webView->setHidden(true);
    if (shareButton)
        shareButton->setHidden(true);
}

// Sharing.

QString ReportDetailWebVC::shareAddress() const
{
    return kit::stringWithFormat(
        QStringLiteral("%@app/html/report-details-share.html?reportid=%@&code=%@"),
        {ApiServerRoot(),
         QString::fromUtf8(QUrl::toPercentEncoding(CellText::changeString(dic_[QStringLiteral("reportid")]))),
         QString::fromUtf8(QUrl::toPercentEncoding(CellText::changeString(dic_[QStringLiteral("sharecode")])))});
}

QString ReportDetailWebVC::shareText() const
{
    return kit::stringWithFormat(
        QStringLiteral("最近准备买房，找Quvan楼盘分析师做了份报告，请各位亲朋好友帮忙参谋参谋 %@"), {shareAddress()});
}

void ReportDetailWebVC::friendsSelectBtnTouched(kit::Button*)
{
    CustomTool::analyticsEvent(QStringLiteral("findhouse_baogao_share"));
    const QUrl picture(ApiServerRoot() + QStringLiteral("app/html/images/default/banner2-@3x.png"));
    ShareHandOff::Replies replies;
    replies.success = QStringLiteral("分享成功！");
    replies.failureWithCode = false;
    replies.failure = QStringLiteral("分享失败！");
    ShareHandOff::show(view(), ShareHandOff::content(shareText(), picture, kShareTitle, shareAddress()), replies);
}
