// Accounts: registration and recovery by text-message code, password and pay-password changes,
// e-mail binding, the profile, the withdrawal account, invitation codes and push registrations;
// how passwords are stored and how guessing at them, and at codes, is held back.
#include "ServerTestSupport.h"

#include "kit/testing/ServerFixture.h"
#include "server/AttemptLimits.h"
#include "server/VerificationCodes.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

using kit::Value;
using kit::testing::SampleServer;
using quvan::server::AttemptLimits;
using quvan::server::VerificationCodes;
using namespace servertest;
using namespace servertest::route;

namespace {

const QString kPassword = appPasswordHash(QStringLiteral("abc12345"));

// A phone number no test has used yet in this server's life.
QString freshTel()
{
    static qint64 next = 17712340000;
    return QString::number(next++);
}

QString freshEmail()
{
    static int next = 1;
    return QStringLiteral("owner%1@example.org").arg(next++);
}

Value call(const QString& endpoint, const Value& params, const QString& sessionCode = QString())
{
    return api(endpoint, params, sessionCode);
}

// The newest code the server sent to a phone number or address ("" when none).
QString codeSentTo(const QString& to)
{
    const Value sent =
        request("GET", QStringLiteral("__test__/codes?to=") + QString::fromLatin1(QUrl::toPercentEncoding(to))).json();
    return sent.count() ? sent.at(sent.count() - 1)["code"].toString() : QString();
}

struct User {
    QString tel;
    QString password;  // the app's hash
    qint64 userid = 0;

    Value with(std::initializer_list<std::pair<const QString, Value>> more = {}) const
    {
        Value params = Value::dictionary(more);
        params.set(QStringLiteral("username"), tel);
        params.set(QStringLiteral("password"), password);
        return params;
    }
};

// A newcomer asks for the code from an address of their own, as people do: the server gives an
// address a few codes in a few minutes.
User registerUser()
{
    User user{freshTel(), kPassword};
    EXPECT_TRUE(
        apiFrom(freshAddress(), QStringLiteral("user/verification"), Value::dictionary({{"tel", user.tel}}))["result"]
            .boolValue());
    const Value reply =
        call(QStringLiteral("user/register"),
             Value::dictionary(
                 {{"username", user.tel}, {"password", user.password}, {"verification", codeSentTo(user.tel)}}));
    EXPECT_TRUE(reply["result"].boolValue()) << reply.toJson().constData();
    user.userid = reply["data"]["userid"].integerValue();
    return user;
}

const QString kPayPassword = appPasswordHash(QStringLiteral("135246"));
// The server's refusals of a mailbox for an account without a pay password, and of a reset by a
// mailbox bound without it.
const QString kPayPasswordFirst = QStringLiteral("请先通过手机验证码设置安全密码，再绑定邮箱");
const QString kMailboxUnproved = QStringLiteral("该邮箱绑定时未验证安全密码，不能用于找回，请通过手机号找回安全密码");

User registerUserWithPayPassword()
{
    User user = registerUser();
    EXPECT_TRUE(call(QStringLiteral("user/safepassword/safepsdverification"), user.with({{"tel", user.tel}}))["result"]
                    .boolValue());
    EXPECT_TRUE(call(QStringLiteral("user/safepassword/update"),
                     user.with({{"newsafepsd", kPayPassword}, {"verification", codeSentTo(user.tel)}}))["result"]
                    .boolValue());
    return user;
}

}  // namespace

TEST(AccountRoutes, RegistrationNeedsTheCodeSentToThePhone)
{
    const QString tel = freshTel();
    const Value asRegistered =
        Value::dictionary({{"username", tel}, {"password", kPassword}, {"verification", "123456"}});
    expectRefused(call(QStringLiteral("user/register"), asRegistered), "请先获取验证码");

    const Value sent = call(QStringLiteral("user/verification"), Value::dictionary({{"tel", tel}}));
    ASSERT_TRUE(sent["result"].boolValue()) << sent.toJson().constData();
    const QString code = codeSentTo(tel);
    ASSERT_EQ(code.size(), 6);
    EXPECT_TRUE(sent.toJson().indexOf(code.toUtf8()) < 0) << "the code travels by text message only";
    const Value again = call(QStringLiteral("user/verification"), Value::dictionary({{"tel", tel}}));
    EXPECT_FALSE(again["result"].boolValue());
    EXPECT_TRUE(again["message"].toString().contains(QStringLiteral("秒后"))) << again.toJson().constData();

    const QString wrong = code == u"000000" ? QStringLiteral("111111") : QStringLiteral("000000");
    Value params = asRegistered.mutableDeepCopy();
    params.set(QStringLiteral("verification"), wrong);
    expectRefused(call(QStringLiteral("user/register"), params), "验证码错误");
    // A plain password (not the app's hash) is refused before the code is spent.
    params.set(QStringLiteral("verification"), code);
    params.set(QStringLiteral("password"), QStringLiteral("abc12345"));
    expectRefused(call(QStringLiteral("user/register"), params), "密码格式不正确");
    params.set(QStringLiteral("password"), kPassword);
    const Value created = call(QStringLiteral("user/register"), params);
    ASSERT_TRUE(created["result"].boolValue()) << created.toJson().constData();
    EXPECT_EQ(created["data"]["tel"].toString(), tel);
    EXPECT_FALSE(created["data"]["havesafepsd"].boolValue());

    const Value signedIn = signIn(tel, kPassword);
    ASSERT_TRUE(signedIn["result"].boolValue());
    EXPECT_EQ(signedIn["data"]["userid"], created["data"]["userid"]);
    expectRefused(call(QStringLiteral("user/register"), params), "该手机号已注册，请直接登录");
    expectRefused(call(QStringLiteral("user/verification"), Value::dictionary({{"tel", tel}})),
                  "该手机号已注册，请直接登录");
    expectRefused(call(QStringLiteral("user/verification"), Value::dictionary({{"tel", "12345"}})),
                  "请输入正确的手机号码");
}

TEST(AccountRoutes, ACodeServesOnePurposeOnceAndForFewTries)
{
    const User user = registerUser();
    ASSERT_TRUE(call(QStringLiteral("user/password/verification"), Value::dictionary({{"tel", user.tel}}))["result"]
                    .boolValue());
    const QString code = codeSentTo(user.tel);
    // A recovery code is not a pay-password code.
    expectRefused(call(QStringLiteral("user/safepassword/update"),
                       user.with({{"newsafepsd", appPasswordHash("222222")}, {"verification", code}})),
                  "请先获取验证码");

    const QString wrong = code == u"000000" ? QStringLiteral("111111") : QStringLiteral("000000");
    Value reset = Value::dictionary({{"username", user.tel}, {"password", kPassword}, {"verification", wrong}});
    for (int attempt = 0; attempt < 5; ++attempt)
        expectRefused(call(QStringLiteral("user/password/update"), reset), "验证码错误");
    reset.set(QStringLiteral("verification"), code);
    expectRefused(call(QStringLiteral("user/password/update"), reset), "验证码错误次数过多，请重新获取");
}

TEST(AccountRoutes, PasswordRecoveryAndChange)
{
    const User user = registerUser();
    expectRefused(call(QStringLiteral("user/password/verification"), Value::dictionary({{"tel", freshTel()}})),
                  "该手机号尚未注册");
    ASSERT_TRUE(call(QStringLiteral("user/password/verification"), Value::dictionary({{"tel", user.tel}}))["result"]
                    .boolValue());
    const QString recovered = appPasswordHash(QStringLiteral("recovered1"));
    Value reset = Value::dictionary(
        {{"username", user.tel}, {"password", recovered}, {"verification", codeSentTo(user.tel)}, {"usercode", ""}});
    ASSERT_TRUE(call(QStringLiteral("user/password/update"), reset)["result"].boolValue());
    expectRefused(call(QStringLiteral("user/password/update"), reset), "请先获取验证码");  // used up
    EXPECT_FALSE(signIn(user.tel, kPassword)["result"].boolValue());
    ASSERT_TRUE(signIn(user.tel, recovered)["result"].boolValue());

    const QString changed = appPasswordHash(QStringLiteral("changed22"));
    Value change = Value::dictionary(
        {{"username", user.tel}, {"password", recovered}, {"newpassword", changed}, {"oldpassword", kPassword}});
    expectRefused(call(QStringLiteral("user/updatepsd"), change), "原密码错误");
    change.set(QStringLiteral("oldpassword"), recovered);
    ASSERT_TRUE(call(QStringLiteral("user/updatepsd"), change)["result"].boolValue());
    EXPECT_TRUE(signIn(user.tel, changed)["result"].boolValue());
    EXPECT_FALSE(signIn(user.tel, recovered)["result"].boolValue());
}

