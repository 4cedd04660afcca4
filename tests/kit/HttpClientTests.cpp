/*
 * Drives HttpClient over real local sockets and checks what it sends and how each request ends.
 * Most tests post to the shared SampleServer, with a fault injected first where needed; two run
 * their own QTcpServer for replies they must control byte by byte. Each post fills a PostOutcome
 * from its callbacks while the test pumps the event loop until it is done.
 */
#include "kit/net/HttpClient.h"
#include "kit/testing/ClientTimeouts.h"
#include "kit/testing/Pump.h"
#include "kit/testing/ServerFixture.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest.h>

using kit::HttpClient;
using kit::Value;
using kit::testing::pumpUntil;
using kit::testing::SampleServer;

namespace {

// Counts callbacks where a flag would do for one, so that a request reporting twice, or both ways,
// is caught.
struct PostOutcome {
    int successes = 0;
    int failures = 0;
    kit::HttpResponse response;
    kit::Error error;
    // True from the first callback on. A test that must rule out a second one settles the loop
    // before it reads the counts.
    bool done() const { return successes + failures > 0; }
};

// The callbacks write to out by reference, so it has to outlive the request: wait for done()
// before it leaves scope.
void post(HttpClient& client, const QString& url, const Value& params, PostOutcome& out)
{
    client.post(
        url, params,
        [&out](const kit::HttpResponse& r) {
            ++out.successes;
            out.response = r;
        },
        [&out](const kit::Error& e) {
            ++out.failures;
            out.error = e;
        });
}

void post(const QString& url, const Value& params, PostOutcome& out, const std::map<QString, QString>& headers = {})
{
    // This client handle goes away when the function returns, before any reply. The tests built on
    // it therefore also need a request to finish without its caller keeping the client.
    auto client = HttpClient::make();
    for (const auto& [name, value] : headers)
        client->setDefaultHeader(name, value);
    post(*client, url, params, out);
}

}  // namespace

class HttpClientTest : public ::testing::Test {
protected:
    // One server serves all the tests, so it is reset before each of them.
    void SetUp() override { SampleServer::shared().reset(); }
    QString url(const QString& path) const { return SampleServer::shared().root() + path; }
};

TEST_F(HttpClientTest, SendsTheFormBodyAndExactlyTheCookieItIsGiven)
{
    PostOutcome out;
    // The JSON content type is given on purpose: the server must still see the form type, because
    // the body is form-encoded. The cookie header must pass through unchanged.
    post(url("app/v1/test"), Value::dictionary({{"p", QString::fromUtf8("成都 a&b")}, {"A", 1}}), out,
         {{"Content-Type", "application/json"}, {"Cookie", "ASP.NET_SessionId=abc123"}});
    ASSERT_TRUE(pumpUntil([&] { return out.done(); }));
    EXPECT_EQ(out.successes, 1);
    EXPECT_EQ(out.response.statusCode, 200);

    const Value request = SampleServer::shared().lastRequest("app/v1/test");
    EXPECT_EQ(request["method"].toString(), "POST");
    EXPECT_EQ(request["body"].toString(), "A=1&p=%E6%88%90%E9%83%BD%20a%26b");
    EXPECT_EQ(request["headers"]["content-type"].toString(), "application/x-www-form-urlencoded; charset=utf-8");
    EXPECT_EQ(request["headers"]["cookie"].toString(), "ASP.NET_SessionId=abc123");
    // The test sets neither this header nor the next, so the client has to supply both.
    EXPECT_FALSE(request["headers"]["user-agent"].toString().isEmpty());
    EXPECT_FALSE(request["headers"]["accept-language"].toString().isEmpty());
}

TEST_F(HttpClientTest, KeepsNoCookiesFromReplies)
{
    // A server that sets a cookie on every answer and records what it is sent.
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QList<QByteArray> received;
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        QTcpSocket* socket = server.nextPendingConnection();
        QObject::connect(socket, &QTcpSocket::readyRead, [socket, &received] {
            received << socket->readAll();
            socket->write("HTTP/1.1 200 OK\r\nSet-Cookie: ASP.NET_SessionId=fromserver; Path=/\r\n"
                          "Content-Length: 2\r\nContent-Type: application/json\r\n\r\n{}");
        });
    });
    const QString base = QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort());
    PostOutcome first, second;
    // Each post makes its own client, so a cookie kept anywhere they share would show up in the
    // second request.
    post(base + "one", Value::dictionary({{"a", 1}}), first);
    ASSERT_TRUE(pumpUntil([&] { return first.done(); }));
    post(base + "two", Value::dictionary({{"a", 1}}), second);
    ASSERT_TRUE(pumpUntil([&] { return second.done(); }));
    ASSERT_EQ(received.size(), 2);
    // Lowercased first, because header names may be sent in any case.
    EXPECT_FALSE(received[1].toLower().contains("cookie:"));
}

TEST_F(HttpClientTest, StatusOutsideTwoHundredsIsAFailure)
{
    SampleServer::shared().injectFault("app/v1/test", SampleServer::Fault::Status500);
    PostOutcome out;
    post(url("app/v1/test"), Value::dictionary({{"p", "x"}}), out);
    ASSERT_TRUE(pumpUntil([&] { return out.done(); }));
    EXPECT_EQ(out.failures, 1);
    // The reply did arrive, yet it ends in the failure callback; the real status stays readable in
    // userInfo.
    EXPECT_EQ(out.error.code, kit::urlerror::BadServerResponse);
    EXPECT_EQ(out.error.userInfo["statusCode"].intValue(), 500);
}

