// The one HTTP transport against servers of the test's own on loopback: well-behaved ones, and
// hostile ones that never answer, trickle, loop, lie about their size or their name.
#include "kit/net/HttpTransport.h"
#include "kit/net/HttpWarmUp.h"
#include "kit/testing/Pump.h"
#include "kit/testing/ServerFixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <functional>
#include <memory>
#include <optional>
#include <thread>

using kit::HttpTransport;
using kit::testing::closedPort;
using kit::testing::pumpUntil;
namespace urlerror = kit::urlerror;

namespace {

// Answers each request a connection carries with what `answer` returns; an empty answer closes
// the connection without a word, and `silent` leaves it open without one.
class ScriptedServer {
public:
    // connection index (from 0), the request's head (and body, for a POST); the bytes to send.
    using Answer = std::function<QByteArray(int connection, const QByteArray& request)>;
    static inline const QByteArray silent = "(silent)";

    explicit ScriptedServer(Answer answer) : answer_(std::move(answer))
    {
        EXPECT_TRUE(server_.listen(QHostAddress::LocalHost));
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                const int index = connections++;
                auto pending = std::make_shared<QByteArray>();
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, index, pending] {
                    *pending += socket->readAll();
                    for (qsizetype end; (end = pending->indexOf("\r\n\r\n")) >= 0;) {
                        qsizetype length = end + 4;
                        const qsizetype declared = pending->indexOf("Content-Length: ");
                        if (declared >= 0 && declared < end)
                            length += pending->mid(declared + 16, end - declared - 16).split('\r').first().toInt();
                        if (pending->size() < length)
                            return;
                        const QByteArray request = pending->first(length);
                        pending->remove(0, length);
                        requests << request;
                        const QByteArray reply = answer_(index, request);
                        if (reply == silent)
                            return;
                        if (reply.isEmpty()) {
                            socket->disconnectFromHost();
                            return;
                        }
                        socket->write(reply);
                    }
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
                    ++closed;
                    socket->deleteLater();
                });
            }
        });
    }
    QString url(const char* path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(QLatin1String(path));
    }

    int connections = 0;
    int closed = 0;
    QList<QByteArray> requests;

private:
    QTcpServer server_;
    Answer answer_;
};

QByteArray ok(const QByteArray& body, const QByteArray& extra = {})
{
    return "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n" + extra + "\r\n" + body;
}

QByteArray pathOf(const QByteArray& request)
{
    return request.split(' ').value(1);
}

struct Fetched {
    int calls = 0;
    std::optional<HttpTransport::Reply> reply;
    QList<QPair<qint64, qint64>> progress;
};

HttpTransport::Id fetch(HttpTransport::Request request, Fetched& out)
{
    return HttpTransport::shared().start(
        std::move(request),
        [&out](qint64 received, qint64 expected) {
            out.progress.append({received, expected});
        },
        [&out](HttpTransport::Reply reply) {
            ++out.calls;
            out.reply = std::move(reply);
        });
}

// A request that is not about a time-out waits as long as a test's wait may last: on a busy
// machine the servers below, which share the test's thread, may take seconds for a turn.
HttpTransport::Request get(const QString& url, int idleMs = kit::testing::kHangGuardMs,
                           int totalMs = kit::testing::kHangGuardMs)
{
    HttpTransport::Request request;
    request.url = QUrl(url);
    request.idleTimeoutMilliseconds = idleMs;
    request.totalTimeoutMilliseconds = totalMs;
    return request;
}

HttpTransport::Reply fetchAndWait(HttpTransport::Request request)
{
    Fetched out;
    fetch(std::move(request), out);
    EXPECT_TRUE(pumpUntil([&] { return out.reply.has_value(); }));
    return out.reply.value_or(HttpTransport::Reply{});
}

int errorCode(const HttpTransport::Reply& reply)
{
    return reply.error ? reply.error->code : 0;
}