TEST(AccountRoutes, PayPasswordIsSetByCodeCheckedChangedAndResetByMail)
{
    User user = registerUser();
    const QString pay = appPasswordHash(QStringLiteral("246810"));
    expectRefused(call(QStringLiteral("user/safepassword/verifysafepsd"), user.with({{"safepassword", pay}})),
                  "您还没有设置安全密码");
    expectRefused(call(QStringLiteral("user/safepassword/safepsdverification"), user.with({{"tel", freshTel()}})),
                  "手机号码与账号绑定的手机号不一致");
    ASSERT_TRUE(call(QStringLiteral("user/safepassword/safepsdverification"), user.with({{"tel", user.tel}}))["result"]
                    .boolValue());
    const Value set = call(QStringLiteral("user/safepassword/update"),
                           user.with({{"newsafepsd", pay}, {"verification", codeSentTo(user.tel)}}));
    ASSERT_TRUE(set["result"].boolValue()) << set.toJson().constData();
    EXPECT_TRUE(set["data"]["havesafepsd"].boolValue());
    EXPECT_TRUE(call(QStringLiteral("user/safepassword/verifysafepsd"), user.with({{"safepassword", pay}}))["result"]
                    .boolValue());
    expectRefused(call(QStringLiteral("user/safepassword/verifysafepsd"),
                       user.with({{"safepassword", appPasswordHash("135790")}})),
                  "安全密码错误");

    const QString changed = appPasswordHash(QStringLiteral("112233"));
    expectRefused(
        call(QStringLiteral("user/updatesafepsd"), user.with({{"newsafepsd", changed}, {"oldsafepsd", changed}})),
        "原安全密码错误");
    ASSERT_TRUE(
        call(QStringLiteral("user/updatesafepsd"), user.with({{"newsafepsd", changed}, {"oldsafepsd", pay}}))["result"]
            .boolValue());

    // Reset through the bound mailbox.
    expectRefused(call(QStringLiteral("user/safepassword/sendesafepsdmailcode"), user.with({{"email", freshEmail()}})),
                  "您还没有绑定邮箱");
    const QString email = freshEmail();
    ASSERT_TRUE(call(QStringLiteral("user/sendemailcode"), user.with({{"email", email}}))["result"].boolValue());
    ASSERT_TRUE(
        call(QStringLiteral("user/emailadd"),
             user.with({{"email", email}, {"verification", codeSentTo(email)}, {"safepassword", changed}}))["result"]
            .boolValue());
    expectRefused(call(QStringLiteral("user/safepassword/sendesafepsdmailcode"), user.with({{"email", freshEmail()}})),
                  "邮箱与账号绑定的邮箱不一致");
    ASSERT_TRUE(call(QStringLiteral("user/safepassword/sendesafepsdmailcode"),
                     user.with({{"email", email.toUpper()}}))["result"]
                    .boolValue());
    const QString reset = appPasswordHash(QStringLiteral("998877"));
    ASSERT_TRUE(call(QStringLiteral("user/safepassword/emailupdate"),
                     user.with({{"safepsssword", reset}, {"verification", codeSentTo(email)}}))["result"]
                    .boolValue());
    EXPECT_TRUE(call(QStringLiteral("user/safepassword/verifysafepsd"), user.with({{"safepassword", reset}}))["result"]
                    .boolValue());
}

// A session alone must not point the payout elsewhere: the cash account, and the mailbox that can
// reset the pay password, change only with the pay password; a refused request changes nothing.
// Without a pay password the mailbox cannot set a first one (the phone's code does).
TEST(AccountRoutes, WhereTheMoneyGoesChangesOnlyWithThePayPassword)
{
    const User user = registerUserWithPayPassword();
    const QString email = freshEmail();
    ASSERT_TRUE(call(QStringLiteral("user/sendemailcode"), user.with({{"email", email}}))["result"].boolValue());
    const QString code = codeSentTo(email);
    struct Change {
        const char* endpoint;
        Value params;
        const char* field;  // of the account's record
    };
    const Change changes[] = {
        {"user/setcashaccount", user.with({{"cashaccount", "13912345678"}}), "cashaccount"},
        {"user/emailadd", user.with({{"email", email}, {"verification", code}}), "email"},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.endpoint);
        const Value before = call(QStringLiteral("user/userinfo"), user.with())["data"];
        struct Refused {
            Value payPassword;
            const char* message;
        };
        const Refused refusals[] = {
            {Value(), "请输入安全密码"},
            {"", "请输入安全密码"},
            {appPasswordHash(QStringLiteral("000000")), "安全密码错误"},
            {user.password, "安全密码错误"},
        };
        for (const Refused& r : refusals) {
            Value params = change.params.mutableDeepCopy();
            if (!r.payPassword.isAbsent())
                params.set(QStringLiteral("safepassword"), r.payPassword);
            expectRefused(call(QString::fromLatin1(change.endpoint), params), QString::fromUtf8(r.message));
            EXPECT_EQ(call(QStringLiteral("user/userinfo"), user.with())["data"], before) << "nothing changed";
        }
        Value params = change.params.mutableDeepCopy();
        params.set(QStringLiteral("safepassword"), kPayPassword.toUpper());
        const Value accepted = call(QString::fromLatin1(change.endpoint), params);
        ASSERT_TRUE(accepted["result"].boolValue()) << accepted.toJson().constData();
        EXPECT_EQ(accepted["data"][QString::fromLatin1(change.field)],
                  change.params[QString::fromLatin1(change.field)]);
    }

    // An account without a pay password has no cash account to set, nor a mailbox to bind: it
    // sets the pay password first.
    const User plain = registerUser();
    expectRefused(call(QStringLiteral("user/setcashaccount"),
                       plain.with({{"cashaccount", plain.tel}, {"safepassword", kPayPassword}})),
                  "您还没有设置安全密码");
    const QString mailbox = freshEmail();
    expectRefused(call(QStringLiteral("user/emailadd"),
                       plain.with({{"email", mailbox}, {"verification", "123456"}, {"safepassword", kPayPassword}})),
                  kPayPasswordFirst);
    expectRefused(call(QStringLiteral("user/safepassword/verifysafepsd"), plain.with({{"safepassword", kPayPassword}})),
                  "您还没有设置安全密码");
}

