// The e-mail binding, personal settings and the More page against the sample server.
#include "MyPagesTestSupport.h"
#include "../SampleServerData.h"
#include "AppShell/Style/CustomBarButtonItem.h"
#include "AppShell/Widgets/QVSwitch.h"
#include "House/HomeViewController.h"
#include "Network/AppBaseInfo.h"
#include "Tools/FangDaiViewController.h"
#include "User/MyPages/BindingEmailModel.h"
#include "User/MyPages/BindingEmailViewController.h"
#include "User/Account/LoginViewController.h"
#include "User/MyPages/MoreViewController.h"
#include "Deal/Payment/SetSecurityCodeViewController.h"
#include "User/MyPages/PersonalSettingViewController.h"
#include "User/MyPages/SettingPersonalInfoViewController.h"
#include "User/QrCode/QrScanningViewController.h"
#include "Wallet/Wallet/SetWithdrawalViewController.h"
#include "kit/foundation/Clock.h"
#include "kit/services/Push.h"
#include "kit/services/QrScanner.h"
#include "kit/ui/NavigationController.h"

#include <gtest/gtest.h>

using kit::Value;
using namespace mypagestest;

namespace {

// Drives the e-mail binding form, the personal settings and the More page by taps and typed text,
// then compares what shows with what the sample server received and what the app stored. A test
// pushes a screen, acts on its widgets and waits for a HUD, an alert or a new top screen before
// the next step, because replies arrive later than the tap. Injected faults take the place of
// refusals and broken replies. The server's rows, the stored login data and the push and camera
// settings outlive a single screen, so some tests read or set their starting point first.
class AccountPages : public ScreenTest {
protected:
    // The newest verification code the server sent to an address.
    static QString codeSentTo(const QString& to)
    {
        const Value sent = server().call(QStringLiteral("__test__/codes"), Value::dictionary({{"to", to}}));
        // The list is read as oldest first, so with three codes sent the answer is the one at
        // index 2. With none sent it is an empty string, so a code has to be requested before this
        // is called.
        return sent.count() ? sent.at(sent.count() - 1)["code"].toString() : QString();
    }
};

}  // namespace

TEST_F(AccountPages, BoundAddressStartsLockedAndOpensForAChange)
{
    signIn(QStringLiteral("demo"));
    auto screen = push(std::make_shared<BindingEmailViewController>());
    EXPECT_EQ(screen->emailField->text(), "demo@example.com");
    EXPECT_FALSE(screen->emailField->isEnabled());
    EXPECT_TRUE(screen->reCodeView->isHidden());
    EXPECT_EQ(screen->nextBtn->currentTitle(), "修改绑定邮箱");
    EXPECT_FALSE(screen->isSet());
    kt::screenshot(window.get(), "binding_email_locked");
    // One button serves both states: on the locked form a tap only opens the field and changes the
    // title, and on the open form it submits.
    ASSERT_TRUE(kt::tap(screen->nextBtn));
    EXPECT_TRUE(screen->isSet());
    EXPECT_TRUE(screen->emailField->isEnabled());
    EXPECT_FALSE(screen->reCodeView->isHidden());
    EXPECT_EQ(screen->nextBtn->currentTitle(), "下一步");
}

