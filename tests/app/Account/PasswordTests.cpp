// Password recovery and change against the sample server: a new password typed with blanks
// around it signs in without them, whichever form set it, and each refusal or failure says so.
#include "AccountTestSupport.h"

#include "User/Account/ModifyPasswordViewController.h"
#include "User/Account/RetrievePasswordViewController.h"

namespace accounttest {
namespace {

using Passwords = AccountTest;

// Recovery is followed end to end: an account made through the registration screen, the
// forgotten-password button of the sign-in screen, the code, the new password, then sign-ins with
// the old password and the new one.
TEST_F(Passwords, ARecoveredPasswordSignsInWithoutItsBlanks)
{
    const QString number = freshNumber();
    // registerThroughScreen ends on a sign-in screen without signing in. Popping to the root drops
    // that screen, so the one pushed next is the one the recovery has to return to.
    ASSERT_TRUE(registerThroughScreen(number, QStringLiteral("oldpass1")));
    navigation->popToRootViewControllerAnimated(false);
    kt::settle();

    LoginViewController* login = pushSignIn();
    typeInto(login->userNameField, number);
    ASSERT_TRUE(kt::tap(login->btn_forget));
    auto* recovery = opened<RetrievePasswordViewController>();
    ASSERT_TRUE(recovery);
    // Nothing here types the number into the recovery form, yet the code below arrives at it: the
    // form takes it from the sign-in screen's name field and locks it.
    EXPECT_FALSE(recovery->phoneNumber->isEnabled());

    QString code;
    {
        // The clock is made before the tap so that the countdown runs on it from its first second.
        // It lives only in this block, and the rest of the test does without it.
        kt::VirtualClock clock;
        ASSERT_TRUE(kt::tap(recovery->toObtainCodeButton));
        EXPECT_FALSE(recovery->toObtainCodeButton->isEnabled());
        EXPECT_EQ(recovery->toObtainCodeButton->currentTitle(), "重新获取60");
        code = codeSentTo(number);
        ASSERT_EQ(code.size(), 6);
        // The count shows the seconds left: 60 - 59 = 1. One more second ends it, and the button
        // then gets its first title back instead of showing 0.
        clock.advance(59);
        EXPECT_EQ(recovery->toObtainCodeButton->currentTitle(), "重新获取1");
        clock.advance(1);
        EXPECT_TRUE(recovery->toObtainCodeButton->isEnabled());
        EXPECT_EQ(recovery->toObtainCodeButton->currentTitle(), "获取验证码");
        kit::StatusHUD::dismiss();
    }

    typeInto(recovery->inputCode, code);
    // Two blanks ahead and one behind. The form must drop both kinds before it hashes the
    // password.
    typeInto(recovery->newpwd, QStringLiteral("  newpass1 "));
    ASSERT_TRUE(kt::tap(recovery->retrieveButton));
    ASSERT_TRUE(kt::pumpUntil([&] { return navigation->topViewController() == login; }))
        << "back on the sign-in screen once the server took it";
    // The server sees only the digest, and a blank left in would change the whole digest. Equality
    // with the digest of the bare word therefore proves the trimming.
    EXPECT_EQ(server().lastRequest("user/password/update")["params"]["password"].toString(),
              DataTypeManipulation::myThreedMD5("newpass1"));
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Success, QStringLiteral("密码已重置，请用新密码登录")));
    // Asked of the server directly, so neither the app's stored settings nor the screen under test
    // changes.
    EXPECT_FALSE(signInOnServer(number, "oldpass1")["result"].boolValue());

    // `login` is a plain pointer, still good here because the wait above found that very screen on
    // top of the stack.
    signInOn(login, number, QStringLiteral("newpass1"));
    ASSERT_TRUE(kt::pumpUntil([] { return signedIn(); }));
}

