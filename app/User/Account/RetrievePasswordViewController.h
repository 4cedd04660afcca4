#pragma once

#include "AppShell/Widgets/CodeCountdownButton.h"
#include "User/Account/AccountForms.h"
#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"
#include "kit/ui/TextField.h"
#include "kit/ui/ViewController.h"

#include <QPointer>

// "找回密码": a user who cannot sign in asks for a text-message code for the account's mobile
// number ("user/password/verification") and sets a new password with it ("user/password/update",
// the hash of the new password). Opened from the sign-in screen, with the number filled in and
// locked when the sign-in name is a mobile number; the user signs in afterwards.
class RetrievePasswordViewController : public kit::ViewController, public kit::TextFieldDelegate {
    Q_OBJECT

public:
    static const QString kSendingText;  // "发送中......"
    static const QString kNetworkFailureText;  // "网络失败！！！"
    static const QString kCodeFailureText;  // the code request that got no answer
    static constexpr int kCodeTag = 100;
    static constexpr int kNumberTag = 101;
    static constexpr int kPasswordTag = 102;

    RetrievePasswordViewController();
    ~RetrievePasswordViewController() override;

    void setPhone(const QString& phone) { phone_ = phone; }
    QString phone() const { return phone_; }

    void loadView() override;
    void viewDidLoad() override;

    void toObtainCodeAction(kit::Button* sender);
    void retrievePasswordButtonPressed(kit::Button* sender);
    void closeKeyboard();

    void getPwdEmailValitateWithStatus(bool status, const kit::Value& result);
    void getBackPwdWithStatus(bool status, const kit::Value& result);

    bool shouldChangeCharactersInRange(kit::TextField& field, kit::TextRange range,
                                       const QString& replacement) override;
    bool textFieldShouldReturn(kit::TextField& field) override;

    const CodeCountdownModel& countdown() const { return code_.countdown(); }

    // Outlets of the layout.
    QPointer<kit::TextField> phoneNumber;
    QPointer<kit::TextField> inputCode;
    QPointer<kit::TextField> newpwd;
    QPointer<kit::Button> toObtainCodeButton;
    QPointer<kit::Button> retrieveButton;

private:
    QString phone_;
    CodeCountdownButton code_{AccountForms::codeButtonTexts(), CodeCountdownButton::RunningTitle::Disabled,
                              toObtainCodeButton};
    bool resetting_ = false;
};

// The layout "RetrievePasswordViewController": number, code with its get-code button, the new
// password and the confirm button.
void buildRetrievePasswordViewController(RetrievePasswordViewController* controller);
