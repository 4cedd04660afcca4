// Signing in with the demo accounts; the seeded people.
#include "ServerTestSupport.h"

#include "server/data/PictureSeed.h"
#include "server/data/UserSeed.h"

#include "kit/testing/Pump.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using kit::Value;
using namespace servertest;

// Signs in through the server's API with names, phone numbers and wrong credentials, reads the
// seeded people straight from the database, and registers a newcomer. A sign-in sends the hash
// that appPasswordHash makes of the password, not the password itself, and each test reads the
// outcome from the reply's `result`, `message` and `data`. The seeded names and pictures are
// checked by SQL on the shared database, while the registration runs against a server process of
// its own with a temporary data directory.
TEST(Account, DemoAccountsSignInWithTheAppsPasswordHash)
{
    struct Case {
        const char* username;
        bool adviser;
    };
    for (const Case c : {Case{"demo", false}, Case{"buyer01", false}, Case{"buyer02", false}, Case{"曾雯", true}}) {
        const Value reply = signIn(QString::fromUtf8(c.username), appPasswordHash(QStringLiteral("123456")));
        // ASSERT ends the whole test at the first refused sign-in, since the checks below would
        // then read a `data` that has no user in it.
        ASSERT_TRUE(reply["result"].boolValue()) << c.username << " " << reply.toJson().constData();
        EXPECT_EQ(reply["i"].integerValue(), kSignInEcho);
        const Value user = reply["data"];
        EXPECT_TRUE(user["userid"].isInteger()) << c.username;
        // Presence alone is asked of these keys; the stricter checks on length and type follow for
        // a few of them.
        for (const char* key : {"tel", "nickname", "headimg", "sex", "email", "address", "realname", "idnumber",
                                "cashaccount", "havesafepsd", "isadviser", "invitees"})
            EXPECT_FALSE(user[key].isAbsent()) << c.username << " has no " << key;
        EXPECT_EQ(user["tel"].toString().size(), 11) << c.username;
        EXPECT_EQ(user["idnumber"].toString().size(), 18) << c.username;
        EXPECT_TRUE(user["havesafepsd"].isBool());
        EXPECT_EQ(user["isadviser"].boolValue(), c.adviser) << c.username;
    }
}

TEST(Account, EachSeededPersonIsOneNameThatTheirPictureShows)
{
    // The surname drawn on a person's picture is the surname of their name; a consultant, whom
    // buyers know by the user name, has no other name.
    const auto surnameOnPicture = [](const QString& path) {
        // The pattern is anchored at the end: "/avatar/7.jpg" yields 7, while a path with anything
        // after ".jpg" yields an empty string, which then fails against the first letter of a
        // name.
        const QRegularExpressionMatch number = QRegularExpression(QStringLiteral("/avatar/(\\d+)\\.jpg$")).match(path);
        return number.hasMatch() ? QString(quvan::server::PictureSeed::avatarSurname(number.captured(1).toInt()))
                                 : QString();
    };
    const QString db = sharedDatabasePath();
    QStringList seeded;
    for (const qint64 id : quvan::server::UserSeed::userIds())
        seeded << QString::number(id);
    // The ids are printed from integers, so they hold nothing but digits and can be joined into
    // the statement without quoting.
    const QByteArray people = "SELECT username, nickname, realname, headimg, isadviser FROM users WHERE userid IN (" +
        seeded.join(u',').toLatin1() + ")";
    int consultants = 0;
    // Each row comes as one text with its columns joined by "|", in the order of the SELECT. A
    // name with a "|" in it would give more than five parts and stop the test at the size check.
    for (const QString& row : route::dump(db, people.constData())) {
        const QStringList f = row.split(u'|');
        ASSERT_EQ(f.size(), 5) << row.toStdString();
        // Column 3 is the picture and column 2 the real name; left(1) takes a single UTF-16 unit,
        // so this holds for surnames of one such character.
        EXPECT_EQ(surnameOnPicture(f[3]), f[2].left(1)) << row.toStdString();
        if (f[4] == u"1") {
            ++consultants;
            EXPECT_EQ(f[0], f[2]) << row.toStdString();
            EXPECT_EQ(f[1], f[2]) << row.toStdString();
        }
    }
    // This also fails when the query returns no rows, a case in which the loop above would have
    // checked nothing.
    EXPECT_EQ(consultants, 1);
    // Asked of the whole table, not just the seeded ids, so an adviser added anywhere else in it
    // fails here.
    EXPECT_EQ(route::dump(db, "SELECT username FROM users WHERE isadviser = 1"),
              QStringList{QString::fromUtf8(quvan::server::UserSeed::kConsultant)});
    const QStringList analysts = route::dump(db, "SELECT name, avatar FROM advisers");
    ASSERT_FALSE(analysts.isEmpty());
    for (const QString& row : analysts) {
        const QStringList f = row.split(u'|');
        // value(1) gives an empty string where the column is missing, so a short row fails the
        // comparison instead of reading out of range.
        EXPECT_EQ(surnameOnPicture(f.value(1)), f[0].left(1)) << row.toStdString();
    }
}