// Each row of the table gets a recovery screen of its own and has one thing wrong, so the message
// can be traced to that check. The second half covers the limits on typing and the code button.
TEST_F(Passwords, RecoveryProblemsAndRefusalsSayWhatIsWrong)
{
    struct Case {
        const char* name;
        QString number, code, password;
        // Empty lets the server answer by itself; a value is injected as the failure of the update
        // request.
        std::optional<Fault> fault;
        QString shown;  // an error overlay, or the alert's message after "密码找回失败！"
        // True for a refusal that the server words itself; the form's own checks and a failed
        // request use the error overlay.
        bool alert;
    };
    // The unknown account comes with a code that was never sent to it. The expected text is about
    // the account, so the server has to look at the account before the code.
    const Case cases[] = {
        {"no number", "", "123456", "newpass1", {}, "手机号码不能为空", false},
        {"no code", "13800138000", "", "newpass1", {}, "验证码不能为空", false},
        {"no password", "13800138000", "123456", "", {}, "新密码不能为空", false},
        {"five characters", "13800138000", "123456", "abcde", {}, "请输入6～16位密码！！！", false},
        {"unknown account", freshNumber(), "123456", "newpass1", {}, "该账号不存在", true},
        {"no answer", "13800138000", "123456", "newpass1", Fault::Status500,
         RetrievePasswordViewController::kNetworkFailureText, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Messages of the case before must not satisfy this one's check.
        kit::StatusHUD::clearHistory();
        server().reset();
        if (c.fault)
            server().injectFault("user/password/update", *c.fault);
        auto recovery = std::make_shared<RetrievePasswordViewController>();
        navigation->pushViewController(recovery, false);
        kt::settle();
        typeInto(recovery->phoneNumber, c.number);
        typeInto(recovery->inputCode, c.code);
        typeInto(recovery->newpwd, c.password);
        ASSERT_TRUE(kt::tap(recovery->retrieveButton));
        if (c.alert) {
            ASSERT_TRUE(kt::pumpUntil([] { return !kit::Alert::visibleAlerts().empty(); }));
            // The wait above makes sure that the list is not empty before its front is taken.
            kit::Alert* alert = kit::Alert::visibleAlerts().front();
            EXPECT_EQ(alert->title(), "密码找回失败！");
            EXPECT_EQ(alert->message(), c.shown);
            EXPECT_EQ(alert->buttonTitleAtIndex(0), "重试");
            // The alert is closed by hand, since it would otherwise stay over the screens of the
            // next case.
            alert->dismissWithClickedButtonIndex(0, false);
            EXPECT_EQ(recovery->newpwd->text(), c.password) << "the form keeps its contents";
        } else {
            EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, c.shown));
        }
        EXPECT_EQ(navigation->topViewController(), recovery.get());
        navigation->popToRootViewControllerAnimated(false);
        kt::settle();
    }

    auto recovery = std::make_shared<RetrievePasswordViewController>();
    navigation->pushViewController(recovery, false);
    kt::settle();
    // Eleven digits, so only the beginning of the number can be what the code button objects to
    // further down.
    typeInto(recovery->phoneNumber, QStringLiteral("17012345678"));
    // Seven code digits cannot be typed, nor seventeen password characters.
    typeInto(recovery->inputCode, QStringLiteral("1234567"));
    EXPECT_EQ(recovery->inputCode->text(), "123456");
    // Nineteen letters are typed and sixteen stay, the upper end of the 6 to 16 that the form's
    // own message names.
    typeInto(recovery->newpwd, QStringLiteral("abcdefghijklmnopqrs"));
    EXPECT_EQ(recovery->newpwd->text().size(), 16);
    recovery->closeKeyboard();
    ASSERT_TRUE(overlayOffScreen());
    EXPECT_EQ(recovery->title(), "找回密码");
    EXPECT_EQ(recovery->phoneNumber->placeholder(), "输入手机号码");
    EXPECT_EQ(recovery->toObtainCodeButton->currentTitle(), "获取验证码");
    kt::screenshot(window.get(), "account_recovery");

    // The code needs a number of the sign-in's pattern: 17x is not one.
    ASSERT_TRUE(kt::tap(recovery->toObtainCodeButton));
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, QStringLiteral("请填写正确的手机号码")));
    // The button stays usable and no request went out: the number is checked in the app, before
    // the countdown starts.
    EXPECT_TRUE(recovery->toObtainCodeButton->isEnabled());
    EXPECT_EQ(requestCount("user/password/verification"), 0);
}

