// The payment screen's rules without widgets: when paying may start, what each answer of the
// payment component and the server leads to, and the lock it counts down.
#include "Deal/Payment/FavorablePayViewControllerModel.h"

#include <gtest/gtest.h>

using kit::Value;
using Model = FavorablePayViewControllerModel;

namespace {

// Builds a reply in the envelope the model expects, with result true and the order's fields under
// data.
Value orderReply(const Value& data)
{
    return Value::dictionary({{"result", true}, {"data", data}});
}

TEST(FavorablePayViewControllerModel, PaysOnceTheOrderShowsAndOneAtATime)
{
    Model model;
    // The handed order keeps its id under data and its lock in seconds under message. That lock of
    // 900 holds only until the order arrives with an ordertimeover of its own, 600 below.
    model.setHandedOrder(Value::dictionary({{"data", 88}, {"message", 900}}));
    EXPECT_EQ(model.orderId().intValue(), 88);
    EXPECT_EQ(model.lockingTime(), 900) << "the opener's lock until the order says its own";
    EXPECT_FALSE(model.payEnabled(true));
    EXPECT_FALSE(model.beginPaying(true)) << "nothing to pay before the order shows";

    model.orderArrived(orderReply(Value::dictionary({{"username", "张伟"},
                                                     {"cardnumber", 510107199308150710LL},
                                                     {"name", "排号"},
                                                     {"price", 1999.9},
                                                     {"ordertimeover", 600}})));
    EXPECT_EQ(model.lockingTime(), 600);
    // The deadline is the time passed in plus the lock, 1000 + 600 = 1600, so the model reads no
    // clock itself.
    model.fixDeadline(1000);
    EXPECT_EQ(model.deadline(), 1600);
    const Model::OrderTexts texts = model.orderTexts();
    EXPECT_EQ(texts.buyer, "张伟");
    // With 18 digits the number is beyond what a double holds exactly, so writing it through one
    // could also change its last digits.
    EXPECT_EQ(texts.cardNumber, "510107199308150710") << "a number as digits, never with an exponent";
    EXPECT_EQ(texts.goods, "排号");
    EXPECT_EQ(texts.amount, "1999.9");

    EXPECT_FALSE(model.payEnabled(false)) << "Alipay unticked";
    // The first call takes the paying state and the second finds it taken. Only payingFailed or an
    // answer that ends the payment gives it back.
    EXPECT_TRUE(model.beginPaying(true));
    EXPECT_FALSE(model.beginPaying(true)) << "a second tap while paying sends nothing";
    EXPECT_FALSE(model.payEnabled(true));
    model.payingFailed();
    EXPECT_TRUE(model.payEnabled(true)) << "an order text not had may be asked for again";
}

TEST(FavorablePayViewControllerModel, OnlyTheServerSaysAnOrderIsPaid)
{
    const struct {
        const char* what;
        const char* resultStatus;
        Model::AfterPayment next;
        // The two answers that still need the server's word keep the model paying, so no second
        // payment can start in between. The two that lead to the failure page release it at once.
        bool stillPaying;
    } answers[] = {
        {"success is reported", "9000", Model::AfterPayment::Report, true},
        {"unknown asks for the order", "8000", Model::AfterPayment::AskForOrder, true},
        {"cancelled", "6001", Model::AfterPayment::FailurePage, false},
        {"provider down", "6002", Model::AfterPayment::FailurePage, false},
    };
    for (const auto& a : answers) {
        Model model;
        model.orderArrived(orderReply(Value::dictionary()));
        ASSERT_TRUE(model.beginPaying(true));
        EXPECT_EQ(model.paymentAnswered(Value::dictionary({{"resultStatus", a.resultStatus}})), a.next) << a.what;
        EXPECT_EQ(model.isPaying(), a.stillPaying) << a.what;
    }
    EXPECT_TRUE(Model::reportTellsState(Value::dictionary({{"state", 3}})));
    // A state key that holds null counts as no state, the same as an absent reply.
    EXPECT_FALSE(Model::reportTellsState(Value::dictionary({{"state", Value::null()}})));
    EXPECT_FALSE(Model::reportTellsState(Value()));

    const struct {
        Value state;
        Model::Outcome outcome;
        // Unpaid state 1 leads to the failure page but leaves the order payable. States 3, 5 and
        // 6, and a missing state, settle it for good.
        bool settled;
    } states[] = {
        {3, Model::Outcome::SuccessPage, true},  {5, Model::Outcome::SuccessPage, true},
        {1, Model::Outcome::FailurePage, false}, {6, Model::Outcome::Closed, true},
        {Value(), Model::Outcome::Closed, true},
    };
    for (const auto& s : states) {
        Model model;
        model.orderArrived(orderReply(Value::dictionary()));
        ASSERT_TRUE(model.beginPaying(true));
        EXPECT_EQ(model.settle(s.state), s.outcome) << s.state.description().toStdString();
        EXPECT_FALSE(model.isPaying());
        EXPECT_EQ(model.isSettled(), s.settled);
        EXPECT_EQ(model.payEnabled(true), !s.settled) << "a paid or closed order is not paid again";
    }
}

TEST(FavorablePayViewControllerModel, AConfirmedOrderKeepsTheLock)
{
    Model model;
    model.orderArrived(orderReply(Value::dictionary({{"ordertimeover", 600}})));
    // The confirming reply says 0 seconds. Taking that over would end the countdown, so only the
    // first reply's 600 counts, while the rest of the order is replaced.
    model.orderConfirmed(orderReply(Value::dictionary({{"ordertimeover", 0}, {"state", 3}})));
    EXPECT_EQ(model.lockingTime(), 600);
    EXPECT_EQ(model.orderReply()["data"]["state"].intValue(), 3) << "the result page shows the confirmed order";

    // The deadline comes first, then the current time: 3725 seconds are 1 hour, 2 minutes and 5
    // seconds, and the hour has no leading zero.
    EXPECT_EQ(Model::timeLeft(1000 + 3725, 1000)["hh"].toString(), "1");
    EXPECT_TRUE(Model::timeLeft(999, 1000).isEmpty()) << "nothing once the lock is over";
}

}  // namespace
