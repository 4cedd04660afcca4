/*
 * Runs the form that binds an e-mail address: it requests a code, sends the address with that
 * code, and stores the address once the server accepts. viewDidLoad puts the form into one of two
 * states kept in isSet_, open for entry or locked on the bound address, and nextBtnClick either
 * submits the open form or opens the locked one. Each request has a delegate that leads its reply
 * back to the matching WithStatus method. The pop-up is a view tree apart from the screen's own,
 * so it is put on the window and deleted separately.
 */
#include "User/MyPages/BindingEmailViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Helpers/CellText.h"
#include "AppShell/Stores/UserDefaults.h"
#include "AppShell/Style/Hud.h"
#include "Network/QVHttpClientAccountEndpoints.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "User/MyPages/BindingEmailModel.h"
#include "kit/foundation/Format.h"
#include "kit/foundation/Guarded.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Tap.h"
#include "kit/ui/Window.h"

using BindingReplyCallback = QVHttpClientDlegate::Callback;

BindingEmailViewController::BindingEmailViewController() = default;

void BindingEmailViewController::openPopView()
{
    // A screen whose view is in no window falls back to the front window. If there is still no
    // window, or no pop-up, nothing is shown.
    kit::Window* window = view()->window() ? view()->window() : kit::Window::frontWindow();
    if (!window || !popView)
        return;
    // The layout gives the pop-up's button no title, so the failure wording has to be set here
    // before the box appears.
    if (!isSuc_) {
        titleLab->setText(QStringLiteral("绑定失败！"));
        msgLab->setText(kit::stringWithFormat(QStringLiteral("失败原因：%@"), {QStringLiteral("没信号哦")}));
        popClickBtn->setTitle(QStringLiteral("重新绑定"));
    }
    msgView->setCornerRadius(5);
    msgView->setClipsToBounds(true);
    // The layout sized the veil from the screen. The window's bounds replace that size, because
    // the veil has to cover the window it is laid on.
    popView->setFrame(window->bounds());
    window->addSubview(popView);
    popView->raise();
}

void BindingEmailViewController::popButtonClick()
{
    kit::Keyboard::endEditing(nullptr, true);
    if (isSuc_) {
        popView->removeFromSuperview();
        leftBarBtnAction();
        return;
    }
    // The form beneath keeps its text. As nextBtnClick has cleared isSet_ before sending, the next
    // tap on the main button opens the form for editing instead of posting again.
    popView->removeFromSuperview();
}

BindingEmailViewController::~BindingEmailViewController()
{
    // The pop-up lies apart or on the window, never in the screen's own views.
    delete popView.data();
}

void BindingEmailViewController::loadView()
{
    buildBindingEmailViewController(this);
}

void BindingEmailViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::PushedBar bar;
    bar.titleWidth = 120;
    bar.back = kit::guarded(this, [this](kit::Button*) { leftBarBtnAction(); });
    AppStyle::dressPushedScreen(this, QStringLiteral("绑定邮箱"), bar);
    limitLab->setHidden(true);
    // The frame must be saved before lockForm can run below: both lockForm and openForm place the
    // button from it, and an unset frame would give the button no size.
    nextBtnFrame_ = nextBtn->frame();
    emailField->setDelegate(this);
    reEmailCodeField->setDelegate(this);
    kit::onTap(sendEmailBtn, this, &BindingEmailViewController::getCodeButtonClick);
    kit::onTap(nextBtn, this, &BindingEmailViewController::nextBtnClick);
    kit::onTap(popClickBtn, this, &BindingEmailViewController::popButtonClick);

    // The form counts as open until a bound address is found; lockForm then clears the flag again,
    // so this line has to come before it.
    isSet_ = true;
    const kit::Value loginData = UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::loginData);
    email_ = BindingEmailModel::boundEmail(loginData);
    if (BindingEmailModel::hasBoundEmail(loginData)) {
        // With an address already bound, the first tap on the main button therefore only opens the
        // form; the tap after that submits it.
        emailField->setText(email_);
        lockForm();
        nextBtn->setTitle(QStringLiteral("修改绑定邮箱"));
    }
}

