#include "House/ProjectRooms/HousingDetailsVC.h"

#include "AppShell/Shell/AppConfig.h"
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Widgets/BlackHUDHelper.h"
#include "AppShell/Helpers/CellText.h"
#include "AppShell/Style/CustomBarButtonItem.h"
#include "AppShell/Helpers/GlobalMethods.h"
#include "AppShell/PhotoBrowser/PBPhoto.h"
#include "AppShell/PhotoBrowser/PBPhotoBrowser.h"
#include "AppShell/Shell/QVNotifications.h"
#include "AppShell/Stores/UserDefaultKeys.h"
#include "AppShell/Stores/UserDefaults.h"
#include "Deal/Booking/ChooseRoompurchaseVC.h"
#include "Deal/TheRulesViewController.h"
#include "Network/ApiConfig.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVHttpClientProjectEndpoints.h"
#include "Network/QVHttpClientRoomAndCommentEndpoints.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "Tools/FangDaiViewController.h"
#include "User/Account/LoginViewController.h"
#include "kit/foundation/Guarded.h"
#include "kit/foundation/Format.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/services/UrlOpener.h"
#include "kit/ui/Alert.h"
#include "kit/ui/ImageViewLoading.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/ShareSheet.h"
#include "kit/ui/StatusHUD.h"
#include "kit/ui/Window.h"
#include "kit/ui/Tap.h"

#include <QUrl>

#include <algorithm>
#include <cmath>

using kit::Value;

const QString HousingDetailsVC::kLoadingTitle = QStringLiteral("努力加载中...");
const QString HousingDetailsVC::kNoSalesPhoneText = QStringLiteral("电话热线维护中...");
const QString HousingDetailsVC::kReloadTitle = QStringLiteral("加载失败，点击重新加载");

namespace {

// The fixed plan of the estimate: 70 % loan over 20 years at 6.15 % a year.
constexpr double kMonthlyRate = 0.005125;
constexpr double kGrowth = 3.4104998109547293;  // (1 + r)^240
constexpr double kLoanShare = 0.7;
constexpr int kShareTextLimit = 235;
// Room for a title such as "12栋2单元1002" between the back and share buttons.
constexpr double kTitleWidth = 180;

const QString kFailureText = QStringLiteral("请求超时");

QString text(const Value& value)
{
    return CellText::changeString(value);
}

QString planPart(const char* format, const Value& percent)
{
    if (percent.intValue() == 0)
        return QString();
    return kit::stringWithFormat(QString::fromUtf8(format), {text(percent), QStringLiteral("%")});
}

QString serverRootWithoutSlash()
{
    QString root = ApiServerRoot();
    if (root.endsWith(u'/'))
        root.chop(1);
    return root;
}

}  // namespace

HousingDetailsVC::HousingDetailsVC() = default;

HousingDetailsVC::~HousingDetailsVC()
{
    kit::NotificationCenter::defaultCenter().removeObserver(this);
}

Value HousingDetailsVC::roomId() const
{
    if (flag_ == 1)
        return roomDic_[QStringLiteral("rid")];
    const Value rooms = roomDic_[QStringLiteral("RoomsList")];
    if (!rooms.isArray() || roomIndex_ < 0 || roomIndex_ >= rooms.count())
        return Value();
    return rooms.at(roomIndex_)[QStringLiteral("HouseSourceId")];
}

bool HousingDetailsVC::roomSold() const
{
    // The loaded room's own state also counts: it may have been sold or held since the grid was
    // drawn (a subscription just paid from this page).
    if (data_[QStringLiteral("sold")].boolValue())
        return true;
    if (flag_ == 1)
        return false;
    const Value rooms = roomDic_[QStringLiteral("RoomsList")];
    if (!rooms.isArray() || roomIndex_ < 0 || roomIndex_ >= rooms.count())
        return false;
    return rooms.at(roomIndex_)[QStringLiteral("RentalStatus")].boolValue();
}

void HousingDetailsVC::loadView()
{
    buildHousingDetailsVC(this);
}

void HousingDetailsVC::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    bindActions();
    buildTitle();
    requestDetail();
    if (mainScrollView)
        mainScrollView->setHidden(true);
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