// A port nobody listens on.
// A server that sends one byte of a never-ending head every `everyMs`.
class TricklingServer {
public:
    explicit TricklingServer(int everyMs)
    {
        EXPECT_TRUE(server_.listen(QHostAddress::LocalHost));
        QObject::connect(&server_, &QTcpServer::newConnection, [this, everyMs] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                auto* timer = new QTimer(socket);
                auto sent = std::make_shared<int>(0);
                QObject::connect(timer, &QTimer::timeout, socket, [socket, sent] {
                    static const QByteArray head = "HTTP/1.1 200 OK\r\nX-Slow: ";
                    socket->write(*sent < head.size() ? head.mid(*sent, 1) : QByteArray("a"));
                    ++*sent;
                });
                timer->start(everyMs);
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QString url(const char* path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(QLatin1String(path));
    }

private:
    QTcpServer server_;
};

// A certificate of the test's own for `subject` (a SAN such as "IP:127.0.0.1" or "DNS:other.test").
struct Certificate {
    QSslCertificate certificate;
    QSslKey key;
};

Certificate makeCertificate(const QString& subject)
{
    QTemporaryDir folder;
    const QString key = folder.filePath(QStringLiteral("key.pem")), cert = folder.filePath(QStringLiteral("cert.pem"));
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes", "-days", "2",
                   "-subj", "/CN=quvan test", "-addext", "subjectAltName=" + subject, "-keyout", key, "-out", cert});
    EXPECT_TRUE(openssl.waitForFinished(kit::testing::kHangGuardMs));
    EXPECT_EQ(openssl.exitCode(), 0) << openssl.readAllStandardError().toStdString();
    QFile keyFile(key), certFile(cert);
    EXPECT_TRUE(keyFile.open(QIODevice::ReadOnly) && certFile.open(QIODevice::ReadOnly));
    return {QSslCertificate(certFile.readAll()), QSslKey(keyFile.readAll(), QSsl::Ec)};
}