// What a session alone (a phone left unlocked, a copied cookie) does with the mailbox that can
// reset the pay password. It cannot bind one to an account without a pay password: the account
// is told to set that first, with a code to its phone. Once the owner has, the session can reset
// nothing by mail, move no payout, and still bind no mailbox. The app's own way (the pay password
// checked, then sent with the binding) binds one, which then resets the pay password.
TEST(AccountRoutes, ASessionAloneCannotTakeThePayPasswordThroughAMailbox)
{
    const User owner = registerUser();
    const QString session = signIn(owner.tel, owner.password)["usercod"].toString();
    ASSERT_FALSE(session.isEmpty());
    const QString thief = freshEmail();
    const QString stolen = appPasswordHash(QStringLiteral("775533"));

    expectRefused(call(QStringLiteral("user/sendemailcode"), params({{"email", thief}}), session), kPayPasswordFirst);
    expectRefused(
        call(QStringLiteral("user/emailadd"), params({{"email", thief}, {"verification", codeSentTo(thief)}}), session),
        kPayPasswordFirst);
    // The owner sets the pay password with the code sent to the phone, as the app does.
    ASSERT_TRUE(
        call(QStringLiteral("user/safepassword/safepsdverification"), owner.with({{"tel", owner.tel}}))["result"]
            .boolValue());
    ASSERT_TRUE(call(QStringLiteral("user/safepassword/update"),
                     owner.with({{"newsafepsd", kPayPassword}, {"verification", codeSentTo(owner.tel)}}))["result"]
                    .boolValue());
    expectRefused(call(QStringLiteral("user/safepassword/sendesafepsdmailcode"), params({{"email", thief}}), session),
                  "您还没有绑定邮箱");
    expectRefused(call(QStringLiteral("user/safepassword/emailupdate"),
                       params({{"safepsssword", stolen}, {"verification", codeSentTo(thief)}}), session),
                  "您还没有绑定邮箱");
    expectRefused(call(QStringLiteral("user/setcashaccount"),
                       params({{"cashaccount", thief}, {"safepassword", stolen}}), session),
                  "安全密码错误");
    expectRefused(
        call(QStringLiteral("user/emailadd"), params({{"email", thief}, {"verification", "123456"}}), session),
        "请输入安全密码");
    const Value untouched = call(QStringLiteral("user/userinfo"), owner.with())["data"];
    EXPECT_TRUE(untouched["email"].isNull()) << untouched.toJson().constData();
    EXPECT_TRUE(untouched["cashaccount"].isNull()) << untouched.toJson().constData();

    const QString mailbox = freshEmail();
    ASSERT_TRUE(call(QStringLiteral("user/sendemailcode"), owner.with({{"email", mailbox}}))["result"].boolValue());
    const Value bound =
        call(QStringLiteral("user/emailadd"),
             owner.with({{"email", mailbox}, {"verification", codeSentTo(mailbox)}, {"safepassword", kPayPassword}}));
    ASSERT_TRUE(bound["result"].boolValue()) << bound.toJson().constData();
    ASSERT_TRUE(
        call(QStringLiteral("user/safepassword/sendesafepsdmailcode"), owner.with({{"email", mailbox}}))["result"]
            .boolValue());
    const QString reset = appPasswordHash(QStringLiteral("886644"));
    const Value resetByMail = call(QStringLiteral("user/safepassword/emailupdate"),
                                   owner.with({{"safepsssword", reset}, {"verification", codeSentTo(mailbox)}}));
    ASSERT_TRUE(resetByMail["result"].boolValue()) << resetByMail.toJson().constData();
    expectAccepted(
        call(QStringLiteral("user/setcashaccount"), owner.with({{"cashaccount", owner.tel}, {"safepassword", reset}})));
}

// A data folder of the schema before mailboxes recorded how they were bound opens with all of
// them unproved: the demo account's resets the pay password only once bound again with it.
TEST(AccountRoutes, AMailboxOfAnEarlierSchemaResetsNothingUntilBoundAgain)
{
    QTemporaryDir data;
    copySharedData(data.path());
    {
        SQLite::Database old(QDir(data.path()).filePath(QStringLiteral("quvan.db")).toStdString(),
                             SQLite::OPEN_READWRITE);
        old.exec("ALTER TABLE users DROP COLUMN email_proved");
        old.exec("PRAGMA user_version = 7");
    }
    ServerProcess server(data.path(), {QStringLiteral("--test-hooks")});
    ASSERT_TRUE(server.isRunning());
    const auto demo = [&](const char* endpoint, Items more) {
        Value params = as("demo", more);
        return api(QString::fromLatin1(endpoint), params, QString(), server.root());
    };
    const auto codeTo = [&](const QString& to) {
        const Value sent =
            request("GET", QStringLiteral("__test__/codes?to=") + QString::fromLatin1(QUrl::toPercentEncoding(to)),
                    QByteArray(), Headers(), server.root())
                .json();
        return sent.count() ? sent.at(sent.count() - 1)["code"].toString() : QString();
    };
    const QString mailbox = QStringLiteral("demo@example.com");
    const QString pay = appPasswordHash(QStringLiteral("666666"));
    const QString reset = appPasswordHash(QStringLiteral("446688"));
    expectRefused(demo("user/safepassword/sendesafepsdmailcode", {{"email", mailbox}}), kMailboxUnproved);
    expectRefused(demo("user/safepassword/emailupdate", {{"safepsssword", reset}, {"verification", "123456"}}),
                  kMailboxUnproved);

    expectAccepted(demo("user/sendemailcode", {{"email", mailbox}}));
    expectAccepted(
        demo("user/emailadd", {{"email", mailbox}, {"verification", codeTo(mailbox)}, {"safepassword", pay}}));
    expectAccepted(demo("user/safepassword/sendesafepsdmailcode", {{"email", mailbox}}));
    expectAccepted(demo("user/safepassword/emailupdate", {{"safepsssword", reset}, {"verification", codeTo(mailbox)}}));
    expectAccepted(demo("user/safepassword/verifysafepsd", {{"safepassword", reset}}));
}

TEST(AccountRoutes, AnAddressIsBoundOnlyWithItsOwnCodeAndOnlyOnce)
{
    const User a = registerUserWithPayPassword();
    const User b = registerUserWithPayPassword();
    const QString email = freshEmail();
    expectRefused(call(QStringLiteral("user/sendemailcode"), a.with({{"email", "not-an-address"}})),
                  "请输入正确的邮箱地址");
    ASSERT_TRUE(call(QStringLiteral("user/sendemailcode"), b.with({{"email", email}}))["result"].boolValue());
    // The code was sent for b's account: it proves nothing for a.
    expectRefused(call(QStringLiteral("user/emailadd"),
                       a.with({{"email", email}, {"verification", codeSentTo(email)}, {"safepassword", kPayPassword}})),
                  "请先获取验证码");
    const Value bound =
        call(QStringLiteral("user/emailadd"),
             b.with({{"email", email}, {"verification", codeSentTo(email)}, {"safepassword", kPayPassword}}));
    ASSERT_TRUE(bound["result"].boolValue()) << bound.toJson().constData();
    EXPECT_EQ(bound["data"]["email"].toString(), email);
    expectRefused(call(QStringLiteral("user/sendemailcode"), a.with({{"email", email}})), "该邮箱已被其他账号绑定");
}

TEST(AccountRoutes, ProfileUpdateKeepsItsRulesAndThePhone)
{
    const User user = registerUser();
    const Value good = user.with({{"nickname", QStringLiteral("看房小能手")},
                                  {"realname", QStringLiteral("刘洋")},
                                  {"sex", "0"},
                                  {"phonenum", user.tel},
                                  {"idnumber", "11010519491231002x"},
                                  {"address", QStringLiteral("成都市锦江区东大街下东大街段99号")}});
    const Value saved = call(QStringLiteral("user/update"), good);
    ASSERT_TRUE(saved["result"].boolValue()) << saved.toJson().constData();
    EXPECT_EQ(saved["data"]["nickname"].toString(), QStringLiteral("看房小能手"));
    EXPECT_EQ(saved["data"]["sex"].integerValue(), 0);
    EXPECT_EQ(saved["data"]["idnumber"].toString(), QStringLiteral("11010519491231002X"));
    const Value read = call(QStringLiteral("user/userinfo"), user.with({{"userid", user.userid}}));
    EXPECT_EQ(read["data"], saved["data"]);

    struct Case {
        const char* key;
        Value value;
        const char* message;
    };
    const Case cases[] = {
        {"nickname", QString(21, u'名'), "昵称不能超过20个字"},
        {"sex", "2", "请选择性别"},
        {"sex", "", "请选择性别"},
        {"idnumber", "110105194912310021", "身份证号码不正确"},  // wrong check digit
        {"idnumber", "11010519491331002X", "身份证号码不正确"},  // no 13th month
        {"phonenum", "13800000000", "手机号码不能在此修改"},
        {"address", QString(101, u'路'), "地址不能超过100个字"},
    };
    for (const Case& c : cases) {
        Value params = good.mutableDeepCopy();
        params.set(QString::fromLatin1(c.key), c.value);
        expectRefused(call(QStringLiteral("user/update"), params), c.message);
    }
    EXPECT_EQ(call(QStringLiteral("user/userinfo"), user.with())["data"], saved["data"]) << "nothing refused was kept";
    expectRefused(call(QStringLiteral("user/userinfo"), user.with({{"userid", 10001}})), "无权查看该用户的信息");
}

