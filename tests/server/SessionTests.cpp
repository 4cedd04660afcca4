// Sessions and the rolling session code. Whether a session is signed in shows in the unread poll:
// a signed-in session also counts the messages addressed to its user.
#include "ServerTestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using kit::Value;
using namespace servertest;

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
