// The account (signed out: the sign-in and what it leads to; then the sign-in itself, through
// its screen, as the seeded buyer "demo") and the my tab with its pages and lists.
#include "Tour.h"

#include "AppShell/Stores/UserDefaultKeys.h"
#include "AppShell/Stores/UserDefaults.h"
#include "AppShell/Shell/ApiConfig.h"
#include "SignInSupport.h"
#include "User/Account/LoginViewController.h"
#include "User/Account/ModifyPasswordViewController.h"
#include "User/Account/RegistAgreementViewController.h"
#include "User/Account/RegistViewController.h"
#include "User/Account/RetrievePasswordViewController.h"
#include "User/MyLists/MyAttentionViewController.h"
#include "User/MyLists/MyBrowserHistoryViewController.h"
#include "User/MyLists/MyCommentsViewController.h"
#include "User/MyLists/MyInfoViewController.h"
#include "User/MyLists/MyShareViewController.h"
#include "User/MyLists/MymarksViewController.h"
#include "User/MyPages/AboutQuVanViewController.h"
#include "User/MyPages/BindingEmailViewController.h"
#include "User/MyPages/DownLoadViewController.h"
#include "User/MyPages/MoreViewController.h"
#include "User/MyPages/PersonalSettingViewController.h"
#include "User/MyPages/SetViewController.h"
#include "User/MyPages/SettingPersonalInfoViewController.h"
#include "User/MyPages/UserFeedbackViewController.h"
#include "User/QrCode/MyQRViewController.h"
#include "User/QrCode/QrScanningViewController.h"
#include "kit/testing/Interact.h"
#include "kit/ui/Button.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/TextField.h"

namespace kt = kit::testing;

namespace {

// Reads the stored flag and asks no server. It serves both as the condition waited on after the
// button and as the final answer of tourSignIn.
bool signedIn()
{
    return UserDefaults::readBool(UserDefaultKey::islogin);
}

}  // namespace

// Visits the pages reached from the sign-in screen, comes back to it and signs in as the given
// name. The password is fixed, so the account must have that one. Returns whether the stored flag
// says someone is signed in, by either of the two ways tried.
bool tourSignIn(Tour& tour, const QString& name)
{
    // The pointer is kept for the whole function: the later pages are opened by this controller's
    // handlers, the stack is popped back to it, and its fields are typed into.
    auto login = tour.open(Tour::Mine, std::make_shared<LoginViewController>());
    tour.waitFor({});
    login->retrievePassword(nullptr);
    tour.top<RetrievePasswordViewController>();
    tour.shoot(QStringLiteral("account_recovery"));
    // Recovery is taken off without animation, so the sign-in screen is on top again before its
    // next handler opens the registration.
    tour.current().popViewControllerAnimated(false);
    login->registAction(nullptr);
    auto* registration = tour.top<RegistViewController>();
    tour.shoot(QStringLiteral("account_registration"));
    // The agreement is reached only through the registration page, so it is skipped when that page
    // is not the one on top.
    if (registration) {
        registration->registAgreementAction(nullptr);
        tour.top<RegistAgreementViewController>();
        tour.shoot(QStringLiteral("account_agreement"));
    }
    // Popping to the sign-in screen itself, rather than one step back, works whether only the
    // registration or also the agreement lies above it.
    tour.current().popToViewController(login.get(), false);

    // The name and password typed as a person types them, then the button.
    kt::tap(login->userNameField);
    kt::typeText(login->userNameField, name);
    kt::tap(login->pwdField);
    kt::typeText(login->pwdField, QStringLiteral("123456"));
    // Editing is ended before the picture and before the tap on the button, once both fields are
    // filled.
    kit::Keyboard::endEditing(nullptr, true);
    tour.shoot(QStringLiteral("account_sign_in"));
    kt::tap(login->btn_login);
    // Success through the screen returns here, so the fallback below runs only when the flag was
    // not set in time.
    if (tour.waitFor(signedIn))
        return true;
    // The screen did not get through: the account is kept as the screen keeps it.
    apptest::signInOnServer(name);
    // The flag is read again instead of assuming the fallback worked, so false means that both
    // ways failed.
    return signedIn();
}

// Shows the my tab and its pages for a signed-in buyer; it does not sign in, so tourSignIn has to
// succeed first. Pages that belong under another are pushed after it, and the rest start again
// from the tab.
void tourMine(Tour& tour)
{
    tour.tab(Tour::Mine);
    tour.shoot(QStringLiteral("my_tab_signed_in"));

    tour.show(Tour::Mine, std::make_shared<SetViewController>(), QStringLiteral("settings_signed_in"));
    // Pushed on top of the settings just shown, not opened from the tab.
    tour.push(std::make_shared<ModifyPasswordViewController>());
    tour.shoot(QStringLiteral("account_change_password"));
    // The settings' pages, as its rows open them.
    auto feedback = std::make_shared<UserFeedbackViewController>();
    // The title is handed over by whoever opens the page, so it is set here before opening, as for
    // the about page below.
    feedback->setViewTitile(QStringLiteral("建议反馈"));
    tour.open(Tour::Mine, feedback);
    tour.shoot(QStringLiteral("feedback_empty"));
    auto about = std::make_shared<AboutQuVanViewController>();
    about->setViewTitile(QStringLiteral("关于Quvan"));
    // The path has no leading slash, so the server root must end with one for the joined address
    // to be right.
    about->setOutUrlStr(ApiServerRoot() + QStringLiteral("app/html/abouts.html"));
    tour.open(Tour::Mine, about);
    tour.shoot(QStringLiteral("about_page"));
    tour.show(Tour::Mine, std::make_shared<DownLoadViewController>(), QStringLiteral("app_list"));
    tour.show(Tour::Mine, std::make_shared<QrScanningViewController>(), QStringLiteral("qr_scanner"));
    tour.show(Tour::Mine, std::make_shared<MyQRViewController>(), QStringLiteral("my_qr_code"));
    tour.show(Tour::Mine, std::make_shared<SettingPersonalInfoViewController>(), QStringLiteral("profile_editing"));
    tour.show(Tour::Mine, std::make_shared<MyAttentionViewController>(), QStringLiteral("my_attention"));
    // The history depends on earlier stops: tourFinding opens a project from a list row, which is
    // what puts one there.
    tour.show(Tour::Mine, std::make_shared<MyBrowserHistoryViewController>(), QStringLiteral("my_browser_history"));
    // The sign-in would present it, when asked to; nothing asks.
    tour.open(Tour::Mine, std::make_shared<MoreViewController>());
    tour.shootUnopened(QStringLiteral("more_page"));

    // The personal page and what only it opens.
    tour.open(Tour::Mine, std::make_shared<MyInfoViewController>());
    tour.shootUnopened(QStringLiteral("my_info_signed_in"));
    tour.open(Tour::Mine, std::make_shared<PersonalSettingViewController>());
    tour.shootUnopened(QStringLiteral("personal_settings"));
    // Follows the personal settings on the same stack, so that page must be the one opened just
    // before.
    tour.push(std::make_shared<BindingEmailViewController>());
    tour.shoot(QStringLiteral("binding_email"));
    // tourProject adds a project to the favourites for the lists of this tab, so it should run as
    // this buyer before this function does.
    tour.show(Tour::Mine, std::make_shared<MymarksViewController>(), QStringLiteral("my_marks_projects"));
    tour.show(Tour::Mine, std::make_shared<MyCommentsViewController>(), QStringLiteral("my_comments_projects"));
    tour.open(Tour::Mine, std::make_shared<MyShareViewController>());
    tour.shootUnopened(QStringLiteral("my_shares"));
}