void HousingDetailsVC::buildTitle()
{
    if (mainScrollView) {
        mainScrollView->setContentSize(QSizeF(kit::Window::screenSize().width(), kContentHeight));
        mainScrollView->setBackgroundColor(AppStyle::Colour::page);
    }
    view()->setBackgroundColor(AppStyle::Colour::page);

    AppStyle::dressPushedScreen(this, roomTitle(data_, roomLocationDic_, roomDic_, roomIndex_), kTitleWidth);
    kit::NavigationItem& item = navigationItem();
    if (isshuaxin_) {
        iscollect_ = data_[QStringLiteral("iscollect")].boolValue();
        isshuaxin_ = false;
    }
    auto share = CustomBarButtonItem::initBarButtonWithTarget(
        this, QString(), QStringLiteral("share_icon"), QString(), QSizeF(20, 22),
        kit::guarded(this, [this](kit::Button& button) { sharedbtnAction(&button); }));
    item.rightBarButtonItems = {kit::BarButtonItem::fixedSpace(10), share};
    if (markBtn)
        markBtn->setSelected(iscollect_);

    const QColor action = AppStyle::Colour::action;
    if (immediatelySubscribeBtn)
        immediatelySubscribeBtn->setBackgroundColor(action);
    if (againCalculateBtn)
        againCalculateBtn->setBackgroundColor(action);
    if (roomSold()) {
        if (immediatelySubscribeBtn) {
            immediatelySubscribeBtn->setEnabled(false);
            immediatelySubscribeBtn->setBackgroundColor(AppStyle::Colour::roomSold);
        }
        if (labelImmediately)
            labelImmediately->setTextColor(AppStyle::Colour::muted);
    }
    if (kit::NavigationController* navigation = navigationController()) {
        navigation->navigationBar()->setBackgroundImage(AppStyle::barPicture());
        if (navigation->topViewController() == this)
            navigation->navigationBar()->showItem(&navigationItem(), nullptr);
    }
}

void HousingDetailsVC::requestDetail()
{
    isshuaxin_ = true;
    // Nothing to subscribe to until the room is here.
    if (immediatelySubscribeBtn)
        immediatelySubscribeBtn->setEnabled(false);
    if (labelImmediately)
        labelImmediately->setTextColor(AppStyle::Colour::muted);
    if (reloadBtn)
        reloadBtn->setHidden(true);
    BlackHUDHelper::showBlackHUDAtView(view(), kLoadingTitle);
    auto client = QVHttpClientWith<QVHttpClientRoomAndCommentEndpoints>::make();
    const auto delegate =
        QVReplyBlock::make(QVHttpClientDlegate::Callback::getRoomDetailWithStatus, this,
                           [this](bool status, const Value& result) { getRoomDetailWithStatus(status, result); });
    client->setDelegate(delegate);
    client->postRoomDetailWithUserName(QString(), QString(), roomId(), QString(), QString());
}

void HousingDetailsVC::getRoomDetailWithStatus(bool status, const Value& result)
{
    const QVReplyCheck reply = QVReplyCheck::take(
        status, result,
        {.data = QVReplyShape::dictionary(), .failureText = kFailureText, .overlay = QVReplyOverlay::Loading});
    if (!reply) {
        isshuaxin_ = false;
        // A page that never loaded keeps nothing to act on and offers to load again; a loaded one
        // whose reload failed stays as it was.
        if (data_.isDictionary())
            showSubscribeState();
        else if (reloadBtn)
            reloadBtn->setHidden(false);
        return;
    }
    data_ = reply.data();
    showSubscribeState();
    fillPage();
    if (mainScrollView)
        mainScrollView->setHidden(false);
    // The favourite the buyer tapped before signing in, unless the account keeps it already.
    if (std::exchange(favouriteOnReload_, false) && !iscollect_)
        favourite(false);
}

void HousingDetailsVC::showSubscribeState()
{
    if (immediatelySubscribeBtn)
        immediatelySubscribeBtn->setEnabled(!roomSold());
    if (labelImmediately && !roomSold())
        labelImmediately->setTextColor(AppStyle::Colour::white);
}

void HousingDetailsVC::finishLoginAndBack()
{
    favouriteOnReload_ = std::exchange(favouriteAsked_, false);
    requestDetail();
}

bool HousingDetailsVC::signInFirst()
{
    // Only the favourite's own tap is carried over the sign-in (markbtnAction).
    favouriteAsked_ = false;
    return LoginViewController::signInFirst(*this, kit::sharedFrom(this));
}