TEST(AccountRoutes, CashAccountAndInvitationCode)
{
    const User user = registerUserWithPayPassword();
    const User inviter = registerUser();
    expectRefused(call(QStringLiteral("user/setcashaccount"),
                       user.with({{"cashaccount", "6222 0000"}, {"safepassword", kPayPassword}})),
                  "请输入正确的支付宝账号（手机号或邮箱）");
    const Value cash = call(QStringLiteral("user/setcashaccount"),
                            user.with({{"cashaccount", user.tel}, {"safepassword", kPayPassword}}));
    ASSERT_TRUE(cash["result"].boolValue());
    EXPECT_EQ(cash["data"]["cashaccount"].toString(), user.tel);

    struct Case {
        Value inviterTel;
        Value code;
        const char* message;
    };
    const Case refused[] = {
        {user.tel, "", "请输入邀请码"},
        {user.tel, QString::number(user.userid), "不能填写自己的邀请码"},
        {user.tel, user.tel, "不能填写自己的邀请码"},
        {user.tel, "99999999", "邀请码不存在"},
        {inviter.tel, QString::number(inviter.userid), "邀请人手机号与账号不一致"},
    };
    for (const Case& c : refused) {
        expectRefused(
            call(QStringLiteral("user/addinvitees"), user.with({{"inviter", c.inviterTel}, {"invitees", c.code}})),
            c.message);
    }
    const Value accepted =
        call(QStringLiteral("user/addinvitees"), user.with({{"inviter", user.tel}, {"invitees", inviter.tel}}));
    ASSERT_TRUE(accepted["result"].boolValue()) << accepted.toJson().constData();
    EXPECT_EQ(accepted["data"]["invitees"].toString(), QString::number(inviter.userid));
    expectRefused(call(QStringLiteral("user/addinvitees"),
                       user.with({{"inviter", user.tel}, {"invitees", QString::number(inviter.userid)}})),
                  "您已填写过邀请码");
}

TEST(AccountRoutes, PushRegistrationBelongsToTheSignedInUser)
{
    const User user = registerUser();
    const User other = registerUser();
    const QString pushcode = QStringLiteral("rid-") + user.tel;
    const Value upload = user.with({{"pushcode", pushcode},
                                    {"userid", user.userid},
                                    {"apptype", 2},
                                    {"gps", ""},
                                    {"mobilebrand", ""},
                                    {"version", "2.0"},
                                    {"websitecode", "9"},
                                    {"device", "ios"}});
    ASSERT_TRUE(call(QStringLiteral("user/userinfoadd"), upload)["result"].boolValue());
    Value params = upload.mutableDeepCopy();
    params.set(QStringLiteral("userid"), other.userid);
    expectRefused(call(QStringLiteral("user/userinfoadd"), params), "登录已失效，请重新登录");
    params.set(QStringLiteral("userid"), 99999999);
    expectRefused(call(QStringLiteral("user/userinfoadd"), params), "用户不存在");
    params = upload.mutableDeepCopy();
    params.set(QStringLiteral("pushcode"), QString());
    expectRefused(call(QStringLiteral("user/userinfoadd"), params), "推送标识不正确");

    SQLite::Database db(QDir(SampleServer::shared().dataDirectory()).filePath(QStringLiteral("quvan.db")).toStdString(),
                        SQLite::OPEN_READONLY);
    SQLite::Statement row(db, "SELECT userid, apptype, device, version FROM push_registrations WHERE pushcode = ?");
    row.bind(1, pushcode.toStdString());
    ASSERT_TRUE(row.executeStep());
    EXPECT_EQ(row.getColumn(0).getInt64(), user.userid);
    EXPECT_EQ(row.getColumn(1).getInt(), 2);
    EXPECT_EQ(row.getColumn(2).getString(), "ios");
    EXPECT_EQ(row.getColumn(3).getString(), "2.0");
    row.reset();

    // Signing out ends the device's registration: another account's sign-out naming it does not,
    // the account's own does.
    const auto registered = [&] {
        row.reset();
        return row.executeStep();
    };
    ASSERT_TRUE(call(QStringLiteral("user/loginout"), other.with({{"pushcode", pushcode}}))["result"].boolValue());
    EXPECT_TRUE(registered());
    ASSERT_TRUE(
        call(QStringLiteral("user/loginout"), user.with({{"pushcode", pushcode}, {"userid", user.userid}}))["result"]
            .boolValue());
    EXPECT_FALSE(registered());
}

TEST(AccountRoutes, CredentialsOrTheSessionNameTheAccount)
{
    const User user = registerUser();
    expectRefused(call(QStringLiteral("user/userinfo"), Value::dictionary()), "请先登录");
    expectRefused(call(QStringLiteral("user/userinfo"),
                       Value::dictionary({{"username", user.tel}, {"password", appPasswordHash("nope")}})),
                  "登录已失效，请重新登录");

    const Value signedIn = signIn(user.tel, user.password);
    ASSERT_TRUE(signedIn["result"].boolValue());
    const QString session = signedIn["usercod"].toString();
    const Value bySession = call(QStringLiteral("user/userinfo"), Value::dictionary(), session);
    EXPECT_EQ(bySession["data"]["userid"].integerValue(), user.userid);
    ASSERT_TRUE(call(QStringLiteral("user/loginout"), Value::dictionary(), bySession["usercod"].toString())["result"]
                    .boolValue());
    expectRefused(call(QStringLiteral("user/userinfo"), Value::dictionary(), session), "请先登录");
}

TEST(AccountRoutes, HostileInputIsRefusedNotCrashed)
{
    const char* const paths[] = {
        "user/verification",
        "user/register",
        "user/password/verification",
        "user/password/update",
        "user/updatepsd",
        "user/sendemailcode",
        "user/emailadd",
        "user/setcashaccount",
        "user/userinfo",
        "user/update",
        "user/userinfoadd",
        "user/addinvitees",
        "user/updatesafepsd",
        "user/safepassword/verifysafepsd",
        "user/safepassword/safepsdverification",
        "user/safepassword/sendesafepsdmailcode",
        "user/safepassword/update",
        "user/safepassword/emailupdate",
    };
    const QString huge(100000, u'9');
    const Value inputs[] = {
        Value::dictionary(),
        Value::dictionary({{"username", "demo' OR '1'='1"}, {"password", "' OR 1=1 --"}, {"tel", "1380000000' --"}}),
        Value::dictionary({{"username", huge}, {"password", huge}, {"tel", huge}, {"email", huge}, {"userid", huge}}),
        Value::dictionary({{"username", Value::dictionary({{"a", "b"}})},
                           {"tel", Value::array({"13800000000"})},
                           {"userid", Value::array({"1"})}}),
        Value::dictionary({{"tel", QStringLiteral("１３８００００００００")}, {"userid", "-1"}, {"sex", "1e9"}}),
    };
    for (const char* path : paths) {
        for (const Value& params : inputs) {
            const HttpResult result = post(QString::fromLatin1(path), params);
            EXPECT_EQ(result.status, 200) << path;
            const Value reply = result.json();
            EXPECT_FALSE(reply["result"].boolValue()) << path << " " << params.toJson().left(200).constData();
            EXPECT_FALSE(reply["message"].toString().isEmpty()) << path;
        }
    }
    EXPECT_TRUE(signIn(QStringLiteral("demo"), appPasswordHash(QStringLiteral("123456")))["result"].boolValue());
}

// ---- Stored passwords and attempt limits ----

