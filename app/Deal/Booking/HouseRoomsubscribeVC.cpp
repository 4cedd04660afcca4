#include "Deal/Booking/HouseRoomsubscribeVC.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/CustomBarButtonItem.h"
#include "AppShell/Helpers/GlobalMethods.h"
#include "AppShell/Helpers/QuvanExtentionImgV.h"
#include "AppShell/Stores/UserDefaultKeys.h"
#include "AppShell/Stores/UserDefaults.h"
#include "AppShell/Style/Hud.h"
#include "House/ProjectRooms/FloorChooseHouseVC.h"
#include "House/ProjectUnitTypes/HouseModelDetailViewController.h"
#include "AppShell/Shell/ApiConfig.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVHttpClientProjectEndpoints.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "kit/foundation/Format.h"
#include "kit/services/UrlOpener.h"
#include "kit/ui/Alert.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/Tap.h"
#include "kit/ui/Window.h"

#include <QUrl>

using kit::Value;

void buildHouseRoomsubscribeVC(HouseRoomsubscribeVC* c);

HouseRoomsubscribeVC::HouseRoomsubscribeVC() = default;

HouseRoomsubscribeVC::~HouseRoomsubscribeVC() = default;

void HouseRoomsubscribeVC::loadView()
{
    buildHouseRoomsubscribeVC(this);
}

void HouseRoomsubscribeVC::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    houseInfoDic_ = Value::dictionary();
    index_ = 0;
    AppStyle::dressPushedScreen(this, QStringLiteral("户型选房"));
    auto buildings = CustomBarButtonItem::initBarButtonWithTarget(
        this, QStringLiteral("楼栋选房"), QString(), QString(), QRectF(0, 0, 70, 30),
        [this](kit::Button& sender) { rightButtonPressed(&sender); }, AppStyle::Colour::black,
        AppStyle::Font::barButton());
    buildings->buttonView()->setBorder(0.5, AppStyle::Colour::border);
    buildings->buttonView()->setCornerRadius(4);
    navigationItem().setRightBarButtonItem(buildings);
    kit::onTap(btn_call, this, &HouseRoomsubscribeVC::TheCallFloor);
    if (housetypeData_.isArray()) {
        buildTabs();
        return;
    }
    const bool signedIn = UserDefaults::readBool(UserDefaultKey::islogin);
    const auto stored = [signedIn](const QString& key) {
        return signedIn ? UserDefaults::readUserDefaultObjectValueForKey(key) : Value(QString());
    };
    AppStyle::Hud::progress(QStringLiteral("加载中..."));
    auto client = QVHttpClientWith<QVHttpClientProjectEndpoints>::make();
    const auto delegate =
        QVReplyBlock::make(QVHttpClientDlegate::Callback::getHouseDetailWithStatus, this,
                           [this](bool status, const Value& result) { getHouseDetailWithStatus(status, result); });
    client->setDelegate(delegate);
    client->postHouseDetailWithUserName(stored(UserDefaultKey::username), stored(UserDefaultKey::password), hid_,
                                        QString(), stored(UserDefaultKey::usercod), htype_);
}

void HouseRoomsubscribeVC::getHouseDetailWithStatus(bool status, const Value& result)
{
    const QVReplyCheck reply = QVReplyCheck::take(status, result);
    if (!reply)
        return;
    const Value& data = reply.data();
    for (const auto& [key, value] : data.entries())
        houseInfoDic_.set(key, value);
    if (data[QStringLiteral("housetype")].isArray()) {
        housetypeData_ = data[QStringLiteral("housetype")];
        buildTabs();
    }
}

void HouseRoomsubscribeVC::buildTabs()
{
    for (kit::Button* tab : tabs_)
        tab->deleteLater();
    tabs_.clear();
    for (qsizetype i = 0; i < housetypeData_.count(); ++i) {
        // The groups' titles ("三居室") are wider than a bedroom count: a tab takes 70 points.
        auto* tab = new kit::Button(QRectF(10 + 70.0 * static_cast<double>(i), 0, 66, 30));
        AppStyle::buttonTitle(tab, AppStyle::Font::button(14),
                              i == index_ ? AppStyle::Colour::price : AppStyle::Colour::muted);
        tab->setTitle(housetypeData_.at(i)[QStringLiteral("tname")].toString());
        tab->setTag(99 + static_cast<int>(i));
        tabStrip->addSubview(tab);
        kit::onTap(tab, this, &HouseRoomsubscribeVC::bedroomBtn);
        tabs_.push_back(tab);
    }
    buildRow();
}

