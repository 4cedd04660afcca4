/*
 * Runs the page of a single room: it asks the server for the room, fills the outlets that
 * buildHousingDetailsVC created, and turns taps into phone calls, pushed screens, favourite
 * requests and sharing. State and decisions sit in model_; the methods here tell the model what
 * happened and then redraw from it. requestDetail starts a load, getRoomDetailWithStatus takes its
 * reply and fillPage draws the result. The load runs again after a sign-in, a payment notification
 * or a tap on reload, so the drawing steps must bear being repeated. Outlets are tested for null
 * before they are written.
 */
#include "House/ProjectRooms/HousingDetailsVC.h"
#include "AppShell/Widgets/CallPrompt.h"
#include "AppShell/Style/Page.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Helpers/CellText.h"
#include "AppShell/Style/CustomBarButtonItem.h"
#include "AppShell/PhotoBrowser/PBPhoto.h"
#include "AppShell/PhotoBrowser/PBPhotoBrowser.h"
#include "AppShell/Shell/QVNotifications.h"
#include "AppShell/Style/Hud.h"
#include "AppShell/Shell/Screens.h"
#include "AppShell/Shell/ApiConfig.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVHttpClientProjectEndpoints.h"
#include "Network/QVHttpClientRoomAndCommentEndpoints.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "Tools/FangDaiViewController.h"
#include "kit/foundation/Guarded.h"
#include "kit/foundation/Format.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/services/UrlOpener.h"
#include "kit/ui/Alert.h"
#include "kit/ui/ImageViewLoading.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/ShareSheet.h"
#include "kit/ui/Tap.h"

#include <QUrl>

#include <algorithm>

using kit::Value;

const QString HousingDetailsVC::kLoadingTitle = QStringLiteral("努力加载中...");
const QString HousingDetailsVC::kNoSalesPhoneText = QStringLiteral("电话热线维护中...");
const QString HousingDetailsVC::kReloadTitle = QStringLiteral("加载失败，点击重新加载");

namespace {

// Room for a project's name between the back and share buttons.
constexpr double kTitleWidth = 180;

}  // namespace

HousingDetailsVC::HousingDetailsVC() = default;

HousingDetailsVC::~HousingDetailsVC()
{
    // Pairs with addObserver in viewDidLoad, so that the notification centre keeps no entry for a
    // page that is gone.
    kit::NotificationCenter::defaultCenter().removeObserver(this);
}

void HousingDetailsVC::loadView()
{
    buildHousingDetailsVC(this);
}

void HousingDetailsVC::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    // Binding needs the outlets that loadView filled. It is done here and not in fillPage, which
    // can run many times for one view.
    bindActions();
    // No room has arrived yet: the bar, the mark and the subscribe button are drawn from what the
    // model holds so far, and again in fillPage.
    buildTitle();
    requestDetail();
    // A paid order's result page that comes back (this room subscribed) changes the room: it is
    // asked for again, so that it is no longer offered.
    kit::NotificationCenter::defaultCenter().addObserver(
        this, QVNotification::UPDATE_PAY_STATE_NOTIFICATION,
        kit::guarded(this, [this](const kit::Notification&) { requestDetail(); }));
}

void HousingDetailsVC::bindActions()
{
    kit::onTap(immediatelySubscribeBtn, this, &HousingDetailsVC::ChooseRoompurchase);
    kit::onTap(SubscriptionBtn, this, &HousingDetailsVC::SubscriptionTouch);
    kit::onTap(againCalculateBtn, this, &HousingDetailsVC::againCalculateTouch);
    kit::onTap(btn_sallHouse, this, &HousingDetailsVC::TheCallFloor);
    kit::onTap(throughTrainBtn, this, &HousingDetailsVC::ThroughTrainTouch);
    kit::onTap(imageButton, this, &HousingDetailsVC::imgTapAction);
    kit::onTap(markBtn, this, &HousingDetailsVC::markbtnAction);
    kit::onTap(reloadBtn, this, &HousingDetailsVC::reloadAction);
}

