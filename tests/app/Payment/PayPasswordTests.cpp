// The pay security menu and the pay password screens against the sample server, through real
// taps and typing: setting it with the texted code, a wrong code, the checks made before anything
// is sent, the code button's countdown, changing it, and recovering it by phone and by e-mail.
#include "PayPasswordTestSupport.h"
#include "Deal/Payment/ForgetSetSecurityCodeViewController.h"
#include "Deal/Payment/ForgetsecurityCodeViewController.h"
#include "Deal/Payment/ModifySecurityCodeViewController.h"
#include "Deal/Payment/PaySecurityViewController.h"
#include "Deal/Payment/SetSecurityCodeModel.h"
#include "Deal/Payment/SetSecurityCodeViewController.h"

#include <QFontMetricsF>
#include <QLineEdit>

using namespace paypasswordtest;
using kit::Value;

// Adds the way in through the menu to the account helpers of the base class. Tests that are about
// the way in use openFromMenu, and the others push their screen directly.
class PayPasswordScreens : public PayPasswordTest {
protected:
    // Opens the menu and taps one of its rows.
    template <class Screen>
    std::shared_ptr<Screen> openFromMenu(int section, int row)
    {
        auto menu = push(std::make_shared<PaySecurityViewController>());
        kit::TableViewCell* cell = menu->mainTable->cellForRowAtIndexPath(kit::IndexPath::forRow(row, section));
        // EXPECT and an explicit return stand here because ASSERT macros return nothing and cannot
        // be used in a function with a result. Callers therefore assert on the pointer they get.
        EXPECT_TRUE(cell);
        if (!cell)
            return nullptr;
        EXPECT_TRUE(kt::tap(cell));
        // The wait is for a top screen of the asked type, so a row that leads elsewhere fails here
        // and the function ends with null.
        EXPECT_TRUE(kt::pumpUntil([&] { return std::dynamic_pointer_cast<Screen>(top()) != nullptr; }));
        // Ends the push and lets the layout come to rest, so that the caller's first tap meets a
        // screen that no longer moves.
        navigation->finishTransition();
        kt::settle();
        return std::dynamic_pointer_cast<Screen>(top());
    }

    kit::Ref<kit::ViewController> top() const
    {
        // The last controller of the stack is the one on show. An empty stack gives null, since
        // back() on an empty container is undefined.
        const auto& stack = navigation->viewControllers();
        return stack.empty() ? nullptr : stack.back();
    }
};

namespace {

// Whether a field shows its whole placeholder: its editor cuts one wider than its line with "…".
::testing::AssertionResult showsWholePlaceholder(kit::TextField* field)
{
    if (!field)
        return ::testing::AssertionFailure() << "no field";
    const QLineEdit* editor = field->editor();
    // Measured with the editor's own font, because the same text takes a different width in
    // another one.
    const double needed = QFontMetricsF(editor->font()).horizontalAdvance(editor->placeholderText());
    // The editor keeps two points clear on either side of its line.
    const double room = editor->contentsRect().width() - 4;
    if (needed <= room)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << editor->placeholderText().toStdString() << " needs " << needed
                                         << " points, its line has " << room;
}

}  // namespace

TEST_F(PayPasswordScreens, TheCodeFormsShowTheirWholePlaceholders)
{
    signUpAndSignIn();
    auto set = openFromMenu<SetSecurityCodeViewController>(0, 0);
    ASSERT_TRUE(set);
    EXPECT_TRUE(showsWholePlaceholder(set->codeField));
    EXPECT_TRUE(showsWholePlaceholder(set->passwordField));
    screenshot(QStringLiteral("pay_password_set_empty"));
    // Goes back to the opener without animation, because openFromMenu pushes a new menu each time
    // and would otherwise stack it on the old screens.
    navigation->popToRootViewControllerAnimated(false);
    kt::settle();

    auto recovery = openFromMenu<ForgetsecurityCodeViewController>(1, 0);
    ASSERT_TRUE(recovery);
    // The text is checked before its width: an empty placeholder has no width and would pass the
    // check below.
    EXPECT_EQ(recovery->codeField->editor()->placeholderText(), QStringLiteral("请输入验证码"));
    EXPECT_TRUE(showsWholePlaceholder(recovery->codeField));
    screenshot(QStringLiteral("pay_password_recover_empty"));
}

