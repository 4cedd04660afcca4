#include "Deal/Offers/PreferentialInfoViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Helpers/CellText.h"
#include "AppShell/Style/CustomBarButtonItem.h"
#include "AppShell/Stores/UserDefaultKeys.h"
#include "AppShell/Stores/UserDefaults.h"
#include "AppShell/Style/Hud.h"
#include "Deal/Offers/CouponsToBuyController.h"
#include "Deal/Offers/OfferCountdown.h"
#include "Deal/Offers/OfferShare.h"
#include "Deal/Offers/OfferText.h"
#include "Deal/Offers/SecondKillDetailViewController.h"
#include "Deal/TheRulesViewController.h"
#include "AppShell/Shell/ApiConfig.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVHttpClientDetailEndpoints.h"
#include "Network/QVHttpClientOfferEndpoints.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "AppShell/Shell/Screens.h"
#include "kit/foundation/Money.h"
#include "kit/foundation/Clock.h"
#include "kit/foundation/Guarded.h"
#include "kit/foundation/Log.h"
#include "kit/ui/ImageViewLoading.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Tap.h"

using kit::Value;

namespace {

QString offerPictureAddress(const Value& path)
{
    QString root = ApiServerRoot();
    if (root.endsWith(u'/'))
        root.chop(1);
    return root + CellText::changeString(path);
}

QString wanText(const Value& yuan)
{
    const auto price = kit::Money::fromValue(yuan);
    return price ? QStringLiteral("%1万").arg(price->tenThousands(1)) : QStringLiteral("--");
}

}  // namespace

PreferentialInfoViewController::PreferentialInfoViewController() = default;

PreferentialInfoViewController::~PreferentialInfoViewController()
{
    stopTimer();
}

void PreferentialInfoViewController::loadView()
{
    buildPreferentialInfoViewController(this);
}

void PreferentialInfoViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressPushedScreen(this, QStringLiteral("详情页面"));
    kit::onTap(_clickButton, this, &PreferentialInfoViewController::applyButtonPressed);
    kit::onTap(HousingDetailsBnt, this, &PreferentialInfoViewController::BuingDetailsTouch);
    kit::onTap(detailsBtn, this, &PreferentialInfoViewController::activeDetail);
    if (type_ != 2) {
        _clickButton->setCornerRadius(5);
        addOfferShareButton(this, kit::guarded(this, [this] {
                                shareOffer(view(),
                                           periodShareText(datadetails_[QStringLiteral("starttime")],
                                                           datadetails_[QStringLiteral("endtime")]),
                                           detailsData_, datadetails_[QStringLiteral("shareurl")]);
                            }));
    }
    contentWebView->setDelegate(this);
    initializeUserInterface();
}

void PreferentialInfoViewController::initializeUserInterface()
{
    AppStyle::Hud::progress(QStringLiteral("加载中..."));
    using Callback = QVHttpClientDlegate::Callback;
    auto client = QVHttpClientWith<QVHttpClientDetailEndpoints>::make();
    const Callback callback = type_ == 2 ? Callback::getSeckillDetails
        : type_ == 1                     ? Callback::getGrouppurchaseDetails
                                         : Callback::getCouponDetails;
    const auto delegate =
        QVReplyBlock::make(callback, this, [this](bool status, const Value& result) { detailReply(status, result); });
    client->setDelegate(delegate);
    if (type_ == 2)
        client->postSeckillDetails(detailsData_[QStringLiteral("id")]);
    else if (type_ == 1)
        client->postGrouppurchaseDetails(detailsData_[QStringLiteral("id")]);
    else
        client->postCouponDetails(detailsData_[QStringLiteral("fid")]);
}

void PreferentialInfoViewController::detailReply(bool status, const Value& result)
{
    const QVReplyCheck reply = QVReplyCheck::take(status, result, {.data = QVReplyShape::dictionary()});
    if (!reply)
        return;
    datadetails_ = reply.data();
    if (type_ == 2) {
        contentWebView->loadHTMLString(CellText::changeString(datadetails_[QStringLiteral("content")]));
        initmiaoshaView();
    } else if (type_ == 1) {
        inittuangouView();
    } else {
        inityouhuiView();
    }
}

