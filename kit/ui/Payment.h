#pragma once

#include "kit/foundation/Value.h"

#include <QString>

#include <functional>
#include <vector>

namespace kit {

class Button;
class CashierSheet;

// The payment component. `payOrder` takes an order text the operator's server built and shows the
// cashier sheet over the front window: what is bought and the amount, read from the text, with a
// pay and a cancel button. Paying hands the order text to the payment provider (a form POST of
// `order` to the provider's address), which settles the order with the operator and answers how
// it went; cancelling answers at once. The callback hears a dictionary once: `resultStatus` (text,
// 9000 paid, 8000 result unknown, 4000 refused, 6001 cancelled, 6002 provider not reached),
// `memo` and `result` (the provider's signed result, or "").
//
// The callback runs on a worker thread, as the phone's component may call back on a thread of its
// own; nothing in kit waits for it, so a caller that hands the answer to the main thread must not
// wait there either.
class Payment {
public:
    using Callback = std::function<void(const Value& resultDic)>;

    static constexpr int kPaid = 9000;
    static constexpr int kProcessing = 8000;
    static constexpr int kRefused = 4000;
    static constexpr int kCancelled = 6001;
    static constexpr int kNetworkError = 6002;

    static Payment& defaultService();

    // One cashier at a time: an order handed over while one is open is answered 4000 at once.
    void payOrder(const QString& orderString, const QString& scheme, Callback callback);

    // The provider's address (full URL); without one, paying answers 6002.
    static void setProviderAddress(const QString& address);
    static QString providerAddress();

    // The order text's own fields (key="value" pairs joined by "&"); empty when absent.
    static QString field(const QString& orderString, const QString& key);

private:
    Payment() = default;
    friend class CashierSheet;
    static void answer(Callback callback, int status, const QString& memo, const QString& result);
};

// What a test needs to know of the orders handed to the payment component while it lives: each
// order's number (`out_trade_no`), amount (`total_fee`) and scheme, oldest first. The component
// itself keeps no order text; without a recorder nothing is kept. One recorder at a time.
class PaymentRecorder {
public:
    struct Record {
        QString tradeNo;
        QString amount;
        QString scheme;
    };

    PaymentRecorder();
    ~PaymentRecorder();
    PaymentRecorder(const PaymentRecorder&) = delete;
    PaymentRecorder& operator=(const PaymentRecorder&) = delete;

    std::vector<Record> records() const;
    void clear();

private:
    friend class Payment;
    static void note(const QString& orderString, const QString& scheme);
};

}  // namespace kit
