#pragma once

#include "kit/foundation/Value.h"

#include <QByteArray>
#include <QList>
#include <QNetworkReply>
#include <QPair>
#include <QString>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>

class QProcess;
class QTemporaryDir;

namespace SQLite {
class Database;
}
namespace quvan::server {
class Seeder;
}

namespace servertest {

using Headers = QList<QPair<QByteArray, QByteArray>>;

struct HttpResult {
    int status = 0;  // 0: no HTTP answer at all
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray contentType;
    QByteArray body;
    Headers headers;
    qint64 elapsedMs = 0;

    kit::Value json() const { return kit::Value::fromJson(body, kit::Value::JsonFragments::Allow); }
    QByteArray header(const QByteArray& name) const;
};

// The shared sample server's root ("http://127.0.0.1:PORT/").
QString sharedRoot();
// The shared sample server's clock, in whole seconds: tests may have moved it ahead of this process's.
qint64 sharedServerNow();
// Moves the clock of the server at `root` (with hooks; the shared one when empty) on by `seconds`:
// its now after the move, in whole seconds.
qint64 advanceClock(double seconds, const QString& root = QString());
// The shared sample server's database file, for a test to read what a request wrote.
QString sharedDatabasePath();
// Puts a copy of the shared server's database into `dataDirectory`, for a server (or a database) of
// a test's own that needs seeded data but not data of its own seeding: it opens without seeding,
// which costs seconds. The pictures stay behind.
void copySharedData(const QString& dataDirectory);

// The header of a form body.
extern const Headers kFormHeaders;

// One HTTP exchange on a fresh connection.
HttpResult request(const QByteArray& method, const QString& path, const QByteArray& body = QByteArray(),
                   const Headers& headers = Headers(), const QString& root = QString());
// A form POST to "app/v1/<endpoint>", with the session cookie when a code is given.
HttpResult post(const QString& endpoint, const kit::Value& params = kit::Value::dictionary(),
                const QString& sessionCode = QString(), const QString& root = QString());
// The parsed envelope of post().
kit::Value api(const QString& endpoint, const kit::Value& params = kit::Value::dictionary(),
               const QString& sessionCode = QString(), const QString& root = QString());
// The same sent from a loopback address of its own (all of 127/8 reaches this machine), which the
// server counts as a caller apart from every other test's; absent when no answer came.
kit::Value apiFrom(const QString& from, const QString& endpoint, const kit::Value& params,
                   const QString& sessionCode = QString(), const QString& root = QString());
// A loopback address no test of this process has used yet.
QString freshAddress();

// Bytes written as they are on one connection to the shared server, and everything read back
// until the server closes the connection, or, with `answers` given, until that many whole answers
// have come (0: none is waited for; the connection is dropped once the bytes are written).
struct RawExchange {
    QByteArray received;
    bool closedByServer = false;
};
RawExchange raw(const QByteArray& bytes, std::optional<int> answers = std::nullopt);

// The HTTP answers in a byte stream, split by their Content-Length.
struct RawAnswer {
    int status = 0;
    Headers headers;
    QByteArray body;
    qsizetype declaredLength = -1;  // Content-Length; body may be shorter when the stream ended early
};
QList<RawAnswer> splitAnswers(const QByteArray& stream);
// The answers to a plain GET of `path` on a connection of its own, which asks to be closed.
QList<RawAnswer> rawGet(const QByteArray& path);

// The app's password hash, computed here independently of the server.
QString appPasswordHash(const QString& password);

// Signs in as the app does: the user name (or phone number) and the app's password hash, with the
// app's echo code kSignInEcho, on the session of `sessionCode` when one is given. The reply.
constexpr qint64 kSignInEcho = 222222;
kit::Value signIn(const QString& username, const QString& passwordHash, const QString& sessionCode = QString(),
                  const QString& root = QString());
// A seeded user (every seeded password is "123456") signed in, on the session of `sessionCode`
// when one is given: the session's newest code.
QString signedIn(const QString& username = QStringLiteral("demo"), const QString& sessionCode = QString(),
                 const QString& root = QString());

// One password tried at name after name that no account has, from `from`, as a sprayer sends it,
// until the address is told to wait: that refusal's message ("" when it never came).
QString sprayUntilHeld(const QString& from, const QString& root = QString());

// The helpers of the route and seed tests, apart so that a file that keeps helpers of the same
// names opts in with `using namespace servertest::route;` or not at all.
namespace route {

using Items = std::initializer_list<std::pair<const QString, kit::Value>>;

// A request's parameters.
kit::Value params(Items items);
// The parameters with the credentials of a seeded buyer (every seeded buyer's password is "123456").
kit::Value as(const char* user, Items items = {});
kit::Value demo(Items items = {});

void expectAccepted(const kit::Value& reply);
// A refusal with a message; with `message` given, that very message.
void expectRefused(const kit::Value& reply, const QString& message = QString());

// The moment the seed tests seed at: 2025-12-06 12:00 in Beijing.
constexpr qint64 kSeedEpoch = 1764993600;

// A database of its own in memory, with the schema and foreign keys on, seeded at kSeedEpoch
// by the modules `addModules` adds.
std::unique_ptr<SQLite::Database> seededDatabase(std::uint64_t seed,
                                                 const std::function<void(quvan::server::Seeder&)>& addModules);
// The first column of a query's first row; a parameter in the query stands for kSeedEpoch.
qint64 scalar(SQLite::Database& db, const char* query);
// Every row of a query, its fields as text joined by "|".
QStringList dump(SQLite::Database& db, const char* query);
QStringList dump(const QString& databasePath, const char* query);

// Two data folders seeded apart from the shared server's, by servers of their own, once a run: the
// database files of one seeded with the default seed and of one seeded with seed 7. Empty texts
// when a server did not start.
struct SeededApart {
    QString samePath;
    QString otherPath;
};
const SeededApart& seededApart();

// Seeding again with the same seed gives every table's rows as `standard` holds them, none of them
// empty; another seed (7) gives other rows in at least one table.
void expectSameSeedSameData(SQLite::Database& standard,
                            const std::function<std::unique_ptr<SQLite::Database>(std::uint64_t)>& seeded,
                            std::initializer_list<const char*> tables);

}  // namespace route

// A server of the test's own (not the shared one), on its own data folder, started without
// $QUVAN_LOG so that its log shows what it shows by default.
class ServerProcess {
public:
    explicit ServerProcess(const QString& dataDirectory, const QStringList& extraArguments = QStringList());
    ~ServerProcess();
    bool isRunning() const;
    QString root() const;
    void stop();
    // What the server has written to its log (standard error) so far; it also goes to the test's.
    QString log() const;

private:
    std::unique_ptr<QProcess> process_;
    std::shared_ptr<QByteArray> log_ = std::make_shared<QByteArray>();
    quint16 port_ = 0;
};

}  // namespace servertest
