#pragma once

#include "Deal/Payment/PayOrderKind.h"
#include "kit/foundation/Value.h"

#include <QString>

// The payment screen apart from its widgets: the order it pays and what it shows of it, the lock
// deadline, when the pay button may be tapped, and what each answer of the payment and the server
// leads to.
//
// - Paying waits for the order's detail; from the tap on pay until the server has said how it
//   went, a second tap does nothing, so one order gets one order text and one cashier at a time.
// - Only the server makes an order paid: the component's success (9000) is reported, its unknown
//   result (8000) makes the screen ask for the order, anything else is the failure page at once.
// - The order's state then decides: paid is the success page and stays paid; still to pay is the
//   failure page, and may be paid again; anything else can no longer be paid.
class FavorablePayViewControllerModel {
public:
    // The opener's order reply: `data` the order id, `message` the lock seconds.
    void setHandedOrder(const kit::Value& dataDic);
    const kit::Value& handedOrder() const { return dataDic_; }
    kit::Value orderId() const { return dataDic_[QStringLiteral("data")]; }

    // The whole "user/order/show" reply arrived: its lock seconds replace the opener's.
    void orderArrived(const kit::Value& reply);
    // The order asked for after a payment: it is what the result page shows; the lock stays.
    void orderConfirmed(const kit::Value& reply) { orderReply_ = reply; }
    bool hasOrder() const { return hasOrder_; }
    const kit::Value& orderReply() const { return orderReply_; }
    struct OrderTexts {
        QString buyer;
        QString cardNumber;
        QString goods;
        QString amount;  // as sent, to the cent ("1999.9"); empty for no amount
    };
    OrderTexts orderTexts() const;

    int lockingTime() const { return lockingTime_; }
    // Fixes the deadline at `now` (whole seconds) plus the lock time.
    void fixDeadline(double now) { deadline_ = now + lockingTime_; }
    double deadline() const { return deadline_; }

    // Whether the pay button may be tapped with Alipay ticked or not.
    bool payEnabled(bool alipayTicked) const { return hasOrder_ && alipayTicked && !paying_ && !settled_; }
    // A tap on pay: answers whether an order text is to be asked for (and then it is paying).
    bool beginPaying(bool alipayTicked);
    // The order text could not be had, or the server could not say how it went: try again.
    void payingFailed() { paying_ = false; }
    bool isPaying() const { return paying_; }
    bool isSettled() const { return settled_; }

    // What follows the payment component's answer.
    enum class AfterPayment { Report, AskForOrder, FailurePage };
    AfterPayment paymentAnswered(const kit::Value& resultDic);
    // What follows the order's state as the server tells it.
    enum class Outcome { SuccessPage, FailurePage, Closed };
    Outcome settle(const kit::Value& state);
    // The report's reply tells the order's state, or nothing (the order is then asked for).
    static bool reportTellsState(const kit::Value& data) { return !data[QStringLiteral("state")].isNothing(); }

    // The lock time left as {hh, mm, ss}, or an empty dictionary once the deadline passed.
    static kit::Value timeLeft(double deadline, double now);

private:
    kit::Value dataDic_;
    kit::Value orderReply_;
    int lockingTime_ = 0;
    double deadline_ = 0;
    bool hasOrder_ = false;
    bool paying_ = false;
    bool settled_ = false;
};
