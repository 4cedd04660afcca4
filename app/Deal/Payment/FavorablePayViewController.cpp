#include "Deal/Payment/FavorablePayViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Hud.h"
#include "Deal/Payment/OnlinePayResultPages.h"
#include "AppShell/Shell/ApiConfig.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVHttpClientOrderEndpoints.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "kit/foundation/Dispatch.h"
#include "kit/foundation/Format.h"
#include "kit/foundation/Log.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Payment.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/Tap.h"

using kit::Value;
using OrderClient = QVHttpClientWith<QVHttpClientOrderEndpoints>;
using PayCallback = QVHttpClientDlegate::Callback;

void buildFavorablePayViewController(FavorablePayViewController* controller);

FavorablePayViewController::FavorablePayViewController() = default;

FavorablePayViewController::~FavorablePayViewController() = default;

void FavorablePayViewController::loadView()
{
    buildFavorablePayViewController(this);
}

void FavorablePayViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressPushedScreen(this, QStringLiteral("在线支付"));
    requestOrderDetail();
    // Alipay is the one way to pay: it starts ticked, and paying waits for the order to show.
    btn_payType->setSelected(true);
    kit::onTap(btn_payType, this, &FavorablePayViewController::alipayAction);
    kit::onTap(btn_commitPay, this, &FavorablePayViewController::commitPay);
    refreshPayButton();
    updateTSS();
    countdown_.start([this] { tuangouTime(); });
    // The time left shows with the screen, not a second later. A hand-over without a lock has
    // none to show until the order comes.
    if (model_.lockingTime() > 0)
        tuangouTime();
}

void FavorablePayViewController::viewDidDisappear(bool animated)
{
    kit::ViewController::viewDidDisappear(animated);
    // Off the stack for good: the countdown has no one to show it to.
    if (!navigationController())
        stopTimer();
}

void FavorablePayViewController::stopTimer()
{
    countdown_.stop();
}

void FavorablePayViewController::requestOrderDetail()
{
    auto client = OrderClient::make();
    const auto delegate =
        QVReplyBlock::make(PayCallback::getOrderDetailWithStatus, this,
                           [this](bool status, const Value& result) { getOrderDetailWithStatus(status, result); });
    client->setDelegate(delegate);
    client->postOrderDetaileWithData(model_.orderId());
}

void FavorablePayViewController::getOrderDetailWithStatus(bool status, const Value& result)
{
    const QVReplyCheck reply = QVReplyCheck::take(status, result, {.failureText = QStringLiteral("绑定失败")});
    if (!reply)
        return;
    model_.orderArrived(reply.reply());
    const FavorablePayViewControllerModel::OrderTexts order = model_.orderTexts();
    label_name->setText(order.buyer);
    label_cardid->setText(order.cardNumber);
    label_goods->setText(order.goods);
    label_total->setText(order.amount);
    updateTSS();
    tuangouTime();
    refreshPayButton();
}

void FavorablePayViewController::updateTSS()
{
    model_.fixDeadline(PayOrder::nowInWholeSeconds());
}

Value FavorablePayViewController::timerFireMethod(double deadline)
{
    return FavorablePayViewControllerModel::timeLeft(deadline, PayOrder::nowInWholeSeconds());
}

void FavorablePayViewController::tuangouTime()
{
    const Value left = timerFireMethod(model_.deadline());
    hh->setText(left[QStringLiteral("hh")].toString());
    mm->setText(left[QStringLiteral("mm")].toString());
    ss->setText(left[QStringLiteral("ss")].toString());
}

void FavorablePayViewController::alipayAction(kit::Button*)
{
    if (!model_.hasOrder())
        return;
    btn_payType->setSelected(!btn_payType->isSelected());
    refreshPayButton();
}

void FavorablePayViewController::refreshPayButton()
{
    btn_commitPay->setEnabled(model_.payEnabled(btn_payType->isSelected()));
}

void FavorablePayViewController::commitPay(kit::Button*)
{
    // One payment per order at a time: the button stays off until the cashier has answered or
    // the order text could not be had.
    if (!model_.beginPaying(btn_payType->isSelected()))
        return;
    refreshPayButton();
    AppStyle::Hud::progress(QStringLiteral("加载中..."));
    auto client = OrderClient::make();
    const auto delegate =
        QVReplyBlock::make(PayCallback::getAlipayOrderInfoWithStatus, this,
                           [this](bool status, const Value& result) { getAlipayOrderInfoWithStatus(status, result); });
    client->setDelegate(delegate);
    client->postAlipayOrderWithData(model_.orderId());
}

void FavorablePayViewController::getAlipayOrderInfoWithStatus(bool status, const Value& result)
{
    // The order string to pay, or a failure that lets the user try again.
    const QVReplyCheck reply =
        QVReplyCheck::take(status, result, {.data = QVReplyShape::text(), .failureText = QStringLiteral("绑定失败")});
    if (!reply) {
        model_.payingFailed();
        refreshPayButton();
        return;
    }
    gotoPay(reply.data().toString());
}

