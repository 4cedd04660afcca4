#pragma once

#include "kit/foundation/Value.h"

#include <QString>

#include <memory>
#include <vector>

namespace kit {
class ViewController;
}

// The payable order kinds: which result pages follow a payment, and what the order lists mean by
// their codes. No widgets here; the payment screen, its result pages and the order screens read it.
enum class PayOrderKind : qint64 { None = 0, Coupon = 1, FlashSale = 2, RoomNumber = 3, RoomSubscription = 4 };

namespace PayOrder {

// The kind of an order by its `type` in "user/order/show" (1 subscription, 2 coupon, 3 queue,
// 4 flash sale); None for any other.
PayOrderKind kindOfOrderType(const kit::Value& type);

// The report sent to "alipay/update": "resultStatus={%d};memo={%@};result={%@}".
QString resultReport(const kit::Value& resultDic);
// Whether the payment component's answer is a success (resultStatus 9000; missing reads 0).
bool paid(const kit::Value& resultDic);
// Whether the component could not tell how the payment went (resultStatus 8000): the provider may
// have settled the order, so only the server can say.
bool unknown(const kit::Value& resultDic);

// An order's state as the server tells it after a payment: only the server's word makes an order
// paid. Paid: 3 paid (5 paid and done); Waiting: 1, still to pay; Closed: anything else (6 lapsed),
// no longer payable.
enum class Settlement { Paid, Waiting, Closed };
Settlement settlementOf(const kit::Value& state);

// The lock countdown of the payment screen and the offline pages. Now is taken in whole seconds;
// the texts are "%d" of the hours (not capped), minutes and seconds left, or none at all once the
// deadline has passed.
double nowInWholeSeconds();
struct Countdown {
    bool shown = false;
    QString hh, mm, ss;
};
Countdown countdown(double deadline, double now);

// The amount paid as the result pages and the payment screen show it: exactly as the reply gives
// it, to the cent and without unit ("1999.9", "100000"; kit::Money); empty for no amount.
QString paidAmount(const kit::Value& price);

// Order state codes of the order lists, with the text of a row's state button and whether that
// button stays enabled (only "待付款" does); a code outside 1..6 keeps the laid-out button.
struct OrderState {
    bool known = false;
    QString text;
    bool enabled = true;
};
OrderState orderState(const kit::Value& state);

// The screen a result page's back button returns to: the lowest screen of the stack that is one
// of `targets` (tested in their order at each position). When none is, the screen the order began
// on: below the payment screen, and below the order form when the payment screen lies on one;
// else the screen just below the page. -1 when there is nothing to return to.
using TargetTest = bool (*)(const kit::ViewController*);
int backTarget(const std::vector<const kit::ViewController*>& stack, const std::vector<TargetTest>& targets);

}  // namespace PayOrder

// Marks the screens that matter to a result page's way back when none of its targets is in the
// stack: the payment screen, and the forms that send an order (the order began below them).
class PayScreenMarker {
public:
    virtual ~PayScreenMarker() = default;
};
class PayOrderForm {
public:
    virtual ~PayOrderForm() = default;
};

namespace PayOrder {

}  // namespace PayOrder
