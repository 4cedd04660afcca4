/*
 * Checks an incremental HTTP reply parser on byte strings, then an HTTP client against servers on
 * loopback. The parser half drives one table of replies through read(), first whole and then byte
 * by byte, and expects the same verdict both ways. The client half sends its requests through the
 * one shared fetcher, while ScriptedServer records the request heads and counts connections. The
 * servers live in the test's own thread, so they answer while pumpUntil() runs the event loop, and
 * a blocking wait would stall them. Kept connections outlast a single request, so the order of
 * requests inside a test decides the counts it expects.
 */
#include "kit/net/HttpFetcher.h"
#include "kit/net/HttpReplyReader.h"
#include "kit/testing/Pump.h"

#include <QFile>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

using kit::HttpFetcher;
using kit::HttpReplyReader;
using kit::testing::pumpUntil;
using Failure = HttpFetcher::Failure;
using Status = HttpReplyReader::Status;

namespace {

// ---- The reply reader, fed a reply whole and one byte at a time --------------------------

struct ReaderCase {
    const char* name;
    QByteArray bytes;
    bool closes;  // the connection ends after the bytes
    Status status;
    Failure failure;
    // The status the reader should report, 0 when it gave up before any final reply's status line.
    // A refused reply keeps the code it had already read: "conflicting lengths" still expects 200.
    int code;
    QByteArray body;
    // Whether another request may follow on the same connection. It is compared for complete
    // replies; a failed one has to say no in any case.
    bool keeps;
    QByteArray rest;  // left after a complete reply
};

struct ReaderResult {
    Status status;
    HttpReplyReader reader;
    QByteArray rest;
};

// Runs one case through a fresh reader and returns the reader with whatever it left of the input.
// feed() takes what it has used out of `input`, so the byte-by-byte loop appends to the same
// buffer instead of starting a new one.
ReaderResult read(const ReaderCase& c, bool byteByByte)
{
    // The body limit the table is written around: 64 bytes pass and the 65th is refused.
    HttpReplyReader reader(64);
    QByteArray input;
    Status status = Status::NeedMore;
    if (byteByByte) {
        for (const char byte : c.bytes) {
            input += byte;
            status = reader.feed(input);
            // Stops at the first verdict, complete or failed, so the bytes after it are not fed in
            // this mode.
            if (status != Status::NeedMore)
                break;
        }
    } else {
        input = c.bytes;
        status = reader.feed(input);
    }
    // The close matters just to a reader still waiting. A body without a length becomes complete
    // here, while one with a declared length that has not been reached becomes ConnectionLost.
    if (status == Status::NeedMore && c.closes)
        status = reader.finishAtClose();
    return {status, reader, input};
}

TEST(HttpReplyReader, ReadsEveryWayABodyIsDelimitedAndRefusesWhatItCannotTrust)
{
    // One header field of 71680 bytes. The expected code is 200, so the status line has to be read
    // before the head is refused for its size.
    const QByteArray longHead = "HTTP/1.1 200 OK\r\nX-Filler: " + QByteArray(70 * 1024, 'a') + "\r\n\r\n";
    QByteArray endlessInterim;
    // Each interim head is 25 bytes, 100000 in all. None is long by itself, so a limit applied to
    // one head at a time would not stop them; the reader has to bound the whole run.
    for (int i = 0; i < 4000; ++i)
        endlessInterim += "HTTP/1.1 100 Continue\r\n\r\n";
    // Chunk sizes are hexadecimal: "0A" announces 10 bytes, which after the 3 of "abc" gives a
    // body of 13. In "chunks past the limit", 40 is 64 bytes and fills the limit exactly, so the
    // following size line of 1 must fail before its data arrives. "announced past the limit"
    // likewise fails on the number 65 alone, with no body sent. Where a length and chunks are both
    // given, the chunks decide the body and the connection is not kept.
    const std::vector<ReaderCase> cases = {
        {"length, then the next reply", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhelloHTTP", false,
         Status::Complete, Failure::None, 200, "hello", true, "HTTP"},
        {"chunks with an extension and trailers",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, chunked\r\n\r\n3;name=x\r\nabc\r\n0A\r\n0123456789\r\n0\r\n"
         "Trailer: x\r\n\r\n",
         false, Status::Complete, Failure::None, 200, "abc0123456789", true, ""},
        {"to the end of the connection", "HTTP/1.1 200 OK\r\n\r\nall of it", true, Status::Complete, Failure::None, 200,
         "all of it", false, ""},
        {"interim reply first, bare newlines",
         "HTTP/1.1 100 Continue\n\nHTTP/1.1 404 Not Found\nContent-Length: 2\n\nno", false, Status::Complete,
         Failure::None, 404, "no", true, ""},
        {"no content", "HTTP/1.1 204 No Content\r\n\r\n", false, Status::Complete, Failure::None, 204, "", true, ""},
        {"1.0 without keep-alive", "HTTP/1.0 200 OK\r\nContent-Length: 1\r\n\r\nx", false, Status::Complete,
         Failure::None, 200, "x", false, ""},
        {"1.0 with keep-alive", "HTTP/1.0 200 OK\r\nConnection: Keep-Alive\r\nContent-Length: 1\r\n\r\nx", false,
         Status::Complete, Failure::None, 200, "x", true, ""},
        {"connection close", "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: 1\r\n\r\nx", false,
         Status::Complete, Failure::None, 200, "x", false, ""},
        {"length and chunks",
         "HTTP/1.1 200 OK\r\nContent-Length: 99\r\nTransfer-Encoding: chunked\r\n\r\n1\r\nz\r\n0\r\n\r\n", false,
         Status::Complete, Failure::None, 200, "z", false, ""},
        {"same length twice", "HTTP/1.1 200 OK\r\nContent-Length: 1\r\ncontent-length: 1\r\n\r\nx", false,
         Status::Complete, Failure::None, 200, "x", true, ""},
        {"not HTTP", "<html><body>hello</body></html>\r\n", false, Status::Failed, Failure::BadResponse, 0, "", false,
         ""},
        {"conflicting lengths", "HTTP/1.1 200 OK\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nxy", false,
         Status::Failed, Failure::BadResponse, 200, "", false, ""},
        {"negative length", "HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n", false, Status::Failed,
         Failure::BadResponse, 200, "", false, ""},
        {"folded field", "HTTP/1.1 200 OK\r\nX-A: 1\r\n Content-Length: 1\r\n\r\nx", false, Status::Failed,
         Failure::BadResponse, 200, "", false, ""},
        {"bad chunk size", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", false, Status::Failed,
         Failure::BadResponse, 200, "", false, ""},
        {"chunk longer than it said", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1\r\nab\r\n", false,
         Status::Failed, Failure::BadResponse, 200, "", false, ""},
        {"head too long", longHead, false, Status::Failed, Failure::BadResponse, 200, "", false, ""},
        {"endless interim replies", endlessInterim, false, Status::Failed, Failure::BadResponse, 0, "", false, ""},
        {"switching protocols", "HTTP/1.1 101 Switching Protocols\r\n\r\n", false, Status::Failed, Failure::BadResponse,
         101, "", false, ""},
        {"announced past the limit", "HTTP/1.1 200 OK\r\nContent-Length: 65\r\n\r\n", false, Status::Failed,
         Failure::TooLarge, 200, "", false, ""},
        {"chunks past the limit",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n40\r\n" + QByteArray(64, 'a') + "\r\n1\r\n", false,
         Status::Failed, Failure::TooLarge, 200, "", false, ""},
        {"to the end, past the limit", "HTTP/1.1 200 OK\r\n\r\n" + QByteArray(65, 'a'), false, Status::Failed,
         Failure::TooLarge, 200, "", false, ""},
        {"cut short", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nhalf", true, Status::Failed,
         Failure::ConnectionLost, 200, "", false, ""},
        {"cut in the head", "HTTP/1.1 200 OK\r\nContent-Le", true, Status::Failed, Failure::ConnectionLost, 200, "",
         false, ""},
    };
    for (const ReaderCase& c : cases) {
        for (const bool byteByByte : {false, true}) {
            // Names the case and the mode in any failure message, since all cases share the same
            // assertions.
            SCOPED_TRACE(std::string(c.name) + (byteByByte ? ", byte by byte" : ", whole"));
            ReaderResult r = read(c, byteByByte);
            // An ASSERT, because the checks below depend on the outcome; a mismatch ends the test
            // without running the remaining cases.
            ASSERT_EQ(r.status, c.status) << r.reader.errorString().toStdString();
            EXPECT_EQ(r.reader.failure(), c.failure);
            EXPECT_EQ(r.reader.statusCode(), c.code);
            if (c.status == Status::Complete) {
                EXPECT_EQ(r.reader.keepsConnection(), c.keeps);
                EXPECT_EQ(r.reader.received(), c.body.size());
                EXPECT_EQ(r.reader.takeBody(), c.body);
                // Byte by byte, feeding stops with the last byte of the reply, so the "HTTP" that
                // follows "hello" in the first case never reaches the buffer and there is no rest
                // to compare.
                if (!byteByByte) {
                    EXPECT_EQ(r.rest, c.rest);
                }
            } else {
                // After a failure the reader cannot say where the next reply would start, so the
                // connection must not be offered for reuse.
                EXPECT_FALSE(r.reader.keepsConnection());
                EXPECT_FALSE(r.reader.errorString().isEmpty());
            }
        }
    }
}

// ---- The fetcher against a server of the test's own --------------------------------------

// Answers each request a connection carries with what `answer` returns; an empty answer
// closes the connection without a word.
class ScriptedServer {
public:
    // connection index (from 0), the request's head; the bytes to send.
    using Answer = std::function<QByteArray(int connection, const QByteArray& request)>;

