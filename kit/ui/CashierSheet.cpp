/*
 * Shows an order with a pay and a cancel button and reports one outcome to the payment's callback.
 * The constructor registers the sheet as open and builds its views; pay posts the order to the
 * provider, and the reply, an error or a cancel ends in finish. The callback lives in a shared
 * Pending that the running request also holds, so it does not depend on the sheet's lifetime. The
 * flag paying_ separates the time before the order is sent from the time when its outcome is open.
 */
#include "CashierSheet.h"

#include "Button.h"
#include "Font.h"
#include "Label.h"
#include "kit/foundation/Log.h"
#include "kit/net/HttpClient.h"

#include <QPointer>

#include <vector>

namespace kit {

namespace {

// The pointers do not own the sheets. The constructor adds one, and both finish and the destructor
// take it out, so no destroyed sheet stays listed.
std::vector<CashierSheet*>& openCashiers()
{
    static std::vector<CashierSheet*> sheets;
    return sheets;
}

constexpr double kPanelHeight = 250;

}  // namespace

// The answer belongs to the payment, not to the sheet: a provider's answer that comes after the
// sheet went still finds it, and whichever comes first answers.
struct CashierSheet::Pending {
    Payment::Callback callback;
    bool answered = false;

    void answer(int status, const QString& memo, const QString& result)
    {
        if (answered)
            return;
        // Set before the callback runs, so that a second answer made from inside the callback
        // returns at once.
        answered = true;
        Payment::answer(std::move(callback), status, memo, result);
        // A moved-from std::function has no specified content; clearing it drops whatever the
        // callback still captured.
        callback = nullptr;
    }
};

CashierSheet::CashierSheet(QString orderString, Payment::Callback callback)
    : order_(std::move(orderString)), pending_(std::make_shared<Pending>())
{
    pending_->callback = std::move(callback);
    openCashiers().push_back(this);
    setBackgroundColor(rgb(0, 0, 0, 0.4));
    build();
}

CashierSheet::~CashierSheet()
{
    std::erase(openCashiers(), this);
    // After finish this call has no effect, because the answer was already given. It matters for a
    // sheet destroyed from outside, for instance together with its parent.
    if (paying_)
        pending_->answer(Payment::kProcessing, QStringLiteral("正在处理中"), QString());
    else
        pending_->answer(Payment::kCancelled, QStringLiteral("用户中途取消"), QString());
}

CashierSheet* CashierSheet::current()
{
    return openCashiers().empty() ? nullptr : openCashiers().back();
}

QString CashierSheet::subject() const
{
    return Payment::field(order_, QStringLiteral("subject"));
}

QString CashierSheet::amount() const
{
    return Payment::field(order_, QStringLiteral("total_fee"));
}

void CashierSheet::build()
{
    panel_ = new View();
    panel_->setBackgroundColor(rgb(255, 255, 255));
    addSubview(panel_);

    heading_ = new Label();
    heading_->setText(QStringLiteral("收银台"));
    heading_->setFont(Font::boldSystem(17));
    heading_->setTextAlignment(Qt::AlignCenter);
    panel_->addSubview(heading_);

    subject_ = new Label();
    subject_->setText(subject().isEmpty() ? QStringLiteral("订单") : subject());
    subject_->setFont(Font::system(14));
    subject_->setTextColor(rgb(85, 85, 85));
    subject_->setTextAlignment(Qt::AlignCenter);
    subject_->setNumberOfLines(2);
    panel_->addSubview(subject_);

    amount_ = new Label();
    const QString fee = amount();
    // A missing amount leaves the label blank instead of showing a lone currency sign; "12.50"
    // becomes "￥12.50".
    amount_->setText(fee.isEmpty() ? QString() : QStringLiteral("￥%1").arg(fee));
    amount_->setFont(Font::boldSystem(28));
    amount_->setTextAlignment(Qt::AlignCenter);
    panel_->addSubview(amount_);

    status_ = new Label();
    status_->setFont(Font::system(12));
    status_->setTextColor(rgb(128, 128, 128));
    status_->setTextAlignment(Qt::AlignCenter);
    panel_->addSubview(status_);

    payButton_ = new Button();
    payButton_->setTitle(QStringLiteral("确认支付"));
    payButton_->setTitleColor(rgb(255, 255, 255));
    payButton_->setBackgroundColor(rgb(0, 160, 233));
    payButton_->setCornerRadius(4);
    panel_->addSubview(payButton_);

    cancelButton_ = new Button();
    cancelButton_->setTitle(QStringLiteral("取消"));
    cancelButton_->setTitleColor(rgb(51, 51, 51));
    panel_->addSubview(cancelButton_);

    // The pointer turns null when the sheet is destroyed, so a late action does nothing.
    QPointer<CashierSheet> self(this);
    payButton_->addTarget(
        [self](Control&) {
            if (self)
                self->pay();
        },
        Control::TouchUpInside);
    cancelButton_->addTarget(
        [self](Control&) {
            if (self)
                self->cancel();
        },
        Control::TouchUpInside);
}

void CashierSheet::layoutSubviews()
{
    View::layoutSubviews();
    const QRectF b = bounds();
    const double w = b.width();
    // The panel sits at the bottom edge: in a sheet 568 high its top is at 318. The frames below
    // are relative to the panel and end at 240, so kPanelHeight has to grow with them.
    panel_->setFrame(QRectF(0, b.height() - kPanelHeight, w, kPanelHeight));
    heading_->setFrame(QRectF(0, 12, w, 24));
    subject_->setFrame(QRectF(20, 44, w - 40, 40));
    amount_->setFrame(QRectF(20, 86, w - 40, 40));
    status_->setFrame(QRectF(20, 128, w - 40, 18));
    payButton_->setFrame(QRectF(20, 152, w - 40, 44));
    cancelButton_->setFrame(QRectF(20, 200, w - 40, 40));
}

void CashierSheet::pay()
{
    if (paying_)
        return;
    // Set before the request goes out: from here a second pay and a cancel return early, and
    // destroying the sheet answers "processing" instead of "cancelled".
    paying_ = true;
    payButton_->setEnabled(false);
    cancelButton_->setEnabled(false);
    status_->setText(QStringLiteral("正在支付..."));
    const QString provider = Payment::providerAddress();
    if (provider.isEmpty()) {
        finish(Payment::kNetworkError, QStringLiteral("网络连接出错"), QString());
        return;
    }
    QPointer<CashierSheet> self(this);
    const std::shared_ptr<Pending> pending = pending_;
    // While the sheet lives, the outcome goes through finish, which also closes it. Once it is
    // gone, its destructor has already answered, and the call on the shared Pending is dropped by
    // the answered flag.
    const auto done = [self, pending](int status, const QString& memo, const QString& result) {
        if (self)
            self->finish(status, memo, result);
        else
            pending->answer(status, memo, result);
    };
    HttpClient::make()->post(
        provider, Value::dictionary({{QStringLiteral("order"), order_}}),
        [done](const HttpResponse& response) {
            const Value reply = Value::fromJson(response.body);
            // The status is read as text and then parsed, so "6001" gives 6001, while an empty or
            // non-numeric text leaves known false and is handled as an unclear outcome.
            const QString status = reply[QStringLiteral("resultStatus")].description();
            bool known = false;
            const int code = status.toInt(&known);
            if (!reply.isDictionary() || !known) {
                // Whether the provider took the money cannot be told from this answer.
                done(Payment::kProcessing, QStringLiteral("正在处理中"), QString());
                return;
            }
            done(code, reply[QStringLiteral("memo")].toString(), reply[QStringLiteral("result")].toString());
        },
        [done](const Error& error) {
            logWarning(QStringLiteral("Payment: provider not reached: %1").arg(error.localizedDescription));
            done(Payment::kNetworkError, QStringLiteral("网络连接出错"), QString());
        });
}

void CashierSheet::cancel()
{
    // Once the order is being sent, reporting a cancel could contradict what the provider does
    // with it.
    if (paying_)
        return;
    finish(Payment::kCancelled, QStringLiteral("用户中途取消"), QString());
}

void CashierSheet::finish(int status, const QString& memo, const QString& result)
{
    pending_->answer(status, memo, result);
    paying_ = false;
    std::erase(openCashiers(), this);
    // Hidden at once because deleteLater waits for the event loop. A direct delete would destroy
    // the button whose action may be running this very call.
    setHidden(true);
    deleteLater();
}

}  // namespace kit