TEST_F(PayPasswordScreens, TheMenuLeadsToItsThreeScreens)
{
    auto menu = push(std::make_shared<PaySecurityViewController>());
    // The section count and header heights are asked of the controller directly, with its own
    // table as the argument.
    kit::TableView& table = *menu->mainTable;
    EXPECT_EQ(menu->numberOfSections(table), 2);
    EXPECT_EQ(PaySecurityViewController::rowTitles(0),
              (QStringList{QStringLiteral("设置安全密码"), QStringLiteral("修改安全密码")}));
    EXPECT_EQ(PaySecurityViewController::rowTitles(1), QStringList{QStringLiteral("忘记安全密码")});
    EXPECT_EQ(menu->heightForHeaderInSection(table, 0), 20);
    EXPECT_EQ(menu->heightForHeaderInSection(table, 1), 10);
    kit::TableViewCell* forgotten = table.cellForRowAtIndexPath(kit::IndexPath::forRow(0, 1));
    ASSERT_TRUE(forgotten);
    EXPECT_EQ(forgotten->textLabel()->text(), QStringLiteral("忘记安全密码"));
    EXPECT_EQ(forgotten->accessoryType(), kit::TableViewCell::AccessoryType::DisclosureIndicator);
    EXPECT_EQ(menu->title(), QStringLiteral("支付账户与安全"));
    screenshot(QStringLiteral("pay_security_menu"));
    // The menu opened for the look at its rows goes away first, as each openFromMenu below brings
    // its own.
    navigation->popToRootViewControllerAnimated(false);
    kt::settle();

    // Section and row follow the titles above: 0,0 sets the password, 0,1 changes it and 1,0
    // recovers it.
    EXPECT_TRUE(openFromMenu<SetSecurityCodeViewController>(0, 0));
    navigation->popToRootViewControllerAnimated(false);
    kt::settle();
    EXPECT_TRUE(openFromMenu<ModifySecurityCodeViewController>(0, 1));
    navigation->popToRootViewControllerAnimated(false);
    kt::settle();
    EXPECT_TRUE(openFromMenu<ForgetsecurityCodeViewController>(1, 0));
}

TEST_F(PayPasswordScreens, SettingItWithTheTextedCode)
{
    // Created before any screen, so that the countdown and the later return to the menu run on
    // time the test moves by hand.
    kt::VirtualClock clock;
    const QString phone = signUpAndSignIn();
    // A deep copy of the login data as it was before the password is set. The flag is added to it
    // at the end, and it then serves as the expected result.
    Value before = stored(UserDefaultKey::loginData).mutableDeepCopy();
    EXPECT_FALSE(before["havesafepsd"].boolValue());
    auto screen = openFromMenu<SetSecurityCodeViewController>(0, 0);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->phoneField->text(), phone);
    // The number is the signed-in account's and cannot be edited, so the code goes to that phone
    // only.
    EXPECT_FALSE(screen->phoneField->isEnabled());
    EXPECT_TRUE(screen->countdownLabel->isHidden());

    ASSERT_TRUE(kt::tap(screen->resendButton));
    // The button changes and the count starts with the tap itself. Both are checked before the
    // success message is looked for.
    EXPECT_EQ(screen->resendButton->titleForState(kit::Control::Normal), QStringLiteral("已发送..."));
    EXPECT_FALSE(screen->resendButton->isEnabled());
    EXPECT_EQ(screen->countdownLabel->text(), QStringLiteral("60"));
    ASSERT_TRUE(hudSuccess(QStringLiteral("验证码已发送，请注意查收短信")));
    const QString code = codeSentTo(phone);
    // The code is read from the server's list of sent codes, which is empty text if nothing was
    // sent. The size check stops the test there instead of typing nothing.
    ASSERT_EQ(code.size(), 6);
    EXPECT_EQ(server().lastRequest(QStringLiteral("user/safepassword/safepsdverification"))["params"]["tel"].toString(),
              phone);

    type(screen->codeField, code);
    type(screen->passwordField, QStringLiteral("pay12345"));
    EXPECT_EQ(screen->codeField->text(), code);
    screenshot(QStringLiteral("pay_password_set"));
    ASSERT_TRUE(kt::tap(screen->submitButton));
    ASSERT_TRUE(hudSuccess(QStringLiteral("安全密码设置成功！")));
    // Virtual time stands still until it is moved, so a second is given to the screen before
    // waiting for it to return to the menu.
    clock.advance(1);
    EXPECT_TRUE(
        kt::pumpUntil([&] { return !isTop(screen.get()) && dynamic_cast<PaySecurityViewController*>(top().get()); }));

    // Only the hash left the app; the stored login data gained the flag and nothing else changed.
    const Value sent = server().lastRequest(QStringLiteral("user/safepassword/update"))["params"];
    EXPECT_EQ(sent["newsafepsd"].toString(), payHash(QStringLiteral("pay12345")));
    EXPECT_EQ(sent["verification"].toString(), code);
    // The whole body is searched, not only the known parameters, so the plain password would be
    // found under any key.
    EXPECT_FALSE(server().lastRequest(QStringLiteral("user/safepassword/update"))["body"].toString().contains(
        QStringLiteral("pay12345")));
    const Value after = stored(UserDefaultKey::loginData);
    EXPECT_TRUE(after["havesafepsd"].boolValue());
    // With the flag set on the earlier copy, comparing the two as JSON finds any other field that
    // was changed, added or lost.
    before.set(QStringLiteral("havesafepsd"), true);
    EXPECT_EQ(after.toJson(), before.toJson());
    EXPECT_TRUE(serverAccepts(QStringLiteral("pay12345")));
    // One character more must be refused. Without this check a server that takes every password
    // would pass the line above.
    EXPECT_FALSE(serverAccepts(QStringLiteral("pay123456")));
}