// The bar (the room's title, the share button), the favourite mark and the subscribe button.
void HousingDetailsVC::buildTitle()
{
    AppStyle::dressPushedScreen(this, model_.title(), kTitleWidth);
    kit::NavigationItem& item = navigationItem();
    auto share = CustomBarButtonItem::initBarButtonWithTarget(
        this, QString(), QStringLiteral("share_icon"), QString(), QSizeF(20, 22),
        kit::guarded(this, [this](kit::Button& button) { sharedbtnAction(&button); }));
    item.rightBarButtonItems = {kit::BarButtonItem::fixedSpace(10), share};
    if (markBtn)
        markBtn->setSelected(model_.iscollect());
    showSubscribeState();
    // A reply can arrive while another screen lies on top of this one. The item is shown just when
    // this page is the top screen; otherwise the other screen would get this room's title and
    // share button.
    if (kit::NavigationController* navigation = navigationController()) {
        navigation->navigationBar()->setBackgroundImage(AppStyle::barPicture());
        if (navigation->topViewController() == this)
            navigation->navigationBar()->showItem(&navigationItem(), nullptr);
    }
}

void HousingDetailsVC::showSubscribeState()
{
    using Look = HousingDetailsVCModel::SubscribeLook;
    // Three cases are told apart. Open: enabled, action colour, white text. Sold: disabled, sold
    // colour, muted text. Anything else: disabled with muted text, but still in the action colour.
    const Look look = model_.subscribeLook();
    if (immediatelySubscribeBtn) {
        immediatelySubscribeBtn->setEnabled(look == Look::Open);
        immediatelySubscribeBtn->setBackgroundColor(look == Look::Sold ? AppStyle::Colour::roomSold
                                                                       : AppStyle::Colour::action);
    }
    if (labelImmediately)
        labelImmediately->setTextColor(look == Look::Open ? AppStyle::Colour::white : AppStyle::Colour::muted);
}

void HousingDetailsVC::requestDetail()
{
    // The model hears of the request first, because showSubscribeState reads the look from it.
    model_.roomAsked();
    showSubscribeState();
    if (reloadBtn)
        reloadBtn->setHidden(true);
    AppStyle::Hud::loading(view(), kLoadingTitle);
    auto client = QVHttpClientWith<QVHttpClientRoomAndCommentEndpoints>::make();
    const auto delegate =
        QVReplyBlock::make(QVHttpClientDlegate::Callback::getRoomDetailWithStatus, this,
                           [this](bool status, const Value& result) { getRoomDetailWithStatus(status, result); });
    // The delegate goes in before the request, so that the reply has somewhere to land. The room
    // id is the one argument filled; the other four stay empty.
    client->setDelegate(delegate);
    client->postRoomDetailWithUserName(QString(), QString(), model_.roomId(), QString(), QString());
}

void HousingDetailsVC::getRoomDetailWithStatus(bool status, const Value& result)
{
    // A reply without a dictionary as its data counts as failed. The overlay named here is the one
    // requestDetail put up.
    const QVReplyCheck reply = QVReplyCheck::take(status, result,
                                                  {.data = QVReplyShape::dictionary(),
                                                   .failureText = HousingDetailsVCModel::kFailureText,
                                                   .overlay = QVReplyOverlay::Loading});
    if (!reply) {
        // The content and its labels are left alone on failure, so a room already on screen stays
        // there when a later refresh fails. Whether the reload button appears is the model's
        // decision.
        model_.roomFailed();
        showSubscribeState();
        if (reloadBtn)
            reloadBtn->setHidden(!model_.offersReload());
        return;
    }
    // Stored before fillPage, which draws from the model and not from the reply.
    model_.roomArrived(reply.data());
    fillPage();
    // A favourite tap that had to wait for the sign-in is completed here, after the page is
    // filled. The argument false means add, not cancel.
    if (model_.takeFavouriteOnLoad())
        favourite(false);
}

void HousingDetailsVC::finishLoginAndBack()
{
    // The model learns of the sign-in before the request goes out, so it knows of it by the time
    // the reply asks for takeFavouriteOnLoad.
    model_.signedIn();
    requestDetail();
}

Screens::SignInState HousingDetailsVC::signInFirst(bool forFavourite)
{
    const Screens::SignInState state = Screens::opener().signInFirst(*this, kit::sharedFrom(this));
    // Called for both answers. The argument is true in one case, when the sign-in is needed and
    // the favourite's tap asked for it; a subscribe tap, or a user already signed in, passes
    // false.
    model_.signInOpened(state == Screens::SignInState::Needed && forFavourite);
    return state;
}

// The page.

