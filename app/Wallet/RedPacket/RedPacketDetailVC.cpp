/*
 * Runs the web page of one red-packet activity: it works out the address and the session cookie,
 * loads the page and turns the links the page opens into app screens. A link goes through
 * shouldStartLoadWithRequest, which decodes and classifies it, runs the matching handler and then
 * answers whether the web view may follow it. The app loads the page through loadWebView, at first
 * and again after a sign-in, a submitted delegation or a won red packet, so address and cookie are
 * worked out afresh. The opener must set the address and the model before the view loads, since
 * viewDidLoad loads the page at once.
 */
#include "Wallet/RedPacket/RedPacketDetailVC.h"

#include "AppShell/Helpers/CellText.h"
#include "AppShell/Shell/OfferTaken.h"
#include "AppShell/Shell/QVNotifications.h"
#include "AppShell/Shell/ShareHandOff.h"
#include "AppShell/Stores/UserDefaultKeys.h"
#include "AppShell/Stores/UserDefaults.h"
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/CustomBarButtonItem.h"
#include "AppShell/Style/Hud.h"
#include "AppShell/Shell/Screens.h"
#include "House/ProjectPage/HouseDetailViewController.h"
#include "AppShell/Shell/ApiConfig.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVHttpClientHousekeeperEndpoints.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "Wallet/RedPacket/MyRedPacketVC.h"
#include "Wallet/RedPacket/RedPacketDetailModel.h"
#include "Wallet/RedPacket/RedPacketRecords.h"
#include "kit/foundation/Dispatch.h"
#include "kit/foundation/Guarded.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/Font.h"
#include "kit/ui/NavigationController.h"

#include <QUrl>

using kit::Value;
namespace D = RedPacketDetailModel;
namespace R = RedPacketRecords;

// The delegate and the completion stay unset here; both are optional, as gotoMyRedPacket and
// buySuccess check for them before use.
std::shared_ptr<RedPacketDetailVC> RedPacketDetailVC::forActivity(const Value& activity)
{
    auto page = std::make_shared<RedPacketDetailVC>();
    page->setModel(activity);
    page->setUrlStr(activityPageAddress(activity));
    page->setTitleStr(CellText::changeString(activity[R::kActivetitle]));
    page->hidesBottomBarWhenPushed = true;
    return page;
}

QString RedPacketDetailVC::activityPageAddress(const Value& activity)
{
    // Only the type House picks the house page; any other type, an unknown one included, gets the
    // cash page. The id is percent-encoded so that a special character stays inside its value: the
    // id text "a&b" ends the address as "id=a%26b".
    const bool house = activity[R::kType].intValue() == R::House;
    return ApiServerRoot() +
        (house ? QStringLiteral("app/html/redpackets/redpackets-details-house.html?id=")
               : QStringLiteral("app/html/redpackets/redpackets-details.html?id=")) +
        QString::fromUtf8(QUrl::toPercentEncoding(CellText::changeString(activity[R::kId])));
}

RedPacketDetailVC::RedPacketDetailVC() = default;

void RedPacketDetailVC::loadView()
{
    buildRedPacketDetailVC(this);
}

void RedPacketDetailVC::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    // No title until the page has loaded.
    AppStyle::PushedBar bar;
    bar.back = [this](kit::Button* sender) { leftBarBtnAction(sender); };
    AppStyle::dressPushedScreen(this, QString(), bar);
    navigationItem().rightBarButtonItems = {CustomBarButtonItem::initBarButtonWithTarget(
        this, QStringLiteral("分享"), QString(), QString(), QRectF(0, 0, 44, 44),
        kit::guarded(this, [this](kit::Button& sender) { share(&sender); }), AppStyle::Colour::red,
        AppStyle::Font::barButton())};
    // The delegate is set before the first load; otherwise the links, the start and the finish of
    // that load would go unheard.
    if (myWebView)
        myWebView->setDelegate(this);
    loadWebView();
}