TEST_F(AccountPages, EmailBindingRefusedCodeThenBound)
{
    // The reply's data is kept for two uses: its phone number receives the code for the pay
    // password, and its nickname is compared at the end.
    const Value data = signIn(QStringLiteral("buyer01"));
    // The screen opens once the personal settings have checked the pay password, which an
    // account without one sets first with a code to its phone; the binding carries it.
    const QString payPassword = DataTypeManipulation::myThreedMD5(QStringLiteral("246810"));
    const Value account =
        Value::dictionary({{"username", "buyer01"}, {"password", apptest::seededPasswordHash()}, {"tel", data["tel"]}});
    // This request makes the server send the phone code, so it has to come before codeSentTo()
    // looks one up for that number.
    ASSERT_TRUE(
        apptest::callAsApp(QStringLiteral("user/safepassword/safepsdverification"), account)["result"].boolValue());
    // The two extra fields go on a copy, as `account` is const and holds just what the first
    // request needed.
    Value setting = account.mutableDeepCopy();
    // The server is given the hashed form, the same string that setSafePassword() hands the screen
    // below. The two have to match for the binding to be accepted.
    setting.set(QStringLiteral("newsafepsd"), payPassword);
    setting.set(QStringLiteral("verification"), codeSentTo(data["tel"].toString()));
    ASSERT_TRUE(apptest::callAsApp(QStringLiteral("user/safepassword/update"), setting)["result"].boolValue());
    auto screen = push(std::make_shared<BindingEmailViewController>());
    // The test pushes the screen directly and so skips the alert in the personal settings, which
    // means the password that would have passed there is set by hand.
    screen->setSafePassword(payPassword);
    ASSERT_TRUE(screen->isSet()) << "no address yet: the form is open";

    // A malformed address sends nothing.
    kt::typeText(screen->emailField, QStringLiteral("lina@example"));
    ASSERT_TRUE(kt::tap(screen->sendEmailBtn));
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, "邮箱格式不正确"));
    // A count of zero shows that the form itself turned the address down, before the server was
    // asked.
    EXPECT_EQ(requestCount(QStringLiteral("user/sendemailcode")), 0);

    // A refused code request is an error and stops the countdown, so the user can ask again.
    screen->emailField->setText(QStringLiteral("adviser01@example.com"));
    ASSERT_TRUE(kt::tap(screen->sendEmailBtn));
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, "该邮箱已被其他账号绑定"));
    // The count goes from 0 to 1: this address is well formed and passes the form's own check, so
    // the refusal is the server's.
    EXPECT_EQ(requestCount(QStringLiteral("user/sendemailcode")), 1);
    EXPECT_FALSE(screen->isCounting());
    EXPECT_TRUE(screen->sendEmailBtn->isEnabled());
    EXPECT_EQ(screen->sendEmailBtn->currentTitle(), "获取验证码");
    EXPECT_TRUE(screen->limitLab->isHidden());

    // An accepted request counts down from 60.
    const QString address = QStringLiteral("lina.buyer@example.com");
    screen->emailField->setText(address);
    ASSERT_TRUE(kt::tap(screen->sendEmailBtn));
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Success, "验证码已发送至您的邮箱"));
    EXPECT_TRUE(screen->isCounting());
    EXPECT_EQ(screen->limitLab->text(), "60");
    EXPECT_FALSE(screen->sendEmailBtn->isEnabled());
    {
        // The virtual clock takes the label from 60 to 59 without a real second passing. The block
        // keeps it to this one check, so the steps after it do not run under it.
        kt::VirtualClock clock(kit::Clock::now());
        clock.advance(1.0);
        EXPECT_EQ(screen->limitLab->text(), "59");
    }
    // Codes are looked up by address, so the one sent to the phone earlier cannot be picked up
    // here.
    const QString code = codeSentTo(address);
    ASSERT_FALSE(code.isEmpty());
    // Two characters too many are typed: of the eight, the field keeps the first six, which are
    // the code itself, so the text is ready to submit as it stands.
    kt::typeText(screen->reEmailCodeField, code + QStringLiteral("99"));
    EXPECT_EQ(screen->reEmailCodeField->text(), code) << "six characters at most";
    kt::screenshot(window.get(), "binding_email_open");

    ASSERT_TRUE(kt::tap(screen->nextBtn));
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Success, "绑定成功"));
    ASSERT_TRUE(kt::pumpUntil([&] { return navigation->topViewController() == myTab.get(); }));
    EXPECT_EQ(loginData()["email"].toString(), address);
    // Comparing with the sign-in reply shows that the binding changed the address inside the
    // stored login data and did not replace the whole of it.
    EXPECT_EQ(loginData()["nickname"], data["nickname"]) << "the other fields stay";
}

