// Sessions and the rolling session code. Whether a session is signed in shows in the unread poll:
// a signed-in session also counts the messages addressed to its user.
#include "ServerTestSupport.h"

#include "server/AttemptLimits.h"
#include "server/ServerTime.h"
#include "server/SessionStore.h"

#include <SQLiteCpp/Database.h>

#include <QDir>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using kit::Value;
using namespace servertest;
using quvan::server::AttemptLimits;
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
    EXPECT_EQ(poll(start).total, anonymous) << "the code the sign-in came with reads nothing of the account";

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

// The codes roll: a session's newest fifty stay good. The sign-in's own code, which the app keeps
// for its web pages, stays good as long as the session.
TEST(Sessions, OnlyTheNewestFiftyCodesOfASessionAreKeptAndTheSignInsOwn)
{
    const qint64 withUser = poll(QString(), route::demo()).total;
    const QString signInCode = signedIn();
    const QString first = poll(signInCode).code;  // the first rolling code
    QString latest = first;
    for (int n = 0; n < 49; ++n)
        latest = poll(latest).code;
    // `first` is the 50th newest code now: still good, once more.
    EXPECT_EQ(poll(first).total, withUser);
    // That poll handed out a 51st code, which pushed `first` out.
    EXPECT_LT(poll(first).total, withUser);
    EXPECT_EQ(poll(latest).total, withUser);
    EXPECT_EQ(poll(signInCode).total, withUser);
}

// A sign-in starts a session of its own. A code planted in the buyer's app (an anonymous one the
// planter was handed, or one of the planter's own signed-in session) reads nothing of the buyer's
// account once the buyer signs in with it, and the planter's session reads only the planter's.
TEST(Sessions, ASignInKeepsNoCodeItCameWith)
{
    const auto userinfo = [](const QString& code) {
        return api(QStringLiteral("user/userinfo"), Value::dictionary(), code);
    };
    const QString anonymous = poll(QString()).code;
    const QString planterSignedIn = signedIn(QStringLiteral("buyer01"), anonymous);
    for (const QString& planted : {anonymous, planterSignedIn}) {
        SCOPED_TRACE(planted.toStdString());
        const QString buyer = signedIn(QStringLiteral("demo"), planted);
        EXPECT_EQ(userinfo(buyer)["data"]["username"].toString(), "demo");
        const Value read = userinfo(planted);
        EXPECT_FALSE(read["result"].boolValue()) << read.toJson().constData();
        EXPECT_NE(read["data"]["username"].toString(), "demo");
    }
    const Value planter = userinfo(planterSignedIn);
    EXPECT_FALSE(planter["result"].boolValue()) << "the buyer's sign-in with it ended that session";
}

// Signed-in sessions are bounded too: an account keeps its ten most recently used, and a session
// unused for a month goes, signed in or not, with its codes.
TEST(Sessions, SignedInSessionsAreBoundedPerAccountAndForgottenWhenIdle)
{
    QTemporaryDir folder;
    copySharedData(folder.path());
    ServerProcess server(folder.path(), {QStringLiteral("--test-hooks")});
    ASSERT_TRUE(server.isRunning());
    SQLite::Database db(QDir(folder.path()).filePath(QStringLiteral("quvan.db")).toStdString(), SQLite::OPEN_READONLY);
    const auto rowsOf = [&db](const char* user) {
        return route::scalar(db,
                             QByteArray("SELECT count(*) + (SELECT count(*) FROM session_codes c JOIN sessions s "
                                        "ON s.id = c.session_id JOIN users u ON u.userid = s.userid WHERE "
                                        "u.username = '")
                                 .append(user)
                                 .append("') FROM sessions s JOIN users u ON u.userid = s.userid WHERE "
                                         "u.username = '")
                                 .append(user)
                                 .append("'")
                                 .constData());
    };
    QStringList codes;
    for (int n = 0; n < 40; ++n)
        codes << signedIn(QStringLiteral("buyer01"), QString(), server.root());
    // Ten sessions, each with its sign-in code and the one the reply handed out.
    EXPECT_EQ(rowsOf("buyer01"), SessionStore::kSignedInPerAccount * 2);
    EXPECT_EQ(poll(codes.front(), Value::dictionary(), server.root()).total,
              poll(QString(), Value::dictionary(), server.root()).total)
        << "the oldest went first";

    advanceClock(SessionStore::kIdleSeconds + 60, server.root());
    signedIn(QStringLiteral("demo"), QString(), server.root());
    EXPECT_EQ(rowsOf("buyer01"), 0);
}