// With urlStr_ ending in "id=7" and an attention id of 3, a house page loads
// "id=7&attentionid=3&ios=1" on the first call and on later ones alike, since urlStr_ itself is
// not changed here.
void RedPacketDetailVC::loadWebView()
{
    // The field is set for a cash activity and not cleared again here. The address does not depend
    // on it: pageAddress is given the opener's address and the model alone.
    if (model_[R::kType].intValue() == R::Cash)
        positionStr_ = QStringLiteral("yes");
    // The kind's keys go behind the opener's address every time, never behind an address that
    // already carries them.
    const QString address = D::pageAddress(urlStr_, model_);
    // Signed out, the page gets an empty session: the cookie of an earlier sign-in must not make it
    // act for that user.
    const bool signedIn = UserDefaults::readBool(UserDefaultKey::islogin);
    // Set ahead of loadRequest, so that the request already goes out with the session that fits
    // the present sign-in state.
    kit::WebView::setSharedCookie(QStringLiteral("ASP.NET_SessionId"),
                                  signedIn ? UserDefaults::readText(UserDefaultKey::RED_PACKET_USERCODE) : QString(),
                                  address);
    if (myWebView)
        myWebView->loadRequest(address);
}

void RedPacketDetailVC::finishLoginAndBack()
{
    // Loaded anew rather than reloaded: the page acts for the buyer only with the session the
    // sign-in handed out, which the cookie takes as the page loads.
    loadWebView();
}

void RedPacketDetailVC::commitSearchHouseFinish()
{
    finishLoginAndBack();
}

void RedPacketDetailVC::leftBarBtnAction(kit::Button*)
{
    kit::NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    const auto& stack = navigation->viewControllers();
    // The screen below is told only while this page is on top and has a screen beneath it: in a
    // stack of two, that is index 0. It is told before the pop, while the stack still holds both,
    // and a screen that is no RedPacketDetailBackListener is passed over.
    if (stack.size() >= 2 && stack.back().get() == this)
        if (auto* below = dynamic_cast<RedPacketDetailBackListener*>(stack[stack.size() - 2].get()))
            below->notificationRefreshList();
    navigation->popViewControllerAnimated(true);
}

// The page.

bool RedPacketDetailVC::shouldStartLoadWithRequest(kit::WebView&, const QString& url, kit::WebViewNavigationType)
{
    // Decoding comes first because the words and the project link are looked for in plain text:
    // "hid%3A12" has to become "hid:12" before linkWord and projectLink see it.
    const QString address = D::decoded(url);
    const D::LinkWord word = D::linkWord(address);
    // The handler runs before the web view gets its answer. For a sign-in, the hunt delegation and
    // my red packets the answer is no, so the page stays as it was under the pushed screen; for a
    // project link or a success the app acts and the page goes on to the link as well.
    switch (word) {
    case D::LinkWord::AppLogin: gotoLoginVC(); break;
    case D::LinkWord::FindHouse: gotoCommintSearchHouse(); break;
    case D::LinkWord::MyRedPackets: gotoMyRedPacket(); break;
    case D::LinkWord::Hid: houseDetail(address); break;
    case D::LinkWord::Success: buySuccess(); break;
    case D::LinkWord::None: break;
    }
    return D::linkLoads(word);
}

void RedPacketDetailVC::webViewDidStartLoad(kit::WebView&)
{
    if (activityIndicator)
        activityIndicator->startAnimating();
}

void RedPacketDetailVC::webViewDidFinishLoad(kit::WebView& webView)
{
    if (activityIndicator)
        activityIndicator->stopAnimating();
    // A title from the opener wins, and the page is then not asked for its own. This runs on every
    // finished load, so a reload sets the bar again.
    if (!titleStr_.isEmpty()) {
        shownTitle_ = titleStr_;
        AppStyle::dressPushedScreen(this, shownTitle_, 200);
        return;
    }
    // The title arrives through the callback, and shownTitle_ keeps its earlier value until then.
    // A result that is not text leaves the bar without a title.
    webView.evaluateJavaScript(QStringLiteral("document.title"), kit::guarded(this, [this](const Value& title) {
                                   shownTitle_ = title.isString() ? title.toString() : QString();
                                   AppStyle::dressPushedScreen(this, shownTitle_, 200);
                               }));
}

// What the links open.

void RedPacketDetailVC::gotoLoginVC()
{
    kit::NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    // This page goes along as the delegate, and its finishLoginAndBack loads the page again with
    // the new session.
    navigation->pushViewController(
        Screens::opener().signIn(Screens::SignInThen::ResumeOpener,
                                 std::static_pointer_cast<loginViewDelegate>(kit::sharedFrom(this))),
        true);
}

