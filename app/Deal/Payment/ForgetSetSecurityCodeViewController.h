#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/TextField.h"
#include "kit/ui/ViewController.h"

#include <QPointer>

// "重置安全密码": the new pay security password twice (6 to 16 characters), sent with the code the
// recovery screen took, by the way the code was sent: the phone code to "user/safepassword/update",
// the e-mail code to "user/safepassword/emailupdate". The server checks the code. The screen
// keeps its input after every answer; the user leaves with the back button.
class ForgetSetSecurityCodeViewController : public kit::ViewController, public kit::TextFieldDelegate {
    Q_OBJECT

public:
    ForgetSetSecurityCodeViewController();

    void setFindtype(const QString& findtype) { findtype_ = findtype; }
    QString findtype() const { return findtype_; }
    void setReEmailCode(const QString& code) { reEmailCode_ = code; }
    QString reEmailCode() const { return reEmailCode_; }

    void loadView() override;
    void viewDidLoad() override;

    void enterBtnClick(kit::Button* sender);
    void getResetWithStatus(bool status, const kit::Value& result);

    bool textFieldShouldReturn(kit::TextField& field) override;

    // Outlets of the layout.
    QPointer<kit::ScrollView> scrollView;
    QPointer<kit::TextField> passwordField;
    QPointer<kit::TextField> repeatField;
    QPointer<kit::Button> enterButton;

private:
    QString findtype_;
    QString reEmailCode_;
    bool sending_ = false;
};

// The layout "ForgetSetSecurityCodeViewController": the two password rows and the confirm button,
// at (0, 40) in a scroll area.
void buildForgetSetSecurityCodeViewController(ForgetSetSecurityCodeViewController* controller);