namespace {

QString storedPasswordOf(qint64 userid, const char* column = "password")
{
    SQLite::Database db(
        QDir(SampleServer::shared().dataDirectory()).filePath(QStringLiteral("quvan.db")).toStdString());
    SQLite::Statement find(db, std::string("SELECT ") + column + " FROM users WHERE userid = ?");
    find.bind(1, static_cast<int64_t>(userid));
    return find.executeStep() ? QString::fromStdString(find.getColumn(0).getString()) : QString();
}

// A six-digit code that is not `code`, one for each `guess`.
QString wrongCode(const QString& code, int guess)
{
    const QString text = QStringLiteral("%1").arg(guess + 1, 6, 10, QLatin1Char('0'));
    return text == code ? QStringLiteral("%1").arg(guess + 500000) : text;
}

// One kind of secret that is guessed at: how to make an account that has one, to guess wrong
// (each `guess` a different text) and to send the right one, from an address.
struct Guessing {
    const char* name;
    int freeFailures;
    QString wrongMessage;
    QString waitPrefix;
    std::function<User()> make;
    std::function<Value(const User&, int guess, const QString& from)> wrong;
    std::function<Value(const User&, const QString& from)> right;
};

std::vector<Guessing> guessings()
{
    return {
        {"password", 5, QStringLiteral("用户名或密码错误"), QStringLiteral("密码错误次数过多"), registerUser,
         [](const User& user, int guess, const QString& from) {
             return apiFrom(from, QStringLiteral("user/login"),
                            Value::dictionary({{"username", user.tel},
                                               {"password", appPasswordHash(QStringLiteral("guess%1").arg(guess))}}));
         },
         [](const User& user, const QString& from) {
             return apiFrom(from, QStringLiteral("user/login"),
                            Value::dictionary({{"username", user.tel}, {"password", user.password}}));
         }},
        // Password recovery codes. A code dies after five tries, so every fifth guess is at a new
        // one (a minute later, as a new code waits that long), asked for by the owner elsewhere.
        {"code", 10, QStringLiteral("验证码错误"), QStringLiteral("验证码错误次数过多"), registerUser,
         [](const User& user, int guess, const QString& from) {
             if (guess % 5 == 0) {
                 if (guess > 0)
                     SampleServer::shared().advanceClock(61);
                 EXPECT_TRUE(apiFrom(freshAddress(), QStringLiteral("user/password/verification"),
                                     Value::dictionary({{"tel", user.tel}}))["result"]
                                 .boolValue());
             }
             return apiFrom(from, QStringLiteral("user/password/update"),
                            Value::dictionary({{"username", user.tel},
                                               {"password", user.password},
                                               {"verification", wrongCode(codeSentTo(user.tel), guess)}}));
         },
         [](const User& user, const QString& from) {
             // A new code when one may be had; else the newest.
             apiFrom(freshAddress(), QStringLiteral("user/password/verification"),
                     Value::dictionary({{"tel", user.tel}}));
             return apiFrom(
                 from, QStringLiteral("user/password/update"),
                 Value::dictionary(
                     {{"username", user.tel}, {"password", user.password}, {"verification", codeSentTo(user.tel)}}));
         }},
    };
}

QString waitMessage(const Guessing& kind, const char* span)
{
    return kind.waitPrefix + QStringLiteral("，请") + QString::fromUtf8(span) + QStringLiteral("后再试");
}

// A refusal while a wait of a minute runs that began a moment ago: the server counts it down on
// its own clock, which runs on, so a second or more later it says how many seconds are left.
void expectWaitOfAMinute(const Value& reply, const Guessing& kind)
{
    static const QRegularExpression left(QStringLiteral("^，请(1分钟|[1-5]?[0-9]秒)后再试$"));
    expectRefused(reply);
    const QString message = reply["message"].toString();
    EXPECT_TRUE(message.startsWith(kind.waitPrefix) && left.match(message.mid(kind.waitPrefix.size())).hasMatch())
        << message.toStdString();
}

}  // namespace

TEST(Passwords, TheStoredValueIsASaltedHashThatDoesNotSignIn)
{
    const User first = registerUser();
    const User second = registerUser();  // the same password
    const QString stored = storedPasswordOf(first.userid);
    EXPECT_TRUE(stored.startsWith(QStringLiteral("$argon2id$"))) << stored.toStdString();
    EXPECT_FALSE(stored.contains(first.password));
    EXPECT_NE(stored, storedPasswordOf(second.userid));
    const QString address = freshAddress();
    for (const QString& copied : {stored, stored.mid(stored.lastIndexOf(u'$') + 1)})
        expectRefused(apiFrom(address, QStringLiteral("user/login"),
                              Value::dictionary({{"username", first.tel}, {"password", copied}})),
                      "用户名或密码错误");
    EXPECT_TRUE(apiFrom(address, QStringLiteral("user/login"), first.with())["result"].boolValue());

    const User payer = registerUserWithPayPassword();
    const QString pay = storedPasswordOf(payer.userid, "safepassword");
    EXPECT_TRUE(pay.startsWith(QStringLiteral("$argon2id$"))) << pay.toStdString();
    EXPECT_FALSE(pay.contains(kPayPassword));
    expectRefused(call(QStringLiteral("user/safepassword/verifysafepsd"), payer.with({{"safepassword", pay}})),
                  "安全密码错误");
}

// Per account and source: past the free failures each one makes the source wait before its next
// attempt at the account, twice as long as the last; the right text from there waits too, and
// works once the wait is over.
TEST(Passwords, FailuresMakeTheSourceWaitLongerEachTime)
{
    for (const Guessing& kind : guessings()) {
        SCOPED_TRACE(kind.name);
        const User user = kind.make();
        const QString address = freshAddress();
        for (int guess = 0; guess + 1 < kind.freeFailures; ++guess)
            expectRefused(kind.wrong(user, guess, address), kind.wrongMessage);
        expectRefused(kind.wrong(user, kind.freeFailures - 1, address), waitMessage(kind, "1分钟"));
        expectWaitOfAMinute(kind.right(user, address), kind);

        SampleServer::shared().advanceClock(61);
        expectRefused(kind.wrong(user, kind.freeFailures, address), waitMessage(kind, "2分钟"));
        SampleServer::shared().advanceClock(61);
        const Value stillWaiting = kind.right(user, address);
        expectRefused(stillWaiting);
        EXPECT_TRUE(stillWaiting["message"].toString().startsWith(kind.waitPrefix)) << stillWaiting.toJson().data();
        SampleServer::shared().advanceClock(60);
        const Value accepted = kind.right(user, address);
        EXPECT_TRUE(accepted["result"].boolValue()) << accepted.toJson().data();
    }
}

// Per address: guesses spread over many accounts make the address wait, not the accounts: a wait
// it was told of holds for any account it tries next, guessed at before or not, until it is over.
// The owner of an account guessed at signs in from elsewhere.
TEST(Passwords, FailuresAtManyAccountsMakeTheAddressWait)
{
    const auto expectWaiting = [](const Value& reply, const Guessing& kind) {
        expectRefused(reply);
        EXPECT_TRUE(reply["message"].toString().startsWith(kind.waitPrefix)) << reply.toJson().constData();
    };
    for (const Guessing& kind : guessings()) {
        SCOPED_TRACE(kind.name);
        const QString address = freshAddress();
        const int perAccount = 4;  // fewer than any account's free failures
        std::vector<User> guessed;
        for (int account = 0; account < 5; ++account) {
            guessed.push_back(kind.make());
            for (int guess = 0; guess < perAccount; ++guess) {
                const Value refused = kind.wrong(guessed.back(), guess, address);
                expectRefused(refused,
                              account == 4 && guess == perAccount - 1 ? waitMessage(kind, "1分钟") : kind.wrongMessage);
            }
        }
        const User& owner = guessed.front();
        expectWaitOfAMinute(kind.right(owner, address), kind);
        EXPECT_TRUE(kind.right(owner, freshAddress())["result"].boolValue());

        const User next = kind.make();
        expectWaiting(kind.right(next, address), kind);
        SampleServer::shared().advanceClock(61);
        expectRefused(kind.wrong(next, 0, address), waitMessage(kind, "2分钟"));
        expectWaiting(kind.right(next, address), kind);

        SampleServer::shared().advanceClock(121);
        EXPECT_TRUE(kind.right(next, address)["result"].boolValue());
        EXPECT_TRUE(kind.right(kind.make(), address)["result"].boolValue());
    }
}