// Takes the same course as gotoLoginVC, with commitSearchHouseFinish as the way back.
void RedPacketDetailVC::gotoCommintSearchHouse()
{
    kit::NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    navigation->pushViewController(
        Screens::opener().delegationForm(Screens::DelegationThen::TellOpener,
                                         std::static_pointer_cast<commitSearchHouseDelegate>(kit::sharedFrom(this))),
        true);
}

void RedPacketDetailVC::gotoMyRedPacket()
{
    // The delegate is told before the push, and even when there is no navigation controller to
    // push on. An opener that is already gone fails the lock and is skipped.
    if (const auto delegate = delegate_.lock())
        delegate->redPacketStateExchange();
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(std::make_shared<MyRedPacketVC>(), true);
}

// A link that does not parse pushes nothing, yet the page may still go on to it, because
// shouldStartLoadWithRequest answers by the link's word alone.
void RedPacketDetailVC::houseDetail(const QString& decodedUrl)
{
    // Only the page's own project link opens a project; any other address holding "hid" opens
    // nothing.
    const std::optional<D::ProjectLink> link = D::projectLink(decodedUrl);
    kit::NavigationController* navigation = navigationController();
    if (!link || !navigation)
        return;
    auto project = std::make_shared<HouseDetailViewController>();
    project->setHid(link->hid);
    project->setHtype(link->htype);
    navigation->pushViewController(project, true);
}

// Called from within shouldStartLoadWithRequest, before the web view has its answer. The
// completion, OfferTaken and the notification therefore go out ahead of the queued reload.
void RedPacketDetailVC::buySuccess()
{
    if (applyRedPacketCompleteBlock_)
        applyRedPacketCompleteBlock_();
    OfferTaken::tell();
    // The page's own navigation is under way: the page loads again once it has been let go.
    kit::dispatch::main(kit::guarded(this, [this] { loadWebView(); }));
    // FROM 5, as a sign-in tells it: the housekeeper fetches its feed again.
    kit::NotificationCenter::defaultCenter().post(
        QVNotification::SEARCH_HOUSE_MESSAGE_NOTIFICATION, Value(),
        Value::dictionary({{QVNotification::FROM, QVNotification::FromSignInOrOut}}));
}

// Sharing.

void RedPacketDetailVC::share(kit::Button*)
{
    kit::ShareSheet::Content content =
        ShareHandOff::content(CellText::changeString(model_[R::kActivetitle]), QUrl(D::sharePicture()),
                              D::shareTitle(model_), D::shareLink(model_));
    // Emptied after ShareHandOff::content has built the content, so whatever it put in this field
    // is dropped.
    content.defaultContent = QString();
    ShareHandOff::Replies replies;
    // Success is the one outcome with a reply here: a share that is cancelled or fails is not
    // reported to the server.
    replies.onSuccess = kit::guarded(this, [this] { updateDataWithShareSuccessResult(); });
    ShareHandOff::show(view(), content, replies);
}

void RedPacketDetailVC::updateDataWithShareSuccessResult()
{
    auto client = QVHttpClientWith<QVHttpClientHousekeeperEndpoints>::make();
    const auto delegate = QVReplyBlock::make(
        QVHttpClientDlegate::Callback::getMyRedPacketShareSuccessResult, this,
        [this](bool status, const Value& result) { getMyRedPacketShareSuccessResult(status, result); });
    client->setDelegate(delegate);  // held weakly by the client: alive here until the request takes it
    // Put up before the request goes out, so that a reply, however quick, comes after it.
    AppStyle::Hud::progress(QStringLiteral("加载中..."));
    client->postMyRedPacketShareSuccessWithID(model_[R::kId].intValue(), model_[R::kType].intValue());
}

void RedPacketDetailVC::getMyRedPacketShareSuccessResult(bool status, const Value& result)
{
    // The check is handed the text to use for a failure; this method adds only the message for a
    // reply that passes.
    const QVReplyCheck reply = QVReplyCheck::take(status, result, {.failureText = kShareFailureText});
    if (reply)
        AppStyle::Hud::success(QStringLiteral("分享成功"));
}