// --- The three kinds ------------------------------------------------------------------------

void PreferentialInfoViewController::initmiaoshaView()
{
    AppStyle::dressPushedScreen(this, QStringLiteral("秒杀详情"));
    cover->setHidden(true);
    kit::setImageWithURL(img, QUrl(offerPictureAddress(datadetails_[QStringLiteral("image")])),
                         kit::Image::named(QStringLiteral("default_img_640x320")));
    buildingNameLabel->setText(CellText::changeString(datadetails_[QStringLiteral("hname")]));
    roomLabel->setText(
        QStringLiteral("房间号:%1").arg(CellText::changeString(datadetails_[QStringLiteral("roomname")])));
    layoutLabel->setText(
        QStringLiteral("居   室:%1").arg(CellText::changeString(datadetails_[QStringLiteral("housetype")])));
    titleLabel->setHidden(true);
    averagePriceLabel->setHidden(true);
    peopleNumberLabel->setHidden(true);
    peopleNumberLabels->setHidden(true);
    valueCaption->setHidden(true);
    valueLabel->setHidden(true);
    nametitleLabel->setText(QStringLiteral("秒杀价:"));
    priceLabel->setText(wanText(datadetails_[QStringLiteral("newprice")]));
    oldPriceLabel->setText(QStringLiteral("原价:%1").arg(wanText(datadetails_[QStringLiteral("oldprice")])));
    oldPriceLabel->setStrikeThroughEnabled(true);
    isSecondskill(OfferCountdown::flashSaleState(datadetails_, kit::Clock::now()));
}

void PreferentialInfoViewController::isSecondskill(int state)
{
    state_ = state;
    _timerLabel->setHidden(state != 1);
    timeBgview->setHidden(state != 1);
    signingtimeLabel->setHidden(true);
    signingtimeLabels->setHidden(state == 1);
    switch (state) {
    case 1:
        _timerLabel->setText(QStringLiteral("秒杀倒计时"));
        _clickButton->setEnabled(false);
        _clickButton->setBackgroundColor(AppStyle::Colour::offerWaiting);
        _clickButton->setBackgroundImage(kit::Image::named(QStringLiteral("alert_btn_bg")));
        _clickButton->setTitle(QStringLiteral("即将开始"));
        showParts(OfferCountdown::parts(datadetails_[QStringLiteral("starttime")].toString(), kit::Clock::now()));
        if (!timer_)
            timer_ = kit::Timer::scheduled(1.0, true, kit::guarded(this, [this](kit::Timer&) { skillDjs(); }));
        break;
    case 2:
        stopTimer();
        signingtimeLabels->setText(QStringLiteral("秒杀进行中..."));
        _clickButton->setEnabled(true);
        _clickButton->setBackgroundImage(kit::Image());
        _clickButton->setBackgroundColor(AppStyle::Colour::offerButton);
        _clickButton->setTitle(QStringLiteral("立即抢购"));
        break;
    default:
        stopTimer();
        signingtimeLabels->setText(QStringLiteral("秒杀结束"));
        _clickButton->setEnabled(false);
        _clickButton->setBackgroundImage(kit::Image());
        _clickButton->setBackgroundColor(AppStyle::Colour::offerWaiting);
        _clickButton->setTitle(QStringLiteral("秒杀结束"));
        break;
    }
}

void PreferentialInfoViewController::skillDjs()
{
    const Value parts = OfferCountdown::parts(datadetails_[QStringLiteral("starttime")].toString(), kit::Clock::now());
    if (parts.count() > 0) {
        showParts(parts);
        return;
    }
    // The start has passed: the sale is open (or, past its end, over) on this page.
    showParts(Value::dictionary());
    isSecondskill(OfferCountdown::flashSaleState(datadetails_, kit::Clock::now()));
}

