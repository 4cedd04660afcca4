/*
 * Lets the server tests send requests to a server, run servers of their own and look into the
 * databases those servers write. Most calls go down one path: post() adds the form headers and
 * session cookie and hands over to request(), api() parses the answer as JSON, and the sign-in
 * helpers build on api(). An empty root stands for the shared server throughout. apiFrom() and
 * raw() write their bytes to a socket instead, and both read what comes back through
 * splitAnswers(). The route helpers seed databases and compare them as lines of text, while
 * ServerProcess owns a child server from launch to shutdown.
 */
#include "ServerTestSupport.h"

#include "kit/net/FormEncoding.h"
#include "kit/testing/BuildPaths.h"
#include "kit/testing/Pump.h"
#include "kit/testing/ServerFixture.h"

#include "server/PasswordHash.h"
#include "server/ServerDatabase.h"
#include "server/data/Schema.h"
#include "server/data/Seeder.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QRegularExpression>
#include <QHostAddress>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>

namespace servertest {

using kit::Value;
using kit::testing::pumpUntil;

namespace {

// The tests seed many databases of their own: their accounts are stored with the least hashing
// limits, as their servers' are (--test-password-hashing). ServerUnits checks the full strength.
class LeastPasswordHashing : public ::testing::Environment {
public:
    // GoogleTest runs this before the first test, so the accounts a test seeds in this process are
    // already hashed at the low strength.
    void SetUp() override { quvan::server::PasswordHash::setStrength(quvan::server::PasswordHash::Strength::Least); }
};

// The variable exists for its initializer, which registers the environment before main() runs the
// tests. GoogleTest takes ownership of the object, so it must not be deleted here.
[[maybe_unused]] ::testing::Environment* const kLeastPasswordHashing =
    ::testing::AddGlobalTestEnvironment(new LeastPasswordHashing);

}  // namespace
using kit::testing::SampleServer;

// Header names compare without regard to case, as HTTP has them. The first match wins, and an
// absent header reads the same as one with an empty value.
QByteArray HttpResult::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return QByteArray();
}

QString sharedRoot()
{
    return SampleServer::shared().root();
}

HttpResult request(const QByteArray& method, const QString& path, const QByteArray& body, const Headers& headers,
                   const QString& root)
{
    // A manager for each request: no cookie or open connection carries over from one call to the
    // next, so a session travels only in the headers the caller passes.
    QNetworkAccessManager manager;
    // Root and path are joined with nothing between them: the root must end with a slash and the
    // path start without one.
    QNetworkRequest networkRequest(QUrl((root.isEmpty() ? sharedRoot() : root) + path));
    // A stalled transfer is aborted after this time, which also finishes the reply and so ends the
    // wait below.
    networkRequest.setTransferTimeout(kit::testing::kHangGuardMs);
    for (const auto& [name, value] : headers)
        networkRequest.setRawHeader(name, value);
    QElapsedTimer timer;
    timer.start();
    // A HEAD as such: sent as a custom method, its answer would be read on for the body its length
    // announces, until the transfer's time-out.
    QNetworkReply* reply =
        method == "HEAD" ? manager.head(networkRequest) : manager.sendCustomRequest(networkRequest, method, body);
    pumpUntil([reply] { return reply->isFinished(); });
    HttpResult result;
    result.elapsedMs = timer.elapsed();
    // Without an HTTP answer, as when the connection is refused, the attribute is unset and the
    // status reads 0; the error then tells why.
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.error = reply->error();
    result.contentType = reply->rawHeader("Content-Type");
    result.headers = reply->rawHeaderPairs();
    result.body = reply->readAll();
    delete reply;
    return result;
}

const Headers kFormHeaders{{"Content-Type", "application/x-www-form-urlencoded; charset=utf-8"}};

HttpResult post(const QString& endpoint, const Value& params, const QString& sessionCode, const QString& root)
{
    Headers headers = kFormHeaders;
    // An empty session code sends no cookie at all, rather than a cookie with an empty value.
    if (!sessionCode.isEmpty())
        headers.append({"Cookie", "ASP.NET_SessionId=" + sessionCode.toUtf8()});
    return request("POST", QStringLiteral("app/v1/") + endpoint, kit::formEncode(params), headers, root);
}