void FavorablePayViewController::gotoPay(const QString& orderString)
{
    // The sample operator's server also plays the payment provider.
    kit::Payment::setProviderAddress(ApiServerRoot() + QStringLiteral("gateway/pay"));
    // The component may answer on a thread of its own. The answer is queued to the main thread
    // and not waited for: a worker that waited there could hold up a main thread that waits for
    // the workers (the application quitting), and only a weak pointer crosses the threads.
    const std::weak_ptr<FavorablePayViewController> screen = kit::sharedFrom(this);
    kit::Payment::defaultService().payOrder(orderString, kScheme, [screen](const Value& resultDic) {
        kit::log(kit::stringWithFormat(QStringLiteral("reslut = %@"), {resultDic}));
        kit::dispatch::main([screen, resultDic] {
            if (const auto alive = screen.lock())
                alive->payAnswered(resultDic);
        });
    });
}

void FavorablePayViewController::payAnswered(const Value& resultDic)
{
    switch (model_.paymentAnswered(resultDic)) {
    case FavorablePayViewControllerModel::AfterPayment::Report: updateOrderState(resultDic); return;
    case FavorablePayViewControllerModel::AfterPayment::AskForOrder: confirmOrderState(); return;
    case FavorablePayViewControllerModel::AfterPayment::FailurePage:
        refreshPayButton();
        payError(resultDic);
        return;
    }
}

void FavorablePayViewController::updateOrderState(const Value& resultDic)
{
    // The provider's signed result goes to the server, which answers the order's state; the pay
    // button stays off until then.
    AppStyle::Hud::progress(QStringLiteral("正在确认支付结果..."));
    auto client = OrderClient::make();
    const auto delegate =
        QVReplyBlock::make(PayCallback::getUpdateOrderState, this,
                           [this](bool status, const Value& result) { getUpdateOrderState(status, result); });
    client->setDelegate(delegate);
    client->postUpdateOrderState(PayOrder::resultReport(resultDic));
}

void FavorablePayViewController::getUpdateOrderState(bool status, const Value& result)
{
    // A report the server did not take (not reached, or not believed) says nothing of the order:
    // its state is asked for.
    const QVReplyCheck reply = QVReplyCheck::take(
        status, result,
        {.data = QVReplyShape::dictionary(), .overlay = QVReplyOverlay::None, .tell = QVReplyTell::Nothing});
    if (!reply || !FavorablePayViewControllerModel::reportTellsState(reply.data())) {
        confirmOrderState();
        return;
    }
    showSettlement(reply.data()[QStringLiteral("state")]);
}

void FavorablePayViewController::confirmOrderState()
{
    AppStyle::Hud::progress(QStringLiteral("正在确认支付结果..."));
    auto client = OrderClient::make();
    const auto delegate =
        QVReplyBlock::make(PayCallback::getOrderDetailWithStatus, this, [this](bool status, const Value& result) {
            const QVReplyCheck reply =
                QVReplyCheck::take(status, result,
                                   {.data = QVReplyShape::dictionary(),
                                    .failureText = QStringLiteral("支付结果未知，请稍后在我的订单中查看")});
            if (!reply) {
                // The provider refuses a second payment of a paid order, so trying again is safe.
                model_.payingFailed();
                refreshPayButton();
                return;
            }
            model_.orderConfirmed(reply.reply());
            showSettlement(reply.data()[QStringLiteral("state")]);
        });
    client->setDelegate(delegate);
    client->postOrderDetaileWithData(model_.orderId());
}

void FavorablePayViewController::showSettlement(const Value& state)
{
    switch (model_.settle(state)) {
    case FavorablePayViewControllerModel::Outcome::SuccessPage:
        refreshPayButton();
        AppStyle::Hud::dismiss();
        paySuccess();
        return;
    case FavorablePayViewControllerModel::Outcome::FailurePage:
        refreshPayButton();
        AppStyle::Hud::dismiss();
        payError(Value());
        return;
    case FavorablePayViewControllerModel::Outcome::Closed:
        refreshPayButton();
        AppStyle::Hud::failure(QStringLiteral("订单已失效，不能再支付"));
        return;
    }
}

void FavorablePayViewController::paySuccess()
{
    kit::Ref<OnlinePayResultVC> page = OnlinePayResultVC::make(static_cast<PayOrderKind>(flag_), true);
    kit::NavigationController* navigation = navigationController();
    if (!page || !navigation)
        return;
    page->setDataDic(model_.orderReply());
    navigation->pushViewController(page, true);
}

void FavorablePayViewController::payError(const Value&)
{
    kit::Ref<OnlinePayResultVC> page = OnlinePayResultVC::make(static_cast<PayOrderKind>(flag_), false);
    kit::NavigationController* navigation = navigationController();
    if (!page || !navigation)
        return;
    page->setDataDic(model_.orderReply());
    navigation->pushViewController(page, true);
}