void BindingEmailViewController::leftBarBtnAction()
{
    if (kit::NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

// Locked: the address shown and disabled, the code area hidden, the main button moved up.
void BindingEmailViewController::lockForm()
{
    isSet_ = false;
    emailField->setEnabled(false);
    reCodeView->setHidden(true);
    sendEmailBtn->setHidden(true);
    // The hidden code row is 40 high with a gap of 10 above it, so a shift of 50 closes exactly
    // that space. The offset is taken from the saved frame, so locking twice does not move the
    // button twice.
    nextBtn->setFrame(nextBtnFrame_.translated(0, -kButtonShift));
}

void BindingEmailViewController::openForm()
{
    isSet_ = true;
    reCodeView->setHidden(false);
    sendEmailBtn->setHidden(false);
    nextBtn->setTitle(QStringLiteral("下一步"));
    // The saved frame is put back as it was, rather than shifted down by 50, so the result is
    // right even if the form was not locked before.
    nextBtn->setFrame(nextBtnFrame_);
    emailField->setEnabled(true);
}

void BindingEmailViewController::nextBtnClick()
{
    if (isSet_) {
        // The flag falls before the request goes out, so a second tap while the reply is pending
        // reaches openForm and does not post the binding twice.
        isSet_ = false;
        emailField->setEnabled(false);
        setBindingEmail();
        return;
    }
    openForm();
}

// The limit looks at where the edit starts. With six characters typed, a seventh starts at
// location 6 and is refused; an edit at location 5 passes, and so does a deletion, whose
// replacement is empty. A field with another tag is not limited, which is why the layout has to
// give the code field kCodeFieldTag.
bool BindingEmailViewController::shouldChangeCharactersInRange(kit::TextField& textField, kit::TextRange range,
                                                               const QString& replacementString)
{
    // The code has six characters: nothing is typed past them (deleting still works).
    return !(textField.tag() == kCodeFieldTag && range.location >= kCodeLength && !replacementString.isEmpty());
}

bool BindingEmailViewController::textFieldShouldReturn(kit::TextField& textField)
{
    textField.resignFirstResponder();
    return true;
}

// The code request. The countdown starts with the request and stops at once when the request
// gets no answer or is refused, so the user can ask again.
void BindingEmailViewController::getCodeButtonClick()
{
    kit::Keyboard::endEditing(view(), true);
    const QString address = emailField->text();
    // The address is checked before anything is sent, so a rejected one costs no request and
    // leaves the countdown unstarted.
    if (const QString problem = BindingEmailModel::codeRequestProblem(address); !problem.isEmpty()) {
        AppStyle::Hud::failure(problem);
        return;
    }
    const kit::Value loginData = UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::loginData);
    auto client = QVHttpClientWith<QVHttpClientAccountEndpoints>::make();
    const auto delegate = QVReplyBlock::make(
        BindingReplyCallback::getSendeMailCodeWithStatus, this,
        [this](bool status, const kit::Value& result) { getSendeMailCodeWithStatus(status, result); });
    client->setDelegate(delegate);
    // The code request names the account by the phone number in the login data, whereas the
    // binding request below uses the stored user name.
    client->postSendeMailCodeWithUserName(CellText::changeString(loginData["tel"]),
                                          UserDefaults::readText(UserDefaultKey::password), address,
                                          UserDefaults::readText(UserDefaultKey::usercod));
    code_.start();
}

void BindingEmailViewController::getSendeMailCodeWithStatus(bool status, const kit::Value& result)
{
    // This request put up no progress overlay, so the check is told that there is none to deal
    // with.
    const QVReplyCheck reply = QVReplyCheck::take(
        status, result, {.failureText = QStringLiteral("发送失败"), .overlay = QVReplyOverlay::None});
    if (!reply) {
        code_.stop();
        return;
    }
    AppStyle::Hud::success(reply.message());
}

void BindingEmailViewController::setBindingEmail()
{
    kit::Keyboard::endEditing(view(), true);
    const QString address = emailField->text();
    const QString code = reEmailCodeField->text();
    // A problem ends the attempt before any request is made, and the button's next tap leads
    // through openForm so that the fields can be corrected.
    if (const QString problem = BindingEmailModel::bindingProblem(address, code); !problem.isEmpty()) {
        AppStyle::Hud::failure(problem);
        return;
    }
    auto client = QVHttpClientWith<QVHttpClientAccountEndpoints>::make();
    const auto delegate = QVReplyBlock::make(
        BindingReplyCallback::getBindingEmailWithStatus, this,
        [this](bool status, const kit::Value& result) { getBindingEmailWithStatus(status, result); });
    client->setDelegate(delegate);
    // The pay password is whatever setSafePassword was given, and it stays empty if the caller
    // never set one.
    client->postBindingEmailWithUserName(UserDefaults::readText(UserDefaultKey::username),
                                         UserDefaults::readText(UserDefaultKey::password), address, code,
                                         UserDefaults::readText(UserDefaultKey::usercod), safePassword_);
    AppStyle::Hud::progress(QStringLiteral("发送中..."));
}

void BindingEmailViewController::getBindingEmailWithStatus(bool status, const kit::Value& result)
{
    // The check is told to show nothing itself, because the two kinds of failure are presented
    // differently here: one in the pop-up, the other as a short message.
    const QVReplyCheck reply = QVReplyCheck::take(status, result, {.tell = QVReplyTell::Nothing});
    // No answer at all (no signal, most likely): the pop-up says so and offers to try again; a
    // refusal says the server's reason.
    if (reply.verdict() == QVReplyCheck::Verdict::NoAnswer) {
        openPopView();
        return;
    }
    if (!reply) {
        AppStyle::Hud::failure(reply.failureText(QStringLiteral("绑定失败")));
        return;
    }
    AppStyle::Hud::success(QStringLiteral("绑定成功"));
    // The login data is read at the time of the reply, not kept from the start of the request, so
    // the other entries are written back as they stand now.
    const kit::Value loginData = UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::loginData);
    UserDefaults::writeUserDefaultObjectValue(BindingEmailModel::withEmail(loginData, emailField->text()),
                                              UserDefaultKey::loginData);
    leftBarBtnAction();
}
