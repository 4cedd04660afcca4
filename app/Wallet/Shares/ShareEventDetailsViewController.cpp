/*
 * Shows one share activity's web page and drives its buttons from the activity value set
 * beforehand. The layout fills the outlets, viewDidLoad loads the page and wires the taps, and
 * each tap handler reads the activity again to push the project, push the rules or open the share
 * sheet. A share that succeeds posts a report to the server, whose reply ends in
 * getShareSuccessWithStatus. The web view's delegate calls run the progress display around each
 * page load.
 */
#include "Wallet/Shares/ShareEventDetailsViewController.h"

#include "AppShell/Helpers/CellText.h"
#include "AppShell/Shell/ShareHandOff.h"
#include "AppShell/Stores/UserDefaultKeys.h"
#include "AppShell/Stores/UserDefaults.h"
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Hud.h"
#include "Deal/TheRulesViewController.h"
#include "House/ProjectPage/HouseDetailViewController.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVHttpClientOfferEndpoints.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "Wallet/Shares/PrizeShareModel.h"
#include "kit/foundation/Guarded.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Tap.h"

#include <QUrl>

using kit::Value;
namespace P = PrizeShareModel;

ShareEventDetailsViewController::ShareEventDetailsViewController() = default;

void ShareEventDetailsViewController::loadView()
{
    buildShareEventDetailsViewController(this);
}

void ShareEventDetailsViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    if (webView) {
        // The delegate goes in before the request, so that the start of this first load is
        // reported too.
        webView->setDelegate(this);
        webView->loadRequest(P::pageAddress(sharedata_));
    }
    buildNavigationBar();
    if (detailBtn) {
        detailBtn->setBackgroundColor(AppStyle::Colour::shareDetailButton);
        // An activity without a project has none to open.
        detailBtn->setEnabled(P::hasProject(sharedata_));
        kit::onTap(detailBtn, this, &ShareEventDetailsViewController::detailsBtn);
    }
    if (shareBtn) {
        shareBtn->setBackgroundColor(AppStyle::Colour::action);
        kit::onTap(shareBtn, this, &ShareEventDetailsViewController::shareNow);
    }
    if (rulesBtn)
        kit::onTap(rulesBtn, this, &ShareEventDetailsViewController::rightButtonPressed);
}

void ShareEventDetailsViewController::viewWillAppear(bool animated)
{
    kit::ViewController::viewWillAppear(animated);
    // A screen below in the stack may hide the bar, so it is shown again at each appearance and
    // not just once at load.
    if (kit::NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false, animated);
}

// Runs from viewDidLoad and again after each finished page load, so it has to stay repeatable: it
// dresses the bar anew and wraps the same rulesBtn. If the button is gone, the right side of the
// bar is left alone.
void ShareEventDetailsViewController::buildNavigationBar()
{
    AppStyle::PushedBar bar;
    bar.titleWidth = 100;
    bar.titleFont = AppStyle::Font::articleTitle();
    AppStyle::dressPushedScreen(this, QStringLiteral("活动详情"), bar);
    if (rulesBtn)
        navigationItem().setRightBarButtonItem(kit::BarButtonItem::withCustomView(rulesBtn));
}

void ShareEventDetailsViewController::detailsBtn(kit::Button*)
{
    kit::NavigationController* navigation = navigationController();
    // The project test repeats the one that sets the button's enabled state, because this method
    // is public and can be called without a tap.
    if (!navigation || !P::hasProject(sharedata_))
        return;
    auto project = std::make_shared<HouseDetailViewController>();
    // Both values are set before the push, so the project screen has them by the time it is shown.
    project->setHid(CellText::changeString(sharedata_["hid"]));
    project->setHtype(sharedata_["htype"].intValue());
    navigation->pushViewController(project, true);
}

void ShareEventDetailsViewController::rightButtonPressed(kit::Button*)
{
    kit::NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    auto rules = std::make_shared<TheRulesViewController>();
    // The rules go by the activity's own `id`, though the setter is called setHid; detailsBtn
    // passes the project's `hid` through a setter of the same name.
    rules->setHid(CellText::changeString(sharedata_["id"]));
    rules->setUrl(P::rulesAddressFormat());
    navigation->pushViewController(rules, true);
}

void ShareEventDetailsViewController::shareNow(kit::Button*)
{
    const QString text = P::shareText(sharedata_);
    kit::ShareSheet::Content content =
        ShareHandOff::content(text, QUrl(P::pictureAddress(sharedata_)), CellText::changeString(sharedata_["title"]),
                              P::shareLink(sharedata_));
    ShareHandOff::Replies replies;
    // The sheet's answer can come after the screen has closed, hence the guard around a lambda
    // that captures a bare this. Only success has a handler, so any other outcome sends no report.
    replies.onSuccess = kit::guarded(this, [this] { updateDataWithShareSuccessResult(); });
    ShareHandOff::show(view(), content, replies);
}

void ShareEventDetailsViewController::updateDataWithShareSuccessResult()
{
    // The client sends the stored session code as the session: the user name is no session code.
    const Value login = UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::loginData);
    auto client = QVHttpClientWith<QVHttpClientOfferEndpoints>::make();
    // The delegate needs a named local: a temporary passed straight to setDelegate would be gone
    // before the post below.
    const auto delegate =
        QVReplyBlock::make(QVHttpClientDlegate::Callback::getShareSuccessWithStatus, this,
                           [this](bool status, const Value& result) { getShareSuccessWithStatus(status, result); });
    client->setDelegate(delegate);  // held weakly by the client: alive here until the request takes it
    AppStyle::Hud::progress(QStringLiteral("加载中..."));
    // The login is read at the moment of the report, so the name and id sent are those stored
    // then, not those from when the screen opened.
    client->postShareSuccessWithUserName(login["username"], sharedata_["id"], login["userid"]);
}

void ShareEventDetailsViewController::getShareSuccessWithStatus(bool status, const Value& result)
{
    // The success message depends on this check and not on the share itself: a share that went
    // through but whose report fails never shows it.
    const QVReplyCheck reply = QVReplyCheck::take(status, result, {.failureText = kReportFailureText});
    if (reply)
        AppStyle::Hud::success(QStringLiteral("分享成功"));
}

void ShareEventDetailsViewController::webViewDidStartLoad(kit::WebView&)
{
    AppStyle::Hud::progress(QStringLiteral("加载中..."));
}

void ShareEventDetailsViewController::webViewDidFinishLoad(kit::WebView&)
{
    AppStyle::Hud::dismiss();
    buildNavigationBar();
}

void ShareEventDetailsViewController::didFailLoadWithError(kit::WebView&, const kit::Error&)
{
    // Unlike a finished load, a failed one does not dress the bar again; it stays as the last call
    // of buildNavigationBar left it.
    AppStyle::Hud::failure(kLoadFailureText);
}