TEST_F(PayPasswordScreens, AWrongCodeKeepsTheFormAndTheLoginData)
{
    signUpAndSignIn();
    // Kept as JSON bytes, so that a later change to the stored value cannot change what it is
    // compared with.
    const QByteArray before = stored(UserDefaultKey::loginData).toJson();
    auto screen = push(std::make_shared<SetSecurityCodeViewController>());
    ASSERT_TRUE(kt::tap(screen->resendButton));
    ASSERT_TRUE(hudSuccess(QStringLiteral("验证码已发送，请注意查收短信")));
    const QString right = codeSentTo(tel());
    // The wrong code must differ from the one sent, whatever that is: it is 000000 unless the
    // server happened to send just that, and then 111111.
    const QString wrong = right == QStringLiteral("000000") ? QStringLiteral("111111") : QStringLiteral("000000");
    type(screen->codeField, wrong);
    type(screen->passwordField, QStringLiteral("pay12345"));
    ASSERT_TRUE(kt::tap(screen->submitButton));
    // One counted request shows that the form let the six digits through and that the refusal is
    // the server's, not a check on the screen.
    ASSERT_TRUE(kt::pumpUntil([&] { return requestCount(QStringLiteral("user/safepassword/update")) == 1; }));
    EXPECT_FALSE(hudShown(kit::StatusHUD::Kind::Error).isEmpty()) << "the server's reason";
    kt::settle();
    EXPECT_TRUE(isTop(screen.get())) << "the user corrects the code here";
    // Both inputs stay as typed, which the second try below relies on: it replaces the code only
    // and sends the same password again.
    EXPECT_EQ(screen->codeField->text(), wrong);
    EXPECT_EQ(screen->passwordField->text(), QStringLiteral("pay12345"));
    EXPECT_EQ(stored(UserDefaultKey::loginData).toJson(), before);

    // The right code from the same text message still works.
    screen->codeField->setText(QString());
    // The field was emptied first because it takes six characters at most, and typing into the
    // full field would leave the wrong code in place.
    type(screen->codeField, right);
    ASSERT_TRUE(kt::tap(screen->submitButton));
    ASSERT_TRUE(hudSuccess(QStringLiteral("安全密码设置成功！")));
    EXPECT_TRUE(stored(UserDefaultKey::loginData)["havesafepsd"].boolValue());
    EXPECT_TRUE(serverAccepts(QStringLiteral("pay12345")));
}

