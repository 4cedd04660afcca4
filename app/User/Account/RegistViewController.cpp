/*
 * Runs the registration form, from the code request to the new account. Both requests go out
 * through a client whose reply block calls back into this controller, and the form's checks come
 * from AccountForms. After a success the screen either pops back to the sign-in screen that opened
 * it or pushes a new one. On the way back the password waits in registeredPassword_ until
 * viewDidDisappear hands it over, so that member must be empty whenever there is nothing to hand
 * over.
 */
#include "User/Account/RegistViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Stores/UserDefaults.h"
#include "AppShell/Style/Hud.h"
#include "Network/QVHttpClientAccountEndpoints.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "User/Account/RegistAgreementViewController.h"
#include "kit/foundation/Dispatch.h"
#include "kit/foundation/Guarded.h"
#include "kit/ui/Animation.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/Alert.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Tap.h"

using kit::Value;

const QString RegistViewController::kRegisteringText = QStringLiteral("注册中...");
const QString RegistViewController::kRegisteredText = QStringLiteral("注册成功");
const QString RegistViewController::kRegistFailureText = QStringLiteral("注册失败，请检查网络后重试");
const QString RegistViewController::kCodeFailureText = QStringLiteral("获取验证码失败，请稍后重试");

namespace {

// These limits are compared with the position where an edit begins, not with the length of the
// finished text.
constexpr qsizetype kRegistNumberLimit = 11;
constexpr qsizetype kRegistCodeLimit = 6;
constexpr qsizetype kRegistPasswordLimit = 18;

}  // namespace

RegistViewController::RegistViewController() = default;

RegistViewController::~RegistViewController() = default;

void RegistViewController::loadView()
{
    buildRegistViewController(this);
}

void RegistViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressPushedScreen(this, QStringLiteral("注册"));
    // As their delegate, this controller gets the edit checks, the return key and the start of
    // editing, and tells the fields apart by tag.
    for (kit::TextField* field : {reUserNameField.data(), reEmailCodeField.data(), rePwdField.data()})
        field->setDelegate(this);
    // The agreement starts out ticked; registAction refuses the form once the user has unticked
    // it.
    agreedButton->setSelected(true);
    limitLab->setHidden(true);
    kit::Keyboard::endEditingOnTap(mainView);
    kit::onTap(sendEmailBtn, this, &RegistViewController::emailValiCodeAction);
    kit::onTap(registButton, this, &RegistViewController::registAction);
    kit::onTap(agreedButton, this, &RegistViewController::agreedPressed);
    kit::onTap(agreementLink, this, &RegistViewController::registAgreementAction);
}

// Observes the keyboard only between appearing and disappearing. viewWillDisappear removes what is
// added here, so each new appearance starts with one pair of observers, and keyboards raised on
// other screens do not move this form.
void RegistViewController::viewWillAppear(bool animated)
{
    kit::ViewController::viewWillAppear(animated);
    kit::NotificationCenter& center = kit::NotificationCenter::defaultCenter();
    center.addObserver(this, kit::Keyboard::WillShowNotification,
                       kit::guarded(this, [this](const kit::Notification& note) { inputKeyboardWillShow(note); }));
    center.addObserver(this, kit::Keyboard::WillHideNotification,
                       kit::guarded(this, [this](const kit::Notification& note) { inputKeyboardWillHide(note); }));
}

void RegistViewController::viewWillDisappear(bool animated)
{
    kit::ViewController::viewWillDisappear(animated);
    kit::NotificationCenter::defaultCenter().removeObserver(this);
}

void RegistViewController::inputKeyboardWillShow(const kit::Notification& notification)
{
    // The outlet is a QPointer and turns null once the field is destroyed. A keyboard that comes
    // up for the code or the password leaves the form where it is.
    if (!reUserNameField || !reUserNameField->isFirstResponder())
        return;
    const QRectF keyboard = kit::Keyboard::rectFromValue(notification.userInfo[kit::Keyboard::FrameEndUserInfoKey]);
    // With the form at 0, a 260-point keyboard moves it to -36, while one of exactly 216 points
    // gives 0, as the comparison is strict. The move takes as long as the keyboard's own
    // animation.
    const double top = keyboard.height() > kPlainKeyboardHeight ? mainView->frame().y() - kKeyboardShift : 0;
    moveFormTo(top, notification.userInfo[kit::Keyboard::AnimationDurationUserInfoKey].doubleValue());
}