TEST_F(AccountPages, ABindingWithoutAnswerOpensTheFailurePopUp)
{
    signIn(QStringLiteral("buyer01"));
    // Whether an address is bound depends on the tests that ran before, so the starting value is
    // read here and the last check compares with it, not with a fixed text.
    const QString bound = UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::loginData)["email"].toString();
    auto screen = push(std::make_shared<BindingEmailViewController>());
    // An address bound by an earlier test: the form opens for a change.
    if (!screen->isSet()) {
        ASSERT_TRUE(kt::tap(screen->nextBtn));
    }
    ASSERT_TRUE(screen->isSet());
    screen->emailField->setText(QStringLiteral("lina.new@example.com"));
    // The value of the code does not matter, as both submissions below meet an injected fault. It
    // only has to be filled in, or the form would stop at its own check.
    kt::typeText(screen->reEmailCodeField, QStringLiteral("123456"));

    // A refusal is the server's message, no pop-up.
    server().injectFault(QStringLiteral("user/emailadd"), Fault::ResultFalse, 1, 0, QStringLiteral("验证码错误"));
    ASSERT_TRUE(kt::tap(screen->nextBtn));
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, "验证码错误"));
    EXPECT_FALSE(screen->popView->window());
    // The error is taken down here so that the later check for no visible status HUD speaks for
    // the pop-up's path alone.
    kit::StatusHUD::dismiss();

    // No answer: the pop-up over the whole window.
    ASSERT_TRUE(kt::tap(screen->nextBtn));
    EXPECT_TRUE(screen->isSet()) << "opened again for another try";
    // The fault is set after the tap that opened the form, right before the tap that submits, so
    // it meets the binding request.
    server().injectFault(QStringLiteral("user/emailadd"), Fault::Status500);
    ASSERT_TRUE(kt::tap(screen->nextBtn));
    // Being attached to the window is how the pop-up counts as shown: window() was null after the
    // refusal and is null again once the button is tapped.
    ASSERT_TRUE(kt::pumpUntil([&] { return screen->popView->window() == window.get(); }));
    kt::settle();
    // The frame equals the whole window's bounds, so the navigation bar is covered as well as the
    // screen's own view.
    EXPECT_EQ(screen->popView->frame(), window->bounds());
    EXPECT_EQ(screen->titleLab->text(), "绑定失败！");
    EXPECT_EQ(screen->msgLab->text(), "失败原因：没信号哦");
    EXPECT_EQ(screen->popClickBtn->currentTitle(), "重新绑定");
    EXPECT_FALSE(kit::StatusHUD::isVisible());
    kt::screenshot(window.get(), "binding_email_failed");

    // "重新绑定" takes it away; the screen stays, the form opens for another try.
    ASSERT_TRUE(kt::tap(screen->popClickBtn));
    EXPECT_FALSE(screen->popView->window());
    EXPECT_EQ(navigation->topViewController(), screen.get());
    ASSERT_TRUE(kt::tap(screen->nextBtn));
    EXPECT_TRUE(screen->isSet());
    EXPECT_EQ(UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::loginData)["email"].toString(), bound)
        << "nothing bound";
}

TEST(BindingEmailRules, FormChecks)
{
    EXPECT_FALSE(BindingEmailModel::hasBoundEmail(Value::dictionary({{"email", "a@b"}})));
    // The two addresses sit on either side of the limit: "a@b" with three characters counts as no
    // address, "a@bc" with four counts as one. A null value counts as none too.
    EXPECT_TRUE(BindingEmailModel::hasBoundEmail(Value::dictionary({{"email", "a@bc"}})));
    EXPECT_FALSE(BindingEmailModel::hasBoundEmail(Value::dictionary({{"email", Value::null()}})));
    EXPECT_EQ(BindingEmailModel::codeRequestProblem(QString()), "邮箱不能为空");
    // The address is refused for its long ending, "company"; the same name ending in "com" passes
    // in the last check.
    EXPECT_EQ(BindingEmailModel::codeRequestProblem(QStringLiteral("a@example.company")), "邮箱格式不正确");
    // Both fields are wrong here and the missing code is the one reported, so the code is looked
    // at before the address. Swapping the two checks would change the message the user sees first.
    EXPECT_EQ(BindingEmailModel::bindingProblem(QStringLiteral("bad"), QString()), "验证码不能为空");
    EXPECT_EQ(BindingEmailModel::bindingProblem(QStringLiteral("bad"), QStringLiteral("123456")), "邮箱格式不正确");
    // A code of one character passes: the form asks only that there is one, and whether it is
    // right is left to the server.
    EXPECT_TRUE(BindingEmailModel::bindingProblem(QStringLiteral("a@example.com"), QStringLiteral("1")).isEmpty());
}