// The page.

QString HousingDetailsVC::roomTitle(const Value& data, const Value& location, const Value& floor, int roomIndex)
{
    // The loaded room names itself; until then the grid's building, unit and room number do.
    // Where the page was opened from (a unit type, the project) never names the room.
    const auto name = [](const QString& building, const QString& unit, const QString& number) {
        if (number.isEmpty())
            return QString();
        return (building.isEmpty() ? QString() : building + QStringLiteral("栋")) +
            (unit.isEmpty() ? QString() : unit + QStringLiteral("单元")) + number;
    };
    if (data.isDictionary() && !text(data[QStringLiteral("roomnumber")]).isEmpty())
        return name(text(data[QStringLiteral("building")]), text(data[QStringLiteral("unit")]),
                    text(data[QStringLiteral("roomnumber")]));
    const Value rooms = floor[QStringLiteral("RoomsList")];
    if (!rooms.isArray() || roomIndex < 0 || roomIndex >= rooms.count())
        return QString();
    return name(text(location[QStringLiteral("BuildingName")]), text(location[QStringLiteral("UnitName")]),
                text(rooms.at(roomIndex)[QStringLiteral("RoomNumber")]));
}

QString HousingDetailsVC::priceText(const Value& data)
{
    const float total = static_cast<float>(data[QStringLiteral("totalprice")].doubleValue()) / 10000.0f;
    return kit::stringWithFormat(QStringLiteral("%.2lf"), {static_cast<double>(total)});
}

QString HousingDetailsVC::preferentialText(const Value& data)
{
    return planPart("全款%@%@    ", data[QStringLiteral("allfund")]) +
        planPart("按揭%@%@    ", data[QStringLiteral("mortgage")]) +
        planPart("分期%@%@    ", data[QStringLiteral("staging")]) + text(data[QStringLiteral("favorable")]);
}

HousingDetailsVC::Estimate HousingDetailsVC::estimate(qint64 totalPrice)
{
    const double total = static_cast<double>(totalPrice);
    const double monthly = std::ceil(total * kLoanShare * kMonthlyRate * kGrowth / (kGrowth - 1));
    return {kit::stringWithFormat(QStringLiteral("%.1lf元"), {monthly}),
            kit::stringWithFormat(QStringLiteral("%.2lf万元"), {total * (1 - kLoanShare) / 10000}),
            kit::stringWithFormat(QStringLiteral("%.2lf万元"), {total * kLoanShare / 10000})};
}

QString HousingDetailsVC::salesPhone(const Value& data)
{
    QString phone = text(data[QStringLiteral("phone")]);
    phone.replace(QStringLiteral("转"), QStringLiteral(","));
    phone.remove(u' ');
    return phone;
}

QString HousingDetailsVC::pictureAddress() const
{
    const QString path = GlobalMethods::changgeStr(data_[QStringLiteral("timg")]).description();
    if (path.isEmpty())
        return QString();
    // A path without its leading "/" still names a picture of the server.
    return serverRootWithoutSlash() + (path.startsWith(u'/') ? path : QStringLiteral("/") + path);
}

QString HousingDetailsVC::sitePlanAddress() const
{
    return ApiServerRoot() +
        kit::stringWithFormat(QStringLiteral("app/html/sand-map.html?hid=%@&ios=1&id=%@"),
                              {text(data_[QStringLiteral("hid")]), text(data_[QStringLiteral("buildingid")])});
}

