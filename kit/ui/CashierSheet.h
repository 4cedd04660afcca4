#pragma once

#include "View.h"
#include "kit/ui/Payment.h"

#include <QString>

#include <memory>

namespace kit {

class Button;
class Label;

// The payment component's cashier: a sheet over the whole window with the subject and the amount
// of the order, "确认支付" and "取消". It answers its payment exactly once (see Payment) and then
// goes; a sheet torn down before answering answers too (6001 before paying, 8000 while the
// provider has the order, since it may have settled it).
class CashierSheet : public View {
    Q_OBJECT

public:
    CashierSheet(QString orderString, Payment::Callback callback);
    ~CashierSheet() override;

    // The open sheet, or null.
    static CashierSheet* current();

    QString subject() const;
    QString amount() const;
    Label* headingLabel() const { return heading_; }
    Button* payButton() const { return payButton_; }
    Button* cancelButton() const { return cancelButton_; }
    Label* statusLabel() const { return status_; }
    bool isPaying() const { return paying_; }

    void layoutSubviews() override;

private:
    struct Pending;
    void build();
    void pay();
    void cancel();
    void finish(int status, const QString& memo, const QString& result);

    QString order_;
    std::shared_ptr<Pending> pending_;
    View* panel_ = nullptr;
    Label* heading_ = nullptr;
    Label* subject_ = nullptr;
    Label* amount_ = nullptr;
    Label* status_ = nullptr;
    Button* payButton_ = nullptr;
    Button* cancelButton_ = nullptr;
    bool paying_ = false;
};

}  // namespace kit
