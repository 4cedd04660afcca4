// Signing out and what the device keeps: a sign-out leaves nothing of the account for the next
// user but the user name the sign-in screen offers, a refused or failed one keeps the account,
// and the password itself is never written.
#include "AccountTestSupport.h"

#include "AppShell/Shell/QVNotifications.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/foundation/Paths.h"
#include "kit/foundation/SettingsFile.h"

#include <QDirIterator>
#include <QFile>

#include <mutex>
#include <optional>

namespace accounttest {
namespace {

using Session = AccountTest;

// Both arguments of the sign-out's answer, held together so that a test can compare them after the
// callback has returned.
struct SignOutResult {
    AccountSession::SignOutOutcome outcome;
    QString message;
};

// Starts a sign-out and pumps until its callback has filled `result`. The optional is still empty
// if the pump gave up first, so callers assert on it before they read the outcome.
std::optional<SignOutResult> signOutAndWait()
{
    std::optional<SignOutResult> result;
    AccountSession::signOut([&](AccountSession::SignOutOutcome outcome, const QString& message) {
        result = {outcome, message};
    });
    // Holds also for the account without a user id, which is answered with no request sent: the
    // callback never runs inside `signOut` itself.
    EXPECT_FALSE(result) << "the answer comes later than the call";
    kt::pumpUntil([&] { return result.has_value(); });
    return result;
}

// Everything the settings hold, as one text.
QString allSettings()
{
    QString text;
    // Only keys in the catalogue are read, so a key missing from it would escape the search for
    // the first user's data.
    for (const auto& entry : UserDefaultKey::catalogue())
        text += entry.key + "=" + UserDefaults::readUserDefaultObjectValueForKey(entry.key).toJson() + "\n";
    return text;
}

TEST_F(Session, ASignOutLeavesNothingOfTheAccountButTheNameForTheNextSignIn)
{
    // The first user signs in through the screen and collects unread counts.
    LoginViewController* login = pushSignIn();
    signInOn(login, QStringLiteral("buyer01"), QStringLiteral("123456"));
    ASSERT_TRUE(kt::pumpUntil([] { return signedIn(); }));
    // Copied before the sign-out empties it: the user id is compared with the request, and the
    // other texts are searched for once the second user is in.
    const Value first = UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::loginData);
    // Values other than the defaults, so that the 0 and the false read after the sign-out show
    // that something was cleared.
    for (const QString& counter :
         {UserDefaultKey::SEARCH_HOUSE_DELEGATION_KEY, UserDefaultKey::SEARCH_HOUSE_ASSISTANT_KEY,
          UserDefaultKey::SEARCH_HOUSE_REAPACKET_KEY})
        UserDefaults::writeUserDefaultObjectValue(3, counter);
    UserDefaults::writeUserDefaultObjectValue(true, UserDefaultKey::havesafepsd);
    // The sign-in screen must have left the stack before the sign-out, so that the next one is
    // pushed over the root alone.
    ASSERT_TRUE(kt::pumpUntil([&] { return navigation->viewControllers().size() == 1; }));

    int toldSignedOut = 0;
    int dotRedrawn = 0;
    // Observing starts only now because a sign-in posts the same notification before it stores the
    // account; the handler below would count that one too.
    QObject observer;
    auto& centre = kit::NotificationCenter::defaultCenter();
    centre.addObserver(&observer, QVNotification::SEARCH_HOUSE_MESSAGE_NOTIFICATION, [&](const kit::Notification& n) {
        // Adds 1 only when the notification comes from a sign-in or sign-out and the account is
        // already gone. One posted while the account was still stored would add 0, and the
        // expected count of 1 would fail.
        toldSignedOut += n.userInfo[QVNotification::FROM].intValue() == QVNotification::FromSignInOrOut && !signedIn();
    });
    centre.addObserver(&observer, QVNotification::BOTTOM_DOTIMAGE_NOTIFICATION,
                       [&](const kit::Notification&) { ++dotRedrawn; });

