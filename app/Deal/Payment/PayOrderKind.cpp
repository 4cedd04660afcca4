/*
 * Turns the server's order codes and the payment component's answer into what the payment and
 * order screens show and decide on. The functions share no state; apart from the clock read in
 * nowInWholeSeconds, their results follow from the arguments alone. Codes outside the known ones
 * fall to a neutral answer: no kind, a closed settlement, an unknown order state.
 */
#include "PayOrderKind.h"

#include "AppShell/Helpers/ClockParts.h"
#include "kit/foundation/Clock.h"
#include "kit/foundation/Format.h"
#include "kit/foundation/Money.h"
#include "kit/ui/ViewController.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace PayOrder {

// The server's codes are not the enum's own values: type 1 gives RoomSubscription, which is 4 in
// the enum. A cast in place of the switch would pick the wrong kind for types 1, 2 and 4.
PayOrderKind kindOfOrderType(const kit::Value& type)
{
    if (type.isAbsent() || type.isNull())
        return PayOrderKind::None;
    switch (type.intValue()) {
    case 1: return PayOrderKind::RoomSubscription;
    case 2: return PayOrderKind::Coupon;
    case 3: return PayOrderKind::RoomNumber;
    case 4: return PayOrderKind::FlashSale;
    default: return PayOrderKind::None;
    }
}

QString resultReport(const kit::Value& resultDic)
{
    return kit::stringWithFormat(QStringLiteral("resultStatus={%d};memo={%@};result={%@}"),
                                 {resultDic[QStringLiteral("resultStatus")].intValue(),
                                  resultDic[QStringLiteral("memo")], resultDic[QStringLiteral("result")]});
}

bool paid(const kit::Value& resultDic)
{
    return resultDic[QStringLiteral("resultStatus")].intValue() == 9000;
}

bool unknown(const kit::Value& resultDic)
{
    return resultDic[QStringLiteral("resultStatus")].intValue() == 8000;
}

Settlement settlementOf(const kit::Value& state)
{
    if (!state.isNumber() && !state.isString())
        return Settlement::Closed;
    switch (state.intValue()) {
    case 3:
    case 5: return Settlement::Paid;
    case 1: return Settlement::Waiting;
    default: return Settlement::Closed;
    }
}

double nowInWholeSeconds()
{
    return std::floor(kit::Clock::now());
}

// The difference is negative while time is left, and llabs drops the sign from the split parts.
// With deadline 5000 and now 1300, d is -3700, shown as 1 hour, 1 minute and 40 seconds. At
// exactly 0 the countdown still shows; max caps a far deadline at 2147483648 seconds.
Countdown countdown(double deadline, double now)
{
    const double d = now - deadline;
    if (d > 0)
        return {};
    // Truncated toward zero, as the remaining seconds are split into hours, minutes and seconds.
    const qint64 s = static_cast<qint64>(std::max(d, -2147483648.0));
    const ClockParts::Parts parts = ClockParts::split(s);
    return {true, QString::number(std::llabs(parts.wholeHours)), QString::number(std::llabs(parts.minutes)),
            QString::number(std::llabs(parts.seconds))};
}

QString paidAmount(const kit::Value& price)
{
    const auto amount = kit::Money::fromValue(price);
    return amount ? amount->decimal() : QString();
}

OrderState orderState(const kit::Value& state)
{
    switch (state.intValue()) {
    case 1: return {true, QStringLiteral("待付款"), true};
    case 2: return {true, QStringLiteral("取消订单"), false};
    case 3: return {true, QStringLiteral("已付款"), false};
    case 4: return {true, QStringLiteral("已经退款"), false};
    case 5: return {true, QStringLiteral("交易完成"), false};
    case 6: return {true, QStringLiteral("订单失效"), false};
    default: return {};
    }
}

int backTarget(const std::vector<const kit::ViewController*>& stack, const std::vector<TargetTest>& targets)
{
    // The outer loop runs over the stack, so the lowest match wins and the order of the targets
    // does not change the answer.
    for (size_t i = 0; i < stack.size(); ++i)
        for (const TargetTest test : targets)
            if (stack[i] && test(stack[i]))
                return static_cast<int>(i);
    // For a stack of root, offer, form, payment and result, the payment screen is at 3 and the
    // form at 2, so the answer is 1. Without a payment screen the count starts from the top; an
    // empty stack gives -2, raised to -1.
    const int top = static_cast<int>(stack.size()) - 1;
    int from = top;
    for (int i = top; i > 0; --i)
        if (dynamic_cast<const PayScreenMarker*>(stack[static_cast<size_t>(i)])) {
            from = i;
            break;
        }
    int below = from - 1;
    // A form at position 0 stays the target, as nothing lies below it.
    if (below > 0 && dynamic_cast<const PayOrderForm*>(stack[static_cast<size_t>(below)]))
        --below;
    return std::max(below, -1);
}

}  // namespace PayOrder
