#include "Deal/Booking/ChooseRoompurchaseVC.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Hud.h"
#include "Deal/Booking/DealChoiceList.h"
#include "Deal/Payment/OfflinePayResultPages.h"
#include "Deal/Payment/OrderHandOff.h"
#include "Deal/Booking/PurchaseViewController.h"
#include "Deal/TheRulesViewController.h"
#include "AppShell/Shell/ApiConfig.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVHttpClientOrderEndpoints.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "kit/foundation/Device.h"
#include "kit/foundation/Dispatch.h"
#include "kit/foundation/Format.h"
#include "kit/foundation/Guarded.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/Tap.h"
#include "kit/ui/Window.h"

using kit::Value;

void buildChooseRoompurchaseVC(ChooseRoompurchaseVC* c);

ChooseRoompurchaseVC::ChooseRoompurchaseVC() = default;

ChooseRoompurchaseVC::~ChooseRoompurchaseVC() = default;

void ChooseRoompurchaseVC::loadView()
{
    buildChooseRoompurchaseVC(this);
}

void ChooseRoompurchaseVC::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    isonline_ = 1;
    buytype_ = 1;
    const double height = kit::Window::screenSize().height();
    scrollView->setContentSize(QSizeF(scrollView->frame().width(),
                                      std::max(height > 500 ? 1000.0 : 1100.0, submitBtn->frame().bottom() + 20)));
    AppStyle::dressPushedScreen(this, QStringLiteral("认购"));
    startBuyerInfo(NameFromLogin::Yes);

    const Value& p = purchaseData_;
    const Value& r = roomDetailData_;
    label_houseName->setText(p[QStringLiteral("HouseName")].toString());
    label_building->setText(p[QStringLiteral("BuildingName")].toString());
    label_unit->setText(p[QStringLiteral("UnitName")].toString());
    label_floor->setText(p[QStringLiteral("FloorName")].toString());
    label_room->setText(p[QStringLiteral("RoomNumber")].toString());
    // A project without a rate shows a placeholder in its place.
    const auto rate = [](const Value& value) {
        const QString text = value.isNothing() ? QString() : value.description();
        return text.isEmpty() ? QStringLiteral("--") : text;
    };
    label_allfund->setText(kit::stringWithFormat(QStringLiteral("全款%@％"), {rate(p[QStringLiteral("allfund")])}));
    label_mortgage->setText(kit::stringWithFormat(QStringLiteral("按揭%@％"), {rate(p[QStringLiteral("mortgage")])}));
    label_staging->setText(kit::stringWithFormat(QStringLiteral("分期%@％"), {rate(r[QStringLiteral("staging")])}));
    label_buildarea->setText(OrderFormModel::Room::areaText(r[QStringLiteral("buildarea")]));
    label_indoorarea->setText(OrderFormModel::Room::areaText(r[QStringLiteral("indoorarea")]));
    label_unitPrice->setText(
        OrderFormModel::Room::unitPriceText(p[QStringLiteral("totalprice")], p[QStringLiteral("buildarea")]));
    label_totalPrice->setText(OrderFormModel::Room::totalPriceText(p[QStringLiteral("totalprice")]));
    showContractTotal();
    label_buyMoney->setText(OrderFormModel::amountText(r[QStringLiteral("buypay")]));

    btn_full->setSelected(true);
    btn_online->setSelected(true);
    agreementTick->setSelected(true);
    sfbiBnt->setEnabled(false);
    kit::onTap(zjBtn, this, &ChooseRoompurchaseVC::IdCardTouch);
    kit::onTap(sfbiBnt, this, &ChooseRoompurchaseVC::mortgageRatioTouch);
    kit::onTap(btn_favortable, this, &ChooseRoompurchaseVC::youhuiBtnTouch);
    for (kit::Button* mode : {btn_full, btn_mortgage, btn_staging})
        kit::onTap(mode, this, &ChooseRoompurchaseVC::paymentTypeTouch);
    for (kit::Button* kind : {btn_offline, btn_online})
        kit::onTap(kind, this, &ChooseRoompurchaseVC::whetheronlineTouch);
    kit::onTap(agreementTick, this, &ChooseRoompurchaseVC::isreadingiTouch);
    kit::onTap(agreementLink, this, &ChooseRoompurchaseVC::subscribeAgreementTouch);
    kit::onTap(submitBtn, this, &ChooseRoompurchaseVC::submitThouch);
    refreshSubmit();

    AppStyle::Hud::progress(QStringLiteral("加载中..."));
    requestFavs(QStringLiteral("1"));
    kit::dispatch::after(kActivityDelay, kit::guarded(this, [this] { requestFavs(QStringLiteral("2")); }));
}