void HousingDetailsVC::fillPage()
{
    buildTitle();
    if (totalPriceLabel) {
        totalPriceLabel->setText(priceText(data_));
        if (priceUnitLabel) {
            const QRectF price = totalPriceLabel->frame();
            const double width = std::min(price.width(), totalPriceLabel->sizeThatFits(price.size()).width());
            QRectF unit = priceUnitLabel->frame();
            unit.moveLeft(price.x() + width + 4);
            priceUnitLabel->setFrame(unit);
        }
    }
    if (preferentialLabel)
        preferentialLabel->setText(preferentialText(data_));
    if (apartmenttypeLabel)
        apartmenttypeLabel->setText(
            kit::stringWithFormat(QStringLiteral("居室分布:  %@"), {text(data_[QStringLiteral("apartmenttype")])}));
    if (buildareaLabel) {
        buildareaLabel->setText(
            kit::stringWithFormat(QStringLiteral("面积:  %@㎡ 楼层 %@楼"),
                                  {text(data_[QStringLiteral("buildarea")]), text(data_[QStringLiteral("floor")])}));
        buildareaLabel->setLineSpacing(5);
    }
    if (ImageView) {
        const QString address = pictureAddress();
        const kit::Image placeholder = kit::Image::named(QStringLiteral("default_img_640x320"));
        if (address.isEmpty())
            ImageView->setImage(placeholder);
        else
            kit::setImageWithURL(ImageView, QUrl(address), placeholder);
    }
    if (locationView && !sitePlanView) {
        auto* web = new kit::WebView(QRectF(0, 0, kit::Window::screenSize().width(), locationView->frame().height()));
        locationView->addSubview(web);
        sitePlanView = web;
    }
    // A reload of the same room leaves the site plan it shows.
    if (sitePlanView && sitePlanAddress() != sitePlanShown_) {
        sitePlanShown_ = sitePlanAddress();
        sitePlanView->loadRequest(sitePlanShown_);
    }

    const Estimate e = estimate(data_[QStringLiteral("totalprice")].integerValue());
    if (monthlypaymentsLabel)
        monthlypaymentsLabel->setText(e.monthly);
    if (paymentLabel)
        paymentLabel->setText(e.payment);
    if (totalpriceLabel)
        totalpriceLabel->setText(e.loan);
    if (btn_sallHouse && salesPhone(data_).isEmpty())
        btn_sallHouse->setEnabled(false);
}

// Actions.