TEST_F(PayPasswordScreens, TheSetFormChecksBeforeSending)
{
    signUpAndSignIn();
    auto screen = push(std::make_shared<SetSecurityCodeViewController>());
    // Typing stops at 6 code digits and 16 password characters.
    type(screen->codeField, QStringLiteral("1234567"));
    EXPECT_EQ(screen->codeField->text(), QStringLiteral("123456"));
    // 17 letters are typed and the last one, q, is dropped.
    type(screen->passwordField, QStringLiteral("abcdefghijklmnopq"));
    EXPECT_EQ(screen->passwordField->text(), QStringLiteral("abcdefghijklmnop"));

    struct Case {
        const char* code;
        const char* password;
        const char* error;
    };
    // Each row breaks one rule, except the second, which breaks both and shows that the code is
    // checked before the password. "pay12" has five characters, one short of the lower limit.
    const Case cases[] = {
        {"", "pay12345", "验证码不能为空"},
        {"", "", "验证码不能为空"},
        {"123456", "pay12", "请输入6～16位密码"},
        {"123456", "", "请输入6～16位密码"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // Neighbouring cases expect the same message, so without clearing the history the first
        // one's message could pass for the second's.
        kit::StatusHUD::clearHistory();
        // The texts are set directly and not typed, which also puts an empty text in place of what
        // the case before left.
        screen->codeField->setText(QString::fromUtf8(c.code));
        screen->passwordField->setText(QString::fromUtf8(c.password));
        ASSERT_TRUE(kt::tap(screen->submitButton));
        EXPECT_TRUE(hudError(QString::fromUtf8(c.error)));
    }
    // Requests under way are given time to finish before counting, or one sent by mistake could
    // arrive after the count of 0.
    kt::settleRequests();
    EXPECT_EQ(requestCount(QStringLiteral("user/safepassword/update")), 0);
    EXPECT_TRUE(isTop(screen.get()));

    // 6 and 16 characters are within the rule.
    EXPECT_TRUE(SetSecurityCodeModel::checkSet(QStringLiteral("1"), QStringLiteral("123456")).isEmpty());
    // The two lengths are the ends of the allowed range, asked of the model directly. Empty text
    // from checkSet means that nothing is wrong.
    EXPECT_TRUE(SetSecurityCodeModel::checkSet(QStringLiteral("1"), QString(16, QLatin1Char('a'))).isEmpty());
}

TEST_F(PayPasswordScreens, TheCodeButtonCountsDownAndAFailedRequestEndsIt)
{
    kt::VirtualClock clock;
    signUpAndSignIn();
    auto screen = push(std::make_shared<SetSecurityCodeViewController>());
    ASSERT_TRUE(kt::tap(screen->resendButton));
    ASSERT_TRUE(hudSuccess(QStringLiteral("验证码已发送，请注意查收短信")));
    // Time moves a second at a time, so each tick of the countdown runs by itself. After 59 of
    // them 60 - 59 = 1 is left, and the button is still off.
    for (int tick = 1; tick <= 59; ++tick)
        clock.advance(1);
    EXPECT_EQ(screen->countdownLabel->text(), QStringLiteral("1"));
    EXPECT_FALSE(screen->resendButton->isEnabled());
    clock.advance(1);
    EXPECT_TRUE(screen->countdownLabel->isHidden()) << "over on the 60th tick";
    EXPECT_TRUE(screen->resendButton->isEnabled());
    EXPECT_EQ(screen->resendButton->titleForState(kit::Control::Normal), QStringLiteral("获取验证码"));

    // A refused request (a second code within the minute) and a failed one both end the countdown.
    struct Case {
        const char* name;
        std::function<void()> prepare;
        std::function<bool()> shown;
    };
    // The refusal needs no preparation: the 60 virtual seconds above moved the screen's countdown,
    // while the server still counts the new request as within the minute. The second case makes
    // the server answer with status 500 instead, for which the screen has its own text.
    const Case cases[] = {
        {"refused", [] {}, [] { return !hudShown(kit::StatusHUD::Kind::Error).isNull(); }},
        {"no answer",
         [] { server().injectFault(QStringLiteral("user/safepassword/safepsdverification"), Fault::Status500); },
         [] { return hudError(QStringLiteral("设置失败")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The history is cleared and the overlay dismissed before the tap, so the message found
        // afterwards belongs to this request.
        kit::StatusHUD::clearHistory();
        kit::StatusHUD::dismiss();
        c.prepare();
        ASSERT_TRUE(kt::tap(screen->resendButton));
        ASSERT_TRUE(c.shown());
        // All three signs are checked together. A countdown left running after a failure would
        // keep the user from asking again for up to a minute.
        EXPECT_FALSE(screen->countdown().isRunning());
        EXPECT_TRUE(screen->resendButton->isEnabled());
        EXPECT_TRUE(screen->countdownLabel->isHidden());
    }
}

TEST_F(PayPasswordScreens, ChangingIt)
{
    signUpAndSignIn();
    // Changing needs a password to change, so the account gets one through the client, without
    // passing through the set screen.
    setPayPasswordThroughClient(QStringLiteral("first111"));
    auto screen = openFromMenu<ModifySecurityCodeViewController>(0, 1);
    ASSERT_TRUE(screen);
    kit::TextField* old = screen->fieldWithTag(ModifySecurityCodeViewController::kOldPasswordTag);
    kit::TextField* fresh = screen->fieldWithTag(ModifySecurityCodeViewController::kNewPasswordTag);
    kit::TextField* again = screen->fieldWithTag(ModifySecurityCodeViewController::kConfirmationTag);
    // The three fields are found by tag, and a tag without a field gives null. Stopping here keeps
    // the lines below from using such a pointer.
    ASSERT_TRUE(old && fresh && again);
    EXPECT_TRUE(old->isSecureTextEntry());
    EXPECT_EQ(fresh->placeholder(), QStringLiteral("请输入新密码"));

    // The checks, in order; nothing is sent.
    const std::tuple<const char*, const char*, const char*, const char*> cases[] = {
        {"", "", "", "请输入旧密码"},
        {"first111", "", "", "新密码不能为空"},
        {"first111", "second22", "", "请输入确认新密码"},
        {"first111", "second22", "second222", "新密码两次输入不一致"},
    };
    // Each row gets one check further than the row before and fails at the next, which proves the
    // order: old password, new password, confirmation, then whether the two new ones agree.
    for (const auto& [o, n, c, error] : cases) {
        SCOPED_TRACE(error);
        kit::StatusHUD::clearHistory();
        old->setText(QString::fromUtf8(o));
        fresh->setText(QString::fromUtf8(n));
        again->setText(QString::fromUtf8(c));
        ASSERT_TRUE(kt::tap(screen->enterButton));
        EXPECT_TRUE(hudError(QString::fromUtf8(error)));
    }
    // As in the set form, requests are allowed to finish first, so that the count of 0 covers all
    // four attempts.
    kt::settleRequests();
    EXPECT_EQ(requestCount(QStringLiteral("user/updatesafepsd")), 0);

    // A wrong old password: the server's reason, the screen and its input stay.
    old->setText(QString());
    fresh->setText(QString());
    again->setText(QString());
    type(old, QStringLiteral("wrong000"));
    type(fresh, QStringLiteral("second22"));
    type(again, QStringLiteral("second22"));
    screenshot(QStringLiteral("pay_password_change"));
    ASSERT_TRUE(kt::tap(screen->enterButton));
    ASSERT_TRUE(hudError(QStringLiteral("原安全密码错误")));
    EXPECT_TRUE(isTop(screen.get()));
    // The new password is still there, so the next attempt has to type only the old one again.
    EXPECT_EQ(fresh->text(), QStringLiteral("second22"));

    // The failed transport says so and keeps the screen.
    server().injectFault(QStringLiteral("user/updatesafepsd"), Fault::NotJson);
    old->setText(QString());
    // Only the old password is replaced. The new one and its confirmation remain from the refused
    // attempt.
    type(old, QStringLiteral("first111"));
    ASSERT_TRUE(kt::tap(screen->enterButton));
    ASSERT_TRUE(hudError(QStringLiteral("修改失败")));
    EXPECT_TRUE(isTop(screen.get()));
    // Asked of the server itself: after an answer the client could not read, the first password is
    // still the valid one.
    EXPECT_TRUE(serverAccepts(QStringLiteral("first111")));

    // The same input is sent a second time without touching the fields. The fault was spent on the
    // request before, so this one gets a proper answer.
    ASSERT_TRUE(kt::tap(screen->enterButton));
    ASSERT_TRUE(hudSuccess(QStringLiteral("安全密码修改成功")));
    EXPECT_TRUE(kt::pumpUntil([&] { return !isTop(screen.get()); }));
    const Value sent = server().lastRequest(QStringLiteral("user/updatesafepsd"))["params"];
    // The old password goes out as a hash too, not only the new one.
    EXPECT_EQ(sent["oldsafepsd"].toString(), payHash(QStringLiteral("first111")));
    EXPECT_EQ(sent["newsafepsd"].toString(), payHash(QStringLiteral("second22")));
    EXPECT_TRUE(serverAccepts(QStringLiteral("second22")));
    // The pair of checks shows that the new password replaced the old one and was not merely added
    // beside it.
    EXPECT_FALSE(serverAccepts(QStringLiteral("first111")));
}

TEST_F(PayPasswordScreens, RecoveringItByPhone)
{
    kt::VirtualClock clock;
    const QString phone = signUpAndSignIn();
    setPayPasswordThroughClient(QStringLiteral("forgot11"));
    server().advanceClock(61);  // a new code to the same phone waits a minute
    // The setup above also went through the client, and the count of update requests checked
    // further down has to start from zero.
    server().reset();
    auto recovery = openFromMenu<ForgetsecurityCodeViewController>(1, 0);
    ASSERT_TRUE(recovery);
    // The screen opens on recovery by phone, with the account's number already in place and
    // locked.
    EXPECT_EQ(recovery->findType(), QStringLiteral("手机找回"));
    EXPECT_EQ(recovery->targetField->text(), phone);
    EXPECT_FALSE(recovery->targetField->isEnabled());

    // Going on without a code pushes nothing.
    ASSERT_TRUE(kt::tap(recovery->nextButton));
    ASSERT_TRUE(hudError(QStringLiteral("验证码不能为空!")));
    EXPECT_TRUE(isTop(recovery.get()));

    // No bound e-mail: the e-mail tab says so and the screen is back on the phone.
    auto* mailTab = dynamic_cast<kit::Button*>(recovery->tabs()->viewWithTag(ButtonsView::kFirstTag + 1));
    ASSERT_TRUE(mailTab);
    ASSERT_TRUE(kt::tap(mailTab));
    ASSERT_TRUE(hudError(QStringLiteral("没有绑定安全邮箱！")));
    // The return to the phone is waited for, as it need not have happened by the time the message
    // shows.
    ASSERT_TRUE(kt::pumpUntil([&] { return recovery->findType() == QStringLiteral("手机找回"); }));
    kt::settle();
    ASSERT_TRUE(recovery->tabs());
    // The tab is looked up anew through tabs() after the switch, and not through a pointer kept
    // from before it. The selected button and the field must agree with the way of recovery.
    auto* phoneTab = dynamic_cast<kit::Button*>(recovery->tabs()->viewWithTag(ButtonsView::kFirstTag));
    ASSERT_TRUE(phoneTab);
    EXPECT_TRUE(phoneTab->isSelected());
    EXPECT_EQ(recovery->targetField->text(), phone);

    ASSERT_TRUE(kt::tap(recovery->resendButton));
    ASSERT_TRUE(hudSuccess(QStringLiteral("验证码已发送，请注意查收短信")));
    EXPECT_EQ(recovery->countdownLabel->text(), QStringLiteral("60"));
    const QString code = codeSentTo(phone);
    // Seven characters are typed, the six of the code and a 9, and the code must come through
    // unharmed.
    type(recovery->codeField, code + QStringLiteral("9"));
    EXPECT_EQ(recovery->codeField->text(), code) << "typing stops at six";
    screenshot(QStringLiteral("pay_password_recover"));
    ASSERT_TRUE(kt::tap(recovery->nextButton));
    clock.advance(1);
    ASSERT_TRUE(kt::pumpUntil([&] { return dynamic_cast<ForgetSetSecurityCodeViewController*>(top().get()); }));
    auto reset = std::dynamic_pointer_cast<ForgetSetSecurityCodeViewController>(top());
    // The way of recovery and the code are handed to the next screen, which needs both to send the
    // reset.
    EXPECT_EQ(reset->findtype(), QStringLiteral("手机找回"));
    EXPECT_EQ(reset->reEmailCode(), code);
    // The code is therefore not judged yet. The server sees it only together with the new
    // password.
    EXPECT_EQ(requestCount(QStringLiteral("user/safepassword/update")), 0) << "nothing sent on going on";

    // The reset's checks, then the reset itself.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"short", "", "请输入6～16位新密码"},
        {"newpay88", "new", "请再次输入6～16位新密码"},
        {"newpay88", "newpay89", "两次输入不一致"},
    };
    // The rows go from the first password's length to the second's and then to whether they match.
    // "new" is both too short and different, and the length is what gets reported.
    for (const auto& [first, second, error] : cases) {
        SCOPED_TRACE(error);
        kit::StatusHUD::clearHistory();
        reset->passwordField->setText(QString::fromUtf8(first));
        reset->repeatField->setText(QString::fromUtf8(second));
        ASSERT_TRUE(kt::tap(reset->enterButton));
        EXPECT_TRUE(hudError(QString::fromUtf8(error)));
    }
    // Emptied because the last case left text in both fields, and typing would add to it.
    reset->passwordField->setText(QString());
    reset->repeatField->setText(QString());
    type(reset->passwordField, QStringLiteral("newpay88"));
    type(reset->repeatField, QStringLiteral("newpay88"));
    screenshot(QStringLiteral("pay_password_reset"));
    ASSERT_TRUE(kt::tap(reset->enterButton));
    ASSERT_TRUE(hudSuccess(QStringLiteral("安全密码设置成功！")));
    // Unlike the set screen, which goes back to the menu after its success, this one remains, and
    // the second tap below depends on that.
    EXPECT_TRUE(isTop(reset.get())) << "the screen stays";
    EXPECT_EQ(server().lastRequest(QStringLiteral("user/safepassword/update"))["params"]["newsafepsd"].toString(),
              payHash(QStringLiteral("newpay88")));
    EXPECT_TRUE(serverAccepts(QStringLiteral("newpay88")));
    // The forgotten password must stop working once the new one is accepted.
    EXPECT_FALSE(serverAccepts(QStringLiteral("forgot11")));

    // The code is used up: sending it again is refused with the server's reason.
    kit::StatusHUD::clearHistory();
    ASSERT_TRUE(kt::tap(reset->enterButton));
    // Only the presence of an error counts here, since its wording is the server's. Clearing the
    // history first keeps an earlier message from passing for it.
    ASSERT_TRUE(!hudShown(kit::StatusHUD::Kind::Error).isNull());
}

TEST_F(PayPasswordScreens, RecoveringItByEmail)
{
    kt::VirtualClock clock;
    signUpAndSignIn();
    // The binding request below carries the hash of the pay password, so the account must have one
    // before an address can be bound.
    setPayPasswordThroughClient(QStringLiteral("mailpay1"));
    // Bind an address as the e-mail binding screen does, and keep it in the login data.
    const QString email = QStringLiteral("buyer%1@example.com").arg(tel());
    // The first of two steps: the server sends a code to the address. The address contains the
    // account's phone number, so no two test accounts share one.
    ASSERT_TRUE(call([&](QVHttpClient& c) {
                    c.postSendeMailCodeWithUserName(stored(UserDefaultKey::username), stored(UserDefaultKey::password),
                                                    email, stored(UserDefaultKey::usercod));
                })["result"]
                    .boolValue());
    // The second step proves the address with the code sent there, which codeSentTo looks up by
    // e-mail just as it does by phone number.
    ASSERT_TRUE(call([&](QVHttpClient& c) {
                    c.postBindingEmailWithUserName(stored(UserDefaultKey::username), stored(UserDefaultKey::password),
                                                   email, codeSentTo(email), stored(UserDefaultKey::usercod),
                                                   payHash(QStringLiteral("mailpay1")));
                })["result"]
                    .boolValue());
    // The stored login data is copied, changed and written back as a whole, so its other fields
    // stay. The recovery screen then shows this address on its e-mail tab.
    Value login = stored(UserDefaultKey::loginData).mutableDeepCopy();
    login.set(QStringLiteral("email"), email);
    UserDefaults::writeUserDefaultObjectValue(login, UserDefaultKey::loginData);

    auto recovery = push(std::make_shared<ForgetsecurityCodeViewController>());
    // A countdown by phone ends when the tab changes; its late answer leaves the e-mail's alone.
    const QString phoneCode = QStringLiteral("user/safepassword/safepsdverification");
    server().injectFault(phoneCode, Fault::Delay, 1, kt::SampleServer::kHeldSeconds);
    {
        // The longer patience applies only inside this block, so only the phone request is made
        // under it and can stay unanswered while the test goes on.
        const kt::ClientTimeouts held(kt::ClientTimeouts::Held);
        // The count is taken before the tap and one more is waited for, so the request is surely
        // with the server before the tab changes.
        const int asked = requestCount(phoneCode);
        ASSERT_TRUE(kt::tap(recovery->resendButton));
        waitForRequest(phoneCode, asked + 1);
    }
    EXPECT_TRUE(recovery->countdown().isRunning());
    auto* mailTab = dynamic_cast<kit::Button*>(recovery->tabs()->viewWithTag(ButtonsView::kFirstTag + 1));
    ASSERT_TRUE(kt::tap(mailTab));
    // Changing the tab stops the countdown at once and frees the button, although the phone
    // request still has no answer.
    EXPECT_FALSE(recovery->countdown().isRunning());
    EXPECT_TRUE(recovery->resendButton->isEnabled());
    EXPECT_EQ(recovery->findType(), QStringLiteral("邮箱找回"));
    EXPECT_EQ(recovery->targetField->text(), email);

    ASSERT_TRUE(kt::tap(recovery->resendButton));
    ASSERT_TRUE(hudSuccess(QStringLiteral("验证码已发送至您的邮箱")));
    // Moving the server's clock by the held time lets the late phone answer out, and settling
    // gives the screen the chance to handle it. The e-mail countdown started in between must go
    // on, with its button still off.
    server().advanceClock(kt::SampleServer::kHeldSeconds);
    kt::settleRequests();
    EXPECT_TRUE(recovery->countdown().isRunning());
    EXPECT_FALSE(recovery->resendButton->isEnabled());
    EXPECT_EQ(
        server().lastRequest(QStringLiteral("user/safepassword/sendesafepsdmailcode"))["params"]["email"].toString(),
        email);
    // The code is looked up by the address, so the one sent to the phone cannot be typed here by
    // mistake.
    type(recovery->codeField, codeSentTo(email));
    ASSERT_TRUE(kt::tap(recovery->nextButton));
    clock.advance(1);
    ASSERT_TRUE(kt::pumpUntil([&] { return dynamic_cast<ForgetSetSecurityCodeViewController*>(top().get()); }));
    auto reset = std::dynamic_pointer_cast<ForgetSetSecurityCodeViewController>(top());
    // This value decides where the reset is sent: by e-mail it goes to emailupdate and not to the
    // update path used by phone.
    EXPECT_EQ(reset->findtype(), QStringLiteral("邮箱找回"));
    type(reset->passwordField, QStringLiteral("mailpay2"));
    type(reset->repeatField, QStringLiteral("mailpay2"));
    ASSERT_TRUE(kt::tap(reset->enterButton));
    ASSERT_TRUE(hudSuccess(QStringLiteral("安全密码设置成功！")));
    // The hash travels under a different key here than on the phone's path, where it is
    // newsafepsd.
    EXPECT_EQ(
        server().lastRequest(QStringLiteral("user/safepassword/emailupdate"))["params"]["safepsssword"].toString(),
        payHash(QStringLiteral("mailpay2")));
    // The server is asked as well, since the success message alone shows only what the screen made
    // of the answer.
    EXPECT_TRUE(serverAccepts(QStringLiteral("mailpay2")));
}