    // Listens on a port the system picks, so servers in the same test do not collide. The lambdas
    // capture `this`, so the object must stay where it was built.
    explicit ScriptedServer(Answer answer) : answer_(std::move(answer))
    {
        EXPECT_TRUE(server_.listen(QHostAddress::LocalHost));
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            // One signal may stand for several waiting connections, so the queue is emptied each
            // time.
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                const int index = connections++;
                // Bytes received but not yet answered. A head may arrive in pieces or several may
                // arrive together, so the buffer has to last from one readyRead to the next; the
                // lambda's shared pointer keeps it alive with the connection.
                auto pending = std::make_shared<QByteArray>();
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, index, pending] {
                    *pending += socket->readAll();
                    // Takes out one head per round, including the 4 bytes of its blank line. A
                    // request body would be read as the start of the next head, so this server
                    // suits requests without one.
                    for (qsizetype end; (end = pending->indexOf("\r\n\r\n")) >= 0;) {
                        const QByteArray request = pending->first(end + 4);
                        pending->remove(0, end + 4);
                        requests << request;
                        const QByteArray reply = answer_(index, request);
                        if (reply.isEmpty()) {
                            // The answer is empty, so the connection ends here and any further
                            // requests already in the buffer are dropped with it.
                            socket->disconnectFromHost();
                            return;
                        }
                        socket->write(reply);
                    }
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
                    ++closed;
                    // Deleted later because the socket is still emitting the signal that led here.
                    socket->deleteLater();
                });
            }
        });
    }
    QString url(const char* path) const
    {
        // The path is filled in last, so percent signs in it, as in "/new?x=%E4%B8%AD", are not
        // searched for place markers.
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(QLatin1String(path));
    }

    // Declared before server_ and therefore destroyed after it, so the counters still exist while
    // the server takes down its sockets.
    int connections = 0;
    int closed = 0;
    QList<QByteArray> requests;

