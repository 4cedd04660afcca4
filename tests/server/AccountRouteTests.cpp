// Accounts: registration and recovery by text-message code, password and pay-password changes,
// e-mail binding, the profile, the withdrawal account, invitation codes and push registrations.
#include "ServerTestSupport.h"

#include "kit/testing/ServerFixture.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QDir>
#include <QUrl>

#include <gtest/gtest.h>

using kit::Value;
using kit::testing::SampleServer;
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

User registerUser()
{
    User user{freshTel(), kPassword};
    EXPECT_TRUE(
        call(QStringLiteral("user/verification"), Value::dictionary({{"tel", user.tel}}))["result"].boolValue());
    const Value reply =
        call(QStringLiteral("user/register"),
             Value::dictionary(
                 {{"username", user.tel}, {"password", user.password}, {"verification", codeSentTo(user.tel)}}));
    EXPECT_TRUE(reply["result"].boolValue()) << reply.toJson().constData();
    user.userid = reply["data"]["userid"].integerValue();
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
    ASSERT_TRUE(call(QStringLiteral("user/emailadd"),
                     user.with({{"email", email}, {"verification", codeSentTo(email)}}))["result"]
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

TEST(AccountRoutes, AnAddressIsBoundOnlyWithItsOwnCodeAndOnlyOnce)
{
    const User a = registerUser();
    const User b = registerUser();
    const QString email = freshEmail();
    expectRefused(call(QStringLiteral("user/sendemailcode"), a.with({{"email", "not-an-address"}})),
                  "请输入正确的邮箱地址");
    ASSERT_TRUE(call(QStringLiteral("user/sendemailcode"), b.with({{"email", email}}))["result"].boolValue());
    // The code was sent for b's account: it proves nothing for a.
    expectRefused(
        call(QStringLiteral("user/emailadd"), a.with({{"email", email}, {"verification", codeSentTo(email)}})),
        "请先获取验证码");
    const Value bound =
        call(QStringLiteral("user/emailadd"), b.with({{"email", email}, {"verification", codeSentTo(email)}}));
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
    const User user = registerUser();
    const User inviter = registerUser();
    expectRefused(call(QStringLiteral("user/setcashaccount"), user.with({{"cashaccount", "6222 0000"}})),
                  "请输入正确的支付宝账号（手机号或邮箱）");
    const Value cash = call(QStringLiteral("user/setcashaccount"), user.with({{"cashaccount", user.tel}}));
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