void RegistViewController::inputKeyboardWillHide(const kit::Notification&)
{
    // On the next turn of the loop: the keyboard also goes when a field is destroyed, in the
    // middle of the form's own destruction, which must not be touched then.
    kit::dispatch::main(kit::guarded(this, [this] { moveFormTo(0, kFormBackDuration); }));
}

void RegistViewController::textFieldDidBeginEditing(kit::TextField& field)
{
    // Going back to the number field brings the form to the top; the other two fields keep its
    // present position.
    if (field.tag() == kNumberTag)
        moveFormTo(0, kFormBackDuration);
}

// Changes the form's top edge alone, keeping its left edge and size. The top is an absolute
// position in the parent view, not a distance to move, so 0 is the resting place. Without a form
// it does nothing.
void RegistViewController::moveFormTo(double top, double duration)
{
    kit::View* form = mainView;
    if (!form)
        return;
    kit::animate(duration, [form, top] {
        QRectF frame = form->frame();
        frame.moveTop(top);
        form->setFrame(frame);
    });
}

// Hands over the password after the screen has gone, not when the reply comes, so the sign-in does
// not start while this screen is still being popped. Disappearing for another reason, such as
// opening the agreement before registering, finds no password and ends at the first check.
void RegistViewController::viewDidDisappear(bool animated)
{
    kit::ViewController::viewDidDisappear(animated);
    // A registration that popped back hands its password to the sign-in screen, which signs in.
    if (fromFlag_ != RegisterFrom::SignIn || registeredPassword_.isEmpty())
        return;
    // Taking the password out empties the member, so a second disappearance cannot sign in again.
    // If the delegate no longer exists, the password is dropped here.
    const QString password = std::exchange(registeredPassword_, QString());
    if (auto signIn = delegate_.lock()) {
        // A sign-in screen signs in the number just registered, whatever its name field held.
        if (auto* login = dynamic_cast<LoginViewController*>(signIn.get()); login && login->userNameField)
            login->userNameField->setText(AccountForms::trimmed(reUserNameField->text()));
        signIn->finishRegist(password);
    }
}

void RegistViewController::closeKeyboard()
{
    for (kit::TextField* field : {reUserNameField.data(), reEmailCodeField.data(), rePwdField.data()})
        field->resignFirstResponder();
}

// The field's tag picks the limit, and the edit's starting position is what gets tested. A field
// with another tag accepts every edit.
bool RegistViewController::shouldChangeCharactersInRange(kit::TextField& field, kit::TextRange range, const QString&)
{
    switch (field.tag()) {
    case kNumberTag: return AccountForms::acceptsEditAt(range.location, kRegistNumberLimit);
    case kCodeTag: return AccountForms::acceptsEditAt(range.location, kRegistCodeLimit);
    case kPasswordTag: return AccountForms::acceptsEditAt(range.location, kRegistPasswordLimit);
    default: return true;
    }
}

bool RegistViewController::textFieldShouldReturn(kit::TextField& field)
{
    field.resignFirstResponder();
    return true;
}

// ---- the code and its countdown ----

void RegistViewController::emailValiCodeAction(kit::Button*)
{
    closeKeyboard();
    const QString number = AccountForms::trimmed(reUserNameField->text());
    // An empty number is the one thing refused here; registrationProblem looks at the whole form
    // later, in registAction.
    if (number.isEmpty()) {
        AppStyle::Hud::failure(QStringLiteral("请输入手机号"));
        return;
    }
    auto client = QVHttpClientWith<QVHttpClientAccountEndpoints>::make();
    const auto delegate =
        QVReplyBlock::make(QVHttpClientDlegate::Callback::getEmailValitateWithStatus, this,
                           [this](bool status, const Value& result) { getEmailValitateWithStatus(status, result); });
    client->setDelegate(delegate);
    client->postEmailValitateWithUserName(QString(), QString(), number, QString(), QString());
    // The countdown starts with the request, not with its answer, so the button is already
    // counting while the reply is awaited. getEmailValitateWithStatus stops it if the request
    // fails.
    code_.start();
}

