/*
 * Hands an order text to a CashierSheet laid over the key window, or answers it at once when
 * another sheet is open or there is no window. Answers given here go through answer(), which
 * queues the callback on a background worker, so payOrder() never runs it itself. The provider's
 * address and the recorder's list live in one process-wide state; each function that touches it
 * holds its mutex, and readers get copies.
 */
#include "Payment.h"

#include "CashierSheet.h"
#include "Window.h"
#include "kit/foundation/Dispatch.h"
#include "kit/foundation/Log.h"

#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>

namespace kit {

namespace {

struct PaymentState {
    QMutex mutex;
    QString provider;
    bool recording = false;
    std::vector<PaymentRecorder::Record> records;
};

PaymentState& paymentState()
{
    static PaymentState state;
    return state;
}

}  // namespace

Payment& Payment::defaultService()
{
    static Payment service;
    return service;
}

void Payment::payOrder(const QString& orderString, const QString& scheme, Callback callback)
{
    // Noted before the checks below, so a live recorder also sees orders that are then refused or
    // cancelled without a sheet.
    PaymentRecorder::note(orderString, scheme);
    if (CashierSheet::current()) {
        answer(std::move(callback), kRefused, QStringLiteral("已有一笔支付正在进行"), QString());
        return;
    }
    Window* window = Window::keyWindow();
    if (!window) {
        logWarning(QStringLiteral("Payment: no window to show the cashier in"));
        answer(std::move(callback), kCancelled, QStringLiteral("用户中途取消"), QString());
        return;
    }
    auto* sheet = new CashierSheet(orderString, std::move(callback));
    sheet->setFrame(window->bounds());
    // Keeps the sheet covering the window when the window changes size.
    sheet->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
    window->addSubview(sheet);
    sheet->raise();
    sheet->setHidden(false);
    sheet->layoutIfNeeded();
}

void Payment::setProviderAddress(const QString& address)
{
    PaymentState& s = paymentState();
    const QMutexLocker lock(&s.mutex);
    s.provider = address;
}

QString Payment::providerAddress()
{
    PaymentState& s = paymentState();
    const QMutexLocker lock(&s.mutex);
    return s.provider;
}

PaymentRecorder::PaymentRecorder()
{
    PaymentState& s = paymentState();
    const QMutexLocker lock(&s.mutex);
    // Recording is a flag, not a count: the end of one recorder stops recording altogether.
    Q_ASSERT(!s.recording);
    s.recording = true;
    s.records.clear();
}

PaymentRecorder::~PaymentRecorder()
{
    PaymentState& s = paymentState();
    const QMutexLocker lock(&s.mutex);
    s.recording = false;
    s.records.clear();
}

std::vector<PaymentRecorder::Record> PaymentRecorder::records() const
{
    PaymentState& s = paymentState();
    const QMutexLocker lock(&s.mutex);
    return s.records;
}

void PaymentRecorder::clear()
{
    PaymentState& s = paymentState();
    const QMutexLocker lock(&s.mutex);
    s.records.clear();
}

void PaymentRecorder::note(const QString& orderString, const QString& scheme)
{
    PaymentState& s = paymentState();
    const QMutexLocker lock(&s.mutex);
    // field() takes no lock of its own, so it can run while the mutex is held.
    if (s.recording)
        s.records.push_back({Payment::field(orderString, QStringLiteral("out_trade_no")),
                             Payment::field(orderString, QStringLiteral("total_fee")), scheme});
}

// Only the first '=' splits a pair, so a value may hold more of them. Pairs without '=' or without
// a key are skipped, and the first match wins: out_trade_no="A1"&total_fee="5" asked for total_fee
// gives 5, without its quotes.
QString Payment::field(const QString& orderString, const QString& key)
{
    for (const QString& pair : orderString.split(u'&')) {
        const qsizetype eq = pair.indexOf(u'=');
        if (eq <= 0 || pair.left(eq) != key)
            continue;
        QString value = pair.mid(eq + 1);
        // The size check leaves a lone quote alone, since that one character both starts and ends
        // the value.
        if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return QString();
}

void Payment::answer(Callback callback, int status, const QString& memo, const QString& result)
{
    if (!callback)
        return;
    // The dictionary is made here and handed over whole: the worker is its only user from then on.
    const Value dic = Value::dictionary({{QStringLiteral("resultStatus"), QString::number(status)},
                                         {QStringLiteral("memo"), memo},
                                         {QStringLiteral("result"), result}});
    dispatch::background([callback = std::move(callback), dic]() mutable {
        callback(dic);
        // Whatever the caller's callback holds goes on this thread, before the dictionary.
        callback = nullptr;
    });
}

}  // namespace kit