TEST_F(HttpClientTest, TransportFailuresAreReportedOnce)
{
    // Nothing listens on a port we just released.
    const quint16 closedPort = kit::testing::closedPort();
    SampleServer::shared().injectFault("app/v1/test", SampleServer::Fault::CloseMidReply);
    // The three requests run at the same time, each with its own outcome, so none can hide
    // another's callback.
    PostOutcome down, cut, badUrl;
    post(QStringLiteral("http://127.0.0.1:%1/app/v1/test").arg(closedPort), Value::dictionary(), down);
    post(url("app/v1/test"), Value::dictionary({{"p", "x"}}), cut);
    post("not a url", Value::dictionary(), badUrl);
    ASSERT_TRUE(pumpUntil([&] { return down.done() && cut.done() && badUrl.done(); }));
    // Gives a late second callback the chance to arrive before the counts are compared.
    ASSERT_TRUE(kit::testing::settle());
    EXPECT_EQ(down.failures, 1);
    EXPECT_EQ(down.error.code, kit::urlerror::CannotConnectToHost);
    EXPECT_EQ(cut.failures, 1);
    EXPECT_EQ(cut.successes, 0);
    EXPECT_EQ(badUrl.failures, 1);
    EXPECT_EQ(badUrl.error.code, kit::urlerror::BadURL);
}

TEST_F(HttpClientTest, AServerThatTricklesOrCannotBeReachedEndsTheRequestOnceAtItsDeadline)
{
    // A byte of a head that never ends every tenth of a second: never idle, never done.
    QTcpServer trickling;
    ASSERT_TRUE(trickling.listen(QHostAddress::LocalHost));
    QObject::connect(&trickling, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* socket = trickling.nextPendingConnection()) {
            // The socket owns the timer, so the ticks end with the connection and never write to a
            // deleted socket.
            auto* timer = new QTimer(socket);
            QObject::connect(timer, &QTimer::timeout, socket, [socket] { socket->write("x"); });
            // The header line is left open and no blank line follows, so the client never sees the
            // end of the head.
            socket->write("HTTP/1.1 200 OK\r\nX-Slow: ");
            timer->start(100);
        }
    });
    struct Case {
        const char* name;
        QString url;
        int code;
        int atLeastMs;  // never quiet for long: ended by the deadline, not the idle time-out
    };
    for (const Case& c :
         {Case{"trickling", QStringLiteral("http://127.0.0.1:%1/app/v1/test").arg(trickling.serverPort()),
               kit::urlerror::TimedOut, 1400},
          Case{"unreachable", QStringLiteral("http://255.255.255.255/app/v1/test"), kit::urlerror::CannotConnectToHost,
               0}}) {
        SCOPED_TRACE(c.name);
        auto client = HttpClient::make();
        // Idle for longer than the deadline: however slowly a busy machine turns between two
        // bytes, only the deadline ends it.
        client->setTimeouts(5000, 1500);
        PostOutcome out;
        QElapsedTimer clock;
        // Started before the post, so the measured time covers the whole request.
        clock.start();
        post(*client, c.url, Value::dictionary({{"p", "x"}}), out);
        ASSERT_TRUE(pumpUntil([&] { return out.done(); }));
        ASSERT_TRUE(kit::testing::settle());
        EXPECT_EQ(out.failures, 1);
        EXPECT_EQ(out.successes, 0);
        EXPECT_EQ(out.error.code, c.code);
        EXPECT_EQ(out.error.domain, HttpClient::kErrorDomain);
        EXPECT_GE(clock.elapsed(), c.atLeastMs);
    }
}

// A client kept from before (as the app keeps one for its life) sends with the time-outs of the
// moment it sends, as a client made for the request does: a test's short time-out reaches it.
TEST_F(HttpClientTest, AKeptClientSendsWithTheTimeOutsOfTheMoment)
{
    SampleServer::shared().injectFault("app/v1/test", SampleServer::Fault::Delay, 1, 600.0);
    // Made before the short time-outs exist, so it cannot have picked them up when it was created.
    auto kept = HttpClient::make();
    PostOutcome out;
    {
        // Lives only for this block and is gone before the pumping starts. The request must
        // therefore take its time-outs when it is sent, not while it waits.
        const kit::testing::ClientTimeouts timeouts(kit::testing::ClientTimeouts::Short);
        post(*kept, url("app/v1/test"), Value::dictionary({{"p", "x"}}), out);
    }
    ASSERT_TRUE(pumpUntil([&] { return out.done(); }));
    EXPECT_EQ(out.failures, 1);
    EXPECT_EQ(out.error.code, kit::urlerror::TimedOut);
}

TEST_F(HttpClientTest, GivesUpWhenNothingMovesForItsIdleTime)
{
    // The answer is held for ten minutes of the server's clock; the client's idle time, a second
    // here (ten by default), ends the request first.
    SampleServer::shared().injectFault("app/v1/test", SampleServer::Fault::Delay, 1, 600.0);
    PostOutcome out;
    QElapsedTimer timer;
    timer.start();
    auto client = HttpClient::make();
    // The deadline keeps its default, leaving the one-second idle time as the limit under test.
    client->setTimeouts(1000, HttpClient::kDeadlineMilliseconds);
    post(*client, url("app/v1/test"), Value::dictionary({{"p", "x"}}), out);
    ASSERT_TRUE(pumpUntil([&] { return out.done(); }));
    EXPECT_EQ(out.failures, 1);
    EXPECT_EQ(out.error.code, kit::urlerror::TimedOut);
    // Slightly below the 1000 ms set above, for timer tolerance; it shows that the client did wait
    // and did not fail at once.
    EXPECT_GE(timer.elapsed(), 900);
}