// The same wrong text again is not a new guess (an app still sending an old password), and the
// credentials that any endpoint takes count as the sign-in's.
TEST(Passwords, OnlyNewGuessesCountAndEveryEndpointCounts)
{
    const User user = registerUser();
    const QString old = user.password;
    const QString next = appPasswordHash(QStringLiteral("newer123"));
    ASSERT_TRUE(
        call(QStringLiteral("user/updatepsd"), user.with({{"oldpassword", old}, {"newpassword", next}}))["result"]
            .boolValue());
    const QString address = freshAddress();
    for (int request = 0; request < 12; ++request)
        expectRefused(apiFrom(address, QStringLiteral("user/userinfo"), user.with()), "登录已失效，请重新登录");
    for (int guess = 1; guess <= 3; ++guess)
        expectRefused(apiFrom(address, QStringLiteral("user/userinfo"),
                              Value::dictionary({{"username", user.tel},
                                                 {"password", appPasswordHash(QStringLiteral("g%1").arg(guess))}})),
                      "登录已失效，请重新登录");
    expectRefused(apiFrom(address, QStringLiteral("user/login"),
                          Value::dictionary({{"username", user.tel}, {"password", appPasswordHash("g4")}})),
                  "密码错误次数过多，请1分钟后再试");
    SampleServer::shared().advanceClock(61);
    EXPECT_TRUE(apiFrom(address, QStringLiteral("user/login"),
                        Value::dictionary({{"username", user.tel}, {"password", next}}))["result"]
                    .boolValue());
}

namespace {

Value signInFrom(const QString& from, const User& user, const QString& session = QString(),
                 const QString& root = QString())
{
    return apiFrom(from, QStringLiteral("user/login"), user.with(), session, root);
}

Value guessFrom(const QString& from, const User& user, int guess, const QString& root = QString())
{
    return apiFrom(from, QStringLiteral("user/login"),
                   Value::dictionary(
                       {{"username", user.tel}, {"password", appPasswordHash(QStringLiteral("guess%1").arg(guess))}}),
                   QString(), root);
}

void expectPasswordWait(const Value& reply)
{
    expectRefused(reply);
    EXPECT_TRUE(reply["message"].toString().startsWith(QStringLiteral("密码错误次数过多"))) << reply.toJson().data();
}

}  // namespace

// Guessing keeps no owner out. A stranger's guesses from one address make that address wait, and
// nobody else: the owner signs in from home, from the phone (its session) anywhere, and from a
// new address. Guesses from many addresses make the account wait for sources that never signed in
// to it, while the owner's address and phone still sign in. A guesser behind the owner's address
// waits for its own failures there, and the owner's phone, counted apart, does not.
TEST(Passwords, GuessingHoldsBackTheGuesserNotTheOwner)
{
    const User owner = registerUser();
    const QString home = freshAddress();
    const Value first = signInFrom(home, owner);
    ASSERT_TRUE(first["result"].boolValue()) << first.toJson().constData();
    // The phone's session: each sign-in on it starts a new one, on the same device.
    QString phone = first["usercod"].toString();

    const QString stranger = freshAddress();
    for (int guess = 0; guess < 13; ++guess) {
        SCOPED_TRACE(guess);
        const Value refused = guessFrom(stranger, owner, guess);
        if (guess < 4)
            expectRefused(refused, "用户名或密码错误");
        else
            expectPasswordWait(refused);
    }
    expectPasswordWait(signInFrom(stranger, owner));
    expectAccepted(signInFrom(home, owner));
    const Value onPhone = signInFrom(freshAddress(), owner, phone);
    expectAccepted(onPhone);
    phone = onPhone["usercod"].toString();
    expectAccepted(signInFrom(freshAddress(), owner));

    // Four guesses from each of five addresses: none of them waits on its own, the account does.
    for (int address = 0; address < 5; ++address) {
        const QString from = freshAddress();
        for (int guess = 0; guess < 4; ++guess) {
            const Value refused = guessFrom(from, owner, 100 + address * 4 + guess);
            if (address == 4 && guess == 3)
                expectRefused(refused, "密码错误次数过多，请1分钟后再试");
            else
                expectRefused(refused, "用户名或密码错误");
        }
    }
    expectPasswordWait(signInFrom(freshAddress(), owner));
    for (int guess = 0; guess < 5; ++guess)
        expectRefused(guessFrom(home, owner, 200 + guess));
    expectPasswordWait(signInFrom(home, owner));
    expectAccepted(signInFrom(home, owner, phone));
}

// What holds guessing back is kept with the data: a server started again on the same folder still
// knows the owner's address and phone, and still makes the stranger wait.
TEST(Passwords, ARestartKeepsTheWaitsAndTheKnownSources)
{
    QTemporaryDir data;
    copySharedData(data.path());
    const QStringList hooks{QStringLiteral("--test-hooks")};
    auto server = std::make_unique<ServerProcess>(data.path(), hooks);
    ASSERT_TRUE(server->isRunning());
    const User owner{QStringLiteral("buyer01"), appPasswordHash(QStringLiteral("123456"))};
    const QString home = freshAddress();
    const Value first = signInFrom(home, owner, QString(), server->root());
    ASSERT_TRUE(first["result"].boolValue()) << first.toJson().constData();
    QString phone = first["usercod"].toString();

    server = std::make_unique<ServerProcess>(data.path(), hooks);
    ASSERT_TRUE(server->isRunning());
    // Thirteen guesses, each past the free five sent once the last wait is over, so that all of
    // them count: the waits double up to a quarter of an hour.
    const QString stranger = freshAddress();
    for (int guess = 0; guess < 13; ++guess) {
        SCOPED_TRACE(guess);
        const Value refused = guessFrom(stranger, owner, guess, server->root());
        if (guess < 4) {
            expectRefused(refused, "用户名或密码错误");
            continue;
        }
        const int minutes = std::min(15, 1 << (guess - 4));
        expectRefused(refused, QStringLiteral("密码错误次数过多，请%1分钟后再试").arg(minutes));
        if (guess < 12)
            advanceClock(minutes * 60 + 1, server->root());
    }
    const auto ownerSignsIn = [&] {
        expectAccepted(signInFrom(home, owner, QString(), server->root()));
        const Value onPhone = signInFrom(freshAddress(), owner, phone, server->root());
        expectAccepted(onPhone);
        phone = onPhone["usercod"].toString();
    };
    ownerSignsIn();

    server = std::make_unique<ServerProcess>(data.path(), hooks);
    ASSERT_TRUE(server->isRunning());
    expectPasswordWait(signInFrom(stranger, owner, QString(), server->root()));
    ownerSignsIn();
}

// One password tried at name after name from one address, known names and unknown alike, as a
// sprayer does: the address is held back after its free failures, and the account whose password
// it was does not sign in from there while the wait it was told of lasts.
TEST(Passwords, ASprayOfOnePasswordOverManyNamesIsHeldBack)
{
    const User owner = registerUser();  // kPassword is the sprayed one
    const QString sprayer = freshAddress();
    int checked = 0;
    QString told;
    for (int name = 0; name < 60 && told.isEmpty(); ++name) {
        const Value reply =
            apiFrom(sprayer, QStringLiteral("user/login"),
                    Value::dictionary({{"username", QStringLiteral("nobody%1x").arg(name)}, {"password", kPassword}}));
        expectRefused(reply);
        if (reply["message"].toString() == QStringLiteral("用户名或密码错误"))
            ++checked;
        else
            told = reply["message"].toString();
    }
    EXPECT_LT(checked, AttemptLimits::kFreeForAddress) << "the address waits after its free failures";
    ASSERT_EQ(told, QStringLiteral("密码错误次数过多，请1分钟后再试"));
    expectPasswordWait(signInFrom(sprayer, owner));
    SampleServer::shared().advanceClock(30);
    expectPasswordWait(signInFrom(sprayer, owner));
    SampleServer::shared().advanceClock(31);
    expectAccepted(signInFrom(sprayer, owner));
}