void HousingDetailsVC::fillPage()
{
    buildTitle();
    if (mainScrollView)
        mainScrollView->setHidden(false);
    const Value& data = model_.data();
    if (totalPriceLabel) {
        totalPriceLabel->setText(HousingDetailsVCModel::priceText(data));
        if (priceUnitLabel) {
            const QRectF price = totalPriceLabel->frame();
            // The unit follows the text, not the label's frame. With the layout's price label at x
            // 55 and 110 wide, a text 60 wide puts the unit at 55 + 60 + 4 = 119; a text that
            // wants 140 is capped at 110, which gives 169.
            const double width = std::min(price.width(), totalPriceLabel->sizeThatFits(price.size()).width());
            QRectF unit = priceUnitLabel->frame();
            unit.moveLeft(price.x() + width + 4);
            priceUnitLabel->setFrame(unit);
        }
    }
    if (preferentialLabel)
        preferentialLabel->setText(HousingDetailsVCModel::preferentialText(data));
    if (apartmenttypeLabel)
        apartmenttypeLabel->setText(model_.apartmentTypeText());
    if (buildareaLabel) {
        buildareaLabel->setText(model_.areaText());
        buildareaLabel->setLineSpacing(5);
    }
    fillPicture();

    const auto e = HousingDetailsVCModel::estimate(data[QStringLiteral("totalprice")]);
    if (monthlypaymentsLabel)
        monthlypaymentsLabel->setText(e.monthly);
    if (paymentLabel)
        paymentLabel->setText(e.payment);
    // Not to be confused with totalPriceLabel, whose name differs just in the capital P: that one
    // shows the room's price, this one the loan of the estimate.
    if (totalpriceLabel)
        totalpriceLabel->setText(e.loan);
    if (btn_sallHouse && model_.salesCall().isEmpty())
        btn_sallHouse->setEnabled(false);
}

void HousingDetailsVC::fillPicture()
{
    if (ImageView) {
        const QString address = model_.pictureAddress();
        const kit::Image placeholder = kit::Image::named(QStringLiteral("default_img_640x320"));
        // Without an address the placeholder is set directly and no load is started.
        if (address.isEmpty())
            ImageView->setImage(placeholder);
        else
            kit::setImageWithURL(ImageView, QUrl(address), placeholder);
    }
    // The web view is made on the first fill and found again through sitePlanView on later ones;
    // without that test each refresh would stack another one in locationView.
    if (locationView && !sitePlanView) {
        auto* web = new kit::WebView(QRectF(0, 0, AppStyle::Page::frame().width(), locationView->frame().height()));
        locationView->addSubview(web);
        sitePlanView = web;
    }
    if (sitePlanView) {
        // An empty answer means there is nothing to load now, and the web view keeps what it
        // shows.
        const QString sitePlan = model_.sitePlanToLoad();
        if (!sitePlan.isEmpty())
            sitePlanView->loadRequest(sitePlan);
    }
}

// Actions.

