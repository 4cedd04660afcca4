#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"
#include "kit/ui/TextField.h"
#include "kit/ui/ViewController.h"

#include <QPointer>

// "修改登录密码": the signed-in user types the old password and the new one twice; the screen
// sends "user/updatepsd" with their hashes, keeps the new hash, signs the account out
// (AccountSession) and opens the sign-in screen with the user's name, from which a sign-in
// returns to the root of the stack.
class ModifyPasswordViewController : public kit::ViewController, public kit::TextFieldDelegate {
    Q_OBJECT

public:
    static const QString kFailureText;  // "修改失败"
    static constexpr int kOldTag = 10;
    static constexpr int kNewTag = 11;
    static constexpr int kConfirmTag = 12;

    ModifyPasswordViewController();
    ~ModifyPasswordViewController() override;

    void loadView() override;
    void viewDidLoad() override;

    void enterBtnClick(kit::Button* sender);
    void closeKeyboard();
    void getUpdatePsdWithStatus(bool status, const kit::Value& result);

    bool textFieldShouldReturn(kit::TextField& field) override;

    // Whether a change or its sign-out waits for an answer.
    bool isBusy() const { return busy_; }

    // Outlets of the layout.
    QPointer<kit::TextField> oldField;
    QPointer<kit::TextField> newField;
    QPointer<kit::TextField> confirmField;
    QPointer<kit::Button> enterButton;

private:
    void isLoginSelect();

    QString newPassword_;
    QString userName_;
    bool busy_ = false;
};

// The layout "ModifyPasswordViewController": the three password rows and the confirm button.
void buildModifyPasswordViewController(ModifyPasswordViewController* controller);
