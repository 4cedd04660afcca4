#pragma once

#include "AppShell/Shell/Screens.h"
#include "AppShell/Shell/loginViewDelegate.h"
#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/TextField.h"
#include "kit/ui/ViewController.h"

#include <QPointer>

#include <memory>

// Told the password of a new account, so the sign-in screen can sign it in.
class registViewDelegate {
public:
    virtual ~registViewDelegate() = default;
    virtual void finishRegist(const QString& password) = 0;
};

// The sign-in screen every subsystem pushes when an action needs an account. It sends
// "user/login" with the trimmed name and the password's hash, keeps the account in the settings
// (the hash, never the password), tells the app (FROM 5: the housekeeper feed and the chat follow
// the account), uploads the push registration id and leaves as its opener asked
// (Screens::SignInThen):
//   BackToRoot or pushView "more": back to the root of the stack;
//   OpenAssistantThread: the adviser's or the buyer's assistant list on top of this screen;
//   ReplaceWithAssistantThread: this screen replaced by the assistant list;
//   otherwise: back to the opener, which hears finishLoginAndBack once this screen has gone
//   for ResumeOpener and ResumeDelegationForm.
// Its back button goes to the root for BackToRoot, presents the More page over it for pushView
// "zhuce", and otherwise pops. A registration it opens comes back to it with the new account,
// which it signs in and routes as above.
class LoginViewController : public kit::ViewController, public kit::TextFieldDelegate, public registViewDelegate {
    Q_OBJECT

public:
    static const QString kSigningInText;  // "登录中..."
    static const QString kFailureText;  // "登录失败"
    static const QString kSuccessText;  // "登录成功！"
    static constexpr int kNameTag = 100;
    static constexpr int kPasswordTag = 191;

    LoginViewController();
    ~LoginViewController() override;

    // While signed out, pushes the sign-in over `opener` (ResumeOpener), whose `delegate` hears
    // finishLoginAndBack once the buyer is back, and answers Needed; signed in, SignedIn.
    static Screens::SignInState signInFirst(kit::ViewController& opener,
                                            const std::weak_ptr<loginViewDelegate>& delegate);

    void loadView() override;
    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;

    void setFromFlag(Screens::SignInThen then) { fromFlag_ = then; }
    Screens::SignInThen fromFlag() const { return fromFlag_; }
    void setPushView(const QString& value) { pushView_ = value; }
    QString pushView() const { return pushView_; }
    // Not retained.
    void setDelegate(const std::weak_ptr<loginViewDelegate>& delegate) { delegate_ = delegate; }
    std::shared_ptr<loginViewDelegate> delegate() const { return delegate_.lock(); }
    // A name an opener puts into the name field before the screen shows (the registered number);
    // it is shown instead of the stored user name.
    void setUserName(const QString& name) { presetName_ = name; }

    void loginAction(kit::Button* sender);
    void registAction(kit::Button* sender);
    void retrievePassword(kit::Button* sender);
    void backBarBtnAction(kit::Button* sender);
    // After a sign-in started for the chat: the conversation list, whose back button returns to
    // the root.
    void pushIMChatUsername();
    void closeKeyBoad();
    void finishRegist(const QString& password) override;

    // The sign-in reply, with the name and hash the request sent.
    void getLoginWithStatus(bool status, const kit::Value& result, const QString& name, const QString& hash);

    bool shouldChangeCharactersInRange(kit::TextField& field, kit::TextRange range,
                                       const QString& replacement) override;
    bool textFieldShouldClear(kit::TextField& field) override;
    bool textFieldShouldReturn(kit::TextField& field) override;

    // Outlets of the layout.
    QPointer<kit::ScrollView> mainScroll;
    QPointer<kit::View> mainView;
    QPointer<kit::TextField> userNameField;
    QPointer<kit::TextField> pwdField;
    QPointer<kit::View> label_line;
    QPointer<kit::Button> btn_login;
    QPointer<kit::Button> btn_forget;
    QPointer<kit::Button> btn_register;

private:
    // The push registration upload; its answer changes nothing.
    static void submitLoginData(const kit::Value& data);
    void adviser();
    void routeAfterSignIn();
    void setLoginEnabled(bool enabled);

    Screens::SignInThen fromFlag_ = Screens::SignInThen::BackToOpener;
    QString pushView_;
    QString presetName_;
    std::weak_ptr<loginViewDelegate> delegate_;
    bool signingIn_ = false;
    bool resumed_ = false;
};

// The layout "LoginViewController": the framed form (name, divider, password) in a scroll view,
// the sign-in button and the forgotten-password and register links.
void buildLoginViewController(LoginViewController* controller);