// A session left unused for longer than the idle limit is over from that moment, for the
// endpoints and the web pages alike, whether or not anything has pruned it yet, and a use does not
// bring it back. A session used within the limit runs on from its last use.
TEST(Sessions, AnIdleSessionEndsTheMomentItIsIdle)
{
    QTemporaryDir folder;
    copySharedData(folder.path());
    ServerProcess server(folder.path(), {QStringLiteral("--test-hooks")});
    ASSERT_TRUE(server.isRunning());
    const QString root = server.root();
    const QString redPacketPage = QStringLiteral("app/html/redpackets/redpackets-details.html?id=1&ios=1");
    // What the code reads as signed in: the profile, the red packets, the red-packet page's link to them.
    const auto signedInReads = [&](const QString& code) {
        Headers cookie{{"Cookie", "ASP.NET_SessionId=" + code.toUtf8()}};
        const HttpResult page = request("GET", redPacketPage, QByteArray(), cookie, root);
        EXPECT_EQ(page.status, 200);
        return QList<bool>{
            api(QStringLiteral("user/userinfo"), Value::dictionary(), code, root)["result"].boolValue(),
            api(QStringLiteral("redpackets/myredpackets"), Value::dictionary(), code, root)["result"].boolValue(),
            page.body.contains("href=\"myredpackets\"")};
    };
    const QList<bool> all{true, true, true};
    const QList<bool> none{false, false, false};
    const QString idle = signedIn(QStringLiteral("buyer01"), QString(), root);
    const QString used = signedIn(QStringLiteral("demo"), QString(), root);
    ASSERT_EQ(signedInReads(idle), all);
    ASSERT_EQ(signedInReads(used), all);

    advanceClock(SessionStore::kIdleSeconds - 3600, root);
    EXPECT_EQ(signedInReads(used), all);
    advanceClock(7200, root);
    EXPECT_EQ(signedInReads(idle), none);
    EXPECT_EQ(signedInReads(idle), none) << "a use does not revive it";
    EXPECT_EQ(signedInReads(used), all);
}

// One address's churn of sign-ins and sign-outs pushes out no other caller's session: the owner's
// phone, signed out (the app keeps its session), still has the standing that takes it past a
// sprayer's wait, and the churner keeps only so many sessions of its own.
TEST(Sessions, OneAddressChurnPushesOutNobodyElse)
{
    QTemporaryDir folder;
    copySharedData(folder.path());
    ServerProcess server(folder.path(), {QStringLiteral("--test-hooks")});
    ASSERT_TRUE(server.isRunning());
    const QString root = server.root();
    const Value owner = route::as("buyer01");
    const Value onPhone = apiFrom(freshAddress(), QStringLiteral("user/login"), owner, QString(), root);
    ASSERT_TRUE(onPhone["result"].boolValue()) << onPhone.toJson().constData();
    const QString phone = apiFrom(freshAddress(), QStringLiteral("user/loginout"), Value::dictionary(),
                                  onPhone["usercod"].toString(), root)["usercod"]
                              .toString();

    const QString churner = freshAddress();
    for (int n = 0; n <= SessionStore::kAnonymousKept; ++n) {
        const Value in = apiFrom(churner, QStringLiteral("user/login"), route::as("buyer02"), QString(), root);
        ASSERT_TRUE(in["result"].boolValue()) << n;
        apiFrom(churner, QStringLiteral("user/loginout"), Value::dictionary(), in["usercod"].toString(), root);
    }

    // A sprayer makes its address wait; the owner's phone there is still the owner's.
    const QString sprayed = freshAddress();
    const QString told = sprayUntilHeld(sprayed, root);
    ASSERT_TRUE(told.startsWith(QStringLiteral("密码错误次数过多"))) << told.toStdString();
    EXPECT_FALSE(apiFrom(sprayed, QStringLiteral("user/login"), owner, QString(), root)["result"].boolValue());
    const Value back = apiFrom(sprayed, QStringLiteral("user/login"), owner, phone, root);
    EXPECT_TRUE(back["result"].boolValue()) << back.toJson().constData();

    // The churner keeps the devices its account learned today, and a few signed-out sessions more.
    SQLite::Database db(QDir(folder.path()).filePath(QStringLiteral("quvan.db")).toStdString(), SQLite::OPEN_READONLY);
    SQLite::Statement churned(db, "SELECT count(*) FROM sessions WHERE address = ?");
    churned.bind(1, churner.toStdString());
    ASSERT_TRUE(churned.executeStep());
    EXPECT_LE(churned.getColumn(0).getInt(), SessionStore::kAnonymousPerAddress + AttemptLimits::kNewSourcesPerDay);
}

