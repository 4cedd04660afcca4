/*
 * Shows the detail of one offer, a flash sale, a group purchase or a coupon, and starts buying it
 * or signing up for it. Set-up wires the taps and asks the server for the detail; the reply goes
 * into model_, and one of three methods then fills a shared set of labels from it, hiding those
 * its kind has no use for. A flash sale yet to start and a group purchase also run countdown_,
 * which redraws the time boxes from the clock. Once the web view has loaded, its content's height
 * can resize the page.
 */
#include "Deal/Offers/PreferentialInfoViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/CustomBarButtonItem.h"
#include "AppShell/Stores/UserDefaultKeys.h"
#include "AppShell/Stores/UserDefaults.h"
#include "AppShell/Style/Hud.h"
#include "Deal/Offers/CouponsToBuyController.h"
#include "Deal/Offers/OfferShare.h"
#include "Deal/Offers/SecondKillDetailViewController.h"
#include "Deal/TheRulesViewController.h"
#include "AppShell/Shell/ApiConfig.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVHttpClientDetailEndpoints.h"
#include "Network/QVHttpClientOfferEndpoints.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "AppShell/Shell/QVNotifications.h"
#include "AppShell/Shell/Screens.h"
#include "kit/foundation/Clock.h"
#include "kit/foundation/Guarded.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/ImageViewLoading.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Tap.h"

using kit::Value;

PreferentialInfoViewController::PreferentialInfoViewController() = default;

PreferentialInfoViewController::~PreferentialInfoViewController() = default;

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
    // This is asked before any detail has arrived, so it has to rest on what the model was given
    // beforehand.
    if (model_.hasShare()) {
        _clickButton->setCornerRadius(5);
        // The text, row and link are read on the tap, not here, so the sheet uses whatever detail
        // the model holds by then.
        addOfferShareButton(this, kit::guarded(this, [this] {
                                shareOffer(view(), model_.shareText(), model_.row(), model_.shareLink());
                            }));
    }
    // Set before the first request, so webViewDidFinishLoad() is in place when the content loads.
    contentWebView->setDelegate(this);
    // The observer below calls the same method, so it and everything its reply leads to must bear
    // being run again on a page already filled.
    initializeUserInterface();
    // A payment that returns here has changed the offer (a flash sale paid is sold): the page shows
    // what the server says now.
    kit::NotificationCenter::defaultCenter().addObserver(
        this, QVNotification::UPDATE_PAY_STATE_NOTIFICATION,
        kit::guarded(this, [this](const kit::Notification&) { initializeUserInterface(); }));
}

void PreferentialInfoViewController::initializeUserInterface()
{
    AppStyle::Hud::progress(QStringLiteral("加载中..."));
    using Callback = QVHttpClientDlegate::Callback;
    auto client = QVHttpClientWith<QVHttpClientDetailEndpoints>::make();
    const int type = model_.type();
    // The callback chosen here and the request posted below must name the same kind. Anything that
    // is neither a flash sale nor a group purchase counts as a coupon, here and in detailReply(),
    // so a new kind needs a branch in all three places.
    const Callback callback = type == PreferentialInfoViewControllerModel::FlashSale ? Callback::getSeckillDetails
        : type == PreferentialInfoViewControllerModel::GroupPurchase                 ? Callback::getGrouppurchaseDetails
                                                                                     : Callback::getCouponDetails;
    const auto delegate =
        QVReplyBlock::make(callback, this, [this](bool status, const Value& result) { detailReply(status, result); });
    client->setDelegate(delegate);
    if (type == PreferentialInfoViewControllerModel::FlashSale)
        client->postSeckillDetails(model_.requestId());
    else if (type == PreferentialInfoViewControllerModel::GroupPurchase)
        client->postGrouppurchaseDetails(model_.requestId());
    else
        client->postCouponDetails(model_.requestId());
}