private:
    QTcpServer server_;
    Answer answer_;
};

// Builds a complete 200 reply with the right length: ok("one") declares 3. `extra` must be whole
// header lines, each with its own line end, because the blank line follows it directly.
QByteArray ok(const QByteArray& body, const QByteArray& extra = {})
{
    return "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n" + extra + "\r\n" + body;
}

// The second word of the request line, query included: "GET /a.jpg HTTP/1.1" gives "/a.jpg". A
// request without a space gives an empty array, since value() tolerates a missing index.
QByteArray pathOf(const QByteArray& request)
{
    return request.split(' ').value(1);
}

// Filled in by the callbacks fetch() hands over. They hold it by reference, so it must outlive the
// request or the request must be aborted first. `reply` stays empty until the result is reported,
// which is how the tests tell "not yet" from a failure.
struct Fetched {
    std::optional<HttpFetcher::Reply> reply;
    QList<QPair<qint64, qint64>> progress;
};

// Starts a request and returns at once; the result arrives in `out` while the event loop runs. The
// fetcher is shared by all these tests, but each server has its own port, so a count of
// connections starts from zero.
HttpFetcher::Id fetch(const QString& url, Fetched& out, int timeoutMs = 10000)
{
    HttpFetcher::Request request;
    request.url = QUrl(url);
    request.timeoutMilliseconds = timeoutMs;
    request.headers = {{"Accept", "image/*"}};
    return HttpFetcher::shared().get(
        request,
        [&out](qint64 received, qint64 expected) {
            out.progress.append({received, expected});
        },
        [&out](HttpFetcher::Reply reply) { out.reply = std::move(reply); });
}

