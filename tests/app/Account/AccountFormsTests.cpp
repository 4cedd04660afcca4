// The account forms' rules without widgets: one trim for every password, the number patterns,
// what each form refuses and in which order, the routes after a sign-in and the code countdown.
#include "AppShell/Helpers/DataTypeManipulation.h"
#include "User/Account/AccountForms.h"

#include <gtest/gtest.h>

namespace {

using namespace AccountForms;

// The expected value is the hash of the trimmed text, so a blank typed by accident in one form
// still gives the password stored from another.
TEST(AccountForms, EveryFormHashesThePasswordWithoutItsEdgeBlanks)
{
    const QString hash = DataTypeManipulation::myThreedMD5(QStringLiteral("pass 123"));
    // The last sample ends in U+3000, the full-width blank of Chinese keyboards, which is why the
    // samples are UTF-16 literals.
    for (const char16_t* typed : {u"pass 123", u"  pass 123", u"pass 123\t", u"\npass 123 \u3000"})
        EXPECT_EQ(passwordHash(QString::fromUtf16(typed)), hash) << QString::fromUtf16(typed).toStdString();
    EXPECT_NE(passwordHash(QStringLiteral("pass123")), hash) << "blanks inside stay";
}

// The two patterns differ for 170 numbers, which may register but not sign in; 154 and 147 fail
// both. The other rows pin the length at exactly 11 digits, refuse a letter, and show that a
// leading blank is not trimmed away.
TEST(AccountForms, MobilePatterns)
{
    const struct {
        const char* text;
        bool signIn;
        bool regist;
    } cases[] = {
        {"13812345678", true, true},    {"15012345678", true, true},    {"15412345678", false, false},
        {"18012345678", true, true},    {"17012345678", false, true},   {"14712345678", false, false},
        {"1381234567", false, false},   {"138123456789", false, false}, {"1381234567a", false, false},
        {" 13812345678", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isValidateMobile(QString::fromLatin1(c.text)), c.signIn) << c.text;
        EXPECT_EQ(isValidateRegistMobile(QString::fromLatin1(c.text)), c.regist) << c.text;
    }
}

// The forms check their fields in a fixed order and return the first message, or an empty string
// when all is well. The phone "1" passes, so these functions ask only that a number is there, not
// that it fits the mobile patterns.
TEST(AccountForms, EachFormNamesItsFirstProblem)
{
    EXPECT_EQ(registrationProblem(" ", "1", "abcdef"), "请输入手机号");
    EXPECT_EQ(registrationProblem("1", " ", "abcdef"), "请输入验证码");
    // Seven characters as typed but three once trimmed, so it is too short; " abcdef " below has
    // six left and passes. 19 and 18 letters mark the upper edge.
    EXPECT_EQ(registrationProblem("1", "1", "  abc  "), "请输入6～18位密码");
    EXPECT_EQ(registrationProblem("1", "1", QString(19, QLatin1Char('a'))), "请输入6～18位密码");
    EXPECT_EQ(registrationProblem("1", "1", " abcdef "), "");
    EXPECT_EQ(registrationProblem("1", "1", QString(18, QLatin1Char('a'))), "");

    // With all three fields empty the phone is named first. This form has its own wording and
    // stops at 16 characters, not 18, and a password of blanks counts as missing rather than
    // short.
    EXPECT_EQ(recoveryProblem("", "", ""), "手机号码不能为空");
    EXPECT_EQ(recoveryProblem("1", "", ""), "验证码不能为空");
    EXPECT_EQ(recoveryProblem("1", "1", "   "), "新密码不能为空");
    EXPECT_EQ(recoveryProblem("1", "1", "abcde"), "请输入6～16位密码！！！");
    EXPECT_EQ(recoveryProblem("1", "1", " abcde "), "请输入6～16位密码！！！") << "counted without the blanks";
    EXPECT_EQ(recoveryProblem("1", "1", QString(17, QLatin1Char('a'))), "请输入6～16位密码！！！");
    EXPECT_EQ(recoveryProblem("1", "1", "abcdef"), "");
    EXPECT_EQ(recoveryProblem("1", "1", QString(16, QLatin1Char('a'))), "");

    // The old password is asked for first, then the new one, then its repetition, and the two are
    // compared only when all are filled.
    EXPECT_EQ(changeProblem("", "a", "a"), "请输入旧密码");
    EXPECT_EQ(changeProblem("o", " ", "a"), "新密码不能为空");
    EXPECT_EQ(changeProblem("o", "a", ""), "请输入确认新密码");
    EXPECT_EQ(changeProblem("o", "ab", "ba"), "新密码两次输入不一致");
    EXPECT_EQ(changeProblem("o", " ab", "ab "), "") << "the same password once trimmed, as it is hashed";
    EXPECT_EQ(changeProblem("o", "a", "a"), "") << "no length rule";
}

// The rows pair what the opener asked for with the view to push. "more" sends the assistant cases
// and ResumeOpener to the root, while BackToOpener pops even with "chat". Whether the opener
// resumes depends on the first value alone, so ResumeOpener resumes with either route.
TEST(AccountForms, TheRouteAfterASignInFollowsTheOpener)
{
    using R = SignInRoute;
    using Then = Screens::SignInThen;
    const struct {
        Then then;
        const char* pushView;
        R route;
        bool resumes;
    } cases[] = {
        {Then::BackToOpener, "", R::Pop, false},
        {Then::ResumeDelegationForm, "", R::Pop, true},
        {Then::BackToRoot, "", R::PopToRoot, false},
        {Then::BackToRoot, "more", R::PopToRoot, false},
        {Then::ReplaceWithAssistantThread, "", R::ReplaceWithAssistantList, false},
        {Then::ReplaceWithAssistantThread, "more", R::PopToRoot, false},
        {Then::ResumeOpener, "", R::Pop, true},
        {Then::ResumeOpener, "more", R::PopToRoot, true},
        {Then::OpenAssistantThread, "", R::Adviser, false},
        {Then::OpenAssistantThread, "more", R::PopToRoot, false},
        {Then::BackToOpener, "chat", R::Pop, false},
    };
    for (const auto& c : cases) {
        // A scoped enum has no stream output of its own, so its number is what names a failing
        // row.
        const auto flag = static_cast<qint64>(c.then);
        EXPECT_EQ(routeAfterSignIn(c.then, QString::fromLatin1(c.pushView)), c.route) << flag << " " << c.pushView;
        EXPECT_EQ(resumesOpener(c.then), c.resumes) << flag;
    }
}

// Only the start position is compared with the limit, so index 10 is the last of 11 places and
// index 11 is refused.
TEST(AccountForms, FieldLimitsLookAtWhereAnEditStarts)
{
    EXPECT_TRUE(acceptsEditAt(10, 11));
    EXPECT_FALSE(acceptsEditAt(11, 11));
    EXPECT_TRUE(acceptsEditAt(0, 11)) << "a paste at the start is taken whole";
}

// start() shows 60 and each tick() takes one off, returning true while the countdown still runs.
// The 59 true ticks lead down to 1; the sixtieth returns false and brings the idle title back.
TEST(AccountForms, TheCodeCountdownShowsSixtyToOneThenIdles)
{
    CodeCountdown countdown;
    EXPECT_EQ(countdown.title(), "获取验证码");
    countdown.start();
    EXPECT_EQ(countdown.title(), "重新获取60");
    int ticks = 0;
    while (countdown.tick())
        ++ticks;
    EXPECT_EQ(ticks, 59);
    EXPECT_FALSE(countdown.isRunning());
    EXPECT_EQ(countdown.title(), "获取验证码");
    EXPECT_FALSE(countdown.tick()) << "an idle countdown stays idle";
    // A finished countdown can be started again from 60, and stop() in the middle of a run goes
    // straight back to the idle title.
    countdown.start();
    countdown.tick();
    EXPECT_EQ(countdown.title(), "重新获取59");
    countdown.stop();
    EXPECT_EQ(countdown.title(), "获取验证码");
}

}  // namespace