void HousingDetailsVC::rightButtonPressed(kit::Button*)
{
    if (kit::NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void HousingDetailsVC::TheCallFloor(kit::Button*)
{
    const QUrl call = model_.salesCall();
    // The bottom bar lies outside the hidden content, so this button can be tapped before a room
    // has arrived, and fillPage disables it no sooner than that. A missing number therefore needs
    // its own message here.
    if (call.isEmpty()) {
        CallPrompt::cannotCall(kNoSalesPhoneText);
        return;
    }
    kit::UrlOpener::open(call);
}

void HousingDetailsVC::ThroughTrainTouch(kit::Button*)
{
    kit::UrlOpener::open(HousingDetailsVCModel::serviceLineCall());
}

void HousingDetailsVC::againCalculateTouch(kit::Button*)
{
    auto calculator = std::make_shared<FangDaiViewController>();
    calculator->hidesBottomBarWhenPushed = true;
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(calculator, true);
}

void HousingDetailsVC::SubscriptionTouch(kit::Button*)
{
    auto rules = Screens::opener().dealRules(QString(), ApiServerRoot() + QStringLiteral("app/html/buy-rule.html"));
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(rules, true);
}

void HousingDetailsVC::reloadAction(kit::Button*)
{
    requestDetail();
}

void HousingDetailsVC::ChooseRoompurchase(kit::Button*)
{
    // A place to push to and a loaded room are checked before the sign-in, so that no one is sent
    // to sign in for a purchase page that could not open.
    kit::NavigationController* navigation = navigationController();
    // Without the room's details there is no room to buy.
    if (!navigation || !model_.loaded())
        return;
    if (signInFirst(false) == Screens::SignInState::Needed)
        return;
    auto purchase = Screens::opener().roomPurchase(model_.purchaseData(), model_.data());
    navigation->pushViewController(purchase, true);
}

void HousingDetailsVC::imgTapAction(kit::Button*)
{
    const auto photo =
        PBPhoto::loading(QUrl(model_.largePictureAddress()), kit::Image::named(QStringLiteral("default_img_640x428")));
    auto browser = std::make_shared<PBPhotoBrowser>();
    browser->setPhotos({photo});
    browser->setCurrentPhotoIndex(0);
    browser->show();
    // The local pointer ends with this method, so the page keeps its own share of the browser. The
    // next tap replaces it.
    photoBrowser_ = browser;
}

// Favourites.

void HousingDetailsVC::markbtnAction(kit::Button*)
{
    // Back from the sign-in, the room is kept as the account's favourite (finishLoginAndBack).
    if (signInFirst(true) == Screens::SignInState::Needed)
        return;
    // The present mark picks the direction: a room already kept is cancelled (true), an unmarked
    // one is added (false).
    favourite(model_.iscollect());
}

void HousingDetailsVC::favourite(bool cancel)
{
    AppStyle::Hud::progress(cancel ? HousingDetailsVCModel::kCancelFavouriteText
                                   : HousingDetailsVCModel::kFavouriteText);
    auto client = QVHttpClientWith<QVHttpClientProjectEndpoints>::make();
    // The callback has to match the request sent below, so both are chosen by the same flag.
    // Change one branch and the other must follow.
    const auto callback = cancel ? QVHttpClientDlegate::Callback::getCancelCollectHouseTypeWithStatus
                                 : QVHttpClientDlegate::Callback::getFavoriteHouseWithStatus;
    // The flag is captured by value: the reply is applied in the direction that was asked for,
    // whatever the mark has become meanwhile.
    const auto delegate = QVReplyBlock::make(
        callback, this, [this, cancel](bool status, const Value& result) { favouriteReply(cancel, status, result); });
    client->setDelegate(delegate);
    using M = HousingDetailsVCModel;
    if (cancel)
        client->posCancelCollectHouseTypeWithHid(model_.roomId(), M::kFavouriteHtype, M::kFavouriteKind);
    else
        client->postFavoriteHouseWithHid(model_.roomId(), M::kFavouriteHtype, M::kFavouriteKind);
}

void HousingDetailsVC::getFavoriteHouseWithStatus(bool status, const Value& result)
{
    // Entry for a caller that delivers the reply by method name. favourite() does not pass through
    // here; its block calls favouriteReply directly.
    favouriteReply(false, status, result);
}

void HousingDetailsVC::getCancelCollectHouseTypeWithStatus(bool status, const Value& result)
{
    favouriteReply(true, status, result);
}

void HousingDetailsVC::favouriteReply(bool cancel, bool status, const Value& result)
{
    // No data shape is asked for, unlike for the room, since nothing is read from the data. On
    // failure the mark stays as it was.
    if (!QVReplyCheck::take(status, result, {.failureText = HousingDetailsVCModel::kFailureText}))
        return;
    // The new mark is the opposite of the flag: after a cancel (true) the room is unmarked
    // (false). It changes here and not at the tap, so the button follows what the server accepted.
    model_.favouriteChanged(!cancel);
    buildTitle();
}

// Share.

void HousingDetailsVC::sharedbtnAction(kit::Button*)
{
    kit::ShareSheet::Content content;
    // One text serves as content, default content and description, which keeps the three fields
    // the same.
    content.content = HousingDetailsVCModel::shareText(model_.data());
    content.defaultContent = content.content;
    content.image = QUrl(model_.pictureAddress());
    content.title = QStringLiteral("好房推荐");
    content.url = QUrl(CellText::changeString(model_.data()[QStringLiteral("shareurl")]));
    content.description = content.content;
    content.mediaType = 2;

    kit::ShareSheet::Options options;
    options.title = QStringLiteral("Quvan分享");
    options.statusBarTips = true;

    using S = kit::ShareSheet::Service;
    kit::ShareSheet::show(
        view(), content, {S::SinaWeibo, S::TencentWeibo, S::QZone, S::WeChatSession, S::WeChatTimeline}, options,
        [](S, kit::ShareSheet::State state, int code, const QString& description) {
            // Success and failure get a message; other states pass silently. The handler captures
            // nothing of the page, so it may run after the page is gone.
            if (state == kit::ShareSheet::State::Success) {
                AppStyle::Hud::success(QStringLiteral("分享成功"));
            } else if (state == kit::ShareSheet::State::Fail) {
                auto* alert = new kit::Alert(
                    QString(),
                    kit::stringWithFormat(QStringLiteral("分享失败,错误码:%d,错误描述:%@"), {code, description}),
                    nullptr, QStringLiteral("确定"));
                alert->show();
            }
        });
}
