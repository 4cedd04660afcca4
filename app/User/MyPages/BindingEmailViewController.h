#pragma once

#include "AppShell/Widgets/CodeCountdownButton.h"
#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/TextField.h"
#include "kit/ui/ViewController.h"

#include <QPointer>

// "绑定邮箱": binds an e-mail address to the signed-in account or changes the bound one. The user
// asks for a code mailed to the address ("user/sendemailcode"), types it and confirms
// ("user/emailadd"); the bound address then goes into the stored login data. With an address
// bound already the form starts locked, showing it, with "修改绑定邮箱" to open it. The binding
// carries the pay password checked before the screen opened (`setSafePassword`): a bound address
// can reset the pay password, so the server binds one only with it. A binding that
// gets no answer at all opens the failure pop-up over the window ("绑定失败！", "重新绑定"); a
// refusal shows the server's message.
class BindingEmailViewController : public kit::ViewController, public kit::TextFieldDelegate {
    Q_OBJECT

public:
    static constexpr int kCodeFieldTag = 100;
    static constexpr int kCodeLength = 6;
    static constexpr int kCountdown = CodeCountdownModel::kSeconds;
    static constexpr double kButtonShift = 50;

    BindingEmailViewController();
    ~BindingEmailViewController() override;
    void loadView() override;
    void viewDidLoad() override;

    void getCodeButtonClick();
    void nextBtnClick();
    void leftBarBtnAction();
    // The failure pop-up on top of the window, and its button: "重新绑定" takes it away (after a
    // success, set by isSuc, it would leave the screen).
    void openPopView();
    void popButtonClick();
    void setIsSuc(bool value) { isSuc_ = value; }
    void setSafePassword(const QString& payPassword) { safePassword_ = payPassword; }
    void getSendeMailCodeWithStatus(bool status, const kit::Value& result);
    void getBindingEmailWithStatus(bool status, const kit::Value& result);

    bool isSet() const { return isSet_; }
    int limitTime() const { return code_.countdown().remaining(); }
    bool isCounting() const { return code_.countdown().isRunning(); }

    bool shouldChangeCharactersInRange(kit::TextField& textField, kit::TextRange range,
                                       const QString& replacementString) override;
    bool textFieldShouldReturn(kit::TextField& textField) override;

    // Outlets of the layout.
    QPointer<kit::TextField> emailField;
    QPointer<kit::TextField> reEmailCodeField;
    QPointer<kit::View> reCodeView;
    QPointer<kit::Button> sendEmailBtn;
    QPointer<kit::Label> limitLab;
    QPointer<kit::Button> nextBtn;
    // The failure pop-up, made by the layout and shown by openPopView.
    QPointer<kit::View> popView;
    QPointer<kit::View> msgView;
    QPointer<kit::Label> titleLab;
    QPointer<kit::Label> msgLab;
    QPointer<kit::Button> popClickBtn;

private:
    void openForm();
    void lockForm();
    void setBindingEmail();

    QString email_;
    QString safePassword_;
    bool isSet_ = false;
    bool isSuc_ = false;
    // The code button: "已发送...." while the seconds beside it count down.
    CodeCountdownButton code_{
        {.counting = QStringLiteral("已发送....")}, CodeCountdownButton::RunningTitle::Normal, sendEmailBtn, &limitLab};
    QRectF nextBtnFrame_;  // where the layout puts the main button
};

// The layout "BindingEmailViewController".
void buildBindingEmailViewController(BindingEmailViewController* controller);
