#pragma once

#include "AppShell/Widgets/ButtonsView.h"
#include "AppShell/Widgets/CodeCountdownButton.h"
#include "Deal/Payment/SetSecurityCodeModel.h"
#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/TextField.h"
#include "kit/ui/ViewController.h"

#include <QPointer>

// Recovering the pay security password: the title's two tabs choose where the server sends a
// code ("手机找回": the account's phone, "邮箱找回": its e-mail address, only when one is bound);
// the code as typed goes on to the reset screen, which sends it with the new password. Switching
// tabs ends a running countdown. The pay security menu pushes it with nothing set.
class ForgetsecurityCodeViewController : public kit::ViewController,
                                         public ButtonsViewDelegate,
                                         public kit::TextFieldDelegate {
    Q_OBJECT

public:
    static const QString kByPhone;  // "手机找回"
    static const QString kByEmail;  // "邮箱找回"

    ForgetsecurityCodeViewController();
    ~ForgetsecurityCodeViewController() override;

    void loadView() override;
    void viewDidLoad() override;

    void selectButtonClickEvent(const QString& name) override;
    void sendEmailBtnClick(kit::Button* sender);
    void nextBtnClick(kit::Button* sender);
    void getSafePasswordSendWithStatus(bool status, const kit::Value& result);

    bool shouldChangeCharactersInRange(kit::TextField& field, kit::TextRange range, const QString& text) override;
    bool textFieldShouldReturn(kit::TextField& field) override;

    QString findType() const { return findType_; }
    const CodeCountdownModel& countdown() const { return code_.countdown(); }
    ButtonsView* tabs() const { return tabs_; }

    // Outlets of the layout.
    QPointer<kit::ScrollView> scrollView;
    QPointer<kit::View> contentView;
    QPointer<kit::TextField> targetField;
    QPointer<kit::TextField> codeField;
    QPointer<kit::Button> resendButton;
    QPointer<kit::Label> countdownLabel;
    QPointer<kit::Button> nextButton;

private:
    void setUp();
    void buildTitleTabs();
    void showTarget();
    void closeKeyboard();

    QString findType_;
    CodeCountdownButton code_{SetSecurityCodeModel::codeButtonTexts(), CodeCountdownButton::RunningTitle::Normal,
                              resendButton, &countdownLabel};
    quint64 codeTicket_ = 0;  // the countdown a code reply belongs to
    QPointer<ButtonsView> tabs_;
};

// The layout "ForgetsecurityCodeViewController": in a scroll area, the target row (where the code
// goes), the code row with its button and countdown, and the next button.
void buildForgetsecurityCodeViewController(ForgetsecurityCodeViewController* controller);
// The two ways to recover in the bar's middle ("手机找回", "邮箱找回").
ButtonsView* buildForgetsecurityCodeTabs();