qint64 sharedServerNow()
{
    // Advancing by zero reads the shared server's clock without moving it.
    return static_cast<qint64>(SampleServer::shared().advanceClock(0));
}

qint64 advanceClock(double seconds, const QString& root)
{
    if (root.isEmpty())
        return static_cast<qint64>(SampleServer::shared().advanceClock(seconds));
    // A server other than the shared one is reached over HTTP, and its answer carries the time
    // after the move.
    return request("POST", QStringLiteral("__test__/clock"),
                   kit::formEncode(kit::Value::dictionary({{QStringLiteral("advance"), seconds}})), kFormHeaders, root)
        .json()["data"]["now"]
        .integerValue();
}

QString sharedDatabasePath()
{
    return QDir(SampleServer::shared().dataDirectory()).filePath(QStringLiteral("quvan.db"));
}

void copySharedData(const QString& dataDirectory)
{
    // The shared server may be writing at this moment, so the connection waits for a lock instead
    // of failing at once.
    SQLite::Database shared(sharedDatabasePath().toStdString(), SQLite::OPEN_READONLY, kit::testing::kHangGuardMs);
    // VACUUM INTO writes one consistent snapshot, including changes still in a write-ahead log,
    // which a plain copy of the file could miss. It fails if the target already exists with
    // content, so the folder must not hold a database yet.
    SQLite::Statement copy(shared, "VACUUM INTO ?");
    copy.bind(
        1, QDir(dataDirectory).filePath(QString::fromLatin1(quvan::server::ServerDatabase::kFileName)).toStdString());
    copy.exec();
}

Value api(const QString& endpoint, const Value& params, const QString& sessionCode, const QString& root)
{
    return post(endpoint, params, sessionCode, root).json();
}

Value apiFrom(const QString& from, const QString& endpoint, const Value& params, const QString& sessionCode,
              const QString& root)
{
    QTcpSocket socket;
    // Binding before connecting fixes the address the server sees the request come from, which
    // QNetworkAccessManager gives no way to choose.
    EXPECT_TRUE(socket.bind(QHostAddress(from))) << from.toStdString();
    QByteArray received;
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] { received += socket.readAll(); });
    socket.connectToHost(QHostAddress(QHostAddress::LocalHost),
                         static_cast<quint16>(QUrl(root.isEmpty() ? sharedRoot() : root).port()));
    const QByteArray body = kit::formEncode(params);
    const QByteArray cookie =
        sessionCode.isEmpty() ? QByteArray() : "Cookie: ASP.NET_SessionId=" + sessionCode.toUtf8() + "\r\n";
    socket.write("POST /app/v1/" + endpoint.toUtf8() +
                 " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n" + cookie +
                 "Connection: close\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
    // The request asks for the connection to be closed, so the hang-up marks the end of the
    // answer. A connection that fails ends here too, and gives an empty value below.
    EXPECT_TRUE(pumpUntil([&] { return socket.state() == QAbstractSocket::UnconnectedState; }));
    received += socket.readAll();
    const QList<RawAnswer> answers = splitAnswers(received);
    return answers.isEmpty() ? Value() : Value::fromJson(answers.front().body);
}

QString freshAddress()
{
    // Past 127.0.0.1, which every other request comes from.
    static int next = 10;
    const int n = next++;
    return QStringLiteral("127.%1.%2.%3").arg(n / 62500).arg(n / 250 % 250).arg(n % 250 + 1);
}

// How long it reads depends on `answers`: with no value until the server closes, with 0 only until
// the bytes are sent, with n until n answers have arrived whole. A close by the server ends the
// wait in each case.
RawExchange raw(const QByteArray& bytes, std::optional<int> answers)
{
    RawExchange exchange;
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), SampleServer::shared().port());
    if (!pumpUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }))
        return exchange;
    socket.write(bytes);
    // An answer cut short has a body smaller than its declared length and is not counted yet. One
    // that declares no length is never counted, since its end shows only when the connection
    // closes.
    const auto wholeAnswers = [&] {
        const QList<RawAnswer> split = splitAnswers(exchange.received);
        return std::count_if(split.begin(), split.end(), [](const RawAnswer& a) {
            return a.declaredLength >= 0 && a.body.size() >= a.declaredLength;
        });
    };
    pumpUntil([&] {
        if (socket.isOpen() && socket.bytesAvailable() > 0)
            exchange.received += socket.readAll();
        if (socket.state() == QAbstractSocket::UnconnectedState) {
            if (socket.isOpen())
                exchange.received += socket.readAll();
            exchange.closedByServer = true;
            return true;
        }
        // An absent value does not equal 0, so this is the send-only case alone. Nothing left to
        // write means the bytes were handed to the system, not that the server has read them.
        if (answers == 0)
            return socket.bytesToWrite() == 0;
        return answers && wholeAnswers() >= *answers;
    });
    return exchange;
}

