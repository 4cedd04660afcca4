/*
 * Shows one coupon in detail and leads on to buying it or to its rules. The caller's row,
 * detailsData_, has to be set before the view loads, because viewDidLoad takes the coupon's fid
 * from it for the request. detailReply keeps the server's fuller record in datadetails_, fills the
 * labels from it and hands the description to the web view. When that page has loaded,
 * webViewDidFinishLoad measures it and lays out everything below it.
 */
#include "Deal/FavorableDetailViewController.h"

#include "AppShell/AppStyle.h"
#include "AppShell/CellText.h"
#include "AppShell/CustomTool.h"
#include "AppShell/UserDefaultKeys.h"
#include "AppShell/UserDefaults.h"
#include "Deal/CouponsToBuyController.h"
#include "Deal/OfferText.h"
#include "Deal/TheRulesViewController.h"
#include "Network/ApiConfig.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVHttpClientDetailEndpoints.h"
#include "Network/QVReplyBlock.h"
#include "User/LoginViewController.h"
#include "kit/foundation/Guarded.h"
#include "kit/ui/ImageViewLoading.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/StatusHUD.h"
#include "kit/ui/Tap.h"

using kit::Value;

FavorableDetailViewController::FavorableDetailViewController() = default;

FavorableDetailViewController::~FavorableDetailViewController()
{
    // The web view holds this screen as its delegate, so the link is cut before the screen goes.
    // The outlet is a QPointer and reads as null if the view was destroyed first.
    if (contentWebView)
        contentWebView->setDelegate(nullptr);
}

void FavorableDetailViewController::loadView()
{
    // viewDidLoad uses the outlets without null checks, so the builder has to fill them here.
    buildFavorableDetailViewController(this);
}

void FavorableDetailViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressPushedScreen(this, QStringLiteral("优惠劵详情"), 120);
    kit::onTap(btn_now_apply, this, &FavorableDetailViewController::nowApply);
    kit::onTap(btn_rules, this, &FavorableDetailViewController::BuingDetailsTouch);
    contentWebView->setDelegate(this);
    // The spinner stays up until detailReply dismisses it, whether the request succeeded or not.
    kit::StatusHUD::showWithStatus(QStringLiteral("加载中..."));
    auto client = QVHttpClientWith<QVHttpClientDetailEndpoints>::make();
    const auto delegate = QVReplyBlock::make(QVHttpClientDlegate::Callback::getCouponDetails, this,
                                             [this](bool status, const Value& result) { detailReply(status, result); });
    client->setDelegate(delegate);
    client->postCouponDetails(detailsData_[QStringLiteral("fid")]);
}

// The status flag goes unread: success means a true "result" in the body together with a
// dictionary under "data". On anything else the server's message is shown, and datadetails_ and
// the labels stay as they were.
void FavorableDetailViewController::detailReply(bool, const Value& result)
{
    kit::StatusHUD::dismiss();
    if (!result[QStringLiteral("result")].boolValue() || !result[QStringLiteral("data")].isDictionary()) {
        kit::StatusHUD::showErrorWithStatus(CellText::changeString(result[QStringLiteral("message")]));
        return;
    }
    datadetails_ = result[QStringLiteral("data")];
    QString root = ApiServerRoot();
    // One trailing slash is dropped, so that an image path starting with a slash does not produce
    // two in a row.
    if (root.endsWith(u'/'))
        root.chop(1);
    kit::setImageWithURL(imgView_top, QUrl(root + CellText::changeString(datadetails_[QStringLiteral("image")])),
                         kit::Image::named(QStringLiteral("default_img_640x320")));
    label_had_count->setText(QString::number(datadetails_[QStringLiteral("maxnumber")].intValue()));
    label_buy_count->setText(QString::number(datadetails_[QStringLiteral("salenumber")].intValue()));
    label_buy_price->setText(QStringLiteral("%1元").arg(CellText::changeString(datadetails_[QStringLiteral("price")])));
    // The caption and the amount come from one call because both depend on the coupon's valuetype;
    // they have to be shown as a pair.
    const OfferText::CouponValue value =
        OfferText::couponValue(datadetails_[QStringLiteral("valuetype")], datadetails_[QStringLiteral("value")]);
    label_show_price->setText(value.caption);
    label_favorable_price->setText(value.amount);
    label_title->setText(CellText::changeString(datadetails_[QStringLiteral("title")]));
    label_time->setText(QStringLiteral("%1至%2").arg(OfferText::beforeT(datadetails_[QStringLiteral("starttime")]),
                                                     OfferText::beforeT(datadetails_[QStringLiteral("endtime")])));
    // For a user already enrolled the button is disabled as well as recoloured and retitled.
    // Nothing here enables it again, so it stays that way for the life of the screen.
    if (datadetails_[QStringLiteral("isenroll")].boolValue()) {
        btn_now_apply->setTitle(QStringLiteral("已报名"));
        btn_now_apply->setBackgroundColor(AppStyle::Colour::offerWaiting);
        btn_now_apply->setEnabled(false);
    }
    // Loading the description ends in webViewDidFinishLoad, which then places the views below it.
    contentWebView->loadHTMLString(CellText::changeString(datadetails_[QStringLiteral("content")]));
}

// The description's height is known only once the page has loaded, and the script returns it
// through a callback, so the layout is done inside that callback.
void FavorableDetailViewController::webViewDidFinishLoad(kit::WebView& webView)
{
    webView.evaluateJavaScript(QStringLiteral("document.body.offsetHeight"),
                               kit::guarded(this, [this](const Value& height) {
                                   const QRectF f = contentWebView->frame();
                                   // A negative height counts as 0, and 10 points are added as
                                   // slack. With the web view at y 300 and a page height of 500,
                                   // it becomes 510 tall and ends at 810; view_active then starts
                                   // at 820, and if it is 100 tall the scroll content is 930 high.
                                   contentWebView->setFrame(QRectF(0, f.y(), mainScrollView->frame().width(),
                                                                   std::max(0, height.intValue()) + 10.0));
                                   const QRectF a = view_active->frame();
                                   view_active->setFrame(QRectF(0, contentWebView->frame().bottom() + 10,
                                                                mainScrollView->frame().width(), a.height()));
                                   const double bottom = view_active->frame().bottom() + 10;
                                   mainScrollView->setContentSize(QSizeF(mainScrollView->frame().width(), bottom));
                               }));
}

void FavorableDetailViewController::nowApply()
{
    // The event is sent before the sign-in check, so taps by signed-out users are counted too.
    CustomTool::analyticsEvent(QStringLiteral("favorable_details_pay"));
    kit::Ref<kit::ViewController> next;
    if (UserDefaults::readBool(UserDefaultKey::islogin)) {
        auto form = std::make_shared<CouponsToBuyController>();
        // The form gets the row this screen was opened with, not the reply in datadetails_, so
        // buying does not depend on the details having arrived.
        form->setDetailsData(detailsData_);
        next = form;
    } else {
        next = std::make_shared<LoginViewController>();
    }
    navigationController()->pushViewController(next, true);
}

void FavorableDetailViewController::BuingDetailsTouch()
{
    auto rules = std::make_shared<TheRulesViewController>();
    // This path has no leading slash, so the root is used with its own trailing slash, unlike in
    // detailReply.
    rules->setUrl(ApiServerRoot() + QStringLiteral("app/html/favour-rule.html"));
    navigationController()->pushViewController(rules, true);
}