TEST_F(AccountPages, PersonalSettingsChecksTheSecurityPasswordBeforeOpening)
{
    signIn(QStringLiteral("demo"));
    auto screen = push(std::make_shared<PersonalSettingViewController>());
    ASSERT_EQ(screen->mainTable->numberOfSections(), 2);
    kt::screenshot(window.get(), "personal_settings");

    // Refused, empty and cancelled answers open nothing.
    ASSERT_TRUE(answerAlert(screen->showSecurityPasswordAlert(PersonalSettingViewController::kProfileTag),
                            QStringLiteral("123123"), 1));
    // The text is not the account's password, which is the one that passes further down. Button 1
    // confirms an alert and button 0 cancels it.
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, "安全密码错误"));
    ASSERT_TRUE(
        answerAlert(screen->showSecurityPasswordAlert(PersonalSettingViewController::kProfileTag), QString(), 1));
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, "请输入安全密码"));
    ASSERT_TRUE(answerAlert(screen->showSecurityPasswordAlert(PersonalSettingViewController::kNoSecurityPasswordTag),
                            QString(), 0));
    // Pending work is let through first, so that a screen pushed late by one of the three answers
    // would be noticed by the next check.
    kt::settle();
    EXPECT_EQ(navigation->topViewController(), screen.get());

    // A passed check opens the screen of the alert that asked.
    ASSERT_TRUE(answerAlert(screen->showSecurityPasswordAlert(PersonalSettingViewController::kBindingEmailTag),
                            QStringLiteral("666666"), 1));
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Success, "验证通过"));
    ASSERT_TRUE(waitForTop<BindingEmailViewController>());
    const QString payPassword = DataTypeManipulation::myThreedMD5(QStringLiteral("666666"));
    // What travels is the hash of the typed text, not the digits themselves.
    EXPECT_EQ(server().lastRequest(QStringLiteral("verifysafepsd"))["params"]["safepassword"].toString(), payPassword);
    // The settings have to be back on top before the next alert, because the steps below wait for
    // a new screen to appear over them.
    navigation->popViewControllerAnimated(false);
    kt::settle();

    // The withdrawal account opens the same way, and its save carries the password that passed,
    // without which the server would not change where the money goes.
    const QString account = loginData()["cashaccount"].toString();
    // The account typed in below is the one already stored, so the test cannot go on without one.
    ASSERT_FALSE(account.isEmpty());
    ASSERT_TRUE(answerAlert(screen->showSecurityPasswordAlert(PersonalSettingViewController::kWithdrawalTag),
                            QStringLiteral("666666"), 1));
    auto* form = waitForTop<SetWithdrawalViewController>();
    ASSERT_TRUE(form);
    // The button is tapped before the typing and again after it; the save is the second tap.
    ASSERT_TRUE(kt::tap(form->enterBtn));
    kt::typeText(form->accountText, account);
    ASSERT_TRUE(kt::tap(form->enterBtn));
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Success, "提现账户设置成功"));
    EXPECT_EQ(server().lastRequest(QStringLiteral("setcashaccount"))["params"]["safepassword"].toString(), payPassword);
    ASSERT_TRUE(kt::pumpUntil([&] { return navigation->topViewController() == screen.get(); }));
    // Confirming this alert needs no text, as there is no password to check yet: it leads to the
    // screen that sets one. The same alert cancelled earlier opened nothing.
    ASSERT_TRUE(answerAlert(screen->showSecurityPasswordAlert(PersonalSettingViewController::kNoSecurityPasswordTag),
                            QString(), 1));
    ASSERT_TRUE(waitForTop<SetSecurityCodeViewController>());
    navigation->popViewControllerAnimated(false);
    kt::settle();

    // The rows, then the sign-out button.
    ASSERT_TRUE(tapRow(screen->mainTable, 0, 0));
    ASSERT_TRUE(waitForTop<SettingPersonalInfoViewController>());
    navigation->popViewControllerAnimated(false);
    kt::settle();
    // The table is laid out again after the return, so that the sign-out button is in place before
    // it is looked for and tapped.
    screen->mainTable->layoutIfNeeded();
    ASSERT_TRUE(screen->signOutButton);
    ASSERT_TRUE(kt::tap(screen->signOutButton));
    ASSERT_TRUE(kt::pumpUntil([&] { return navigation->topViewController() == myTab.get(); }));
    EXPECT_FALSE(UserDefaults::readBool(UserDefaultKey::islogin));
}