// Cuts a stream of answers on one connection into its parts, in order. A head without its closing
// blank line ends the work and is dropped, so a stream still arriving can be split again later.
QList<RawAnswer> splitAnswers(const QByteArray& stream)
{
    QList<RawAnswer> answers;
    qsizetype at = 0;
    while (at < stream.size()) {
        const qsizetype headEnd = stream.indexOf("\r\n\r\n", at);
        if (headEnd < 0)
            break;
        // Splitting at the line feed leaves a carriage return on each line, which the trimming
        // below takes off.
        const QList<QByteArray> lines = stream.mid(at, headEnd - at).split('\n');
        RawAnswer answer;
        const QList<QByteArray> statusLine = lines.value(0).trimmed().split(' ');
        answer.status = statusLine.value(1).toInt();
        for (qsizetype i = 1; i < lines.size(); ++i) {
            // Only the first colon divides name from value, so a value such as a time or a URL
            // keeps its own colons.
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                answer.headers.append({lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed()});
        }
        for (const auto& [name, value] : answer.headers) {
            if (name == "content-length")
                answer.declaredLength = value.toLongLong();
        }
        const qsizetype bodyStart = headEnd + 4;
        // Without a declared length the body is all that remains, so such an answer is the last
        // one found. With a head ending at 60 and a length of 5, the body starts at 64 and the
        // next answer at 69.
        const qsizetype length = answer.declaredLength < 0 ? stream.size() - bodyStart : answer.declaredLength;
        answer.body = stream.mid(bodyStart, length);
        answers.append(answer);
        at = bodyStart + length;
    }
    return answers;
}

QList<RawAnswer> rawGet(const QByteArray& path)
{
    return splitAnswers(raw("GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n").received);
}

QString appPasswordHash(const QString& password)
{
    QByteArray text = password.toUtf8();
    // Each later pass hashes the 32 lowercase hex digits of the pass before, not its 16 raw bytes;
    // hashing the raw bytes would give another result.
    for (int pass = 0; pass < 3; ++pass)
        text = QCryptographicHash::hash(text, QCryptographicHash::Md5).toHex();
    return QString::fromLatin1(text);
}

Value signIn(const QString& username, const QString& passwordHash, const QString& sessionCode, const QString& root)
{
    return api(QStringLiteral("user/login"),
               Value::dictionary({{QStringLiteral("username"), username},
                                  {QStringLiteral("password"), passwordHash},
                                  {QStringLiteral("websitecode"), QString()},
                                  {QStringLiteral("i"), kSignInEcho},
                                  {QStringLiteral("k"), QStringLiteral("KEY")}}),
               sessionCode, root);
}

// Works for accounts whose password is 123456. A refused sign-in is recorded as a test failure,
// but the caller still goes on with whatever code the reply held.
QString signedIn(const QString& username, const QString& sessionCode, const QString& root)
{
    const Value reply = signIn(username, appPasswordHash(QStringLiteral("123456")), sessionCode, root);
    EXPECT_TRUE(reply["result"].boolValue()) << username.toStdString() << " " << reply.toJson().constData();
    return reply["usercod"].toString();
}