void ChooseRoompurchaseVC::requestFavs(const QString& type)
{
    auto client = QVHttpClientWith<QVHttpClientOrderEndpoints>::make();
    const int kind = type.toInt();
    const auto delegate =
        QVReplyBlock::make(QVHttpClientDlegate::Callback::getAvailablefavs, this,
                           [this, kind](bool status, const Value& result) { getAvailablefavs(status, result, kind); });
    client->setDelegate(delegate);
    client->postAvailablefavs(purchaseData_[QStringLiteral("htype")].description(),
                              purchaseData_[QStringLiteral("hid")], type);
}

void ChooseRoompurchaseVC::getAvailablefavs(bool status, const Value& result, int type)
{
    // Without an offer the form goes on without one: nothing to say.
    const QVReplyCheck reply = QVReplyCheck::take(status, result, {.tell = QVReplyTell::Nothing});
    if (!reply)
        return;
    if (type == 1) {
        preferentialData_ = reply.data().isArray() ? reply.data() : Value::array();
        if (preferentialData_.isEmpty())
            return;
        const Value first = preferentialData_.at(0);
        btn_favortable->setTitle(first[QStringLiteral("title")].toString());
        fid_ = first[QStringLiteral("id")].description();
        applyCoupon(first);
    } else {
        const Value list = reply.data()[QStringLiteral("list")];
        if (list.count() > 0) {
            label_activity->setText(list.at(0)[QStringLiteral("title")].toString());
            aid_ = list.at(0)[QStringLiteral("id")].description();
        }
    }
}

void ChooseRoompurchaseVC::applyCoupon(const Value& coupon)
{
    coupon_ = coupon;
    showContractTotal();
}

// The figure a buyer signs: it follows the purchase mode and the coupon together, as the server
// prices the order.
void ChooseRoompurchaseVC::showContractTotal()
{
    label_contractTotal->setText(OrderFormModel::Room::contractTotalText(
        purchaseData_[QStringLiteral("totalprice")],
        OrderFormModel::Room::planRate(buytype_, purchaseData_, roomDetailData_), coupon_));
}

std::optional<kit::Money> ChooseRoompurchaseVC::contractTotal() const
{
    return OrderFormModel::Room::contractTotal(purchaseData_[QStringLiteral("totalprice")],
                                               OrderFormModel::Room::planRate(buytype_, purchaseData_, roomDetailData_),
                                               coupon_);
}

void ChooseRoompurchaseVC::IdCardTouch(kit::Button*)
{
    chooseCertificate(this);
}

void ChooseRoompurchaseVC::mortgageRatioTouch(kit::Button*)
{
    DealChoiceList::show(view(), QStringLiteral("按揭比例"), OrderFormModel::Room::mortgageRows,
                         kit::guarded(this, [this](int row) {
                             mortgageRatio_ = OrderFormModel::Room::mortgageRows.value(row);
                             sfbiBnt->setTitle(mortgageRatio_);
                         }));
}

void ChooseRoompurchaseVC::youhuiBtnTouch(kit::Button*)
{
    if (preferentialData_.isEmpty()) {
        AppStyle::Hud::failure(QStringLiteral("您没有可用的优惠劵"));
        return;
    }
    QStringList titles;
    for (const Value& coupon : preferentialData_.elements())
        titles << coupon[QStringLiteral("title")].toString();
    DealChoiceList::show(view(), QStringLiteral("优惠券"), titles, kit::guarded(this, [this](int row) {
                             const Value coupon = preferentialData_.at(row);
                             fid_ = coupon[QStringLiteral("id")].description();
                             btn_favortable->setTitle(coupon[QStringLiteral("title")].toString());
                             applyCoupon(coupon);
                         }));
}