// Wrong pay passwords are the account's, whoever sends them: a run of fresh sign-ins gets no new
// guesses. A few wrong in a row hold every pay password of the account back, the owner's right one
// too, until the owner sets a new one with the phone's code.
TEST(Passwords, WrongPayPasswordsHoldTheAccountWhateverSignsIn)
{
    const User owner = registerUserWithPayPassword();
    const QString phone = signInFrom(freshAddress(), owner)["usercod"].toString();
    const auto verify = [](const QString& session, const QString& payPassword) {
        return apiFrom(freshAddress(), QStringLiteral("user/safepassword/verifysafepsd"),
                       params({{"safepassword", payPassword}}), session);
    };
    const QString hold = QStringLiteral("安全密码错误次数过多");
    int guess = 0;
    for (int signIns = 0; signIns < 4; ++signIns) {
        const QString guesser = signInFrom(freshAddress(), owner)["usercod"].toString();
        for (int n = 0; n < 5; ++n, ++guess) {
            SCOPED_TRACE(guess);
            const Value refused = verify(guesser, appPasswordHash(QStringLiteral("%1").arg(200000 + guess)));
            expectRefused(refused);
            if (guess + 1 < AttemptLimits::kFreePayPasswords)
                EXPECT_EQ(refused["message"].toString(), "安全密码错误");
            else
                EXPECT_TRUE(refused["message"].toString().startsWith(hold)) << refused.toJson().constData();
        }
    }
    const Value held = verify(phone, kPayPassword);
    expectRefused(held);
    EXPECT_EQ(held["message"].toString(), hold + QStringLiteral("，请24小时后再试，或通过手机验证码重设安全密码"));
    expectRefused(apiFrom(freshAddress(), QStringLiteral("user/setcashaccount"),
                          params({{"cashaccount", owner.tel}, {"safepassword", kPayPassword}}), phone));

    // The phone's code lets the owner on.
    SampleServer::shared().advanceClock(VerificationCodes::kResendSeconds + 1);
    expectAccepted(apiFrom(freshAddress(), QStringLiteral("user/safepassword/safepsdverification"),
                           params({{"tel", owner.tel}}), phone));
    const QString renewed = appPasswordHash(QStringLiteral("864213"));
    expectAccepted(apiFrom(freshAddress(), QStringLiteral("user/safepassword/update"),
                           params({{"newsafepsd", renewed}, {"verification", codeSentTo(owner.tel)}}), phone));
    expectAccepted(verify(phone, renewed));
    expectAccepted(apiFrom(freshAddress(), QStringLiteral("user/setcashaccount"),
                           params({{"cashaccount", owner.tel}, {"safepassword", renewed}}), phone));
}

// The owner's phone stays known however often whoever has the password signs in elsewhere: signed
// out and back on a new network while strangers' guesses hold the account, it signs in.
TEST(Passwords, ARunOfSignInsPushesNoneOfTheOwnersDevicesOut)
{
    const User owner = registerUser();
    const Value onPhone = signInFrom(freshAddress(), owner);
    const Value signedOut =
        apiFrom(freshAddress(), QStringLiteral("user/loginout"), params({}), onPhone["usercod"].toString());
    expectAccepted(signedOut);
    const QString phone = signedOut["usercod"].toString();
    for (int n = 0; n < 2 * AttemptLimits::kKnownPerAccount; ++n)
        expectAccepted(signInFrom(freshAddress(), owner));
    for (int address = 0; address < 5; ++address) {
        const QString from = freshAddress();
        for (int guess = 0; guess < 4; ++guess)
            expectRefused(guessFrom(from, owner, 300 + address * 4 + guess));
    }
    expectPasswordWait(signInFrom(freshAddress(), owner));
    expectAccepted(signInFrom(freshAddress(), owner, phone));
}