// If the wait runs out, the test is marked as failed and a default reply is returned, so callers
// can read its fields without checking an empty optional.
HttpFetcher::Reply fetchAndWait(const QString& url)
{
    Fetched out;
    fetch(url, out);
    EXPECT_TRUE(pumpUntil([&] { return out.reply.has_value(); }));
    return out.reply.value_or(HttpFetcher::Reply{});
}

TEST(HttpFetcher, KeepsItsConnectionAndFollowsRedirects)
{
    ScriptedServer server([](int, const QByteArray& request) {
        const QByteArray path = pathOf(request);
        if (path == "/old")
            return QByteArray("HTTP/1.1 301 Moved\r\nLocation: /new?x=%E4%B8%AD\r\nContent-Length: 3\r\n\r\nbye");
        if (path == "/loop")
            return QByteArray("HTTP/1.1 302 Found\r\nLocation: /loop\r\nContent-Length: 0\r\n\r\n");
        if (path == "/missing")
            return QByteArray("HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n\r\nnope");
        return ok("picture of " + path);
    });
    Fetched first;
    fetch(server.url("/a.jpg"), first);
    EXPECT_FALSE(first.reply) << "reported before get() returned";
    ASSERT_TRUE(pumpUntil([&] { return first.reply.has_value(); }));
    EXPECT_EQ(first.reply->failure, Failure::None);
    EXPECT_EQ(first.reply->status, 200);
    EXPECT_EQ(first.reply->body, "picture of /a.jpg");
    ASSERT_FALSE(first.progress.isEmpty());
    // "picture of " is 11 bytes and "/a.jpg" is 6, so the last report must show 17 received of 17
    // expected.
    EXPECT_EQ(first.progress.last(), qMakePair(qint64(17), qint64(17)));
    ASSERT_FALSE(server.requests.isEmpty());
    EXPECT_TRUE(server.requests[0].startsWith("GET /a.jpg HTTP/1.1\r\n"));
    EXPECT_TRUE(server.requests[0].contains("\r\nAccept: image/*\r\n"));

    const HttpFetcher::Reply moved = fetchAndWait(server.url("/old"));
    EXPECT_EQ(moved.failure, Failure::None);
    EXPECT_EQ(moved.body, "picture of /new?x=%E4%B8%AD");
    // Compared in encoded form, since the default form of toString() may show the escapes as the
    // character they stand for.
    EXPECT_EQ(moved.url.toString(QUrl::FullyEncoded), server.url("/new?x=%E4%B8%AD"));

    const HttpFetcher::Reply missing = fetchAndWait(server.url("/missing"));
    // An HTTP error status is not a failure of the fetch: the reply arrives as usual and the
    // caller has to look at `status`.
    EXPECT_EQ(missing.failure, Failure::None);
    EXPECT_EQ(missing.status, 404);

    const HttpFetcher::Reply loop = fetchAndWait(server.url("/loop"));
    EXPECT_EQ(loop.failure, Failure::Other);
    // One connection carried all of it, the redirect bodies read off it on the way.
    EXPECT_EQ(server.connections, 1);
    // /a.jpg, /old, /new and /missing make 4. /loop is asked for once and then once more for each
    // redirect allowed, which gives the rest.
    EXPECT_EQ(server.requests.size(), 4 + HttpFetcher::kMaximumRedirects + 1);
}