void HouseRoomsubscribeVC::buildRow()
{
    for (kit::Button* picture : pictures_)
        if (picture->parentWidget())
            picture->parentWidget()->deleteLater();
    pictures_.clear();
    const Value types = housetypeData_.at(index_)[QStringLiteral("data")];
    const double height = mainScrollView->frame().height();
    QString root = ApiServerRoot();
    if (root.endsWith(u'/'))
        root.chop(1);
    for (qsizetype i = 0; i < types.count(); ++i) {
        const Value type = types.at(i);
        auto* page = new kit::View(QRectF(10 + 310.0 * static_cast<double>(i), 0, 300, height));
        auto* picture = new kit::ImageView(QRectF(0, 0, 300, height - 20));
        picture->setContentMode(kit::View::ContentMode::ScaleAspectFit);
        QuvanExtentionImgV::qv_setImgVWithUrlStr(
            picture, root + GlobalMethods::changgeStr(type[QStringLiteral("img")]).description(), 8, 1,
            QStringLiteral("default_img_640x850"));
        page->addSubview(picture);
        auto* tap = new kit::Button(picture->frame());
        tap->setTag(static_cast<int>(i));
        page->addSubview(tap);
        kit::onTap(tap, this, &HouseRoomsubscribeVC::Doormodel);
        auto* strip = new kit::View(QRectF(0, height - 40, 300, 20));
        strip->setBackgroundColor(AppStyle::Colour::captionGround);
        strip->setUserInteractionEnabled(false);
        page->addSubview(strip);
        AppStyle::label(strip, QRectF(5, 0, 290, 20), AppStyle::text(14, AppStyle::Colour::white),
                        kit::stringWithFormat(QStringLiteral("%@ %@ %@㎡"),
                                              {type[QStringLiteral("name")], type[QStringLiteral("apartmenttype")],
                                               type[QStringLiteral("area")]}));
        mainScrollView->addSubview(page);
        pictures_.push_back(tap);
    }
    mainScrollView->setContentSize(QSizeF(320.0 * static_cast<double>(types.count()), height));
    mainScrollView->setContentOffset(QPointF(0, 0));
}

void HouseRoomsubscribeVC::bedroomBtn(kit::Button* sender)
{
    for (kit::Button* tab : tabs_)
        tab->setTitleColor(AppStyle::Colour::muted);
    index_ = sender->tag() - 99;
    sender->setTitleColor(AppStyle::Colour::price);
    buildRow();
}

void HouseRoomsubscribeVC::Doormodel(kit::Button* sender)
{
    const Value type = housetypeData_.at(index_)[QStringLiteral("data")].at(sender->tag());
    kit::NavigationController* navigation = navigationController();
    if (!navigation || !type.isDictionary())
        return;
    auto detail = std::make_shared<HouseModelDetailViewController>();
    detail->setHid(type[QStringLiteral("aid")].description());
    detail->setHtype(htype_);
    detail->setHouseDic(houseDic_);
    detail->setGetDic(type);
    navigation->pushViewController(detail, true);
}

void HouseRoomsubscribeVC::rightButtonPressed(kit::Button*)
{
    kit::NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    const auto stack = navigation->viewControllers();
    if (stack.size() >= 2 && dynamic_cast<FloorChooseHouseVC*>(stack[stack.size() - 2].get())) {
        navigation->popViewControllerAnimated(true);
        return;
    }
    // Without a loaded detail the opener's project names the phone and title.
    const auto known = [this](const QString& key) {
        const Value own = houseInfoDic_[key];
        return own.isNothing() ? houseDic_[key] : own;
    };
    auto floors = std::make_shared<FloorChooseHouseVC>();
    floors->setDataDic(Value::dictionary({{QStringLiteral("htype"), QString::number(htype_)},
                                          {QStringLiteral("hid"), hid_},
                                          {QStringLiteral("phone"), known(QStringLiteral("phone"))},
                                          {QStringLiteral("title"), known(QStringLiteral("title"))}}));
    navigation->pushViewController(floors, true);
}

QString HouseRoomsubscribeVC::dialledNumber(const Value& phone)
{
    QString number = phone.isNothing() ? QString() : phone.description();
    number.replace(QStringLiteral("转"), QStringLiteral(",")).remove(u' ');
    return number == QStringLiteral("暂无") ? QString() : number;
}

void HouseRoomsubscribeVC::TheCallFloor(kit::Button*)
{
    const QString number = dialledNumber(houseDic_[QStringLiteral("phone")]);
    if (number.isEmpty()) {
        auto* alert = new kit::Alert(QString(), QStringLiteral("暂无电话"), nullptr, QStringLiteral("确定"));
        alert->show();
        return;
    }
    kit::UrlOpener::open(QUrl(kit::stringWithFormat(QStringLiteral("telprompt:%@"), {number})));
}