void RegistViewController::getEmailValitateWithStatus(bool status, const Value& result)
{
    const QVReplyCheck reply =
        QVReplyCheck::take(status, result, {.failureText = kCodeFailureText, .overlay = QVReplyOverlay::None});
    if (!reply) {
        // Not sent or refused: the user may ask again at once.
        code_.stop();
        return;
    }
    AppStyle::Hud::success(reply.message());
}

// ---- registering ----

void RegistViewController::registAction(kit::Button*)
{
    closeKeyboard();
    // One registration at a time: further taps close the keyboard and do nothing else until the
    // reply block resets the flag.
    if (registering_)
        return;
    const QString number = AccountForms::trimmed(reUserNameField->text());
    const QString code = AccountForms::trimmed(reEmailCodeField->text());
    const QString problem = AccountForms::registrationProblem(number, code, rePwdField->text());
    if (!problem.isEmpty()) {
        AppStyle::Hud::failure(problem);
        return;
    }
    if (!agreedButton->isSelected()) {
        auto* alert = new kit::Alert(QStringLiteral("请阅读Quvan网络服务条例"),
                                     QStringLiteral("不接受条例不能完成注册"), nullptr, QStringLiteral("确定"));
        alert->show();
        return;
    }
    // Set after all the checks, because the flag is cleared by the reply alone: setting it before
    // an early return would block the button for good.
    registering_ = true;
    // The same trimmed text is hashed for the server and kept for the sign-in, so the two cannot
    // differ by a surrounding space.
    const QString password = AccountForms::trimmed(rePwdField->text());
    auto client = QVHttpClientWith<QVHttpClientAccountEndpoints>::make();
    const auto delegate = QVReplyBlock::make(QVHttpClientDlegate::Callback::getRegistWithStatus, this,
                                             [this, password](bool status, const Value& result) {
                                                 // The flag falls first, so the form can be sent
                                                 // again whatever the reply says. The password is the
                                                 // copy captured at sending, since the field may have
                                                 // been edited meanwhile, and it is stored before the
                                                 // handler runs because the handler decides whether
                                                 // it stays.
                                                 registering_ = false;
                                                 registeredPassword_ = password;  // until the reply fails
                                                 getRegistWithStatus(status, result);
                                             });
    client->setDelegate(delegate);
    client->postRegistWithUserName(number, AccountForms::passwordHash(password), code, QString(),
                                   UserDefaults::readText(UserDefaultKey::usercod));
    AppStyle::Hud::progress(kRegisteringText);
}

void RegistViewController::getRegistWithStatus(bool status, const Value& result)
{
    // A failure takes the busy overlay down: the user may send the form again.
    if (!QVReplyCheck::take(status, result, {.failureText = kRegistFailureText})) {
        registeredPassword_.clear();
        return;
    }
    AppStyle::Hud::success(kRegisteredText);
    kit::NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    // The password stays in registeredPassword_ on this path: the pop makes the screen disappear,
    // and viewDidDisappear passes it on.
    if (fromFlag_ == RegisterFrom::SignIn) {
        navigation->popViewControllerAnimated(true);
        return;
    }
    // The new sign-in screen is given the number but not the password, which the user types there,
    // so the stored copy is dropped.
    registeredPassword_.clear();
    auto signIn = std::make_shared<LoginViewController>();
    signIn->setUserName(AccountForms::trimmed(reUserNameField->text()));
    signIn->setPushView(QStringLiteral("more"));
    signIn->hidesBottomBarWhenPushed = true;
    navigation->pushViewController(signIn, true);
}

void RegistViewController::agreedPressed(kit::Button*)
{
    closeKeyboard();
    agreedButton->setSelected(!agreedButton->isSelected());
}

void RegistViewController::registAgreementAction(kit::Button*)
{
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(std::make_shared<RegistAgreementViewController>(), true);
}
