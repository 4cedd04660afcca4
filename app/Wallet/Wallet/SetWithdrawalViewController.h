#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/TextField.h"
#include "kit/ui/ViewController.h"

#include <QPointer>

#include <memory>

// Told by the cash account form that the account was saved (`reply` is the server's reply).
class SetWithdrawalDelegate {
public:
    virtual ~SetWithdrawalDelegate() = default;
    virtual void getSetPayAccountResult(const kit::Value& reply) = 0;
};

// "提现账户": the cash account (a mobile number or an e-mail address). An account already set shows
// read-only under "修改", which empties the field for a new one; a valid account is saved to the
// server and to the stored login data, then the form closes. Opened by the withdrawal for a
// pending application (`sourceFlag` 1, which it tells), or by personal settings (0), each after a
// pay-password check whose password (the app's hash, `setSafePassword`) the save carries: the
// server changes where withdrawals go only with it. A refusal shows the server's words and keeps
// the form as it is.
class SetWithdrawalViewController : public kit::ViewController, public kit::TextFieldDelegate {
    Q_OBJECT

public:
    static const QString kTitle;  // "提现账户"
    static const QString kFailureText;  // "提现账号设置失败！"

    SetWithdrawalViewController();

    void setDelegate(const std::weak_ptr<SetWithdrawalDelegate>& delegate) { delegate_ = delegate; }
    void setSourceFlag(int flag) { sourceFlag_ = flag; }
    void setSafePassword(const QString& payPassword) { safePassword_ = payPassword; }
    int sourceFlag() const { return sourceFlag_; }
    bool isEidt() const { return isEidt_; }

    void loadView() override;
    void viewDidLoad() override;

    void buttonClick(kit::Button* sender);
    void closeKeyBoad();
    bool textFieldShouldReturn(kit::TextField& textField) override;

    // Outlets of the layout.
    QPointer<kit::ScrollView> mainScroll;
    QPointer<kit::TextField> accountText;
    QPointer<kit::Button> enterBtn;

private:
    void getSetCashAccount(bool status, const kit::Value& result, const QString& account);

    bool isEidt_ = false;
    int sourceFlag_ = 0;
    QString safePassword_;
    std::weak_ptr<SetWithdrawalDelegate> delegate_;
};

// The layout "SetWithdrawalViewController": the account row, a note, and the enter button.
void buildSetWithdrawalViewController(SetWithdrawalViewController* controller);