void PreferentialInfoViewController::inittuangouView()
{
    AppStyle::dressPushedScreen(this, QStringLiteral("团购详情"));
    cover->setHidden(true);
    kit::setImageWithURL(img, QUrl(offerPictureAddress(datadetails_[QStringLiteral("image")])),
                         kit::Image::named(QStringLiteral("default_img_640x320")));
    titleLabel->setText(
        QStringLiteral("%1团购火热报名中").arg(CellText::changeString(detailsData_[QStringLiteral("title")])));
    buildingNameLabel->setText(CellText::changeString(datadetails_[QStringLiteral("hname")]));
    averagePriceLabel->setText(
        QStringLiteral("均价:%1元/㎡").arg(CellText::changeString(datadetails_[QStringLiteral("averageprice")])));
    signingtimeLabel->setText(OfferText::beforeT(datadetails_[QStringLiteral("signtime")]));
    peopleNumberLabel->setText(CellText::changeString(datadetails_[QStringLiteral("joinnum")]));
    _timerLabel->setText(QStringLiteral("距团购结束"));
    roomLabel->setHidden(true);
    layoutLabel->setHidden(true);
    inputNameView->setHidden(true);
    _clickButton->setTitle(QStringLiteral("立即报名"));
    _clickButton->setBackgroundColor(AppStyle::Colour::offerButton);
    if (datadetails_[QStringLiteral("isenroll")].boolValue())
        markSignedUp();
    layOutGroupPurchase(this);
    contentWebView->loadHTMLString(CellText::changeString(datadetails_[QStringLiteral("content")]));
    tuangouTime();
    timer_ = kit::Timer::scheduled(1.0, true, kit::guarded(this, [this](kit::Timer&) { tuangouTime(); }));
}

void PreferentialInfoViewController::tuangouTime()
{
    QString end = datadetails_[QStringLiteral("endtime")].toString();
    showParts(OfferCountdown::parts(end.replace(u'T', u' '), kit::Clock::now()));
}

void PreferentialInfoViewController::inityouhuiView()
{
    AppStyle::dressPushedScreen(this, QStringLiteral("优惠券详情"));
    cover->setHidden(true);
    kit::setImageWithURL(img, QUrl(offerPictureAddress(datadetails_[QStringLiteral("image")])),
                         kit::Image::named(QStringLiteral("default_img_640x320")));
    for (kit::View* v : {static_cast<kit::View*>(averagePriceLabel), static_cast<kit::View*>(HousingDetailsBnt),
                         static_cast<kit::View*>(detailsBtn), static_cast<kit::View*>(_timerLabel),
                         static_cast<kit::View*>(timeBgview), static_cast<kit::View*>(peopleNumberLabel),
                         static_cast<kit::View*>(peopleNumberLabels), static_cast<kit::View*>(oldPriceLabel)})
        v->setHidden(true);
    titleLabel->setText(CellText::changeString(datadetails_[QStringLiteral("title")]));
    buildingNameLabel->setText(QStringLiteral("使用期限:%1至%2")
                                   .arg(OfferText::beforeT(datadetails_[QStringLiteral("starttime")]),
                                        OfferText::beforeT(datadetails_[QStringLiteral("endtime")])));
    roomLabel->setText(QStringLiteral("剩余数量:%1").arg(datadetails_[QStringLiteral("maxnumber")].intValue()));
    roomLabel->setTextColor(AppStyle::Colour::offerLeft);
    layoutLabel->setText(QStringLiteral("已购数量:%1").arg(datadetails_[QStringLiteral("salenumber")].intValue()));
    nametitleLabel->setText(QStringLiteral("抢购价:"));
    priceLabel->setText(QStringLiteral("%1元").arg(OfferText::exactPrice(datadetails_[QStringLiteral("price")])));
    const OfferText::CouponValue value =
        OfferText::couponValue(datadetails_[QStringLiteral("valuetype")], datadetails_[QStringLiteral("value")]);
    valueCaption->setText(value.caption);
    valueLabel->setText(value.amount);
    _clickButton->setTitle(QStringLiteral("立即购买"));
    _clickButton->setBackgroundColor(AppStyle::Colour::offerButton);
    contentWebView->loadHTMLString(CellText::changeString(datadetails_[QStringLiteral("content")]));
}