void PreferentialInfoViewController::detailReply(bool status, const Value& result)
{
    // A failed reply, or one whose data is no dictionary, ends the method with the page untouched:
    // on the first load `cover` is not hidden, and on a later one the earlier detail stays.
    const QVReplyCheck reply = QVReplyCheck::take(status, result, {.data = QVReplyShape::dictionary()});
    if (!reply)
        return;
    // Stored before the branches, because the init methods take their texts from the model and not
    // from the reply.
    model_.setDetail(reply.data());
    if (model_.type() == PreferentialInfoViewControllerModel::FlashSale) {
        contentWebView->loadHTMLString(model_.content());
        initmiaoshaView();
    } else if (model_.type() == PreferentialInfoViewControllerModel::GroupPurchase) {
        inittuangouView();
    } else {
        inityouhuiView();
    }
}

// --- The three kinds ------------------------------------------------------------------------

void PreferentialInfoViewController::initmiaoshaView()
{
    AppStyle::dressPushedScreen(this, model_.screenTitle());
    cover->setHidden(true);
    // The named image stands in for the offer's picture until that has loaded.
    kit::setImageWithURL(img, model_.pictureUrl(), kit::Image::named(QStringLiteral("default_img_640x320")));
    buildingNameLabel->setText(model_.projectText());
    roomLabel->setText(model_.roomText());
    layoutLabel->setText(model_.layoutText());
    titleLabel->setHidden(true);
    averagePriceLabel->setHidden(true);
    peopleNumberLabel->setHidden(true);
    peopleNumberLabels->setHidden(true);
    valueCaption->setHidden(true);
    valueLabel->setHidden(true);
    nametitleLabel->setText(QStringLiteral("秒杀价:"));
    priceLabel->setText(model_.salePriceText());
    oldPriceLabel->setText(model_.oldPriceText());
    oldPriceLabel->setStrikeThroughEnabled(true);
    // Comes last: the state decides whether the time boxes or a status line show, and what the
    // button says and allows.
    isSecondskill(model_.flashSaleState(kit::Clock::now()));
}

// Puts the page into one flash sale state. It is called with each detail reply and again by
// skillDjs() when the countdown runs out, so both branches set the button and labels anew instead
// of relying on how the previous state left them.
void PreferentialInfoViewController::isSecondskill(int state)
{
    state_ = state;
    const PreferentialInfoViewControllerModel::FlashSaleLook look =
        PreferentialInfoViewControllerModel::flashSaleLook(state);
    _timerLabel->setHidden(!look.counting);
    timeBgview->setHidden(!look.counting);
    signingtimeLabel->setHidden(true);
    // Takes the opposite of the time boxes' visibility: the status text stands in for the
    // countdown.
    signingtimeLabels->setHidden(look.counting);
    _clickButton->setEnabled(look.enabled);
    _clickButton->setTitle(look.button);
    if (look.counting) {
        _timerLabel->setText(QStringLiteral("秒杀倒计时"));
        _clickButton->setBackgroundColor(AppStyle::Colour::offerWaiting);
        _clickButton->setBackgroundImage(kit::Image::named(QStringLiteral("alert_btn_bg")));
        // Draws the first figures at once, without waiting for the countdown's first call.
        showParts(model_.flashSaleParts(kit::Clock::now()));
        // skillDjs() recomputes the time left from the clock on each call, so a late or missed
        // call does not make the figures drift.
        countdown_.keepRunning([this] { skillDjs(); });
        return;
    }
    // This can be reached from inside the countdown's own callback, by way of skillDjs(), so
    // stopping has to work from there.
    stopTimer();
    signingtimeLabels->setText(look.status);
    // Removes the picture the counting branch put on the button, leaving the plain colour set
    // next.
    _clickButton->setBackgroundImage(kit::Image());
    _clickButton->setBackgroundColor(look.enabled ? AppStyle::Colour::offerButton : AppStyle::Colour::offerWaiting);
}

void PreferentialInfoViewController::skillDjs()
{
    // Parts with entries mean there is still time to count; an empty result is the sign to change
    // state.
    const Value parts = model_.flashSaleParts(kit::Clock::now());
    if (parts.count() > 0) {
        showParts(parts);
        return;
    }
    // The start has passed: the sale is open (or, past its end, over) on this page.
    showParts(Value::dictionary());
    // The state is worked out afresh from the clock, not assumed to be "open": a page left in the
    // background may come back after the end. A state that no longer counts also stops the
    // countdown.
    isSecondskill(model_.flashSaleState(kit::Clock::now()));
}

