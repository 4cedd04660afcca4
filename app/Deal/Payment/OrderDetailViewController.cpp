#include "Deal/Payment/OrderDetailViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Shell/QVNotifications.h"
#include "Deal/Payment/FavorablePayViewController.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVHttpClientOrderEndpoints.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "kit/foundation/Format.h"
#include "kit/foundation/Guarded.h"
#include "kit/foundation/Money.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Tap.h"

using kit::Value;

void buildOrderDetailViewController(OrderDetailViewController* page);

OrderDetailViewController::OrderDetailViewController() = default;

OrderDetailViewController::~OrderDetailViewController()
{
    kit::NotificationCenter::defaultCenter().removeObserver(this);
}

void OrderDetailViewController::loadView()
{
    buildOrderDetailViewController(this);
}

void OrderDetailViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::PushedBar bar;
    bar.back = [this](kit::Button* sender) { leftBarBtnAction(sender); };
    AppStyle::dressPushedScreen(this, QStringLiteral("订单详情"), bar);
    paymentBtn->setCornerRadius(4);
    // Until the detail tells the order's state there is nothing to pay.
    paymentBtn->setHidden(true);
    kit::onTap(paymentBtn, this, &OrderDetailViewController::paymentTouch);
    requestOrderDetail();
    kit::NotificationCenter::defaultCenter().addObserver(
        this, QVNotification::UPDATE_PAY_STATE_NOTIFICATION,
        kit::guarded(this, [this](const kit::Notification&) { updatePayState(); }));
}

void OrderDetailViewController::requestOrderDetail()
{
    auto client = QVHttpClientWith<QVHttpClientOrderEndpoints>::make();
    const auto delegate =
        QVReplyBlock::make(QVHttpClientDlegate::Callback::getOrderDetailWithStatus, this,
                           [this](bool status, const Value& result) { getOrderDetailWithStatus(status, result); });
    client->setDelegate(delegate);
    client->postOrderDetaileWithData(orderInfoDict_[QStringLiteral("orderid")]);
}

void OrderDetailViewController::getOrderDetailWithStatus(bool status, const Value& result)
{
    if (const QVReplyCheck reply = QVReplyCheck::judge(status, result, QVReplyShape::dictionary()))
        initTestData(reply.data());
}

QString OrderDetailViewController::unitPriceText(const Value& price)
{
    const auto amount = kit::Money::fromValue(price);
    return QStringLiteral("¥") + (amount ? amount->fixed(2) : QStringLiteral("--"));
}

QString OrderDetailViewController::totalPriceText(const Value& total)
{
    const auto amount = kit::Money::fromValue(total);
    return QStringLiteral("¥ ") + (amount ? amount->fixed(2) : QStringLiteral("--"));
}

void OrderDetailViewController::initTestData(const Value& data)
{
    detail_ = data;
    const Value hname = data[QStringLiteral("hname")];
    builtNameLab->setText(hname.isNull() ? QString() : hname.toString());
    if (!data[QStringLiteral("name")].isNull())
        goodsNameLab->setText(data[QStringLiteral("name")].toString());
    goodsNumLab->setText(kit::stringWithFormat(QStringLiteral("%d"), {data[QStringLiteral("count")].intValue()}));
    goodsPriceLab->setText(unitPriceText(data[QStringLiteral("price")]));
    totalPriceLab->setText(totalPriceText(data[QStringLiteral("totalprice")]));
    if (!data[QStringLiteral("paytime")].isNull())
        payTimeLab->setText(data[QStringLiteral("paytime")].toString().replace(u'T', u' '));
    const int paytype = data[QStringLiteral("paytype")].intValue();
    payWayLab->setText(paytype == 2       ? QStringLiteral("线下支付")
                           : paytype == 1 ? QStringLiteral("在线支付")
                                          : QString());
    const PayOrder::OrderState state = PayOrder::orderState(data[QStringLiteral("state")]);
    stateLab->setText(state.text);
    paymentBtn->setHidden(kit::stringWithFormat(QStringLiteral("%d"), {data[QStringLiteral("state")].intValue()}) !=
                          QStringLiteral("1"));
    if (orderInfoDict_[QStringLiteral("paytype")].intValue() == 2)
        payBtn->setHidden(true);
}

PayOrderKind OrderDetailViewController::payKind() const
{
    return PayOrder::kindOfOrderType(detail_[QStringLiteral("type")]);
}

void OrderDetailViewController::paymentTouch(kit::Button*)
{
    kit::NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    auto pay = std::make_shared<FavorablePayViewController>();
    pay->setDataDic(Value::dictionary({{QStringLiteral("data"), orderInfoDict_[QStringLiteral("orderid")]}}));
    pay->setFlag(static_cast<qint64>(payKind()));
    navigation->pushViewController(pay, true);
}

void OrderDetailViewController::updatePayState()
{
    paymentBtn->setHidden(true);
    // The order's state and payment time come from the server once it has settled the payment:
    // the page does not go on saying 待付款 over an order just paid.
    requestOrderDetail();
}

void OrderDetailViewController::leftBarBtnAction(kit::Button*)
{
    kit::NotificationCenter::defaultCenter().removeObserver(this);
    if (kit::NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}