TEST(HttpFetcher, AKeptConnectionTheServerDroppedIsReplacedOnce)
{
    // The first connection answers once, then drops the next request unanswered, as a server
    // does with a connection it had just timed out. Every later connection never answers.
    int answered = 0;
    ScriptedServer server([&answered](int connection, const QByteArray& request) {
        if (connection == 0 && pathOf(request) == "/1")
            return ok("one");
        // `answered` is touched for connection 1 alone, because && stops earlier for the others.
        // So /2 is dropped on connection 0, answered on connection 1, and any request after that
        // gets an empty answer.
        if (connection == 1 && answered++ == 0)
            return ok("two");
        return QByteArray();
    });
    EXPECT_EQ(fetchAndWait(server.url("/1")).body, "one");
    const HttpFetcher::Reply second = fetchAndWait(server.url("/2"));
    EXPECT_EQ(second.failure, Failure::None);
    EXPECT_EQ(second.body, "two");
    // One connection for /1 and the dropped attempt at /2, and one for the repeat.
    EXPECT_EQ(server.connections, 2);

    // A new connection closed before any answer is not tried again: the request fails.
    ScriptedServer silent([](int, const QByteArray&) { return QByteArray(); });
    const HttpFetcher::Reply lost = fetchAndWait(silent.url("/x"));
    EXPECT_EQ(lost.failure, Failure::ConnectionLost);
    EXPECT_EQ(silent.connections, 1);
}