void PreferentialInfoViewController::inittuangouView()
{
    AppStyle::dressPushedScreen(this, model_.screenTitle());
    cover->setHidden(true);
    kit::setImageWithURL(img, model_.pictureUrl(), kit::Image::named(QStringLiteral("default_img_640x320")));
    titleLabel->setText(model_.groupTitle());
    buildingNameLabel->setText(model_.projectText());
    averagePriceLabel->setText(model_.averagePriceText());
    signingtimeLabel->setText(model_.signTimeText());
    peopleNumberLabel->setText(model_.peopleText());
    _timerLabel->setText(QStringLiteral("距团购结束"));
    roomLabel->setHidden(true);
    layoutLabel->setHidden(true);
    inputNameView->setHidden(true);
    _clickButton->setTitle(QStringLiteral("立即报名"));
    _clickButton->setBackgroundColor(AppStyle::Colour::offerButton);
    // Has to follow the title and colour set above, which would otherwise overwrite the signed-up
    // look.
    if (model_.isSignedUp())
        markSignedUp();
    // Runs after the texts are set and the unused views hidden, and before the content is loaded.
    layOutGroupPurchase(this);
    contentWebView->loadHTMLString(model_.content());
    // Shows the time left right away; the callback started next keeps it up to date.
    tuangouTime();
    countdown_.start([this] { tuangouTime(); });
}

// Only redraws the figures. Unlike skillDjs() it has no change of state to make, so the button is
// left alone when the time runs out.
void PreferentialInfoViewController::tuangouTime()
{
    showParts(model_.groupParts(kit::Clock::now()));
}

// Fills the page for a coupon, which has no countdown. Labels named for other things are put to
// new use: buildingNameLabel holds the period, roomLabel the number left and layoutLabel the
// number sold.
void PreferentialInfoViewController::inityouhuiView()
{
    AppStyle::dressPushedScreen(this, model_.screenTitle());
    cover->setHidden(true);
    kit::setImageWithURL(img, model_.pictureUrl(), kit::Image::named(QStringLiteral("default_img_640x320")));
    // The casts give the braced list one element type, which the loop needs as labels, buttons and
    // views differ. Hiding HousingDetailsBnt and detailsBtn also takes the project and rules links
    // off a coupon's page.
    for (kit::View* v : {static_cast<kit::View*>(averagePriceLabel), static_cast<kit::View*>(HousingDetailsBnt),
                         static_cast<kit::View*>(detailsBtn), static_cast<kit::View*>(_timerLabel),
                         static_cast<kit::View*>(timeBgview), static_cast<kit::View*>(peopleNumberLabel),
                         static_cast<kit::View*>(peopleNumberLabels), static_cast<kit::View*>(oldPriceLabel)})
        v->setHidden(true);
    titleLabel->setText(model_.title());
    buildingNameLabel->setText(model_.periodText());
    roomLabel->setText(model_.leftText());
    roomLabel->setTextColor(AppStyle::Colour::offerLeft);
    layoutLabel->setText(model_.soldText());
    nametitleLabel->setText(QStringLiteral("抢购价:"));
    priceLabel->setText(model_.couponPriceText());
    const OfferText::CouponValue value = model_.couponValue();
    valueCaption->setText(value.caption);
    valueLabel->setText(value.amount);
    _clickButton->setTitle(QStringLiteral("立即购买"));
    _clickButton->setBackgroundColor(AppStyle::Colour::offerButton);
    contentWebView->loadHTMLString(model_.content());
}

// Expects ready-made texts under "hh", "mm" and "ss"; both countdowns write their figures through
// here.
void PreferentialInfoViewController::showParts(const Value& parts)
{
    _hhLabel->setText(parts[QStringLiteral("hh")].toString());
    _mmLabel->setText(parts[QStringLiteral("mm")].toString());
    _ssLabel->setText(parts[QStringLiteral("ss")].toString());
}

// Used both when the detail says the user has signed up and when a sign-up has just been accepted,
// so the two cases look the same. Disabling the button keeps a second sign-up from being sent.
void PreferentialInfoViewController::markSignedUp()
{
    _clickButton->setTitle(QStringLiteral("已报名"));
    _clickButton->setImage(kit::Image::named(QStringLiteral("BDSocialShareMenuFooter_light")));
    _clickButton->setBackgroundColor(AppStyle::Colour::offerWaiting);
    _clickButton->setEnabled(false);
}