void HousingDetailsVC::rightButtonPressed(kit::Button*)
{
    if (kit::NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void HousingDetailsVC::TheCallFloor(kit::Button*)
{
    const QString phone = salesPhone(data_);
    if (phone.isEmpty()) {
        kit::StatusHUD::showErrorWithStatus(kNoSalesPhoneText);
        return;
    }
    kit::UrlOpener::open(QUrl(kit::stringWithFormat(QStringLiteral("telprompt:%@"), {phone})));
}

void HousingDetailsVC::ThroughTrainTouch(kit::Button*)
{
    kit::UrlOpener::open(QUrl(
        kit::stringWithFormat(QStringLiteral("telprompt:%@"), {AppConfig::kServiceHotline + QStringLiteral(",1")})));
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
    auto rules = std::make_shared<TheRulesViewController>();
    rules->setHid(QString());
    rules->setUrl(ApiServerRoot() + QStringLiteral("app/html/buy-rule.html"));
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(rules, true);
}

void HousingDetailsVC::reloadAction(kit::Button*)
{
    requestDetail();
}

void HousingDetailsVC::ChooseRoompurchase(kit::Button*)
{
    kit::NavigationController* navigation = navigationController();
    // Without the room's details there is no room to buy.
    if (!navigation || !data_.isDictionary())
        return;
    if (signInFirst())
        return;
    auto purchase = std::make_shared<ChooseRoompurchaseVC>();
    Value d = Value::dictionary();
    for (const char* key : {"allfund", "mortgage", "buildarea", "area", "totalprice", "htype", "hid"})
        d.set(QString::fromLatin1(key), data_[QString::fromLatin1(key)]);
    d.set(QStringLiteral("rid"), roomId());
    d.set(QStringLiteral("BuildingName"),
          kit::stringWithFormat(QStringLiteral("%@栋"), {text(data_[QStringLiteral("building")])}));
    d.set(QStringLiteral("UnitName"),
          kit::stringWithFormat(QStringLiteral("%@单元"), {text(data_[QStringLiteral("unit")])}));
    d.set(QStringLiteral("FloorName"),
          kit::stringWithFormat(QStringLiteral("%@层"), {text(data_[QStringLiteral("floor")])}));
    d.set(QStringLiteral("RoomNumber"),
          kit::stringWithFormat(QStringLiteral("%@号"), {text(data_[QStringLiteral("roomnumber")])}));
    d.set(QStringLiteral("HouseName"), data_[QStringLiteral("hname")]);
    purchase->setPurchaseData(d);
    purchase->setRoomDetailData(data_);
    navigation->pushViewController(purchase, true);
}

void HousingDetailsVC::imgTapAction(kit::Button*)
{
    QString address = pictureAddress();
    address.replace(QStringLiteral("thumbnail"), QStringLiteral("bmiddle"));
    const auto photo = PBPhoto::loading(QUrl(address), kit::Image::named(QStringLiteral("default_img_640x428")));
    auto browser = std::make_shared<PBPhotoBrowser>();
    browser->setPhotos({photo});
    browser->setCurrentPhotoIndex(0);
    browser->show();
    photoBrowser_ = browser;
}

// Favourites.

void HousingDetailsVC::markbtnAction(kit::Button*)
{
    if (signInFirst()) {
        // Back from the sign-in, the room is kept as the account's favourite (finishLoginAndBack).
        favouriteAsked_ = true;
        return;
    }
    favourite(iscollect_);
}

void HousingDetailsVC::favourite(bool cancel)
{
    kit::StatusHUD::showWithStatus(cancel ? QStringLiteral("取消收藏...") : QStringLiteral("收藏..."));
    auto client = QVHttpClientWith<QVHttpClientProjectEndpoints>::make();
    const auto callback = cancel ? QVHttpClientDlegate::Callback::getCancelCollectHouseTypeWithStatus
                                 : QVHttpClientDlegate::Callback::getFavoriteHouseWithStatus;
    const auto delegate = QVReplyBlock::make(
        callback, this, [this, cancel](bool status, const Value& result) { favouriteReply(cancel, status, result); });
    client->setDelegate(delegate);
    if (cancel)
        client->posCancelCollectHouseTypeWithHid(roomId(), 1, 3);
    else
        client->postFavoriteHouseWithHid(roomId(), 1, 3);
}

void HousingDetailsVC::getFavoriteHouseWithStatus(bool status, const Value& result)
{
    favouriteReply(false, status, result);
}

void HousingDetailsVC::getCancelCollectHouseTypeWithStatus(bool status, const Value& result)
{
    favouriteReply(true, status, result);
}

void HousingDetailsVC::favouriteReply(bool cancel, bool status, const Value& result)
{
    if (!QVReplyCheck::take(status, result, {.failureText = kFailureText}))
        return;
    iscollect_ = !cancel;
    buildTitle();
}

// Share.

QString HousingDetailsVC::shareText(const Value& data)
{
    const QString room =
        kit::stringWithFormat(QStringLiteral("%@栋%@单元%@层%@号"),
                              {text(data[QStringLiteral("building")]), text(data[QStringLiteral("unit")]),
                               text(data[QStringLiteral("floor")]), text(data[QStringLiteral("roomnumber")])});
    QString content =
        kit::stringWithFormat(QStringLiteral("%@%@，位于%@，总价为%d元"),
                              {text(data[QStringLiteral("hname")]), room, text(data[QStringLiteral("areaname")]),
                               static_cast<int>(data[QStringLiteral("totalprice")].integerValue())});
    if (content.size() > kShareTextLimit)
        content = content.left(kShareTextLimit);
    const QString link = text(data[QStringLiteral("shareurl")]);
    return link.isEmpty() ? content : kit::stringWithFormat(QStringLiteral("%@ %@"), {content, link});
}

void HousingDetailsVC::sharedbtnAction(kit::Button*)
{
    kit::ShareSheet::Content content;
    content.content = shareText(data_);
    content.defaultContent = content.content;
    content.image = QUrl(pictureAddress());
    content.title = QStringLiteral("好房推荐");
    content.url = QUrl(text(data_[QStringLiteral("shareurl")]));
    content.description = content.content;
    content.mediaType = 2;

    kit::ShareSheet::Options options;
    options.title = QStringLiteral("Quvan分享");
    options.statusBarTips = true;

    using S = kit::ShareSheet::Service;
    kit::ShareSheet::show(
        view(), content, {S::SinaWeibo, S::TencentWeibo, S::QZone, S::WeChatSession, S::WeChatTimeline}, options,
        [](S, kit::ShareSheet::State state, int code, const QString& description) {
            if (state == kit::ShareSheet::State::Success) {
                kit::StatusHUD::showSuccessWithStatus(QStringLiteral("分享成功"));
            } else if (state == kit::ShareSheet::State::Fail) {
                auto* alert = new kit::Alert(
                    QString(),
                    kit::stringWithFormat(QStringLiteral("分享失败,错误码:%d,错误描述:%@"), {code, description}),
                    nullptr, QStringLiteral("确定"));
                alert->show();
            }
        });
}
