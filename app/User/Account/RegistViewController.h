#pragma once

#include "AppShell/Widgets/CodeCountdownButton.h"
#include "User/Account/AccountForms.h"
#include "User/Account/LoginViewController.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/TextField.h"
#include "kit/ui/ViewController.h"

#include <QPointer>

#include <memory>

// "注册": a new account by mobile number. The user asks for a text-message code
// ("user/verification"; the button then counts 60 seconds down before it asks again), types it
// and a password of 6 to 18 characters, keeps the agreement ticked and registers
// ("user/register" with the password's hash). A sign-in screen then opens with the number, and
// a sign-in there returns to the root of the stack.
//
// Where the registration was opened from: another screen, or the sign-in screen, which it pops back
// to and tells the new account's password (registViewDelegate), so that it signs in.
enum class RegisterFrom : qint64 { Screen = 0, SignIn = 1 };

class RegistViewController : public kit::ViewController, public kit::TextFieldDelegate {
    Q_OBJECT

public:
    static const QString kRegisteringText;  // "注册中..."
    static const QString kRegisteredText;  // "注册成功"
    static const QString kRegistFailureText;  // the answer that never came
    static const QString kCodeFailureText;  // the code request that got no answer
    static constexpr int kNumberTag = 100;
    static constexpr int kCodeTag = 200;
    static constexpr int kPasswordTag = 300;

    RegistViewController();
    ~RegistViewController() override;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // The form moves for the keyboard while the screen shows: up 36 points for a keyboard taller
    // than 216 points that comes up for the number, back to the top when it goes down (or the
    // number is edited again).
    static constexpr double kKeyboardShift = 36;
    static constexpr double kPlainKeyboardHeight = 216;
    static constexpr double kFormBackDuration = 0.3;
    void inputKeyboardWillShow(const kit::Notification& notification);
    void inputKeyboardWillHide(const kit::Notification& notification);

    // Not retained. Told the password of the new account when opened from the sign-in.
    void setDelegate(const std::weak_ptr<registViewDelegate>& delegate) { delegate_ = delegate; }
    // From the sign-in, a registration pops back instead of opening a sign-in screen.
    void setFromFlag(RegisterFrom from) { fromFlag_ = from; }

    void emailValiCodeAction(kit::Button* sender);
    void registAction(kit::Button* sender);
    void agreedPressed(kit::Button* sender);
    void registAgreementAction(kit::Button* sender);
    void closeKeyboard();

    void getEmailValitateWithStatus(bool status, const kit::Value& result);
    void getRegistWithStatus(bool status, const kit::Value& result);

    bool shouldChangeCharactersInRange(kit::TextField& field, kit::TextRange range,
                                       const QString& replacement) override;
    bool textFieldShouldReturn(kit::TextField& field) override;
    void textFieldDidBeginEditing(kit::TextField& field) override;

    const CodeCountdownModel& countdown() const { return code_.countdown(); }
    bool isRegistering() const { return registering_; }

    // Outlets of the layout.
    QPointer<kit::View> mainView;
    QPointer<kit::TextField> reUserNameField;
    QPointer<kit::TextField> reEmailCodeField;
    QPointer<kit::TextField> rePwdField;
    QPointer<kit::Button> sendEmailBtn;
    QPointer<kit::Label> limitLab;
    QPointer<kit::Button> agreedButton;
    QPointer<kit::Button> agreementLink;
    QPointer<kit::Button> registButton;

private:
    void moveFormTo(double top, double duration);

    std::weak_ptr<registViewDelegate> delegate_;
    RegisterFrom fromFlag_ = RegisterFrom::Screen;
    CodeCountdownButton code_{AccountForms::codeButtonTexts(), CodeCountdownButton::RunningTitle::Disabled,
                              sendEmailBtn};
    bool registering_ = false;
    QString registeredPassword_;
};

// The layout "RegistViewController": number, code with its get-code button, password, the
// agreement tick box and link, and the register button.
void buildRegistViewController(RegistViewController* controller);