void PreferentialInfoViewController::showParts(const Value& parts)
{
    _hhLabel->setText(parts[QStringLiteral("hh")].toString());
    _mmLabel->setText(parts[QStringLiteral("mm")].toString());
    _ssLabel->setText(parts[QStringLiteral("ss")].toString());
}

void PreferentialInfoViewController::markSignedUp()
{
    _clickButton->setTitle(QStringLiteral("已报名"));
    _clickButton->setImage(kit::Image::named(QStringLiteral("BDSocialShareMenuFooter_light")));
    _clickButton->setBackgroundColor(AppStyle::Colour::offerWaiting);
    _clickButton->setEnabled(false);
}

void PreferentialInfoViewController::stopTimer()
{
    if (timer_)
        timer_->invalidate();
    timer_.reset();
}

// --- Actions --------------------------------------------------------------------------------

void PreferentialInfoViewController::applyButtonPressed()
{
    if (type_ == 1) {
        auto client = QVHttpClientWith<QVHttpClientOfferEndpoints>::make();
        const auto delegate =
            QVReplyBlock::make(QVHttpClientDlegate::Callback::getToSignUp, this,
                               [this](bool status, const Value& result) { signUpReply(status, result); });
        client->setDelegate(delegate);
        client->postToSignUp(Value::dictionary({{QStringLiteral("id"), detailsData_[QStringLiteral("id")]}}));
        AppStyle::Hud::progress(QStringLiteral("报名中..."));
        return;
    }
    kit::Ref<kit::ViewController> next;
    if (!UserDefaults::readBool(UserDefaultKey::islogin)) {
        next = Screens::opener().signIn(0, {});
    } else if (type_ == 2) {
        auto form = std::make_shared<SecondKillDetailViewController>();
        form->setDetailsData(detailsData_);
        next = form;
    } else {
        kit::log(QStringLiteral("coupon to buy: %1").arg(detailsData_.description()));
        auto form = std::make_shared<CouponsToBuyController>();
        form->setDetailsData(detailsData_);
        next = form;
    }
    navigationController()->pushViewController(next, true);
}

void PreferentialInfoViewController::signUpReply(bool status, const Value& result)
{
    if (QVReplyCheck::take(status, result))
        markSignedUp();
}

void PreferentialInfoViewController::BuingDetailsTouch()
{
    auto page = Screens::opener().projectPage(CellText::changeString(datadetails_[QStringLiteral("hid")]),
                                              datadetails_[QStringLiteral("htype")].intValue(), kit::Value());
    navigationController()->pushViewController(page, true);
}

void PreferentialInfoViewController::activeDetail()
{
    auto rules = std::make_shared<TheRulesViewController>();
    rules->setHid(QString());
    rules->setUrl(
        ApiServerRoot() +
        (type_ == 2 ? QStringLiteral("app/html/seckll-rule.html") : QStringLiteral("app/html/favour-rule.html")));
    navigationController()->pushViewController(rules, true);
}

void PreferentialInfoViewController::webViewDidFinishLoad(kit::WebView& webView)
{
    // A group purchase's content keeps its 300 points.
    if (type_ == 1)
        return;
    webView.evaluateJavaScript(QStringLiteral("document.body.offsetHeight"),
                               kit::guarded(this, [this](const Value& height) {
                                   if (!contentWebView)
                                       return;
                                   const double h = std::max(0, height.intValue()) + 10.0;
                                   const QRectF f = contentWebView->frame();
                                   contentWebView->setFrame(QRectF(f.x(), f.y(), f.width(), h));
                                   const double bottom = contentWebView->frame().bottom() + 10;
                                   mainView->setFrame(QRectF(0, 0, mainView->frame().width(), bottom));
                                   mainScroll->setContentSize(QSizeF(mainScroll->frame().width(), bottom));
                               }));
}