// A password changed or reset signs every other session of the account out; the one that changed
// it stays. So does a new pay password.
TEST(AccountRoutes, ANewPasswordSignsOutEveryOtherSession)
{
    const auto reads = [](const QString& session) {
        return call(QStringLiteral("user/userinfo"), Value::dictionary(), session)["result"].boolValue();
    };
    struct Change {
        const char* name;
        bool changerStays;
        std::function<Value(const User&, const QString& changer)> run;
    };
    const Change changes[] = {
        {"password changed", true,
         [](const User& user, const QString& changer) {
             return call(QStringLiteral("user/updatepsd"),
                         params({{"oldpassword", user.password}, {"newpassword", appPasswordHash("changed33")}}),
                         changer);
         }},
        {"password reset by code", false,
         [](const User& user, const QString&) {
             EXPECT_TRUE(apiFrom(freshAddress(), QStringLiteral("user/password/verification"),
                                 params({{"tel", user.tel}}))["result"]
                             .boolValue());
             return call(QStringLiteral("user/password/update"),
                         params({{"username", user.tel},
                                 {"password", appPasswordHash("recovered3")},
                                 {"verification", codeSentTo(user.tel)}}));
         }},
        {"pay password changed", true,
         [](const User&, const QString& changer) {
             return call(QStringLiteral("user/updatesafepsd"),
                         params({{"oldsafepsd", kPayPassword}, {"newsafepsd", appPasswordHash("975310")}}), changer);
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        const User user = registerUserWithPayPassword();
        const QString changer = signIn(user.tel, user.password)["usercod"].toString();
        const QString other = signIn(user.tel, user.password)["usercod"].toString();
        ASSERT_TRUE(reads(changer) && reads(other));
        expectAccepted(change.run(user, changer));
        EXPECT_FALSE(reads(other));
        EXPECT_EQ(reads(changer), change.changerStays);
    }
}

// Nobody else spends the codes an owner needs. Strangers asking for an owner's code get a few
// each and leave a reserve, which the owner's known address and signed-in session still draw on; a
// number with no account yet gets a few from each address. The way out of an account-wide hold
// is the phone's code: the owner on a new network resets the password and signs in.
TEST(AccountRoutes, StrangersSpendNoneOfTheOwnersCodes)
{
    const User owner = registerUser();
    const QString home = freshAddress();
    const QString phone = signInFrom(home, owner)["usercod"].toString();
    const auto askReset = [&](const QString& from) {
        SampleServer::shared().advanceClock(VerificationCodes::kResendSeconds + 1);
        return apiFrom(from, QStringLiteral("user/password/verification"), params({{"tel", owner.tel}}));
    };
    int strangersGot = 0;
    for (int stranger = 0; stranger < 4; ++stranger) {
        const QString from = freshAddress();
        int got = 0;
        for (int ask = 0; ask < 5; ++ask)
            got += askReset(from)["result"].boolValue() ? 1 : 0;
        EXPECT_LE(got, VerificationCodes::kMostPerStranger);
        strangersGot += got;
    }
    EXPECT_LE(strangersGot, VerificationCodes::kMostPerDay - VerificationCodes::kOwnersReserve);
    expectAccepted(askReset(home));
    SampleServer::shared().advanceClock(VerificationCodes::kResendSeconds + 1);
    expectAccepted(apiFrom(freshAddress(), QStringLiteral("user/safepassword/safepsdverification"),
                           params({{"tel", owner.tel}}), phone));

    // Registration: an address gets a few codes for one number, another address still gets one.
    const QString tel = freshTel();
    const QString asker = freshAddress();
    for (int ask = 0; ask < VerificationCodes::kMostPerStranger; ++ask) {
        SampleServer::shared().advanceClock(VerificationCodes::kResendSeconds + 1);
        expectAccepted(apiFrom(asker, QStringLiteral("user/verification"), params({{"tel", tel}})));
    }
    SampleServer::shared().advanceClock(VerificationCodes::kResendSeconds + 1);
    expectRefused(apiFrom(asker, QStringLiteral("user/verification"), params({{"tel", tel}})),
                  "该手机号今天获取验证码的次数已达上限，请明天再试");
    expectAccepted(apiFrom(freshAddress(), QStringLiteral("user/verification"), params({{"tel", tel}})));

    // Strangers' guesses hold the account for sources it does not know; the phone's code does not wait.
    const User held = registerUser();
    for (int address = 0; address < 5; ++address) {
        const QString from = freshAddress();
        for (int guess = 0; guess < 4; ++guess)
            expectRefused(guessFrom(from, held, 400 + address * 4 + guess));
    }
    const QString newNetwork = freshAddress();
    expectPasswordWait(signInFrom(newNetwork, held));
    SampleServer::shared().advanceClock(VerificationCodes::kResendSeconds + 1);
    expectAccepted(apiFrom(newNetwork, QStringLiteral("user/password/verification"), params({{"tel", held.tel}})));
    const QString recovered = appPasswordHash(QStringLiteral("recovered9"));
    expectAccepted(
        apiFrom(newNetwork, QStringLiteral("user/password/update"),
                params({{"username", held.tel}, {"password", recovered}, {"verification", codeSentTo(held.tel)}})));
    expectAccepted(signInFrom(newNetwork, User{held.tel, recovered}));
}

// The owner takes the account back, by the phone's code (on a new phone, at an address where a
// sprayer keeps everyone else waiting) or by changing the password with the old one. The thief who
// had the password is signed out and is a stranger from then on, by its address and by its device
// alike: it gets a stranger's share of the phone's codes and no more. The owner's app signs in with
// the new password at once.
TEST(AccountRoutes, TakingTheAccountBackEndsTheThiefsStanding)
{
    struct TakeBack {
        const char* name;
        // The owner's new credentials and the session code its app goes on with.
        std::function<std::pair<User, QString>(const User&)> run;
    };
    const TakeBack ways[] = {
        {"reset by the phone's code",
         [](const User& owner) {
             const QString sprayed = freshAddress();
             EXPECT_TRUE(sprayUntilHeld(sprayed).startsWith(QStringLiteral("密码错误次数过多")));
             expectPasswordWait(signInFrom(sprayed, owner));
             expectAccepted(
                 apiFrom(sprayed, QStringLiteral("user/password/verification"), params({{"tel", owner.tel}})));
             const User renewed{owner.tel, appPasswordHash(QStringLiteral("takenback1")), owner.userid};
             const Value reset = apiFrom(sprayed, QStringLiteral("user/password/update"),
                                         params({{"username", owner.tel},
                                                 {"password", renewed.password},
                                                 {"verification", codeSentTo(owner.tel)}}));
             expectAccepted(reset);
             const Value in = signInFrom(sprayed, renewed, reset["usercod"].toString());
             expectAccepted(in);
             return std::make_pair(renewed, in["usercod"].toString());
         }},
        {"password changed with the old one",
         [](const User& owner) {
             const QString home = freshAddress();
             const QString session = signInFrom(home, owner)["usercod"].toString();
             const User renewed{owner.tel, appPasswordHash(QStringLiteral("takenback2")), owner.userid};
             const Value changed =
                 apiFrom(home, QStringLiteral("user/updatepsd"),
                         params({{"oldpassword", owner.password}, {"newpassword", renewed.password}}), session);
             expectAccepted(changed);
             return std::make_pair(renewed, changed["usercod"].toString());
         }},
    };
    for (const TakeBack& way : ways) {
        SCOPED_TRACE(way.name);
        const User owner = registerUser();
        const QString thiefAt = freshAddress();
        const QString thief = signInFrom(thiefAt, owner)["usercod"].toString();
        ASSERT_FALSE(thief.isEmpty());
        const auto [renewed, ownersApp] = way.run(owner);
        expectAccepted(call(QStringLiteral("user/userinfo"), Value::dictionary(), ownersApp));
        expectRefused(call(QStringLiteral("user/userinfo"), Value::dictionary(), thief));

        int got = 0;
        for (int ask = 0; ask < VerificationCodes::kMostPerDay; ++ask) {
            SampleServer::shared().advanceClock(VerificationCodes::kResendSeconds + 1);
            got += apiFrom(thiefAt, QStringLiteral("user/password/verification"), params({{"tel", owner.tel}}),
                           thief)["result"]
                       .boolValue()
                ? 1
                : 0;
        }
        EXPECT_EQ(got, VerificationCodes::kMostPerStranger);
    }
}

// Whoever has only the password, on a device of its own, spends no more than the password's share
// of the phone's codes. Its wrong pay passwords hold payment and its password change signs the
// owner's phone out, but the phone's own device (the one that registered) still gets the day's
// last codes: it takes the account back and ends the pay hold the same day.
TEST(AccountRoutes, OnlyThePhonesOwnDeviceSpendsItsLastCodes)
{
    const QString phoneAt = freshAddress();
    const QString tel = freshTel();
    expectAccepted(apiFrom(phoneAt, QStringLiteral("user/verification"), params({{"tel", tel}})));
    const Value registered =
        apiFrom(phoneAt, QStringLiteral("user/register"),
                params({{"username", tel}, {"password", kPassword}, {"verification", codeSentTo(tel)}}));
    expectAccepted(registered);
    const User owner{tel, kPassword, registered["data"]["userid"].integerValue()};
    // The app keeps the code each reply hands out.
    QString phone = signInFrom(phoneAt, owner, registered["usercod"].toString())["usercod"].toString();
    const auto fromPhone = [&](const char* endpoint, const Value& sent) {
        Value reply = apiFrom(phoneAt, QString::fromLatin1(endpoint), sent, phone);
        phone = reply["usercod"].toString();
        return reply;
    };
    expectAccepted(fromPhone("user/safepassword/safepsdverification", params({{"tel", tel}})));
    expectAccepted(fromPhone("user/safepassword/update",
                             params({{"newsafepsd", kPayPassword}, {"verification", codeSentTo(tel)}})));

    const QString thiefAt = freshAddress();
    const QString thief = signInFrom(thiefAt, owner)["usercod"].toString();
    int got = 0;
    for (int ask = 0; ask < VerificationCodes::kMostPerDay; ++ask) {
        SampleServer::shared().advanceClock(VerificationCodes::kResendSeconds + 1);
        const char* endpoint = ask % 2 ? "user/password/verification" : "user/safepassword/safepsdverification";
        got += apiFrom(thiefAt, QString::fromLatin1(endpoint), params({{"tel", tel}}), thief)["result"].boolValue() ? 1
                                                                                                                    : 0;
    }
    EXPECT_EQ(got, VerificationCodes::kMostPerDay - VerificationCodes::kPhonesReserve - 2) << "two went to the owner";
    for (int guess = 0; guess < AttemptLimits::kFreePayPasswords; ++guess)
        expectRefused(apiFrom(thiefAt, QStringLiteral("user/safepassword/verifysafepsd"),
                              params({{"safepassword", appPasswordHash(QStringLiteral("%1").arg(300000 + guess))}}),
                              thief));
    expectAccepted(apiFrom(thiefAt, QStringLiteral("user/updatepsd"),
                           params({{"oldpassword", kPassword}, {"newpassword", appPasswordHash("stolen77")}}), thief));
    expectRefused(fromPhone("user/userinfo", Value::dictionary()));

    SampleServer::shared().advanceClock(VerificationCodes::kResendSeconds + 1);
    expectAccepted(fromPhone("user/password/verification", params({{"tel", tel}})));
    const User recovered{tel, appPasswordHash(QStringLiteral("mine4good")), owner.userid};
    expectAccepted(
        fromPhone("user/password/update",
                  params({{"username", tel}, {"password", recovered.password}, {"verification", codeSentTo(tel)}})));
    expectAccepted(fromPhone("user/login", recovered.with()));
    expectRefused(fromPhone("user/safepassword/verifysafepsd", params({{"safepassword", kPayPassword}})));
    SampleServer::shared().advanceClock(VerificationCodes::kResendSeconds + 1);
    expectAccepted(fromPhone("user/safepassword/safepsdverification", params({{"tel", tel}})));
    const QString renewedPay = appPasswordHash(QStringLiteral("246810"));
    expectAccepted(
        fromPhone("user/safepassword/update", params({{"newsafepsd", renewedPay}, {"verification", codeSentTo(tel)}})));
    expectAccepted(fromPhone("user/safepassword/verifysafepsd", params({{"safepassword", renewedPay}})));
}
