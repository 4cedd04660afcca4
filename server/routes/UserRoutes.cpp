#include "UserRoutes.h"

#include "server/ApiCall.h"
#include "server/AttemptLimits.h"
#include "server/Router.h"
#include "server/ServerTime.h"
#include "server/Sql.h"
#include "server/UserTable.h"
#include "server/WriteLimits.h"
#include "server/chat/ChatService.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

namespace quvan::server {

using kit::Value;

namespace {

ApiOutcome login(ApiCall& call)
{
    const QString username = call.request.text(QStringLiteral("username"));
    const QString password = call.request.text(QStringLiteral("password"));
    if (username.isEmpty() || password.isEmpty())
        return ApiOutcome::refuse(QStringLiteral("请输入用户名和密码"));
    const auto account = UserTable::findByLogin(call.db, username);
    // One message for an unknown name and a wrong password, and the same limits, so the answer
    // does not tell which accounts exist.
    const QString key = account ? AttemptLimits::forUser(account->userid) : AttemptLimits::forLogin(username);
    if (const auto wrong =
            AttemptLimits::check(call.db, AttemptLimits::Kind::Password, key, AttemptLimits::sourceOf(call), password,
                                 account ? account->passwordHash : QString(), QStringLiteral("用户名或密码错误")))
        return ApiOutcome::refuse(*wrong);
    if (!account)
        return ApiOutcome::refuse(QStringLiteral("用户名或密码错误"));
    // The chat account is made with the password when it is in hand (the server keeps only its
    // stored string): here, for an account whose making an earlier run did not finish.
    ChatService::passwordKnown(account->username, password.toLower());
    // A new session with codes of its own: no code the caller came with, which others may know,
    // reads the account.
    call.sessions.signIn(call.session, account->userid);
    // Once signed in, so that the session's device is what becomes known.
    AttemptLimits::succeeded(call.db, AttemptLimits::Kind::Password, key, AttemptLimits::sourceOf(call));
    return ApiOutcome::ok(UserTable::record(call.db, account->userid), QStringLiteral("登录成功"));
}

ApiOutcome logout(ApiCall& call)
{
    // The device's push registration ends with the account on it: nothing more for this account
    // is pushed to a device it left. Only the account's own registration, and only for its caller.
    const QString pushcode = call.request.text(QStringLiteral("pushcode"));
    if (const std::optional<qint64> user = call.provenCaller(); user && !pushcode.isEmpty()) {
        SQLite::Statement drop(call.db, "DELETE FROM push_registrations WHERE pushcode = ? AND userid = ?");
        Sql::bind(drop, 1, pushcode);
        drop.bind(2, static_cast<int64_t>(*user));
        drop.exec();
    }
    call.sessions.signOut(call.session);
    return ApiOutcome::ok(Value::dictionary(), QStringLiteral("已退出登录"));
}

ApiOutcome statistics(ApiCall& call)
{
    SQLite::Statement insert(call.db, "INSERT INTO activations (userid, deviceid, session_id, at) VALUES (?, ?, ?, ?)");
    // A report names its user as the app last stored it. It is kept with that user only when the
    // request comes from them (ApiCall::provenCaller); any other id is recorded as anonymous
    // rather than refused, as the report matters more than its sender.
    const auto userid = call.request.integer(QStringLiteral("userid"));
    if (userid && call.provenCaller() == userid)
        insert.bind(1, static_cast<int64_t>(*userid));
    else
        insert.bind(1);
    Sql::bind(insert, 2, call.storedText(QStringLiteral("deviceid"), QStringLiteral("设备标识")).left(128));
    if (call.session.stored())
        insert.bind(3, static_cast<int64_t>(call.session.id));
    else
        insert.bind(3);
    insert.bind(4, ServerTime::nowPrecise());
    insert.exec();
    return ApiOutcome::ok();
}

}  // namespace

void UserRoutes::install(Router& router)
{
    router.add(QStringLiteral("user/login"), login);
    router.add(QStringLiteral("user/loginout"), logout);
    // The app reports every time it comes to the front: some dozens of times a day for a person,
    // some hundreds in ten minutes for an address that many people share at its busiest. Each
    // activation counts, the same report again too.
    router.add(QStringLiteral("user/statistics"),
               WriteLimits::guard({.kind = QStringLiteral("activation"),
                                   .perDay = 200,
                                   .perAddressWindow = 300,
                                   .refusal = QStringLiteral("今天的统计次数已达上限，请明天再试"),
                                   .repeats = WriteLimit::Repeats::Kept},
                                  statistics));
}

}  // namespace quvan::server