// A session outlives a restart, and one that upgrades a data folder of the schema before sessions
// had devices, addresses and pinned codes: it stays signed in, and signs in again on its own device.
TEST(Sessions, SurviveARestartAndAnUpgrade)
{
    QTemporaryDir folder;
    copySharedData(folder.path());
    const QString databasePath = QDir(folder.path()).filePath(QStringLiteral("quvan.db"));
    QString code;
    qint64 withUser = 0;
    {
        ServerProcess server(folder.path());
        ASSERT_TRUE(server.isRunning());
        code = signedIn(QStringLiteral("demo"), QString(), server.root());
        withUser = poll(code, Value::dictionary(), server.root()).total;
    }
    {
        ServerProcess again(folder.path());
        ASSERT_TRUE(again.isRunning());
        EXPECT_EQ(poll(code, Value::dictionary(), again.root()).total, withUser);
        EXPECT_LT(poll(QString(), Value::dictionary(), again.root()).total, withUser);
    }
    {
        SQLite::Database old(databasePath.toStdString(), SQLite::OPEN_READWRITE);
        old.exec("DROP INDEX sessions_anonymous_address");
        old.exec("DROP INDEX known_sources_source");
        for (const char* drop :
             {"sessions DROP COLUMN device", "session_codes DROP COLUMN pinned", "known_sources DROP COLUMN first_at",
              "verification_codes DROP COLUMN requester", "verification_codes DROP COLUMN owner",
              "sessions DROP COLUMN address", "known_sources DROP COLUMN proved"})
            old.exec(std::string("ALTER TABLE ") + drop);
        old.exec("PRAGMA user_version = 8");
    }
    ServerProcess upgraded(folder.path());
    ASSERT_TRUE(upgraded.isRunning());
    EXPECT_FALSE(upgraded.log().contains(QStringLiteral("another version"))) << upgraded.log().toStdString();
    EXPECT_EQ(poll(code, Value::dictionary(), upgraded.root()).total, withUser);
    const QString renewed = signedIn(QStringLiteral("demo"), code, upgraded.root());
    EXPECT_EQ(poll(renewed, Value::dictionary(), upgraded.root()).total, withUser);
    SQLite::Database db(databasePath.toStdString(), SQLite::OPEN_READONLY);
    EXPECT_EQ(route::scalar(db, "SELECT count(*) FROM sessions WHERE device = 0"), 0);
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

// Only a session that signs in is stored, on a new row with the device of the one it came from;
// one signed out again is kept a while, and only so many.
TEST(Sessions, OnlySignedInSessionsAreStoredAndSignedOutOnesAreBounded)
{
    const auto db = route::seededDatabase(1, [](quvan::server::Seeder&) {});
    db->exec("INSERT INTO users (userid, username, password) VALUES (1, 'buyer', 'x')");
    const auto count = [&db](const char* table) {
        return route::scalar(*db, QByteArray("SELECT count(*) FROM ").append(table).constData());
    };
    SessionStore store(*db);
    const QString from = QStringLiteral("192.0.2.1");
    Session anonymous = store.resolve({}, from);
    const QString handed = store.issueCode(anonymous);
    Session signingIn = store.resolve({handed}, from);
    EXPECT_FALSE(signingIn.stored());
    EXPECT_EQ(count("sessions") + count("session_codes"), 0);

    store.signIn(signingIn, 1);
    ASSERT_TRUE(signingIn.stored());
    EXPECT_EQ(signingIn.device, signingIn.id) << "an app's first session names its device";
    const QString signedInCode = store.issueCode(signingIn);
    EXPECT_EQ(store.resolve({signedInCode}, from).id, signingIn.id);
    EXPECT_FALSE(store.resolve({handed}, from).stored());

    // Signed out, it stays; signed in again from it, a new session on the same device.
    store.signOut(signingIn);
    Session again = store.resolve({signedInCode}, from);
    EXPECT_EQ(again.id, signingIn.id);
    EXPECT_FALSE(again.userId);
    store.signIn(again, 1);
    EXPECT_NE(again.id, signingIn.id);
    EXPECT_EQ(again.device, signingIn.device);
    EXPECT_FALSE(store.resolve({signedInCode}, from).stored()) << "the session it came from ended";

    // Sessions signed out: a long unused one goes when another signs out, while the server runs.
    const double now = quvan::server::ServerTime::nowPrecise();
    db->exec("INSERT INTO sessions (userid, created_at, last_seen) VALUES (NULL, 0, " +
             std::to_string(now - SessionStore::kIdleSeconds - 60) + ")");
    store.signOut(again);
    EXPECT_EQ(count("sessions"), 1);

    // Beyond the number kept, the least recently used go, with their codes.
    for (int n = 0; n < 4; ++n) {
        Session another = store.resolve({}, from);
        store.signIn(another, 1);
        store.issueCode(another);
        db->exec("UPDATE sessions SET last_seen = last_seen + " + std::to_string(n + 1) +
                 " WHERE id = " + std::to_string(another.id));
        store.signOut(another);
    }
    EXPECT_EQ(count("sessions"), 5);
    EXPECT_EQ(store.prune(SessionStore::kIdleSeconds, 3), 2);
    EXPECT_EQ(count("sessions"), 3);
    EXPECT_EQ(count("session_codes"), 3);
}