// Serves `answer` over TLS with the certificate given.
class SecureServer {
public:
    SecureServer(const Certificate& identity, const std::function<QByteArray(const QByteArray& path)>& answer)
    {
        QSslConfiguration serving = QSslConfiguration::defaultConfiguration();
        serving.setLocalCertificate(identity.certificate);
        serving.setPrivateKey(identity.key);
        server_.setSslConfiguration(serving);
        // However long the shared thread takes over the handshake.
        server_.setHandshakeTimeout(kit::testing::kHangGuardMs);
        EXPECT_TRUE(server_.listen(QHostAddress::LocalHost));
        QObject::connect(&server_, &QSslServer::pendingConnectionAvailable, [this, answer] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                ++connections;
                QObject::connect(socket, &QTcpSocket::readyRead, socket,
                                 [socket, answer] { socket->write(answer(pathOf(socket->readAll()))); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        // Handshakes the client refused are no concern of the test's.
        QObject::connect(&server_, &QSslServer::errorOccurred, [](QSslSocket*, QAbstractSocket::SocketError) {});
    }
    QString root() const { return QStringLiteral("https://127.0.0.1:%1").arg(server_.serverPort()); }
    int connections = 0;

private:
    QSslServer server_;
};

// Trusts a certificate through Qt's default TLS configuration for as long as it lives.
class Trusting {
public:
    explicit Trusting(const QSslCertificate& certificate) : before_(QSslConfiguration::defaultConfiguration())
    {
        QSslConfiguration trusting = before_;
        trusting.addCaCertificate(certificate);
        QSslConfiguration::setDefaultConfiguration(trusting);
    }
    ~Trusting() { QSslConfiguration::setDefaultConfiguration(before_); }

private:
    QSslConfiguration before_;
};

}  // namespace

TEST(HttpTransport, ReusesItsConnectionFollowsRedirectsAndSendsOnlyTheHeadersGiven)
{
    ScriptedServer server([](int, const QByteArray& request) {
        const QByteArray path = pathOf(request);
        if (path == "/old")
            return QByteArray("HTTP/1.1 301 Moved\r\nLocation: /new?x=%E4%B8%AD\r\nContent-Length: 3\r\n\r\nbye");
        if (path == "/missing")
            return QByteArray("HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n\r\nnope");
        if (path == "/form")
            return ok("got " + request.mid(request.indexOf("\r\n\r\n") + 4));
        return ok("picture of " + path, "X-Kind: picture\r\n");
    });
    HttpTransport::Request first = get(server.url("/a.jpg"));
    first.headers = {{"Accept", "image/*"}};
    Fetched out;
    fetch(first, out);
    EXPECT_FALSE(out.reply) << "reported before start() returned";
    ASSERT_TRUE(pumpUntil([&] { return out.reply.has_value(); }));
    EXPECT_FALSE(out.reply->error);
    EXPECT_EQ(out.reply->status, 200);
    EXPECT_EQ(out.reply->body, "picture of /a.jpg");
    EXPECT_TRUE(out.reply->headers.contains(qMakePair(QByteArray("X-Kind"), QByteArray("picture"))));
    ASSERT_FALSE(out.progress.isEmpty());
    EXPECT_EQ(out.progress.last(), qMakePair(qint64(17), qint64(17)));
    ASSERT_EQ(server.requests.size(), 1);
    // Exactly what was asked for: no Accept of curl's own, no cookie, no agent, no encodings.
    QList<QByteArray> lines = server.requests[0].trimmed().split('\n');
    for (QByteArray& line : lines)
        line = line.trimmed();
    EXPECT_EQ(lines,
              QList<QByteArray>(
                  {"GET /a.jpg HTTP/1.1", "Host: " + QUrl(server.url("/")).authority().toLatin1(), "Accept: image/*"}));

    HttpTransport::Request form = get(server.url("/form"));
    form.method = "POST";
    form.body = QByteArray(3000, 'x');  // long enough that curl would otherwise ask to "Expect: 100-continue"
    form.headers = {{"Content-Type", "text/plain"}};
    const HttpTransport::Reply posted = fetchAndWait(form);
    EXPECT_EQ(posted.body, "got " + form.body);
    EXPECT_FALSE(server.requests.last().contains("Expect:"));

    const HttpTransport::Reply moved = fetchAndWait(get(server.url("/old")));
    EXPECT_FALSE(moved.error);
    EXPECT_EQ(moved.body, "picture of /new?x=%E4%B8%AD");
    EXPECT_EQ(moved.url.toString(QUrl::FullyEncoded), server.url("/new?x=%E4%B8%AD"));

    // A failure's body is not kept.
    const HttpTransport::Reply missing = fetchAndWait(get(server.url("/missing")));
    EXPECT_EQ(errorCode(missing), urlerror::BadServerResponse);
    EXPECT_EQ(missing.error->userInfo["statusCode"].intValue(), 404);
    EXPECT_EQ(missing.status, 404);
    EXPECT_TRUE(missing.body.isEmpty());
    // One connection carried all of it.
    EXPECT_EQ(server.connections, 1);
}

// Every way a server can fail a request ends it exactly once, with the right error, within the
// request's deadline (here 0.4 s without a byte, 2 s in all).
TEST(HttpTransport, EveryHostileServerEndsTheRequestOnceWithinItsDeadline)
{
    ScriptedServer scripted([](int, const QByteArray& request) {
        const QByteArray path = pathOf(request);
        if (path == "/silent")
            return ScriptedServer::silent;
        if (path == "/empty")
            return QByteArray("HTTP/1.1 204 No Content\r\nTransfer-Encoding: chunked\r\n\r\n");
        if (path == "/loop")
            return QByteArray("HTTP/1.1 302 Found\r\nLocation: /loop\r\nContent-Length: 0\r\n\r\n");
        if (path == "/huge")
            return QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 100000000\r\n\r\n") + QByteArray(1000, 'x');
        if (path == "/endless")
            return QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n") + QByteArray("1000\r\n") +
                QByteArray(4096, 'x') + "\r\n" + "1000\r\n" + QByteArray(4096, 'x') + "\r\n";
        if (path == "/cut")
            return QByteArray();
        if (path == "/garbage")
            return QByteArray("SSH-2.0-OpenSSH\r\n\r\n");
        return ok("fine");
    });
    TricklingServer trickling(100);
    QTcpServer mute;  // accepts, reads nothing, says nothing
    ASSERT_TRUE(mute.listen(QHostAddress::LocalHost));
    const quint16 refused = closedPort();

    struct Case {
        const char* name;
        QString url;
        int code;
        qint64 cap = 32 * 1024 * 1024;
        int atLeastMs = 0;  // the deadline that ends it, for a server that is never quiet for long
        // Short for the servers that time out; the others end on what they do, however slowly.
        int idleMs = kit::testing::kHangGuardMs;
        int totalMs = kit::testing::kHangGuardMs;
    };
    const std::vector<Case> cases = {
        {"an address that cannot be reached", "http://255.255.255.255/a.jpg", urlerror::CannotConnectToHost},
        {"a refused port", QStringLiteral("http://127.0.0.1:%1/a.jpg").arg(refused), urlerror::CannotConnectToHost},
        {"a server that accepts and never reads", QStringLiteral("http://127.0.0.1:%1/a.jpg").arg(mute.serverPort()),
         urlerror::TimedOut, 32 * 1024 * 1024, 0, 400},
        {"a server that reads and never answers", scripted.url("/silent"), urlerror::TimedOut, 32 * 1024 * 1024, 0,
         400},
        // Idle for longer than the deadline, so that a busy machine's slow turns between two
        // bytes cannot end it before the deadline does.
        {"a byte every tenth of a second", trickling.url("/a.jpg"), urlerror::TimedOut, 32 * 1024 * 1024, 1900, 5000,
         2000},
        {"a redirect loop", scripted.url("/loop"), urlerror::HTTPTooManyRedirects},
        {"a body announced past the cap", scripted.url("/huge"), urlerror::ResponseTooLarge, 4096},
        {"a body that grows past the cap", scripted.url("/endless"), urlerror::ResponseTooLarge, 6000},
        {"a connection closed unanswered", scripted.url("/cut"), urlerror::NetworkConnectionLost},
        {"an answer that is not HTTP", scripted.url("/garbage"), urlerror::BadServerResponse},
        {"an address of another scheme", "ftp://127.0.0.1/a.jpg", urlerror::BadURL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HttpTransport::Request request = get(c.url, c.idleMs, c.totalMs);
        request.maximumBodyBytes = c.cap;
        Fetched out;
        QElapsedTimer clock;
        clock.start();
        fetch(request, out);
        ASSERT_TRUE(pumpUntil([&] { return out.calls > 0; }));
        EXPECT_GE(clock.elapsed(), c.atLeastMs);
        ASSERT_TRUE(kit::testing::settle());
        EXPECT_EQ(out.calls, 1);
        EXPECT_EQ(errorCode(*out.reply), c.code) << out.reply->error->localizedDescription.toStdString();
        EXPECT_TRUE(out.reply->body.isEmpty());
    }
    // A 204 has no body whatever else it says: it ends at once, not at the time-out.
    const HttpTransport::Reply empty = fetchAndWait(get(scripted.url("/empty")));
    EXPECT_FALSE(empty.error);
    EXPECT_EQ(empty.status, 204);
    EXPECT_EQ(HttpTransport::shared().pendingCount(), 0);
    // And the transport goes on as before.
    EXPECT_EQ(fetchAndWait(get(scripted.url("/fine"))).body, "fine");
}

TEST(HttpTransport, AnAbortedRequestIsNeverReportedAndShuttingDownEndsEveryRequestSilently)
{
    ScriptedServer slow([](int, const QByteArray&) { return ScriptedServer::silent; });
    Fetched aborted;
    const HttpTransport::Id id = fetch(get(slow.url("/never")), aborted);
    ASSERT_TRUE(pumpUntil([&] { return !slow.requests.isEmpty(); }));
    HttpTransport::shared().abort(id);
    ASSERT_TRUE(pumpUntil([&] { return slow.closed == 1; }));
    ASSERT_TRUE(kit::testing::settle());
    EXPECT_EQ(aborted.calls, 0);

    // Quitting in the middle of loads: nothing is reported, and a later request works.
    std::vector<std::unique_ptr<Fetched>> open;
    for (int i = 0; i < 8; ++i) {
        open.push_back(std::make_unique<Fetched>());
        fetch(get(slow.url("/again")), *open.back());
    }
    ASSERT_TRUE(pumpUntil([&] { return slow.requests.size() == 9; }));
    // An address that is not one is reported a moment after it was asked for: the transport goes
    // first, and with it that report.
    Fetched notAnAddress;
    fetch(get(QStringLiteral("no scheme here")), notAnAddress);
    HttpTransport::shutDownShared();
    ASSERT_TRUE(kit::testing::settle());
    for (const auto& request : open)
        EXPECT_EQ(request->calls, 0);
    EXPECT_EQ(notAnAddress.calls, 0);
    EXPECT_EQ(HttpTransport::shared().pendingCount(), 0);
    ScriptedServer fine([](int, const QByteArray&) { return ok("after"); });
    EXPECT_EQ(fetchAndWait(get(fine.url("/after"))).body, "after");
}

TEST(HttpTransport, ASecureServerIsTrustedOnlyWithItsCertificateForItsNameAndNeverLeftForPlainHttp)
{
    const Certificate loopback = makeCertificate(QStringLiteral("IP:127.0.0.1"));
    const Certificate elsewhere = makeCertificate(QStringLiteral("DNS:elsewhere.test"));
    ScriptedServer plain([](int, const QByteArray&) { return ok("plain"); });
    const QByteArray away =
        "HTTP/1.1 302 Found\r\nLocation: " + plain.url("/x").toLatin1() + "\r\nContent-Length: 0\r\n\r\n";
    SecureServer server(loopback,
                        [&](const QByteArray& path) { return path == "/away" ? away : ok("secret of " + path); });
    SecureServer impostor(elsewhere, [](const QByteArray&) { return ok("impostor"); });

    const HttpTransport::Reply untrusted = fetchAndWait(get(server.root() + "/a"));
    EXPECT_EQ(errorCode(untrusted), urlerror::ServerCertificateUntrusted);
    EXPECT_TRUE(untrusted.body.isEmpty());
    {
        Trusting trust(loopback.certificate);
        Trusting trustToo(elsewhere.certificate);
        EXPECT_EQ(fetchAndWait(get(server.root() + "/a")).body, "secret of /a");
        EXPECT_EQ(fetchAndWait(get(server.root() + "/b")).body, "secret of /b");
        // Trusted, but for another name than the address asked for.
        const HttpTransport::Reply wrongName = fetchAndWait(get(impostor.root() + "/a"));
        EXPECT_EQ(errorCode(wrongName), urlerror::ServerCertificateUntrusted);
        const HttpTransport::Reply downgraded = fetchAndWait(get(server.root() + "/away"));
        EXPECT_EQ(errorCode(downgraded), urlerror::UnsupportedURL);
    }
    EXPECT_TRUE(plain.requests.isEmpty());
    EXPECT_EQ(server.connections, 1);  // one kept for all; the refused handshake never became one
}

TEST(HttpTransportDeathTest, IsTheMainThreadsAlone)
{
#ifdef QT_NO_DEBUG
    GTEST_SKIP() << "a release build does not check";
#else
    // Its sockets and timers are the main thread's event loop's: a call from elsewhere is caught.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto fromAnotherThread = [] { std::thread([] { HttpTransport::shared().pendingCount(); }).join(); };
    EXPECT_DEATH(fromAnotherThread(), "off the main thread");
#endif
}

// How a death test's child ends: the app's way, the transport letting its curl and OpenSSL handles
// go before the process does (left open, LeakSanitizer now and then reports one of OpenSSL's).
namespace {
[[noreturn]] void endChild()
{
    HttpTransport::shutDownShared();
    std::exit(0);
}
}  // namespace

// libcurl is loaded when the first request is made (or the app's first frame is drawn), not with
// the process. Seen in a process of its own, where nothing has loaded it yet: the requests made
// meanwhile wait for it and then go, and one aborted while waiting never goes out.
TEST(HttpTransportDeathTest, RequestsMadeWhileLibcurlLoadsWaitForIt)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto firstRequests = [] {
        const auto loaded = [] { return dlopen("libcurl.so.4", RTLD_NOW | RTLD_NOLOAD) != nullptr; };
        if (loaded()) {
            std::fprintf(stderr, "libcurl was loaded before the first request\n");
            std::exit(2);
        }
        ScriptedServer server([](int, const QByteArray& request) { return ok("body of " + pathOf(request)); });
        Fetched first, aborted, second;
        fetch(get(server.url("/first")), first);
        HttpTransport::shared().abort(fetch(get(server.url("/aborted")), aborted));
        fetch(get(server.url("/second")), second);
        const bool answered = pumpUntil([&] { return first.reply && second.reply; }) && kit::testing::settle();
        const QByteArray seen = !answered
            ? QByteArray("no answers")
            : "answers " + first.reply->body + ", " + second.reply->body + "; " + QByteArray::number(aborted.calls) +
                " reports of the aborted one; " + QByteArray::number(server.requests.size()) +
                " requests served; libcurl " + (loaded() ? "loaded" : "not loaded");
        std::fprintf(stderr, "%s\n", seen.constData());
        endChild();
    };
    EXPECT_EXIT(firstRequests(), ::testing::ExitedWithCode(0),
                "answers body of /first, body of /second; 0 reports of the aborted one; 2 requests served; "
                "libcurl loaded");
}

// The app holds libcurl back while it launches: a request its first screen makes waits without
// loading the library beside the launch (the shut-down waits for any load under way, so what it
// finds is settled), and goes once the launch warms the transport up.
TEST(HttpTransportDeathTest, HeldRequestsWaitForTheWarmUp)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto heldRequest = [](bool warmUp) {
        const auto loaded = [] { return dlopen("libcurl.so.4", RTLD_NOW | RTLD_NOLOAD) != nullptr; };
        ScriptedServer server([](int, const QByteArray& request) { return ok("body of " + pathOf(request)); });
        kit::holdHttpUntilWarmUp();
        Fetched held;
        fetch(get(server.url("/held")), held);
        if (!warmUp) {
            HttpTransport::shutDownShared();
            std::fprintf(stderr, "held: %s, libcurl %s\n", held.reply ? "answered" : "waiting",
                         loaded() ? "loaded" : "not loaded");
            std::exit(0);
        }
        kit::warmUpHttp();
        const bool answered = pumpUntil([&] { return held.reply.has_value(); });
        std::fprintf(stderr, "after the warm-up: %s\n", answered ? held.reply->body.constData() : "no answer");
        endChild();
    };
    EXPECT_EXIT(heldRequest(false), ::testing::ExitedWithCode(0), "held: waiting, libcurl not loaded");
    EXPECT_EXIT(heldRequest(true), ::testing::ExitedWithCode(0), "after the warm-up: body of /held");
}