TEST_F(Passwords, AChangedPasswordSignsOutAndInAgainWithTheNewOne)
{
    const QString number = freshNumber();
    LoginViewController* login = registerThroughScreen(number, QStringLiteral("first01"));
    signInOn(login, number, QStringLiteral("first01"));
    // A stack of one is the root alone, so the sign-in screen has closed itself. The change screen
    // is then pushed straight onto the root.
    ASSERT_TRUE(kt::pumpUntil([&] { return signedIn() && navigation->viewControllers().size() == 1; }));
    ASSERT_TRUE(statusGone());

    auto change = std::make_shared<ModifyPasswordViewController>();
    navigation->pushViewController(change, false);
    kt::settle();
    EXPECT_EQ(change->title(), "修改登录密码");
    typeInto(change->oldField, QStringLiteral("first01"));
    // Only the new password has blanks, not its confirmation. The two count as equal only if the
    // form trims before it compares them.
    typeInto(change->newField, QStringLiteral(" second02 "));
    typeInto(change->confirmField, QStringLiteral("second02"));
    change->closeKeyboard();
    ASSERT_TRUE(overlayOffScreen());
    EXPECT_EQ(change->oldField->placeholder(), "请输入旧密码");
    EXPECT_EQ(change->confirmField->placeholder(), "确认新密码");
    EXPECT_TRUE(change->newField->isSecureTextEntry());
    kt::screenshot(window.get(), "account_change_password");
    ASSERT_TRUE(kt::tap(change->enterButton));

    auto* again = opened<LoginViewController>();
    ASSERT_TRUE(again);
    // The change signs the user out and opens this sign-in screen with the root as its goal, so
    // the spent change screen is not returned to.
    EXPECT_EQ(again->fromFlag(), Screens::SignInThen::BackToRoot);
    EXPECT_EQ(again->userNameField->text(), number) << "the user's own name waits in the field";
    EXPECT_FALSE(signedIn());
    EXPECT_EQ(requestCount("user/loginout"), 1);
    EXPECT_EQ(server().lastRequest("user/updatepsd")["params"]["newpassword"].toString(),
              DataTypeManipulation::myThreedMD5("second02"));
    // The old password must be dead on the server too, not just gone from the app's settings.
    EXPECT_FALSE(signInOnServer(number, "first01")["result"].boolValue());

    signInOn(again, number, QStringLiteral("second02"));
    ASSERT_TRUE(kt::pumpUntil([&] { return signedIn() && navigation->viewControllers().size() == 1; }))
        << "a sign-in there returns to the root";
}

TEST_F(Passwords, ChangeProblemsAndRefusalsSayWhatIsWrong)
{
    // buyer02 is signed in without the screens. No case below may succeed, so the account keeps
    // its password and one stored session serves them all.
    const Value account = signInOnServer("buyer02", "123456");
    ASSERT_TRUE(account["result"].boolValue());
    // The settings hold the digest, not the password itself; the loop compares against the same
    // digest after each case.
    storeSignedIn("buyer02", DataTypeManipulation::myThreedMD5("123456"), account["data"]);
    struct Case {
        const char* name;
        QString old, next, confirm;
        std::optional<Fault> fault;
        QString shown;
    };
    // A single blank as the new password counts as none, since it is trimmed first. The last two
    // rows pass the form's checks and fail only on the request.
    const Case cases[] = {
        {"no old password", "", "abcdef", "abcdef", {}, "请输入旧密码"},
        {"no new password", "123456", " ", "abcdef", {}, "新密码不能为空"},
        {"no confirmation", "123456", "abcdef", "", {}, "请输入确认新密码"},
        {"different", "123456", "abcdef", "abcdeg", {}, "新密码两次输入不一致"},
        {"wrong old password", "654321", "abcdef", "abcdef", {}, "原密码错误"},
        {"no answer", "123456", "abcdef", "abcdef", Fault::Status500, ModifyPasswordViewController::kFailureText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kit::StatusHUD::clearHistory();
        server().reset();
        if (c.fault)
            server().injectFault("user/updatepsd", *c.fault);
        auto change = std::make_shared<ModifyPasswordViewController>();
        navigation->pushViewController(change, false);
        kt::settle();
        typeInto(change->oldField, c.old);
        typeInto(change->newField, c.next);
        typeInto(change->confirmField, c.confirm);
        ASSERT_TRUE(kt::tap(change->enterButton));
        EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, c.shown));
        // Time for a wrongly opened sign-in screen or sign-out to happen, so that the checks below
        // would notice it.
        kt::settle();
        EXPECT_EQ(navigation->topViewController(), change.get());
        EXPECT_TRUE(signedIn());
        EXPECT_EQ(UserDefaults::readText(UserDefaultKey::password), DataTypeManipulation::myThreedMD5("123456"));
        EXPECT_EQ(requestCount("user/loginout"), 0);
        navigation->popToRootViewControllerAnimated(false);
        kt::settle();
    }
}

}  // namespace
}  // namespace accounttest