void PreferentialInfoViewController::stopTimer()
{
    countdown_.stop();
}

// --- Actions --------------------------------------------------------------------------------

void PreferentialInfoViewController::applyButtonPressed()
{
    using Action = PreferentialInfoViewControllerModel::Action;
    // The model picks the action: a sign-up is sent from this page and returns early, while the
    // other two open an order form. The login check further down therefore covers the forms only.
    const Action action = model_.action();
    if (action == Action::SignUp) {
        auto client = QVHttpClientWith<QVHttpClientOfferEndpoints>::make();
        const auto delegate =
            QVReplyBlock::make(QVHttpClientDlegate::Callback::getToSignUp, this,
                               [this](bool status, const Value& result) { signUpReply(status, result); });
        client->setDelegate(delegate);
        client->postToSignUp(model_.signUpParameters());
        AppStyle::Hud::progress(QStringLiteral("报名中..."));
        return;
    }
    kit::Ref<kit::ViewController> next;
    // Without a login this tap leads to the sign-in screen in place of the form; the form is not
    // queued up behind it.
    if (!UserDefaults::readBool(UserDefaultKey::islogin)) {
        next = Screens::opener().signIn(Screens::SignInThen::BackToOpener, {});
    } else if (action == Action::FlashSaleForm) {
        auto form = std::make_shared<SecondKillDetailViewController>();
        // The form gets the row this page was opened with, not the detail reply, and gets it
        // before being pushed, so the data is there when its view loads.
        form->setDetailsData(model_.row());
        next = form;
    } else {
        kit::log(QStringLiteral("coupon to buy: %1").arg(model_.row().description()));
        auto form = std::make_shared<CouponsToBuyController>();
        form->setDetailsData(model_.row());
        next = form;
    }
    navigationController()->pushViewController(next, true);
}

// Only an accepted reply changes the button. After a refusal it keeps its title and stays enabled,
// so the user can try again.
void PreferentialInfoViewController::signUpReply(bool status, const Value& result)
{
    if (QVReplyCheck::take(status, result))
        markSignedUp();
}

void PreferentialInfoViewController::BuingDetailsTouch()
{
    auto page = Screens::opener().projectPage(model_.projectId(), model_.projectType(), kit::Value());
    navigationController()->pushViewController(page, true);
}

void PreferentialInfoViewController::activeDetail()
{
    auto rules = std::make_shared<TheRulesViewController>();
    rules->setHid(QString());
    rules->setUrl(ApiServerRoot() + model_.rulesPage());
    navigationController()->pushViewController(rules, true);
}

void PreferentialInfoViewController::webViewDidFinishLoad(kit::WebView& webView)
{
    // A group purchase's content keeps its 300 points.
    if (!model_.contentGrows())
        return;
    // The height arrives through a callback, possibly after the page has closed; the guard ties
    // that callback to this controller.
    webView.evaluateJavaScript(QStringLiteral("document.body.offsetHeight"),
                               kit::guarded(this, [this](const Value& height) {
                                   // The controller can still be there when its web view is not,
                                   // so the view is checked separately.
                                   if (!contentWebView)
                                       return;
                                   // A negative height counts as 0, and 10 points are added: 600
                                   // gives 610, and an empty document still gets 10.
                                   const double h = std::max(0, height.intValue()) + 10.0;
                                   const QRectF f = contentWebView->frame();
                                   contentWebView->setFrame(QRectF(f.x(), f.y(), f.width(), h));
                                   // Read back after the new frame is set. A web view at y 500
                                   // with height 610 ends at 1110, so the page ends at 1120.
                                   const double bottom = contentWebView->frame().bottom() + 10;
                                   mainView->setFrame(QRectF(0, 0, mainView->frame().width(), bottom));
                                   // The scroll area gets the same bottom as mainView; if the two
                                   // differed, the content's end would be out of reach or followed
                                   // by a blank stretch.
                                   mainScroll->setContentSize(QSizeF(mainScroll->frame().width(), bottom));
                               }));
}
