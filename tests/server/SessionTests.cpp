// Sessions and the rolling session code. Whether a session is signed in shows in the unread poll:
// a signed-in session also counts the messages addressed to its user.
#include "ServerTestSupport.h"

#include "server/ServerTime.h"
#include "server/SessionStore.h"

#include <SQLiteCpp/Database.h>

#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using kit::Value;
using namespace servertest;
using quvan::server::Session;
using quvan::server::SessionStore;

namespace {

struct Poll {
    qint64 total = 0;
    QString code;  // the code the reply handed out
};

Poll poll(const QString& code, const Value& extra = Value::dictionary(), const QString& root = QString())
{
    Value params = extra.copy();
    params.set(QStringLiteral("time"), QString());
    const Value reply = api(QStringLiteral("housekeeper/statistics"), params, code, root);
    Poll result;
    for (const Value& row : reply["data"].elements())
        result.total += row["count"].integerValue();
    result.code = reply["usercod"].toString();
    return result;
}

}  // namespace

TEST(Sessions, EveryReplyHandsOutANewCode)
{
    QStringList codes;
    QString code;
    for (int n = 0; n < 4; ++n) {
        code = poll(code).code;
        ASSERT_FALSE(code.isEmpty());
        EXPECT_FALSE(codes.contains(code));
        codes << code;
    }
}

TEST(Sessions, SignInBindsTheSessionAndRecentCodesStayValid)
{
    const qint64 anonymous = poll(QString()).total;
    const QString start = poll(QString()).code;
    const QString signedInCode = signedIn(QStringLiteral("demo"), start);
    const qint64 withUser = poll(signedInCode).total;
    EXPECT_GT(withUser, anonymous);

    // Several screens keep the code they opened with: it still works after the code has rolled on.
    QString latest = signedInCode;
    for (int n = 0; n < 5; ++n)
        latest = poll(latest).code;
    EXPECT_EQ(poll(signedInCode).total, withUser);
    EXPECT_EQ(poll(start).total, withUser);  // the code from before sign-in belongs to the same session

    // A stale cookie next to a current code in the parameters (the app's shared client keeps its
    // first cookie): the known code decides.
    EXPECT_EQ(poll(QStringLiteral("nosuchcode"), Value::dictionary({{QStringLiteral("usercod"), latest}})).total,
              withUser);
    EXPECT_EQ(poll(QString(), Value::dictionary({{QStringLiteral("usercode"), latest}})).total, withUser);
    EXPECT_EQ(poll(QStringLiteral("nosuchcode")).total, anonymous);

    // Signing out unbinds the session behind every one of its codes.
    const Value out =
        api(QStringLiteral("user/loginout"), Value::dictionary({{QStringLiteral("userid"), 10001}}), latest);
    EXPECT_TRUE(out["result"].boolValue());
    EXPECT_EQ(poll(out["usercod"].toString()).total, anonymous);
    EXPECT_EQ(poll(signedInCode).total, anonymous);
}

TEST(Sessions, OnlyTheNewestFiftyCodesOfASessionAreKept)
{
    const qint64 withUser = poll(QString(), route::demo()).total;
    const QString first = signedIn();  // the session's first code
    QString latest = first;
    for (int n = 0; n < 49; ++n)
        latest = poll(latest).code;
    // `first` is the 50th newest code now: still good, once more.
    EXPECT_EQ(poll(first).total, withUser);
    // That poll handed out a 51st code, which pushed `first` out.
    EXPECT_LT(poll(first).total, withUser);
    EXPECT_EQ(poll(latest).total, withUser);
}

TEST(Sessions, SurviveARestart)
{
    QTemporaryDir folder;
    copySharedData(folder.path());
    QString code;
    qint64 withUser = 0;
    {
        ServerProcess server(folder.path());
        ASSERT_TRUE(server.isRunning());
        code = signedIn(QStringLiteral("demo"), QString(), server.root());
        withUser = poll(code, Value::dictionary(), server.root()).total;
    }
    ServerProcess again(folder.path());
    ASSERT_TRUE(again.isRunning());
    EXPECT_EQ(poll(code, Value::dictionary(), again.root()).total, withUser);
    EXPECT_LT(poll(QString(), Value::dictionary(), again.root()).total, withUser);
}

