#pragma once

#include "Deal/Payment/FavorablePayViewControllerModel.h"
#include "Deal/Payment/PayOrderKind.h"
#include "AppShell/Helpers/CountdownClock.h"
#include "kit/foundation/Value.h"
#include "kit/ui/ViewController.h"

namespace kit {
class Button;
class Label;
class ScrollView;
}  // namespace kit

// "在线支付": the one screen on which every payable order is paid online. It shows the order
// ("user/order/show") with a countdown to the end of its lock, lets the person tick Alipay and
// pay: the order text from "alipay/pay" goes to the payment component. Only the server says an
// order is paid: a success (9000) is reported to "alipay/update", which answers the order's state;
// an unknown result (8000), or a report that got no state back, asks "user/order/show". The
// success page follows state 3, the failure page an order still waiting; any other answer of the
// component pushes the failure page at once.
// From the first tap on pay until the server has said how it went, the pay button stays off, so
// one order gets one order text request and one cashier at a time; once paid it stays off.
class FavorablePayViewController : public kit::ViewController, public PayScreenMarker {
    Q_OBJECT

public:
    static inline const QString kScheme = QStringLiteral("Vuvodavodiv");

    FavorablePayViewController();
    ~FavorablePayViewController() override;

    // The opener's order reply (`data` the order id, `message` the lock seconds), or {data} alone.
    void setDataDic(const kit::Value& value) { model_.setHandedOrder(value); }
    const kit::Value& dataDic() const { return model_.handedOrder(); }
    void setFlag(qint64 value) { flag_ = value; }
    qint64 flag() const { return flag_; }

    void loadView() override;
    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;

    void requestOrderDetail();
    void getOrderDetailWithStatus(bool status, const kit::Value& result);
    void updateTSS();
    void tuangouTime();
    // The remaining lock time as {hh, mm, ss}, or an empty dictionary once the deadline passed.
    static kit::Value timerFireMethod(double deadline);
    void alipayAction(kit::Button* sender);
    void commitPay(kit::Button* sender);
    void getAlipayOrderInfoWithStatus(bool status, const kit::Value& result);
    void gotoPay(const QString& orderString);
    void updateOrderState(const kit::Value& resultDic);
    void paySuccess();
    void payError(const kit::Value& resultDic);
    void getUpdateOrderState(bool status, const kit::Value& result);
    // Asks the server for the order's state after a payment whose outcome the screen cannot tell.
    void confirmOrderState();

    // State, for tests.
    bool getOrderDetail() const { return model_.hasOrder(); }
    int lockingTime() const { return model_.lockingTime(); }
    double deadline() const { return model_.deadline(); }
    bool isPaying() const { return model_.isPaying(); }
    bool isSettled() const { return model_.isSettled(); }
    const kit::Value& orderDetailReply() const { return model_.orderReply(); }

    // Outlets (FavorablePayViewControllerLayout.cpp).
    kit::ScrollView* scrollView = nullptr;
    kit::Label* label_name = nullptr;
    kit::Label* label_cardid = nullptr;
    kit::Label* label_goods = nullptr;
    kit::Label* label_total = nullptr;
    kit::Label* hh = nullptr;
    kit::Label* mm = nullptr;
    kit::Label* ss = nullptr;
    kit::Button* btn_payType = nullptr;
    kit::Button* btn_commitPay = nullptr;

private:
    void payAnswered(const kit::Value& resultDic);
    void showSettlement(const kit::Value& state);
    void refreshPayButton();
    void stopTimer();

    FavorablePayViewControllerModel model_;
    qint64 flag_ = 0;
    CountdownClock countdown_;
};