TEST(HttpFetcher, AConnectionIsNotKeptAfterAnythingDoubtful)
{
    // Bytes after the reply, a reply that asks for the close, a body that runs to the close.
    ScriptedServer server([](int, const QByteArray& request) {
        const QByteArray path = pathOf(request);
        if (path == "/extra")
            return ok("body") + "HTTP/1.1 200 OK\r\n\r\n";
        if (path == "/close")
            return ok("body", "Connection: close\r\n");
        return ok("body");
    });
    // The order carries the count: /extra uses up the first connection and /close the second, then
    // both /plain requests share the third.
    for (const char* path : {"/extra", "/close", "/plain", "/plain"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(fetchAndWait(server.url(path)).body, "body");
    }
    EXPECT_EQ(server.connections, 3);
}

TEST(HttpFetcher, FailuresAreReportedLaterAndAnAbortedRequestIsNeverReported)
{
    Fetched bad;
    fetch(QStringLiteral("ftp://127.0.0.1/x.jpg"), bad);
    // Even an address that can be refused at once is not reported from inside get(), so a caller
    // can store the returned id before its callback runs.
    EXPECT_FALSE(bad.reply);
    ASSERT_TRUE(pumpUntil([&] { return bad.reply.has_value(); }));
    EXPECT_EQ(bad.reply->failure, Failure::Other);

    // A port nobody listens on.
    QTcpServer closed;
    // Listening and closing again yields a port number that was free a moment ago, so connecting
    // to it is refused rather than left waiting.
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    const HttpFetcher::Reply refused = fetchAndWait(QStringLiteral("http://127.0.0.1:%1/x.jpg").arg(port));
    EXPECT_EQ(refused.failure, Failure::CannotConnect);

    ScriptedServer slow([](int, const QByteArray& request) {
        // Half a reply, then silence.
        return pathOf(request) == "/half" ? QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nhalf")
                                          : QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n");
    });
    Fetched timedOut;
    // The server declares 10 bytes and sends 4, so the reply cannot complete and the 300 ms limit
    // has to end it.
    fetch(slow.url("/half"), timedOut, 300);
    ASSERT_TRUE(pumpUntil([&] { return timedOut.reply.has_value(); }));
    EXPECT_EQ(timedOut.reply->failure, Failure::TimedOut);

    Fetched aborted;
    const HttpFetcher::Id id = fetch(slow.url("/never"), aborted);
    ASSERT_TRUE(pumpUntil([&] { return !slow.requests.isEmpty() && slow.requests.last().startsWith("GET /never"); }));
    // Aborted once the server has seen the request, so it is under way and not merely queued.
    // Closing its connection brings `closed` to 2, the first being the one that timed out.
    HttpFetcher::shared().abort(id);
    // The connection with half a reply on it goes too.
    ASSERT_TRUE(pumpUntil([&] { return slow.closed == 2; }));
    // The next check is for something that must not happen, so events still waiting get their turn
    // first.
    kit::testing::settle();
    EXPECT_FALSE(aborted.reply);
}

TEST(HttpFetcher, ASecureServerIsTrustedOnlyWithItsCertificateAndNeverLeftForPlainHttp)
{
    // A certificate for 127.0.0.1 of the test's own, trusted only once the test says so.
    QTemporaryDir folder;
    const QString key = folder.filePath(QStringLiteral("key.pem")), cert = folder.filePath(QStringLiteral("cert.pem"));
    QProcess openssl;
    // Needs the openssl command on the machine. The address goes into subjectAltName because that
    // is where a client looks for the IP it connected to, and -nodes leaves the key unencrypted so
    // that QSslKey can load it without a passphrase.
    openssl.start(QStringLiteral("openssl"),
                  {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                   "subjectAltName=IP:127.0.0.1", "-keyout", key, "-out", cert});
    ASSERT_TRUE(openssl.waitForFinished(60000));
    ASSERT_EQ(openssl.exitCode(), 0) << openssl.readAllStandardError().toStdString();
    QFile keyFile(key), certFile(cert);
    ASSERT_TRUE(keyFile.open(QIODevice::ReadOnly) && certFile.open(QIODevice::ReadOnly));
    const QSslCertificate certificate(certFile.readAll());
    // The plain-HTTP target of the /away redirect. It is declared before the secure server, whose
    // handlers refer to it, and so outlives them.
    ScriptedServer plain([](int, const QByteArray&) { return ok("plain"); });

    QSslServer server;
    QSslConfiguration serving = QSslConfiguration::defaultConfiguration();
    serving.setLocalCertificate(certificate);
    serving.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa));
    server.setSslConfiguration(serving);
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    int connections = 0;
    // Signalled once the TLS handshake is done, so `connections` leaves out clients that broke off
    // over the certificate.
    QObject::connect(&server, &QSslServer::pendingConnectionAvailable, [&] {
        while (QTcpSocket* socket = server.nextPendingConnection()) {
            ++connections;
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, &plain] {
                const QByteArray request = socket->readAll();
                socket->write(pathOf(request) == "/away" ? "HTTP/1.1 302 Found\r\nLocation: " +
                                      plain.url("/x").toLatin1() + "\r\nContent-Length: 0\r\n\r\n"
                                                         : ok("secret of " + pathOf(request)));
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    const QString root = QStringLiteral("https://127.0.0.1:%1").arg(server.serverPort());

    const HttpFetcher::Reply untrusted = fetchAndWait(root + "/a");
    EXPECT_EQ(untrusted.failure, Failure::Other);
    EXPECT_TRUE(untrusted.body.isEmpty());

    // The default configuration belongs to the whole process, so the old one is kept to be put
    // back for the tests that follow.
    const QSslConfiguration before = QSslConfiguration::defaultConfiguration();
    QSslConfiguration trusting = before;
    trusting.addCaCertificate(certificate);
    // The shared fetcher has already been refused by this server under the old default, so the
    // requests below also show that a later change reaches it.
    QSslConfiguration::setDefaultConfiguration(trusting);
    const HttpFetcher::Reply first = fetchAndWait(root + "/a");
    const HttpFetcher::Reply second = fetchAndWait(root + "/b");
    const HttpFetcher::Reply away = fetchAndWait(root + "/away");
    // Restored before the results are checked. Nothing in between returns early, since
    // fetchAndWait() records a failed wait and carries on.
    QSslConfiguration::setDefaultConfiguration(before);
    EXPECT_EQ(first.body, "secret of /a");
    EXPECT_EQ(second.body, "secret of /b");
    // /away was requested before this check, so it too must have used the same connection.
    EXPECT_EQ(connections, 1);  // one kept for both; the refused handshake never became one
    EXPECT_EQ(away.failure, Failure::Other);
    // The redirect must be refused before the plain server is asked, not after its reply has come
    // in.
    EXPECT_TRUE(plain.requests.isEmpty());
}

}  // namespace