    const auto result = signOutAndWait();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->outcome, AccountSession::SignOutOutcome::SignedOut);
    const Value sent = server().lastRequest("user/loginout")["params"];
    EXPECT_EQ(sent["username"].toString(), "buyer01");
    EXPECT_EQ(sent["userid"].toString(), first["userid"].description());
    EXPECT_EQ(toldSignedOut, 1);
    EXPECT_EQ(dotRedrawn, 1);
    EXPECT_FALSE(signedIn());
    EXPECT_FALSE(AccountSession::isSignedIn());
    EXPECT_TRUE(UserDefaults::readText(UserDefaultKey::password).isEmpty());
    EXPECT_EQ(UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::loginData).count(), 0);
    EXPECT_EQ(UserDefaults::readText(UserDefaultKey::username), "buyer01") << "kept for the next sign-in";
    EXPECT_TRUE(AccountSession::signedInUserName().isEmpty()) << "but it names nobody signed in";
    EXPECT_FALSE(UserDefaults::readBool(UserDefaultKey::havesafepsd));
    EXPECT_EQ(UserDefaults::readInteger(UserDefaultKey::SEARCH_HOUSE_ASSISTANT_KEY), 0);
    // The server's session is no longer the account's.
    const Value after =
        server().call("app/v1/user/myshare/list",
                      Value::dictionary({{"currentpage", 1},
                                         {"pagesize", 5},
                                         {"i", 123456},
                                         {"k", ClientKey()},
                                         {"usercode", UserDefaults::readText(UserDefaultKey::usercod)}}));
    // The list was asked for with whatever session code the settings still hold, so a code left
    // behind by the sign-out must not open the account either.
    EXPECT_FALSE(after["result"].boolValue()) << after.toJson().constData();

    // The sign-in screen offers the name again, with no password; another user types over it.
    login = pushSignIn();
    EXPECT_EQ(login->userNameField->text(), "buyer01");
    EXPECT_TRUE(login->pwdField->text().isEmpty());
    kt::screenshot(window.get(), "account_sign_in_after_sign_out");
    signInOn(login, QStringLiteral("buyer02"), QStringLiteral("123456"));
    ASSERT_TRUE(kt::pumpUntil([] { return signedIn(); }));
    // Read after the second sign-in, not before: until then "buyer01" is kept on purpose, and only
    // the new name replaces it.
    const QString settings = allSettings();
    for (const char* key : {"userid", "nickname", "tel", "realname", "address", "email"}) {
        const QString value = first[QString::fromLatin1(key)].description();
        // Every text contains the empty one, so a field the record lacks or leaves blank would
        // fail the check without any leak.
        if (!value.isEmpty()) {
            EXPECT_FALSE(settings.contains(value)) << key << " of the first user: " << value.toStdString();
        }
    }
    EXPECT_FALSE(settings.contains("buyer01"));
    EXPECT_EQ(UserDefaults::readText(UserDefaultKey::username), "buyer02");
}

