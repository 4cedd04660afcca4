/*
 * Loads one order from the server, shows it and opens the payment screen for it. viewDidLoad sends
 * the request; a reply that passes the check reaches initTestData, which stores it in the model
 * and fills the rows from there. When a payment is announced, the pay button is hidden and the
 * same request is sent again. setOrderInfoDict has to be called before the view loads, because the
 * request takes the order id from that row.
 */
#include "Deal/Payment/OrderDetailViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Shell/QVNotifications.h"
#include "Deal/Payment/FavorablePayViewController.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVHttpClientOrderEndpoints.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "kit/foundation/Guarded.h"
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
    // Also covers a page that goes away without its back button being tapped.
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
    // The notification carries nothing the page reads; it is just the signal to ask the server
    // again.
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
    // The id comes from the list's row, so the request works before any detail has arrived.
    client->postOrderDetaileWithData(model_.orderInfo()[QStringLiteral("orderid")]);
}

void OrderDetailViewController::getOrderDetailWithStatus(bool status, const Value& result)
{
    // A failed reply, or one that is no dictionary, changes nothing: the rows keep their texts and
    // the pay button stays as it was.
    if (const QVReplyCheck reply = QVReplyCheck::judge(status, result, QVReplyShape::dictionary()))
        initTestData(reply.data());
}

void OrderDetailViewController::initTestData(const Value& data)
{
    // Comes first, because the texts below are read from the stored detail.
    model_.setDetail(data);
    builtNameLab->setText(model_.buildingName());
    // With a null name the label keeps its text; the payment time below is treated the same way.
    if (const auto name = model_.goodsName())
        goodsNameLab->setText(*name);
    goodsNumLab->setText(model_.countText());
    const OrderDetailViewControllerModel::MoneyCaptions captions = model_.moneyCaptions();
    // The captions are set again with each detail, since the order's type decides them and is not
    // known when the layout is built.
    goodsPriceCaption->setText(captions.unit);
    totalPriceCaption->setText(captions.total);
    goodsPriceLab->setText(model_.unitPrice());
    totalPriceLab->setText(model_.totalPrice());
    if (const auto time = model_.payTime())
        payTimeLab->setText(*time);
    payWayLab->setText(model_.payWay());
    stateLab->setText(model_.stateText());
    // Follows the state of the latest detail, so a refresh can show the button again if the order
    // is still in state 1.
    paymentBtn->setHidden(!model_.showsPayButton());
    // This goes by the list's row, not the detail. The block is only ever hidden here, and it
    // holds the button, whatever the line above decided.
    if (!model_.showsPayBlock())
        payBtn->setHidden(true);
}

void OrderDetailViewController::paymentTouch(kit::Button*)
{
    kit::NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    auto pay = std::make_shared<FavorablePayViewController>();
    pay->setDataDic(model_.payOrder());
    // The payment screen takes the order kind as a plain number.
    pay->setFlag(static_cast<qint64>(payKind()));
    navigation->pushViewController(pay, true);
}

void OrderDetailViewController::updatePayState()
{
    // Hidden before the request goes out, so the order cannot be paid a second time from here
    // while the reply is on its way.
    paymentBtn->setHidden(true);
    // The order's state and payment time come from the server once it has settled the payment:
    // the page does not go on saying 待付款 over an order just paid.
    requestOrderDetail();
}

void OrderDetailViewController::leftBarBtnAction(kit::Button*)
{
    // Removed before the pop, so a payment announced while the page is leaving starts no new
    // request.
    kit::NotificationCenter::defaultCenter().removeObserver(this);
    if (kit::NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}