TEST(Account, SignInByPhoneNumber)
{
    const QString hash = appPasswordHash(QStringLiteral("123456"));
    const Value byName = signIn(QStringLiteral("buyer02"), hash);
    // The number comes from the first reply, so the test needs no copy of it, and the upper-cased
    // hash shows that the case of its letters does not matter.
    const Value byPhone = signIn(byName["data"]["tel"].toString(), hash.toUpper());
    ASSERT_TRUE(byPhone["result"].boolValue());
    EXPECT_EQ(byPhone["data"]["userid"], byName["data"]["userid"]);
}

TEST(Account, WrongCredentialsAreRefused)
{
    const QString hash = appPasswordHash(QStringLiteral("123456"));
    struct Case {
        QString username;
        QString password;
        const char* message;  // nullptr: any message
    };
    // A wrong password and an unknown name must get the same message, so the reply does not tell
    // which names exist.
    const Case cases[] = {
        {QStringLiteral("demo"), appPasswordHash(QStringLiteral("654321")), "用户名或密码错误"},
        {QStringLiteral("demo"), QStringLiteral("123456"), "用户名或密码错误"},  // the plain text is not the hash
        {QStringLiteral("nobody"), hash, "用户名或密码错误"},
        {QString(), hash, nullptr},
        {QStringLiteral("demo"), QString(), nullptr},
    };
    for (const Case& c : cases) {
        const Value reply = signIn(c.username, c.password);
        EXPECT_FALSE(reply["result"].boolValue()) << qPrintable(c.username) << " / " << qPrintable(c.password);
        EXPECT_FALSE(reply["message"].toString().isEmpty());
        if (c.message) {
            EXPECT_EQ(reply["message"].toString(), QString::fromUtf8(c.message));
        }
        // Even a refused sign-in carries a session code.
        EXPECT_FALSE(reply["usercod"].toString().isEmpty());
    }
}

// The sample server has no text-message gateway: a newcomer reads the code in its log, which
// shows it without being asked to.
TEST(Account, ANewcomerRegistersWithTheCodeTheLogShows)
{
    // Declared before the server, so it is destroyed after it: the directory outlasts the object
    // that uses it.
    QTemporaryDir data;
    ServerProcess server(data.path());
    ASSERT_TRUE(server.isRunning());
    const QString tel = QStringLiteral("13700001234");
    const Value sent = api(QStringLiteral("user/verification"),
                           Value::dictionary({{"tel", tel}, {"i", 1}, {"k", "KEY"}}), QString(), server.root());
    ASSERT_TRUE(sent["result"].boolValue()) << sent.toJson().constData();
    // The number is written out again in this pattern, so it must change together with `tel`.
    static const QRegularExpression line(QStringLiteral("SMS to 13700001234: (\\d{6})"));
    QRegularExpressionMatch found;
    // The log is matched anew at each look, because the line may arrive after the reply. `found`
    // is captured by reference and keeps the match for the registration below.
    ASSERT_TRUE(kit::testing::pumpUntil([&] { return (found = line.match(server.log())).hasMatch(); }))
        << server.log().toStdString();
    const Value registered = api(QStringLiteral("user/register"),
                                 Value::dictionary({{"username", tel},
                                                    {"password", appPasswordHash(QStringLiteral("654321"))},
                                                    {"verification", found.captured(1)},
                                                    {"i", 1},
                                                    {"k", "KEY"}}),
                                 QString(), server.root());
    EXPECT_TRUE(registered["result"].boolValue()) << registered.toJson().constData();
}
