#include "AccountRoutes.h"

#include "server/AccountAccess.h"
#include "server/ApiCall.h"
#include "server/AttemptLimits.h"
#include "server/PasswordHash.h"
#include "server/chat/ChatService.h"
#include "server/Router.h"
#include "server/ServerTime.h"
#include "server/Sql.h"
#include "server/UserTable.h"
#include "server/VerificationCodes.h"
#include "server/WriteLimits.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <algorithm>
#include <functional>

namespace quvan::server {

using kit::Value;
using Channel = MessageOutbox::Channel;

namespace {

constexpr int kMaxNameLength = 20;
constexpr int kMaxAddressLength = 100;
constexpr int kMostDevices = 10;

QString param(ApiCall& call, const char* key)
{
    return call.request.text(QString::fromLatin1(key));
}

struct Account {
    qint64 userid = 0;
    QString username;
    QString tel;
    QString email;
    QString password;
    std::optional<QString> payPassword;
    QString invitees;
    bool emailProved = false;  // bound with the pay password
};

Account load(SQLite::Database& db, qint64 userid)
{
    SQLite::Statement find(db,
                           "SELECT username, ifnull(tel, ''), ifnull(email, ''), password, safepassword, "
                           "ifnull(invitees, ''), email_proved FROM users WHERE userid = ?");
    find.bind(1, static_cast<int64_t>(userid));
    Account account;
    account.userid = userid;
    if (!find.executeStep())
        return account;
    account.username = Sql::text(find.getColumn(0));
    account.tel = Sql::text(find.getColumn(1));
    account.email = Sql::text(find.getColumn(2));
    account.password = Sql::text(find.getColumn(3));
    if (!find.getColumn(4).isNull())
        account.payPassword = Sql::text(find.getColumn(4));
    account.invitees = Sql::text(find.getColumn(5));
    account.emailProved = find.getColumn(6).getInt() != 0;
    return account;
}

// Runs one of the fixed update statements below with a text (an empty text stores NULL) and the
// user id as its two parameters.
void update(SQLite::Database& db, const char* statement, const QString& value, qint64 userid)
{
    SQLite::Statement set(db, statement);
    if (value.isEmpty())
        set.bind(1);
    else
        Sql::bind(set, 1, value);
    set.bind(2, static_cast<int64_t>(userid));
    set.exec();
}

std::optional<qint64> userWithTel(SQLite::Database& db, const QString& tel)
{
    SQLite::Statement find(db, "SELECT userid FROM users WHERE tel = ?");
    Sql::bind(find, 1, tel);
    if (!find.executeStep())
        return std::nullopt;
    return find.getColumn(0).getInt64();
}

std::optional<qint64> userWithEmail(SQLite::Database& db, const QString& email)
{
    SQLite::Statement find(db, "SELECT userid FROM users WHERE email = ? COLLATE NOCASE");
    Sql::bind(find, 1, email);
    if (!find.executeStep())
        return std::nullopt;
    return find.getColumn(0).getInt64();
}

// Stores a password or pay password sent in the app's form: its salted slow hash.
void storePassword(SQLite::Database& db, const char* statement, const QString& sent, qint64 userid)
{
    update(db, statement, PasswordHash::store(sent), userid);
}

constexpr const char* kSetPassword = "UPDATE users SET password = ? WHERE userid = ?";
constexpr const char* kSetPayPassword = "UPDATE users SET safepassword = ? WHERE userid = ?";

ApiOutcome recordOf(ApiCall& call, qint64 userid, const QString& message)
{
    return ApiOutcome::ok(UserTable::record(call.db, userid), message);
}

ApiOutcome refuseOr(const std::optional<QString>& refusal, const std::function<ApiOutcome()>& then)
{
    return refusal ? ApiOutcome::refuse(*refusal) : then();
}

// A code asked for by a caller that proved the account (its password or a session signed in to
// it): known to it, or the phone's own device.
std::optional<QString> sendOwnCode(ApiCall& call, Channel channel, const QString& target, const char* purpose,
                                   qint64 userid)
{
    const AttemptLimits::Source source = AttemptLimits::sourceOf(call);
    const AttemptLimits::Standing standing = std::max(
        AttemptLimits::Standing::Known, AttemptLimits::standingOf(call.db, AttemptLimits::forUser(userid), source));
    return VerificationCodes::issue(call.db, channel, target, purpose, userid, source, standing);
}

// The caller proved the account's phone with a code: the app it asked from, stored now as a
// device if it was not, is the phone's own to the account.
void phoneProved(ApiCall& call, qint64 userid)
{
    call.sessions.keep(call.session);
    AttemptLimits::provedPhone(call.db, AttemptLimits::forUser(userid), AttemptLimits::sourceOf(call));
}

// A password changed or reset: whoever knew the old one is signed out everywhere but on the
// session that changed it. So is a pay password changed or reset, which guards what moves money.
void signOutOtherSessions(ApiCall& call, qint64 userid)
{
    call.sessions.signOutOthers(userid, call.session.userId == userid ? call.session.id : 0);
}

const QString kBadMobile = QStringLiteral("请输入正确的手机号码");
const QString kBadEmail = QStringLiteral("请输入正确的邮箱地址");

// Registration and recovery.

ApiOutcome registrationCode(ApiCall& call)
{
    const QString tel = param(call, "tel");
    if (!AccountAccess::isMobile(tel))
        return ApiOutcome::refuse(kBadMobile);
    if (userWithTel(call.db, tel))
        return ApiOutcome::refuse(QStringLiteral("该手机号已注册，请直接登录"));
    return refuseOr(VerificationCodes::issue(call.db, Channel::Sms, tel, VerificationCodes::kRegister, std::nullopt,
                                             AttemptLimits::sourceOf(call), AttemptLimits::Standing::Stranger),
                    [] { return ApiOutcome::ok(Value::dictionary(), QStringLiteral("验证码已发送，请注意查收短信")); });
}

ApiOutcome registerAccount(ApiCall& call)
{
    const QString tel = param(call, "username");
    const QString password = param(call, "password");
    if (!AccountAccess::isMobile(tel))
        return ApiOutcome::refuse(kBadMobile);
    if (!AccountAccess::isPasswordHash(password))
        return ApiOutcome::refuse(QStringLiteral("密码格式不正确"));
    if (userWithTel(call.db, tel) || UserTable::findByLogin(call.db, tel))
        return ApiOutcome::refuse(QStringLiteral("该手机号已注册，请直接登录"));
    if (const auto refusal = VerificationCodes::redeem(call.db, tel, VerificationCodes::kRegister,
                                                       param(call, "verification"), {}, AttemptLimits::sourceOf(call)))
        return ApiOutcome::refuse(*refusal);
    SQLite::Statement insert(call.db, "INSERT INTO users (username, tel, password, nickname) VALUES (?, ?, ?, ?)");
    Sql::bind(insert, 1, tel);
    Sql::bind(insert, 2, tel);
    Sql::bind(insert, 3, PasswordHash::store(password));
    Sql::bind(insert, 4, QStringLiteral("Quvan用户") + tel.right(4));
    insert.exec();
    const qint64 userid = call.db.getLastInsertRowid();
    ChatService::passwordKnown(tel, password.toLower());
    phoneProved(call, userid);
    return recordOf(call, userid, QStringLiteral("注册成功"));
}

ApiOutcome recoveryCode(ApiCall& call)
{
    const QString tel = param(call, "tel");
    if (!AccountAccess::isMobile(tel))
        return ApiOutcome::refuse(kBadMobile);
    const auto userid = userWithTel(call.db, tel);
    if (!userid)
        return ApiOutcome::refuse(QStringLiteral("该手机号尚未注册"));
    // Asked for signed out, as a rule: the owner is the one asking from an address or device that
    // signed in to the account before, or from the phone's own device.
    const AttemptLimits::Source source = AttemptLimits::sourceOf(call);
    const AttemptLimits::Standing standing =
        AttemptLimits::standingOf(call.db, AttemptLimits::forUser(*userid), source);
    return refuseOr(VerificationCodes::issue(call.db, Channel::Sms, tel, VerificationCodes::kPasswordReset, userid,
                                             source, standing),
                    [] { return ApiOutcome::ok(Value::dictionary(), QStringLiteral("验证码已发送，请注意查收短信")); });
}

ApiOutcome resetPassword(ApiCall& call)
{
    const auto found = UserTable::findByLogin(call.db, param(call, "username"));
    if (!found)
        return ApiOutcome::refuse(QStringLiteral("该账号不存在"));
    const QString password = param(call, "password");
    if (!AccountAccess::isPasswordHash(password))
        return ApiOutcome::refuse(QStringLiteral("密码格式不正确"));
    const Account account = load(call.db, found->userid);
    if (account.tel.isEmpty())
        return ApiOutcome::refuse(QStringLiteral("该账号未绑定手机号，无法找回密码"));
    if (const auto refusal =
            VerificationCodes::redeem(call.db, account.tel, VerificationCodes::kPasswordReset,
                                      param(call, "verification"), account.userid, AttemptLimits::sourceOf(call)))
        return ApiOutcome::refuse(*refusal);
    storePassword(call.db, kSetPassword, password, account.userid);
    signOutOtherSessions(call, account.userid);
    // The phone took the account back: whatever else the old password let in is a stranger now,
    // and the app that made the reset is the phone's own, which signs in at once, even at an
    // address a guesser keeps waiting.
    phoneProved(call, account.userid);
    const QString key = AttemptLimits::forUser(account.userid);
    AttemptLimits::forgetOthers(call.db, key, AttemptLimits::sourceOf(call), false);
    // The guesses at the old password no longer matter.
    AttemptLimits::succeeded(call.db, AttemptLimits::Kind::Password, key, AttemptLimits::sourceOf(call));
    return ApiOutcome::ok(Value::dictionary(), QStringLiteral("密码已重置，请用新密码登录"));
}

// Signed in.

ApiOutcome changePassword(ApiCall& call)
{
    const qint64 userid = call.caller();
    const Account account = load(call.db, userid);
    const QString key = AttemptLimits::forUser(account.userid);
    if (const auto wrong =
            AttemptLimits::check(call.db, AttemptLimits::Kind::Password, key, AttemptLimits::sourceOf(call),
                                 param(call, "oldpassword"), account.password, QStringLiteral("原密码错误")))
        return ApiOutcome::refuse(*wrong);
    const QString next = param(call, "newpassword");
    if (!AccountAccess::isPasswordHash(next))
        return ApiOutcome::refuse(QStringLiteral("新密码格式不正确"));
    storePassword(call.db, kSetPassword, next, account.userid);
    signOutOtherSessions(call, account.userid);
    // What the old password taught goes with it; the phone's own devices stay the phone's.
    AttemptLimits::forgetOthers(call.db, key, AttemptLimits::sourceOf(call), true);
    AttemptLimits::succeeded(call.db, AttemptLimits::Kind::Password, key, AttemptLimits::sourceOf(call));
    return ApiOutcome::ok(Value::dictionary(), QStringLiteral("密码修改成功"));
}

// The bound mailbox can reset the pay password, so it is bound only with that password: a
// session alone proves nothing. An account without one sets it first, with a code sent to its
// phone.
const QString kPayPasswordFirst = QStringLiteral("请先通过手机验证码设置安全密码，再绑定邮箱");

ApiOutcome emailCode(ApiCall& call)
{
    const qint64 userid = call.caller();
    const QString email = param(call, "email");
    if (!AccountAccess::isEmail(email))
        return ApiOutcome::refuse(kBadEmail);
    if (!load(call.db, userid).payPassword)
        return ApiOutcome::refuse(kPayPasswordFirst);
    const auto holder = userWithEmail(call.db, email);
    if (holder && *holder != userid)
        return ApiOutcome::refuse(QStringLiteral("该邮箱已被其他账号绑定"));
    return refuseOr(sendOwnCode(call, Channel::Mail, email, VerificationCodes::kBindEmail, userid),
                    [] { return ApiOutcome::ok(Value::dictionary(), QStringLiteral("验证码已发送至您的邮箱")); });
}

ApiOutcome bindEmail(ApiCall& call)
{
    const qint64 userid = call.caller();
    const QString email = param(call, "email");
    if (!AccountAccess::isEmail(email))
        return ApiOutcome::refuse(kBadEmail);
    const auto holder = userWithEmail(call.db, email);
    if (holder && *holder != userid)
        return ApiOutcome::refuse(QStringLiteral("该邮箱已被其他账号绑定"));
    if (!load(call.db, userid).payPassword)
        return ApiOutcome::refuse(kPayPasswordFirst);
    AccountAccess::requirePayPassword(call, userid);
    if (const auto wrong =
            VerificationCodes::redeem(call.db, email, VerificationCodes::kBindEmail, param(call, "verification"),
                                      userid, AttemptLimits::sourceOf(call)))
        return ApiOutcome::refuse(*wrong);
    update(call.db, "UPDATE users SET email = ?, email_proved = 1 WHERE userid = ?", email, userid);
    return recordOf(call, userid, QStringLiteral("邮箱绑定成功"));
}

ApiOutcome setCashAccount(ApiCall& call)
{
    const qint64 userid = call.caller();
    const QString cashaccount = param(call, "cashaccount");
    if (!AccountAccess::isMobile(cashaccount) && !AccountAccess::isEmail(cashaccount))
        return ApiOutcome::refuse(QStringLiteral("请输入正确的支付宝账号（手机号或邮箱）"));
    // Where the withdrawals go: the session alone does not decide it.
    AccountAccess::requirePayPassword(call, userid);
    update(call.db, "UPDATE users SET cashaccount = ? WHERE userid = ?", cashaccount, userid);
    return recordOf(call, userid, QStringLiteral("提现账户设置成功"));
}

ApiOutcome userInfo(ApiCall& call)
{
    // Another user's record is not the caller's business.
    return recordOf(call, call.caller(QStringLiteral("无权查看该用户的信息")), QString());
}

ApiOutcome updateProfile(ApiCall& call)
{
    const qint64 userid = call.caller();
    const QString nickname = call.storedText(QStringLiteral("nickname"), QStringLiteral("昵称"));
    const QString realname = call.storedText(QStringLiteral("realname"), QStringLiteral("姓名"));
    const QString sex = param(call, "sex");
    const QString phonenum = param(call, "phonenum");
    const QString idnumber = param(call, "idnumber").toUpper();
    const QString address = call.storedText(QStringLiteral("address"), QStringLiteral("地址"));
    if (nickname.size() > kMaxNameLength)
        return ApiOutcome::refuse(QStringLiteral("昵称不能超过20个字"));
    if (realname.size() > kMaxNameLength)
        return ApiOutcome::refuse(QStringLiteral("姓名不能超过20个字"));
    // The real name is the one a group-purchase sign-up carries; an empty one clears it.
    if (!realname.isEmpty())
        ApiCall::needPersonName(realname);
    if (sex != u"0" && sex != u"1")
        return ApiOutcome::refuse(QStringLiteral("请选择性别"));
    if (!idnumber.isEmpty() && !AccountAccess::isIdentityNumber(idnumber))
        return ApiOutcome::refuse(QStringLiteral("身份证号码不正确"));
    if (address.size() > kMaxAddressLength)
        return ApiOutcome::refuse(QStringLiteral("地址不能超过100个字"));
    // The phone number proves the account; it changes only with a code sent to the new number.
    const Account account = load(call.db, userid);
    if (!phonenum.isEmpty() && phonenum != account.tel)
        return ApiOutcome::refuse(QStringLiteral("手机号码不能在此修改"));
    SQLite::Statement set(call.db,
                          "UPDATE users SET nickname = ?, realname = ?, sex = ?, idnumber = ?, address = ? "
                          "WHERE userid = ?");
    const QString texts[] = {nickname, realname};
    for (int i = 0; i < 2; ++i)
        texts[i].isEmpty() ? set.bind(i + 1) : Sql::bind(set, i + 1, texts[i]);
    set.bind(3, sex == u"1" ? 1 : 0);
    idnumber.isEmpty() ? set.bind(4) : Sql::bind(set, 4, idnumber);
    address.isEmpty() ? set.bind(5) : Sql::bind(set, 5, address);
    set.bind(6, static_cast<int64_t>(userid));
    set.exec();
    return recordOf(call, userid, QStringLiteral("个人信息已保存"));
}

ApiOutcome pushRegistration(ApiCall& call)
{
    const auto named = call.request.integer(QStringLiteral("userid"));
    if (!named || !UserTable::exists(call.db, *named))
        return ApiOutcome::refuse(QStringLiteral("用户不存在"));
    // Pushes for one account must not be diverted to a device that merely names it.
    const qint64 userid = call.caller(QStringLiteral("登录已失效，请重新登录"));
    const QString pushcode = call.storedText(QStringLiteral("pushcode"), QStringLiteral("推送标识"));
    if (pushcode.isEmpty() || pushcode.size() > 128)
        return ApiOutcome::refuse(QStringLiteral("推送标识不正确"));
    SQLite::Statement upsert(call.db,
                             "INSERT INTO push_registrations (pushcode, userid, apptype, device, version, gps, "
                             "mobilebrand, websitecode, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) "
                             "ON CONFLICT(pushcode) DO UPDATE SET userid = excluded.userid, apptype = "
                             "excluded.apptype, device = excluded.device, version = excluded.version, gps = "
                             "excluded.gps, mobilebrand = excluded.mobilebrand, websitecode = excluded.websitecode, "
                             "updated_at = excluded.updated_at");
    Sql::bind(upsert, 1, pushcode);
    upsert.bind(2, static_cast<int64_t>(userid));
    const auto apptype = call.request.integer(QStringLiteral("apptype"));
    upsert.bind(3, static_cast<int64_t>(apptype.value_or(0)));
    int i = 4;
    for (const char* key : {"device", "version", "gps", "mobilebrand", "websitecode"})
        Sql::bind(upsert, i++, call.storedText(QString::fromLatin1(key), QStringLiteral("设备信息")).left(64));
    upsert.bind(9, ServerTime::nowPrecise());
    upsert.exec();
    // An account is used on a phone or two, and a phone registers anew now and then: the newest
    // registrations keep their pushes, the older ones are let go.
    SQLite::Statement older(call.db,
                            "DELETE FROM push_registrations WHERE userid = ?1 AND pushcode NOT IN (SELECT pushcode "
                            "FROM push_registrations WHERE userid = ?1 ORDER BY updated_at DESC LIMIT ?2)");
    older.bind(1, static_cast<int64_t>(userid));
    older.bind(2, kMostDevices);
    older.exec();
    return ApiOutcome::ok();
}

ApiOutcome invitationCode(ApiCall& call)
{
    const qint64 userid = call.caller();
    const Account account = load(call.db, userid);
    const QString code = param(call, "invitees");
    const QString inviter = param(call, "inviter");
    if (!inviter.isEmpty() && inviter != account.tel)
        return ApiOutcome::refuse(QStringLiteral("邀请人手机号与账号不一致"));
    if (!account.invitees.isEmpty())
        return ApiOutcome::refuse(QStringLiteral("您已填写过邀请码"));
    if (code.isEmpty())
        return ApiOutcome::refuse(QStringLiteral("请输入邀请码"));
    // A code is the inviting user's id, or their phone number.
    std::optional<qint64> inviting = userWithTel(call.db, code);
    if (!inviting && code.size() <= 12) {
        if (const auto id = call.request.integer(QStringLiteral("invitees")); id && UserTable::exists(call.db, *id))
            inviting = id;
    }
    if (!inviting)
        return ApiOutcome::refuse(QStringLiteral("邀请码不存在"));
    if (*inviting == userid)
        return ApiOutcome::refuse(QStringLiteral("不能填写自己的邀请码"));
    update(call.db, "UPDATE users SET invitees = ? WHERE userid = ?", QString::number(*inviting), userid);
    return recordOf(call, userid, QStringLiteral("邀请码已提交"));
}

// The pay security password.

ApiOutcome checkPayPassword(ApiCall& call)
{
    AccountAccess::requirePayPassword(call, call.caller());
    return ApiOutcome::ok(Value::dictionary(), QStringLiteral("验证通过"));
}

ApiOutcome payPasswordSmsCode(ApiCall& call)
{
    const qint64 userid = call.caller();
    const Account account = load(call.db, userid);
    const QString tel = param(call, "tel");
    if (!AccountAccess::isMobile(tel))
        return ApiOutcome::refuse(kBadMobile);
    if (tel != account.tel)
        return ApiOutcome::refuse(QStringLiteral("手机号码与账号绑定的手机号不一致"));
    return refuseOr(sendOwnCode(call, Channel::Sms, tel, VerificationCodes::kPayPassword, userid),
                    [] { return ApiOutcome::ok(Value::dictionary(), QStringLiteral("验证码已发送，请注意查收短信")); });
}

// A mailbox bound without the pay password (by a session alone, or before the account had one)
// proves nothing about the account's owner, so it resets nothing: the phone does.
const QString kMailboxUnproved = QStringLiteral("该邮箱绑定时未验证安全密码，不能用于找回，请通过手机号找回安全密码");

ApiOutcome payPasswordMailCode(ApiCall& call)
{
    const qint64 userid = call.caller();
    const Account account = load(call.db, userid);
    if (account.email.isEmpty())
        return ApiOutcome::refuse(QStringLiteral("您还没有绑定邮箱"));
    const QString email = param(call, "email");
    if (email.compare(account.email, Qt::CaseInsensitive) != 0)
        return ApiOutcome::refuse(QStringLiteral("邮箱与账号绑定的邮箱不一致"));
    if (!account.emailProved)
        return ApiOutcome::refuse(kMailboxUnproved);
    return refuseOr(sendOwnCode(call, Channel::Mail, account.email, VerificationCodes::kPayPasswordByMail, userid),
                    [] { return ApiOutcome::ok(Value::dictionary(), QStringLiteral("验证码已发送至您的邮箱")); });
}

// Sets the pay password proved by a code sent to the account's phone or mailbox.
ApiOutcome setPayPasswordWithCode(ApiCall& call, const char* passwordKey, bool byMail)
{
    const qint64 userid = call.caller();
    const Account account = load(call.db, userid);
    const QString next = param(call, passwordKey);
    if (!AccountAccess::isPasswordHash(next))
        return ApiOutcome::refuse(QStringLiteral("安全密码格式不正确"));
    // The mailbox only recovers a pay password: the first one is set with the phone's code, as a
    // mailbox bound without one proves nothing about the account's owner.
    if (byMail && !account.payPassword)
        return ApiOutcome::refuse(QStringLiteral("您还没有设置安全密码"));
    const QString target = byMail ? account.email : account.tel;
    if (target.isEmpty())
        return ApiOutcome::refuse(byMail ? QStringLiteral("您还没有绑定邮箱") : QStringLiteral("您还没有绑定手机号"));
    if (byMail && !account.emailProved)
        return ApiOutcome::refuse(kMailboxUnproved);
    if (const auto wrong = VerificationCodes::redeem(
            call.db, target, byMail ? VerificationCodes::kPayPasswordByMail : VerificationCodes::kPayPassword,
            param(call, "verification"), userid, AttemptLimits::sourceOf(call)))
        return ApiOutcome::refuse(*wrong);
    storePassword(call.db, kSetPayPassword, next, userid);
    if (account.payPassword)
        signOutOtherSessions(call, userid);
    if (!byMail)
        phoneProved(call, userid);
    // The code proved the owner: a hold that wrong pay passwords started ends.
    AttemptLimits::succeeded(call.db, AttemptLimits::Kind::PayPassword, AttemptLimits::forUser(userid),
                             AttemptLimits::sourceOf(call));
    return recordOf(call, userid, QStringLiteral("安全密码设置成功"));
}

ApiOutcome changePayPassword(ApiCall& call)
{
    const qint64 userid = call.caller();
    const Account account = load(call.db, userid);
    if (!account.payPassword)
        return ApiOutcome::refuse(QStringLiteral("您还没有设置安全密码"));
    const QString key = AttemptLimits::forUser(userid);
    if (const auto wrong =
            AttemptLimits::check(call.db, AttemptLimits::Kind::PayPassword, key, AttemptLimits::sourceOf(call),
                                 param(call, "oldsafepsd"), *account.payPassword, QStringLiteral("原安全密码错误")))
        return ApiOutcome::refuse(*wrong);
    const QString next = param(call, "newsafepsd");
    if (!AccountAccess::isPasswordHash(next))
        return ApiOutcome::refuse(QStringLiteral("安全密码格式不正确"));
    storePassword(call.db, kSetPayPassword, next, userid);
    signOutOtherSessions(call, userid);
    AttemptLimits::succeeded(call.db, AttemptLimits::Kind::PayPassword, key, AttemptLimits::sourceOf(call));
    return ApiOutcome::ok(Value::dictionary(), QStringLiteral("安全密码修改成功"));
}

}  // namespace

void AccountRoutes::install(Router& router)
{
    // Every code goes out as a text message or a mail: a person asks for a few, one a minute at
    // most for each phone or mailbox and ten a day (VerificationCodes); twenty in a day from one
    // account is someone sending them to others, and so are thirty in ten minutes from one
    // address, where even a busy office or campus sees a few people register at a time.
    const WriteLimit codes{.kind = QStringLiteral("code"),
                           .perDay = 20,
                           .perAddressWindow = 30,
                           .refusal = QStringLiteral("今天获取验证码的次数已达上限，请明天再试"),
                           .repeats = WriteLimit::Repeats::Kept};
    router.add(QStringLiteral("user/verification"), WriteLimits::guard(codes, registrationCode));
    router.add(QStringLiteral("user/register"), registerAccount);
    router.add(QStringLiteral("user/password/verification"), WriteLimits::guard(codes, recoveryCode));
    router.add(QStringLiteral("user/password/update"), resetPassword);
    router.add(QStringLiteral("user/updatepsd"), changePassword);
    router.add(QStringLiteral("user/sendemailcode"), WriteLimits::guard(codes, emailCode));
    router.add(QStringLiteral("user/emailadd"), bindEmail);
    router.add(QStringLiteral("user/setcashaccount"), setCashAccount);
    router.add(QStringLiteral("user/userinfo"), userInfo);
    router.add(QStringLiteral("user/update"), updateProfile);
    router.add(QStringLiteral("user/userinfoadd"), pushRegistration);
    router.add(QStringLiteral("user/addinvitees"), invitationCode);
    router.add(QStringLiteral("user/safepassword/verifysafepsd"), checkPayPassword);
    router.add(QStringLiteral("user/safepassword/safepsdverification"), WriteLimits::guard(codes, payPasswordSmsCode));
    router.add(QStringLiteral("user/safepassword/sendesafepsdmailcode"),
               WriteLimits::guard(codes, payPasswordMailCode));
    router.add(QStringLiteral("user/safepassword/update"),
               [](ApiCall& call) { return setPayPasswordWithCode(call, "newsafepsd", false); });
    router.add(QStringLiteral("user/safepassword/emailupdate"),
               [](ApiCall& call) { return setPayPasswordWithCode(call, "safepsssword", true); });
    router.add(QStringLiteral("user/updatesafepsd"), changePayPassword);
}

}  // namespace quvan::server