QString sprayUntilHeld(const QString& from, const QString& root)
{
    // The count runs on across calls, so each attempt uses a new name and no name fails twice;
    // what builds up is the number of failures from one address.
    static int next = 0;
    const QString password = appPasswordHash(QStringLiteral("123456"));
    for (int name = 0; name < 60; ++name) {
        const kit::Value reply =
            apiFrom(from, QStringLiteral("user/login"),
                    kit::Value::dictionary({{QStringLiteral("username"), QStringLiteral("sprayed%1x").arg(next++)},
                                            {QStringLiteral("password"), password}}),
                    QString(), root);
        // The first message other than the one for a wrong password is the result. An empty result
        // means that 60 attempts brought no other message, or that a reply came without one.
        if (reply["message"].toString() != QStringLiteral("用户名或密码错误"))
            return reply["message"].toString();
    }
    return QString();
}

namespace route {

kit::Value params(Items items)
{
    return kit::Value::dictionary(items);
}

kit::Value as(const char* user, Items items)
{
    kit::Value params = kit::Value::dictionary(items);
    params.set(QStringLiteral("username"), QString::fromUtf8(user));
    params.set(QStringLiteral("password"), appPasswordHash(QStringLiteral("123456")));
    return params;
}

kit::Value demo(Items items)
{
    return as("demo", items);
}

void expectAccepted(const kit::Value& reply)
{
    EXPECT_TRUE(reply["result"].boolValue()) << reply.toJson().constData();
}

void expectRefused(const kit::Value& reply, const QString& message)
{
    EXPECT_FALSE(reply["result"].boolValue()) << reply.toJson().constData();
    // A refusal must give a reason even when the caller expects no particular text.
    EXPECT_FALSE(reply["message"].toString().isEmpty());
    if (!message.isEmpty()) {
        EXPECT_EQ(reply["message"].toString(), message) << reply.toJson().constData();
    }
}

std::unique_ptr<SQLite::Database> seededDatabase(std::uint64_t seed,
                                                 const std::function<void(quvan::server::Seeder&)>& addModules)
{
    auto db = std::make_unique<SQLite::Database>(":memory:", SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    // SQLite leaves foreign keys unchecked unless each connection turns them on, so this comes
    // before any row is written.
    db->exec("PRAGMA foreign_keys = ON");
    quvan::server::Schema::apply(*db);
    quvan::server::Seeder seeder(seed);
    addModules(seeder);
    // The fixed moment of seeding makes two databases of the same seed comparable, whenever the
    // tests run.
    seeder.run(*db, kSeedEpoch);
    return db;
}

// A query with a parameter gets the moment of seeding as its first one. The query must yield a
// row, as reading a column without one throws; a NULL in it reads as 0.
qint64 scalar(SQLite::Database& db, const char* query)
{
    SQLite::Statement s(db, query);
    if (s.getBindParameterCount() > 0)
        s.bind(1, static_cast<int64_t>(kSeedEpoch));
    s.executeStep();
    return s.getColumn(0).getInt64();
}

// Gives one line per row, fields joined by a bar: 7, NULL and 'a' become "7||a". NULL and an empty
// text look alike, and a bar inside a value is not escaped, so splitting a line can give more
// fields than columns.
QStringList dump(SQLite::Database& db, const char* query)
{
    // The seed's tables have rows by the hundred thousand: a row is put together as bytes and
    // decoded once, not kept as a list of fields.
    SQLite::Statement rows(db, query);
    const int columns = rows.getColumnCount();
    QStringList lines;
    QByteArray line;
    while (rows.executeStep()) {
        line.clear();
        for (int column = 0; column < columns; ++column) {
            if (column > 0)
                line += '|';
            const SQLite::Column field = rows.getColumn(column);
            line += field.getText();
        }
        lines << QString::fromUtf8(line);
    }
    return lines;
}

QStringList dump(const QString& databasePath, const char* query)
{
    SQLite::Database db(databasePath.toStdString(), SQLite::OPEN_READONLY);
    return dump(db, query);
}

const SeededApart& seededApart()
{
    // The folders are static so that the files outlive the call, until the process ends.
    static QTemporaryDir same;
    static QTemporaryDir other;
    static const SeededApart seeded = [] {
        // Both servers stop when the lambda returns, so the paths name databases no server has
        // open.
        ServerProcess a(same.path());
        ServerProcess b(other.path(), {QStringLiteral("--seed"), QStringLiteral("7")});
        // If either server fails to start, the empty result is kept as well: later calls do not
        // try again.
        if (!a.isRunning() || !b.isRunning())
            return SeededApart();
        return SeededApart{QDir(same.path()).filePath(QStringLiteral("quvan.db")),
                           QDir(other.path()).filePath(QStringLiteral("quvan.db"))};
    }();
    return seeded;
}

// The database passed as `standard` must come from the default seed, since it is compared with a
// new one of that seed.
void expectSameSeedSameData(SQLite::Database& standard,
                            const std::function<std::unique_ptr<SQLite::Database>(std::uint64_t)>& seeded,
                            std::initializer_list<const char*> tables)
{
    const auto again = seeded(quvan::server::Seeder::kDefaultSeed);
    const auto other = seeded(7);
    bool anyDifference = false;
    for (const char* query : tables) {
        const QStringList rows = dump(standard, query);
        // Two empty results would be equal and prove nothing.
        EXPECT_FALSE(rows.isEmpty()) << query;
        EXPECT_EQ(rows, dump(*again, query)) << query;
        // One differing query is enough, as some tables may not depend on the seed. Once a
        // difference is found, the other database is no longer read.
        anyDifference = anyDifference || rows != dump(*other, query);
    }
    EXPECT_TRUE(anyDifference);
}

}  // namespace route

ServerProcess::ServerProcess(const QString& dataDirectory, const QStringList& extraArguments)
    : process_(std::make_unique<QProcess>())
{
    process_->setProgram(QString::fromUtf8(kit::testing::serverBinary()));
    // Port 0 lets the system pick a free port, so servers can run side by side; the real number is
    // read from the server's output below.
    process_->setArguments(QStringList{QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data"),
                                       dataDirectory, QStringLiteral("--test-password-hashing")} +
                           extraArguments);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Keeps a setting from the tests' own environment from reaching the server.
    environment.remove(QStringLiteral("QUVAN_LOG"));
    process_->setProcessEnvironment(environment);
    process_->setProcessChannelMode(QProcess::SeparateChannels);
    // The handler holds the process and the log rather than this object, and passes the text on to
    // the tests' error output as it comes.
    QObject::connect(process_.get(), &QProcess::readyReadStandardError, [p = process_.get(), log = log_] {
        const QByteArray err = p->readAllStandardError();
        log->append(err);
        std::fwrite(err.constData(), 1, static_cast<size_t>(err.size()), stderr);
    });
    process_->start();
    // On an early return the port stays 0, which isRunning() reports as not running.
    if (!process_->waitForStarted(kit::testing::kHangGuardMs))
        return;
    // The slash after the digits matters: output can arrive in pieces, and without it a port of
    // 8080 cut after "80" would match as 80.
    static const QRegularExpression listening(QStringLiteral("listening on http://127\\.0\\.0\\.1:(\\d+)/"));
    QByteArray out;
    QElapsedTimer timer;
    timer.start();
    while (port_ == 0 && timer.elapsed() < kit::testing::kHangGuardMs && process_->state() == QProcess::Running) {
        // Short waits let the loop notice soon that the server has exited or the time is up.
        process_->waitForReadyRead(200);
        out += process_->readAllStandardOutput();
        const auto match = listening.match(QString::fromUtf8(out));
        if (match.hasMatch())
            port_ = static_cast<quint16>(match.captured(1).toUInt());
    }
}

ServerProcess::~ServerProcess()
{
    stop();
}

bool ServerProcess::isRunning() const
{
    // The port keeps its value after a stop, so the process state is checked as well.
    return port_ != 0 && process_->state() == QProcess::Running;
}

QString ServerProcess::log() const
{
    return QString::fromUtf8(*log_);
}

QString ServerProcess::root() const
{
    // Ends with the slash that request() relies on when it appends a path.
    return QStringLiteral("http://127.0.0.1:%1/").arg(port_);
}

void ServerProcess::stop()
{
    // Makes a second call harmless, such as the destructor's after an explicit stop.
    if (process_->state() == QProcess::NotRunning)
        return;
    // Asks first, so the server can close its database in order, and kills only when it does not
    // exit in time. The wait after the kill lets the process be gone before its QProcess is
    // destroyed.
    process_->terminate();
    if (!process_->waitForFinished(kit::testing::kHangGuardMs)) {
        process_->kill();
        process_->waitForFinished(2000);
    }
}

}  // namespace servertest