TEST_F(AccountPages, MorePageMenuAndVersionCheck)
{
    // Nobody signs in here, which is why the login button shows and the chat button does not.
    auto screen = push(std::make_shared<MoreViewController>());
    EXPECT_FALSE(screen->loginButton->isHidden());
    EXPECT_TRUE(screen->chatButton->isHidden());
    kit::TableView* table = screen->mainTable;
    ASSERT_EQ(table->numberOfSections(), 3);
    kt::screenshot(window.get(), "more_page");

    // Signed out, related apps asks to sign in; the calculator opens.
    ASSERT_TRUE(tapRow(table, 0, 0));
    ASSERT_TRUE(waitForTop<LoginViewController>());
    navigation->popViewControllerAnimated(false);
    kt::settle();
    ASSERT_TRUE(tapRow(table, 1, 0));
    ASSERT_TRUE(waitForTop<FangDaiViewController>());
    navigation->popViewControllerAnimated(false);
    kt::settle();

    // The push switch stays on the page; the picture switch is the settings' one.
    table->layoutIfNeeded();
    // The switches belong to table rows, so the layout comes first and both pointers are checked
    // before they are used.
    ASSERT_TRUE(screen->pushSwitch && screen->imgSwitch);
    ASSERT_TRUE(kt::tap(screen->pushSwitch));
    // Both waits look for the switched-on state after one tap, so they rely on the two switches
    // starting off.
    ASSERT_TRUE(kt::pumpUntil([&] { return screen->pushState(); }));
    ASSERT_TRUE(kt::tap(screen->imgSwitch));
    ASSERT_TRUE(kt::pumpUntil([] { return UserDefaults::readBool(UserDefaultKey::SHOW_IMAGE_WIFI); }));

    // The version check compares numbers and keeps the address "更新" opens.
    ASSERT_TRUE(tapRow(table, 2, 0));
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Busy, "检测中..."));
    kit::Alert* alert = alertShown();
    ASSERT_TRUE(alert);
    // The test asks the server for the same release itself, so the expected message follows the
    // sample data: a newer release there changes the expectation along with the page.
    const Value release = server().call(QStringLiteral("app/v1/app/version"),
                                        Value::dictionary({{"apptype", 2}, {"i", 1}, {"k", ClientKey()}}))["data"];
    const bool newer = HomeViewController::isNewerVersion(release["version"].toString(), AppBaseInfo::appVersion());
    EXPECT_EQ(alert->message(), newer ? "检测到新版本，是否更新" : "已是最新版本");
    EXPECT_EQ(screen->versionData()["url"].toString(), release["url"].toString());
    // Either message leaves a button at index 0, so this closes the alert whichever one came. It
    // has to go before the row can be tapped again.
    ASSERT_TRUE(kt::tap(alert->buttonAtIndex(0)));
    kt::settle();

    // A reply that cannot be read as JSON has to end in an error, not in the message that the app
    // is up to date.
    server().injectFault(QStringLiteral("app/version"), Fault::NotJson);
    ASSERT_TRUE(tapRow(table, 2, 0));
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, "检测失败"));
}

