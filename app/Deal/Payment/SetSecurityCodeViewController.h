#pragma once

#include "AppShell/Widgets/CodeCountdownButton.h"
#include "Deal/Payment/SetSecurityCodeModel.h"
#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/TextField.h"
#include "kit/ui/ViewController.h"

#include <QPointer>

// "设置安全密码": sets the pay security password with a code the server texts to the account's
// phone. The code button starts a 60-second countdown at once; a refused or failed code request
// ends it. The new password (6 to 16 characters) leaves only as its hash. A set the server
// accepts marks the stored login data `havesafepsd` and closes the screen; a refused or failed one
// says why and keeps what was typed. Openers make it and push it; nothing is set on it.
class SetSecurityCodeViewController : public kit::ViewController, public kit::TextFieldDelegate {
    Q_OBJECT

public:
    SetSecurityCodeViewController();
    ~SetSecurityCodeViewController() override;

    void loadView() override;
    void viewDidLoad() override;

    void sendEmailBtnClick(kit::Button* sender);
    void isSettingBtnClick(kit::Button* sender);
    void closeKeyBoad();
    void leftBarBtnAction(kit::Button* sender);

    void getSafePasswordSendWithStatus(bool status, const kit::Value& result);
    void getSettingSafePasswordBindingEmailWithStatus(bool status, const kit::Value& result);

    bool shouldChangeCharactersInRange(kit::TextField& field, kit::TextRange range, const QString& text) override;
    bool textFieldShouldReturn(kit::TextField& field) override;

    const CodeCountdownModel& countdown() const { return code_.countdown(); }

    // Outlets of the layout.
    QPointer<kit::ScrollView> scrollView;
    QPointer<kit::TextField> phoneField;
    QPointer<kit::TextField> codeField;
    QPointer<kit::TextField> passwordField;
    QPointer<kit::Button> resendButton;
    QPointer<kit::Label> countdownLabel;
    QPointer<kit::Button> submitButton;

private:
    CodeCountdownButton code_{SetSecurityCodeModel::codeButtonTexts(), CodeCountdownButton::RunningTitle::Normal,
                              resendButton, &countdownLabel};
    bool submitting_ = false;
};

// The layout "SetSecurityCodeViewController": in a scroll area, the phone, code and new-password
// rows, the code button with its countdown, and the submit button.
void buildSetSecurityCodeViewController(SetSecurityCodeViewController* controller);