void ChooseRoompurchaseVC::paymentTypeTouch(kit::Button* sender)
{
    for (kit::Button* mode : {btn_full, btn_mortgage, btn_staging})
        mode->setSelected(mode == sender);
    buytype_ = sender == btn_full ? 1 : sender == btn_mortgage ? 2 : 3;
    sfbiBnt->setEnabled(buytype_ == 2);
    showContractTotal();
}

void ChooseRoompurchaseVC::whetheronlineTouch(kit::Button* sender)
{
    btn_offline->setSelected(sender == btn_offline);
    btn_online->setSelected(sender == btn_online);
    isonline_ = sender == btn_offline ? 2 : 1;
}

void ChooseRoompurchaseVC::isreadingiTouch(kit::Button*)
{
    agreementTick->setSelected(!agreementTick->isSelected());
    refreshSubmit();
}

void ChooseRoompurchaseVC::refreshSubmit()
{
    const bool on = agreementTick->isSelected() && !sending_;
    submitBtn->setEnabled(on);
    submitBtn->setBackgroundColor(on ? AppStyle::Colour::submit : AppStyle::Colour::submitOff);
}

void ChooseRoompurchaseVC::subscribeAgreementTouch(kit::Button*)
{
    auto rules = std::make_shared<TheRulesViewController>();
    rules->setUrl(ApiServerRoot() + QStringLiteral("app/html/buy-rule.html"));
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(rules, true);
}

OrderFormModel::Room::Form ChooseRoompurchaseVC::form() const
{
    OrderFormModel::Room::Form f;
    readBuyer(f);
    f.buytype = buytype_;
    f.isonline = isonline_;
    f.mortgageRatio = mortgageRatio_;
    f.fid = fid_;
    f.aid = aid_;
    f.equipment = kit::Device::model();
    f.purchaseData = purchaseData_;
    return f;
}

void ChooseRoompurchaseVC::submitThouch(kit::Button*)
{
    if (sending_ || !agreementTick->isSelected())
        return;
    const OrderFormModel::Built built = OrderFormModel::Room::build(form());
    if (!built.error.isEmpty()) {
        AppStyle::Hud::failure(built.error);
        return;
    }
    sending_ = true;
    refreshSubmit();
    AppStyle::Hud::progress(QStringLiteral("提交中..."));
    auto client = QVHttpClientWith<QVHttpClientOrderEndpoints>::make();
    const auto delegate =
        QVReplyBlock::make(QVHttpClientDlegate::Callback::getSubmitOrders, this,
                           [this](bool status, const Value& result) { getSubmitOrders(status, result); });
    client->setDelegate(delegate);
    client->postSubmitOrders(built.params);
}

void ChooseRoompurchaseVC::getSubmitOrders(bool status, const Value& result)
{
    sending_ = false;
    refreshSubmit();
    // No answer to this request: nothing was refused, so the form stays for another try. A
    // refusal opens the page that says why.
    const QVReplyCheck reply = QVReplyCheck::take(
        status, result, {.failureText = QStringLiteral("网络出错"), .tell = QVReplyTell::ExceptRefusal});
    kit::NavigationController* navigation = navigationController();
    if (!navigation || reply.verdict() == QVReplyCheck::Verdict::NoAnswer)
        return;
    if (!reply) {
        auto refused = std::make_shared<PurchaseViewController>();
        refused->setMessage(reply.message());
        navigation->pushViewController(refused, true);
        return;
    }
    if (isonline_ == 1) {
        Value hand = Value::dictionary({{QStringLiteral("name"), nameField->text()},
                                        {QStringLiteral("idnumber"), numberField->text()},
                                        {QStringLiteral("goodsName"),
                                         label_houseName->text() + label_building->text() + label_unit->text() +
                                             label_floor->text() + label_room->text()},
                                        {QStringLiteral("totalPrice"), label_totalPrice->text()},
                                        {QStringLiteral("issubscribe"), QStringLiteral("1")}});
        for (const auto& [key, value] : reply.reply().entries())
            hand.set(key, value);
        OrderHandOff::pushPayment(*navigation, PayOrderKind::RoomSubscription, hand);
    } else {
        OrderHandOff::pushOfflineResult(*navigation, std::make_shared<RoomOfflinePayVC>(), reply.reply());
    }
}