// The More page scans only on a device with a camera, and shows whether pushes reach the app
// each time it appears.
TEST_F(AccountPages, MorePageScansWithACameraAndFollowsThePushState)
{
    // The registration is static state shared by the tests, so it is cleared first and the switch
    // is known to start off.
    kit::Push::registerForRemoteNotificationTypes(0);
    kit::QrScanner::setVirtualCamera(QStringLiteral("none"));
    auto screen = push(std::make_shared<MoreViewController>());
    screen->mainTable->layoutIfNeeded();
    ASSERT_TRUE(screen->pushSwitch);
    EXPECT_FALSE(screen->pushState());
    EXPECT_FALSE(screen->pushSwitch->isOn());

    // Without a camera the row answers with an alert, and the scanner is never pushed.
    ASSERT_TRUE(tapRow(screen->mainTable, 0, 2));
    kit::Alert* alert = alertShown();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), "此设备不支持拍照");
    kt::screenshot(window.get(), "more_page_no_camera");
    ASSERT_TRUE(answerAlert(alert, QString(), 0));
    EXPECT_EQ(navigation->topViewController(), screen.get());

    // With a camera the scanner opens; pushes switched on meanwhile show when the page is back.
    kit::QrScanner::setVirtualCamera(QStringLiteral("/no/such/picture.png"));
    ASSERT_TRUE(tapRow(screen->mainTable, 0, 2));
    auto* scanner = waitForTop<QrScanningViewController>();
    ASSERT_TRUE(scanner);
    EXPECT_EQ(scanner->viewTitile(), "二维码扫描");
    // The change comes while the scanner covers the page, so the switch can only be right
    // afterwards if the page reads the state again on its return.
    kit::Push::registerForRemoteNotificationTypes(7);
    navigation->popViewControllerAnimated(false);
    kt::settle();
    EXPECT_TRUE(screen->pushState());
    EXPECT_TRUE(screen->pushSwitch->isOn());
    // Both settings are put back, since they would otherwise carry over into the next test.
    kit::Push::registerForRemoteNotificationTypes(0);
    kit::QrScanner::setVirtualCamera(QString());
}

// The sign-in marked "zhuce" presents the More page on a stack of its own; its back button closes it.
TEST_F(AccountPages, SignInBackMarkedZhucePresentsTheMorePage)
{
    auto login = std::make_shared<LoginViewController>();
    // The mark has to be set before the back button is tapped, as it decides whether the tap
    // presents the More page or pops the sign-in.
    login->setPushView(QStringLiteral("zhuce"));
    push(login);
    auto back = std::dynamic_pointer_cast<CustomBarButtonItem>(login->navigationItem().leftBarButtonItem());
    ASSERT_TRUE(back);
    ASSERT_TRUE(kt::tap(back->buttonView()));
    ASSERT_TRUE(kt::pumpUntil([&] { return login->presentedViewController() != nullptr; }));
    kt::settle();
    auto* stack = dynamic_cast<kit::NavigationController*>(login->presentedViewController());
    ASSERT_TRUE(stack);
    auto* more = dynamic_cast<MoreViewController*>(stack->topViewController());
    ASSERT_TRUE(more);
    // The mark is used up by the first tap. If it stayed, the second tap on the same button at the
    // end would present the page again and never leave.
    EXPECT_TRUE(login->pushView().isEmpty());
    EXPECT_EQ(navigation->topViewController(), login.get()) << "the sign-in stays";
    kt::screenshot(window.get(), "more_page_presented");

    // Its entries open on its own stack.
    ASSERT_TRUE(tapRow(more->mainTable, 1, 0));
    // The wait looks at the presented stack and not at `navigation`, where the sign-in remains on
    // top all the while.
    ASSERT_TRUE(kt::pumpUntil([&] { return dynamic_cast<FangDaiViewController*>(stack->topViewController()); }));
    stack->popViewControllerAnimated(false);
    kt::settle();

    auto close = std::dynamic_pointer_cast<CustomBarButtonItem>(more->navigationItem().leftBarButtonItem());
    ASSERT_TRUE(close);
    // This button closes the whole presented stack, which is why the wait is for the sign-in to
    // present nothing.
    ASSERT_TRUE(kt::tap(close->buttonView()));
    ASSERT_TRUE(kt::pumpUntil([&] { return login->presentedViewController() == nullptr; }));
    // Back again, unmarked now: the sign-in pops.
    ASSERT_TRUE(kt::tap(back->buttonView()));
    ASSERT_TRUE(kt::pumpUntil([&] { return navigation->topViewController() == myTab.get(); }));
}
