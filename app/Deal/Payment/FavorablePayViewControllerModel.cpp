/*
 * Keeps the state behind an online payment and turns each answer into the next step for the
 * caller. beginPaying raises paying_; a plain failure lowers it in paymentAnswered, and the
 * order's state lowers it in settle. settled_ is raised only in settle and never lowered, so no
 * payment can begin after it.
 */
#include "Deal/Payment/FavorablePayViewControllerModel.h"

using kit::Value;

void FavorablePayViewControllerModel::setHandedOrder(const Value& dataDic)
{
    dataDic_ = dataDic;
    lockingTime_ = dataDic_[QStringLiteral("message")].intValue();
}

void FavorablePayViewControllerModel::orderArrived(const Value& reply)
{
    orderReply_ = reply;
    hasOrder_ = true;
    // deadline_ is not touched here, so fixDeadline has to run afterwards for the new seconds to
    // count.
    lockingTime_ = reply[QStringLiteral("data")][QStringLiteral("ordertimeover")].intValue();
}

FavorablePayViewControllerModel::OrderTexts FavorablePayViewControllerModel::orderTexts() const
{
    const Value data = orderReply_[QStringLiteral("data")];
    const Value card = data[QStringLiteral("cardnumber")];
    return {
        .buyer = data[QStringLiteral("username")].toString(),
        .cardNumber = card.isNothing() ? QString() : card.description(),
        .goods = data[QStringLiteral("name")].toString(),
        .amount = PayOrder::paidAmount(data[QStringLiteral("price")]),
    };
}

bool FavorablePayViewControllerModel::beginPaying(bool alipayTicked)
{
    // The check and the raising of paying_ happen in one call, so a second tap finds it raised and
    // gets false.
    if (!payEnabled(alipayTicked))
        return false;
    paying_ = true;
    return true;
}

FavorablePayViewControllerModel::AfterPayment FavorablePayViewControllerModel::paymentAnswered(const Value& resultDic)
{
    if (PayOrder::paid(resultDic))
        return AfterPayment::Report;
    if (PayOrder::unknown(resultDic))
        return AfterPayment::AskForOrder;
    // Lowered only here: the other two answers still wait for the server, and the button must stay
    // off until settle.
    paying_ = false;
    return AfterPayment::FailurePage;
}

FavorablePayViewControllerModel::Outcome FavorablePayViewControllerModel::settle(const Value& state)
{
    paying_ = false;
    switch (PayOrder::settlementOf(state)) {
    case PayOrder::Settlement::Paid: settled_ = true; return Outcome::SuccessPage;
    // Leaves settled_ false, so the same order can be paid again.
    case PayOrder::Settlement::Waiting: return Outcome::FailurePage;
    case PayOrder::Settlement::Closed: break;
    }
    settled_ = true;
    return Outcome::Closed;
}

Value FavorablePayViewControllerModel::timeLeft(double deadline, double now)
{
    const PayOrder::Countdown left = PayOrder::countdown(deadline, now);
    if (!left.shown)
        return Value::dictionary();
    return Value::dictionary(
        {{QStringLiteral("hh"), left.hh}, {QStringLiteral("mm"), left.mm}, {QStringLiteral("ss"), left.ss}});
}