// A caller signed in nowhere leaves nothing behind: not a call without a cookie, nor the app's
// calls that send back the code the last reply handed out. Every reply still hands out a new code.
TEST(Sessions, CallsSignedInNowhereLeaveNoRows)
{
    SQLite::Database db(sharedDatabasePath().toStdString(), SQLite::OPEN_READONLY);
    const auto rows = [&db] {
        return route::scalar(db, "SELECT (SELECT count(*) FROM sessions) + (SELECT count(*) FROM session_codes)");
    };
    const qint64 before = rows();
    const Value version = Value::dictionary({{QStringLiteral("apptype"), QStringLiteral("2")}});
    QSet<QString> handedOut;
    QString rolling;
    constexpr int kRounds = 500;
    for (int n = 0; n < kRounds; ++n) {
        handedOut << api(QStringLiteral("app/version"), version)["usercod"].toString();
        rolling = api(QStringLiteral("app/version"), version, rolling)["usercod"].toString();
        handedOut << rolling;
    }
    EXPECT_EQ(handedOut.size(), 2 * kRounds);
    EXPECT_FALSE(handedOut.contains(QString()));
    EXPECT_EQ(rows(), before);
}

// Only a session that signs in is stored, keeping the codes the server handed out before (never a
// code of the same form that it did not); one signed out again is kept a while, and only so many.
TEST(Sessions, OnlySignedInSessionsAreStoredAndSignedOutOnesAreBounded)
{
    const auto db = route::seededDatabase(1, [](quvan::server::Seeder&) {});
    db->exec("INSERT INTO users (userid, username, password) VALUES (1, 'buyer', 'x')");
    const auto count = [&db](const char* table) {
        return route::scalar(*db, QByteArray("SELECT count(*) FROM ").append(table).constData());
    };
    SessionStore store(*db);
    Session anonymous = store.resolve({});
    const QString handed = store.issueCode(anonymous);
    const QString forged(24, u'a');
    Session signingIn = store.resolve({forged, handed});
    EXPECT_FALSE(signingIn.stored());
    EXPECT_EQ(signingIn.anonymousCodes, QStringList{handed});
    EXPECT_EQ(count("sessions") + count("session_codes"), 0);

    store.bindUser(signingIn, 1);
    ASSERT_TRUE(signingIn.stored());
    EXPECT_EQ(store.resolve({handed}).id, signingIn.id);
    EXPECT_FALSE(store.resolve({forged}).stored());
    EXPECT_FALSE(store.resolve({handed.left(23) + (handed.endsWith(u'a') ? u'b' : u'a')}).stored());

    // Sessions signed out: a long unused one goes when another signs out, while the server runs.
    const double now = quvan::server::ServerTime::nowPrecise();
    db->exec("INSERT INTO sessions (userid, created_at, last_seen) VALUES (NULL, 0, " +
             std::to_string(now - SessionStore::kAnonymousIdleSeconds - 60) + ")");
    store.bindUser(signingIn, std::nullopt);
    EXPECT_EQ(count("sessions"), 1);
    EXPECT_EQ(store.resolve({handed}).id, signingIn.id) << "signed out, the session is kept a while";

    // Beyond the number kept, the least recently used go, with their codes.
    for (int n = 0; n < 4; ++n) {
        Session another = store.resolve({});
        store.bindUser(another, 1);
        store.issueCode(another);
        db->exec("UPDATE sessions SET last_seen = last_seen + " + std::to_string(n + 1) +
                 " WHERE id = " + std::to_string(another.id));
        store.bindUser(another, std::nullopt);
    }
    EXPECT_EQ(count("sessions"), 5);
    EXPECT_EQ(store.pruneAnonymous(SessionStore::kAnonymousIdleSeconds, 3), 2);
    EXPECT_EQ(count("sessions"), 3);
    EXPECT_FALSE(store.resolve({handed}).stored()) << "the least recently used went first";
    EXPECT_EQ(count("session_codes"), 3);
}