TEST_F(Session, ARefusedOrFailedSignOutKeepsTheAccount)
{
    struct Case {
        const char* name;
        Fault fault;
        AccountSession::SignOutOutcome outcome;
        QString message;
    };
    // Only a refusal carries the server's words to the caller; a failure on the way is expected
    // with an empty message.
    const Case cases[] = {
        {"refused", Fault::ResultFalse, AccountSession::SignOutOutcome::Refused, "请稍后再试"},
        {"no answer", Fault::Status500, AccountSession::SignOutOutcome::Failed, ""},
        {"cut off", Fault::CloseMidReply, AccountSession::SignOutOutcome::Failed, ""},
    };
    const Value account = signInOnServer("demo", "123456");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stored afresh for each case, so that one case which lost the account does not spoil the
        // next.
        storeSignedIn("demo", DataTypeManipulation::myThreedMD5("123456"), account["data"]);
        server().injectFault("user/loginout", c.fault, 1, 12.0, c.message);
        const auto result = signOutAndWait();
        ASSERT_TRUE(result);
        EXPECT_EQ(result->outcome, c.outcome);
        EXPECT_EQ(result->message, c.message);
        EXPECT_TRUE(signedIn());
        EXPECT_EQ(UserDefaults::readText(UserDefaultKey::username), "demo");
    }

    // A half-kept account (no user id) cannot be asked about; it is forgotten all the same.
    storeSignedIn("demo", DataTypeManipulation::myThreedMD5("123456"), Value::dictionary());
    // The cases above have already sent sign-outs, so the count is compared with this one and not
    // with 0.
    const int asked = requestCount("user/loginout");
    const auto result = signOutAndWait();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->outcome, AccountSession::SignOutOutcome::SignedOut);
    EXPECT_FALSE(signedIn());
    EXPECT_EQ(requestCount("user/loginout"), asked);
}

// Whether `needle` stands in the file, as UTF-8 or as UTF-16.
bool fileHolds(const QString& path, const QString& needle)
{
    QFile file(path);
    // A file that cannot be opened counts as not holding the text.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    // The raw code units in the machine's own byte order, two bytes each: the 13 characters of
    // "Pw-9xq-secret" make 26 bytes.
    const QByteArray utf16(reinterpret_cast<const char*>(needle.utf16()), needle.size() * 2);
    return bytes.contains(needle.toUtf8()) || bytes.contains(utf16);
}

TEST_F(Session, OnlyThePasswordsHashIsKept)
{
    const QString number = freshNumber();
    // Distinctive enough not to turn up in a file or log line by chance, as a plain run of digits
    // might.
    const QString password = QStringLiteral("Pw-9xq-secret");
    // Every log line of the run, from whichever thread wrote it.
    struct Logged {
        std::mutex mutex;
        QStringList lines;
        int sink = 0;
        // Runs before the members are destroyed, and also when an ASSERT leaves the test early, so
        // the sink is taken off while the mutex and the list it refers to still exist.
        ~Logged() { kit::removeLogSink(sink); }
    } logged;
    logged.sink = kit::addLogSink([&logged](const QString& line) {
        const std::lock_guard<std::mutex> lock(logged.mutex);
        logged.lines << line;
    });

    LoginViewController* login = registerThroughScreen(number, password);
    signInOn(login, number, password);
    ASSERT_TRUE(kt::pumpUntil([] { return signedIn(); }));
    // Requests still under way could log or store more, so they finish first; then the settings
    // are written out, so that the search below reads their final state.
    kt::settleRequests();
    kit::SettingsFile::standard().synchronize();

    EXPECT_EQ(UserDefaults::readText(UserDefaultKey::password), DataTypeManipulation::myThreedMD5(password));
    int files = 0;
    // Hidden files are skipped unless asked for, and the password must not stand in those either.
    QDirIterator it(kit::Paths::home(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        ++files;
        EXPECT_FALSE(fileHolds(path, password)) << path.toStdString();
    }
    // With no file found, the loop above would have passed without checking anything.
    EXPECT_GT(files, 0) << "the settings at least are on disk";
    // Also shows that `fileHolds` can find a text in this file, which gives the negative answers
    // above their weight.
    EXPECT_TRUE(fileHolds(kit::SettingsFile::standard().filePath(), DataTypeManipulation::myThreedMD5(password)))
        << "the hash is what is kept";
    // The sink is still in place and another thread may be adding a line. Declared after `logged`,
    // the lock is released before the destructor of `logged` runs.
    const std::lock_guard<std::mutex> lock(logged.mutex);
    // An empty list would mean the sink heard nothing, and the loop would prove nothing.
    EXPECT_FALSE(logged.lines.isEmpty());
    for (const QString& line : logged.lines)
        EXPECT_FALSE(line.contains(password)) << line.toStdString();
}

}  // namespace
}  // namespace accounttest
