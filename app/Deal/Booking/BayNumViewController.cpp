#include "Deal/Booking/BayNumViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Hud.h"
#include "Deal/Booking/DealChoiceList.h"
#include "Deal/Payment/OfflinePayResultPages.h"
#include "Deal/Payment/OrderHandOff.h"
#include "Deal/TheRulesViewController.h"
#include "AppShell/Shell/ApiConfig.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVHttpClientOrderEndpoints.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "kit/foundation/Device.h"
#include "kit/foundation/Format.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/Tap.h"
#include "kit/ui/Window.h"

using kit::Value;

void buildBayNumViewController(BayNumViewController* c);

BayNumViewController::BayNumViewController() = default;

BayNumViewController::~BayNumViewController() = default;

void BayNumViewController::loadView()
{
    buildBayNumViewController(this);
}

void BayNumViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    isonline_ = 2;
    AppStyle::dressPushedScreen(this, QStringLiteral("排号"));
    label_houseName->setText(houseInfoDic_[QStringLiteral("title")].toString());
    label_houseDev->setText(houseInfoDic_[QStringLiteral("developer")].toString());
    label_saleTime->setText(houseInfoDic_[QStringLiteral("openingtime")].toString());
    NumeralAmountLabel->setText(
        OrderFormModel::amountText(houseInfoDic_[QStringLiteral("rownumber")][QStringLiteral("price")]));
    const Value average = houseInfoDic_[QStringLiteral("averageprive")];
    label_houseLevelPrice->setText(average.isNothing() ? QStringLiteral("待定")
                                                       : kit::stringWithFormat(QStringLiteral("%@元/㎡"), {average}));
    itemScrollView->setContentSize(
        QSizeF(itemScrollView->frame().width(),
               std::max(kit::Window::screenSize().height() + 200, btn_next->frame().bottom() + 20)));
    // The booking's name starts empty.
    startBuyerInfo(NameFromLogin::No);

    btn_offonlinePay->setSelected(true);
    btn_agreement->setSelected(true);
    kit::onTap(numberBtn, this, &BayNumViewController::certificateTouch);
    kit::onTap(intentionFloor, this, &BayNumViewController::floorTouch);
    kit::onTap(intentionPuttingonBtn, this, &BayNumViewController::PuttingonTouch);
    kit::onTap(btn_onlinePay, this, &BayNumViewController::onlinePay);
    kit::onTap(btn_offonlinePay, this, &BayNumViewController::offlinePay);
    kit::onTap(btn_agreement, this, &BayNumViewController::agreement);
    kit::onTap(btn_agreementLink, this, &BayNumViewController::buyAgreement);
    kit::onTap(btn_next, this, &BayNumViewController::nextStep);
    refreshSubmit();
}

void BayNumViewController::certificateTouch(kit::Button*)
{
    chooseCertificate(this);
}

void BayNumViewController::floorTouch(kit::Button*)
{
    DealChoiceList::show(view(), QStringLiteral("意向楼层"), OrderFormModel::BayNum::floorRows(),
                         kit::guarded(this, [this](int row) {
                             const auto [low, high] = OrderFormModel::BayNum::floorRange(row);
                             minfloor_ = low;
                             maxfloor_ = high;
                             intentionFloor->setTitle(OrderFormModel::BayNum::floorRows().value(row));
                         }));
}

void BayNumViewController::PuttingonTouch(kit::Button*)
{
    DealChoiceList::show(view(), QStringLiteral("意向套型"), OrderFormModel::BayNum::unitTypeRows(),
                         kit::guarded(this, [this](int row) {
                             intentionPuttingonBtn->setTitle(OrderFormModel::BayNum::unitTypeRows().value(row));
                         }));
}

void BayNumViewController::onlinePay(kit::Button*)
{
    isonline_ = 1;
    btn_onlinePay->setSelected(true);
    btn_offonlinePay->setSelected(false);
    btn_onlinePay->setTitleColor(AppStyle::Colour::black);
    btn_offonlinePay->setTitleColor(AppStyle::Colour::muted);
}

void BayNumViewController::offlinePay(kit::Button*)
{
    isonline_ = 2;
    btn_offonlinePay->setSelected(true);
    btn_onlinePay->setSelected(false);
    btn_offonlinePay->setTitleColor(AppStyle::Colour::black);
    btn_onlinePay->setTitleColor(AppStyle::Colour::muted);
}

void BayNumViewController::agreement(kit::Button*)
{
    btn_agreement->setSelected(!btn_agreement->isSelected());
    refreshSubmit();
}

void BayNumViewController::refreshSubmit()
{
    btn_next->setEnabled(btn_agreement->isSelected() && !sending_);
}

void BayNumViewController::buyAgreement(kit::Button*)
{
    auto rules = std::make_shared<TheRulesViewController>();
    rules->setUrl(ApiServerRoot() + QStringLiteral("app/html/wait-rule.html"));
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(rules, true);
}

OrderFormModel::BayNum::Form BayNumViewController::form() const
{
    OrderFormModel::BayNum::Form f;
    readBuyer(f);
    f.isonline = isonline_;
    f.minfloor = minfloor_;
    f.maxfloor = maxfloor_;
    f.housetype = intentionPuttingonBtn->currentTitle();
    f.priceLow = txt_priceLow->text();
    f.priceHeight = txt_priceHeight->text();
    f.htype = htype_;
    f.equipment = kit::Device::model();
    f.houseInfoDic = houseInfoDic_;
    return f;
}

void BayNumViewController::nextStep(kit::Button*)
{
    if (sending_ || !btn_agreement->isSelected())
        return;
    const OrderFormModel::Built built = OrderFormModel::BayNum::build(form());
    if (!built.error.isEmpty()) {
        AppStyle::Hud::failure(built.error);
        return;
    }
    // One order per tap: the button waits for the answer.
    sending_ = true;
    refreshSubmit();
    AppStyle::Hud::progress(QStringLiteral("加载中..."));
    auto client = QVHttpClientWith<QVHttpClientOrderEndpoints>::make();
    const auto delegate =
        QVReplyBlock::make(QVHttpClientDlegate::Callback::getBayNumOrderWithStatus, this,
                           [this](bool status, const Value& result) { getBayNumOrderWithStatus(status, result); });
    client->setDelegate(delegate);
    client->postBayNumOrderWithBayId(built.params);
}

void BayNumViewController::getBayNumOrderWithStatus(bool status, const Value& result)
{
    sending_ = false;
    refreshSubmit();
    // A reply that does not answer this request (no reply, or another request's code) is a
    // failure whatever it says.
    const QVReplyCheck reply = QVReplyCheck::take(status, result, {.failureText = QStringLiteral("加载失败")});
    if (!reply)
        return;
    kit::NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    if (isonline_ == 1)
        OrderHandOff::pushPayment(*navigation, PayOrderKind::RoomNumber, reply.reply());
    else
        OrderHandOff::pushOfflineResult(*navigation, std::make_shared<BayNumOfflinePayVC>(), reply.reply());
}
