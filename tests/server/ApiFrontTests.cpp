// The HTTP front: the envelope, routing, methods, limits and input no client should be able to
// crash the server with.
#include "ServerTestSupport.h"

#include "kit/testing/Pump.h"
#include "kit/testing/ServerFixture.h"
#include "server/RequestFraming.h"

#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QWebSocket>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using kit::Value;
using kit::testing::pumpUntil;
using kit::testing::SampleServer;
using quvan::server::RequestFraming;
using namespace servertest;

namespace {

// Drives the HTTP front at three levels: whole requests through request, post and api, raw bytes
// through raw and Connection, and RequestFraming fed directly without a network. After input meant
// to upset the server, serverStillAnswers sends an ordinary request and looks for its echo. State
// on the shared SampleServer outlives a test, so tests that inject a fault or read its request log
// call reset. The tests of deadlines and connection limits start a ServerProcess of their own on a
// copy of the shared data, with short limits given as arguments.
bool serverStillAnswers()
{
    return api(QStringLiteral("test"), Value::dictionary({{QStringLiteral("p"), QStringLiteral("alive")}}))["data"]["p"]
               .toString() == u"alive";
}

// A connection of the test's own, written to at the test's pace, from 127.0.0.1 or `from`.
struct Connection {
    QTcpSocket socket;
    // Everything received so far, kept from the start: status() and the tests split the whole of
    // it again at each look.
    QByteArray received;
    // Returns while the connection is still being made; the caller has to pump events, as
    // connected() and closed() do, before anything arrives.
    explicit Connection(quint16 port, const QString& from = QString())
    {
        // The handler holds `this`, so a Connection must stay where it was built; the tests that
        // keep several hold them by unique_ptr.
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] { received += socket.readAll(); });
        if (!from.isEmpty()) {
            // Binding has to come before connecting, for it sets the address the server sees as
            // the peer and counts against its limit.
            EXPECT_TRUE(socket.bind(QHostAddress(from))) << from.toStdString();
        }
        socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    }
    bool connected()
    {
        return pumpUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; });
    }
    bool closed()
    {
        // The constructor has already left the unconnected state by starting to connect, so
        // finding it here means the connection has ended or could not be made.
        return pumpUntil([&] { return socket.state() == QAbstractSocket::UnconnectedState; });
    }
    int status() const
    {
        // Gives the first answer's status even if more have followed, and 0, which is no HTTP
        // status, as long as there is none.
        const QList<RawAnswer> answers = splitAnswers(received);
        return answers.isEmpty() ? 0 : answers.first().status;
    }
};

}  // namespace

TEST(ApiFront, EnvelopeCarriesResultMessageDataEchoAndSessionCode)
{
    const HttpResult reply =
        post(QStringLiteral("app/city/list"),
             Value::dictionary({{QStringLiteral("i"), 654321}, {QStringLiteral("k"), QStringLiteral("K")}}));
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.contentType, "application/json; charset=utf-8");
    const Value envelope = reply.json();
    ASSERT_TRUE(envelope.isDictionary()) << reply.body.constData();
    // Types are checked apart from values, so that a number or a text that merely converts to the
    // expected value does not pass.
    EXPECT_TRUE(envelope["result"].isBool());
    EXPECT_TRUE(envelope["result"].boolValue());
    EXPECT_TRUE(envelope["message"].isString());
    EXPECT_TRUE(envelope["data"].isArray());
    EXPECT_TRUE(envelope["i"].isInteger());
    EXPECT_EQ(envelope["i"].integerValue(), 654321);
    EXPECT_FALSE(envelope["usercod"].toString().isEmpty());
}

TEST(ApiFront, EchoOfTheRequestCode)
{
    struct Case {
        const char* sent;  // nullptr: no `i` at all
        Value expected;  // absent: no `i` in the reply
    };
    // A text that reads as a whole number comes back as a number, so "042" loses its nought and
    // returns as 42. The twenty nines exceed the largest 64-bit integer, 9223372036854775807, and
    // return unchanged as text.
    const Case cases[] = {
        {"123456", Value(123456)},
        {"042", Value(42)},
        {"-7", Value(-7)},
        {"abc", Value("abc")},
        {"99999999999999999999", Value("99999999999999999999")},  // too big for a number: kept as text
        {nullptr, Value()},
    };
    for (const Case& c : cases) {
        Value params = Value::dictionary({{QStringLiteral("p"), 1}});
        // The key is left out altogether for nullptr, which is a different request from one with
        // an empty `i`.
        if (c.sent)
            params.set(QStringLiteral("i"), QString::fromLatin1(c.sent));
        const Value echo = api(QStringLiteral("test"), params)["i"];
        // The type is compared first, so the number 42 and the text "42" are told apart whatever
        // equality between values allows.
        EXPECT_EQ(echo.type(), c.expected.type()) << (c.sent ? c.sent : "(none)");
        EXPECT_EQ(echo, c.expected) << (c.sent ? c.sent : "(none)");
    }
}

TEST(ApiFront, TheTestEndpointEchoesP)
{
    // The text holds a blank, "&" and "=", which have a meaning of their own in a form, and
    // characters outside ASCII: it comes back whole only if escaping and decoding agree.
    const Value reply =
        api(QStringLiteral("test"), Value::dictionary({{QStringLiteral("p"), QStringLiteral("你好 & =")}}));
    EXPECT_TRUE(reply["result"].boolValue());
    EXPECT_EQ(reply["data"]["p"].toString(), QStringLiteral("你好 & ="));
    // No `i` was sent, so the key itself must be missing from the reply, not merely empty.
    EXPECT_FALSE(reply.contains(QStringLiteral("i")));
}

TEST(ApiFront, PathsWithExtraSlashesRoute)
{
    // Empty segments can stand in the middle, at the start and at the end of a path, and none of
    // them may change where it leads.
    for (const char* path : {"app/v1//app/city/list", "app/v1///app//city/list", "/app/v1/app/city/list/"}) {
        const HttpResult reply = request("POST", QString::fromLatin1(path), "i=1");
        EXPECT_EQ(reply.status, 200) << path;
        EXPECT_TRUE(reply.json()["result"].boolValue()) << path;
        // The count shows that the city list itself was reached, since another endpoint could also
        // report success.
        EXPECT_GE(reply.json()["data"].count(), 8) << path;
    }
}

TEST(ApiFront, UnknownPathsGetARefusalEnvelope)
{
    // These cover an unknown endpoint, the bare prefix, paths outside it, the empty path and one
    // that climbs with "..", which must find nothing rather than lead elsewhere.
    for (const char* path : {"app/v1/no/such/endpoint", "app/v1/", "elsewhere", "", "__test__/nothing",
                             "app/v1/app/city/list/../../../etc/passwd"}) {
        const HttpResult reply = request("POST", QString::fromLatin1(path), "i=5");
        EXPECT_EQ(reply.status, 404) << path;
        const Value envelope = reply.json();
        EXPECT_TRUE(envelope["result"].isBool()) << path;
        EXPECT_FALSE(envelope["result"].boolValue()) << path;
        EXPECT_FALSE(envelope["message"].toString().isEmpty()) << path;
    }
    // Under app/v1 it is still an API call: the caller keeps a session.
    EXPECT_FALSE(api(QStringLiteral("no/such/endpoint"))["usercod"].toString().isEmpty());
}

TEST(ApiFront, OnlyPostReachesTheApi)
{
    for (const QByteArray method : {"GET", "PUT", "DELETE", "PATCH"}) {
        // The path is one that works with POST, so the method alone can be the cause of the
        // refusal.
        const HttpResult reply = request(method, QStringLiteral("app/v1/app/city/list"));
        EXPECT_EQ(reply.status, 405) << method.constData();
        EXPECT_EQ(reply.header("Allow"), "POST");
        EXPECT_FALSE(reply.json()["result"].boolValue()) << method.constData();
    }
}

TEST(ApiFront, OversizedBodiesAreRefusedAndTheServerCarriesOn)
{
    // The body is 2,097,154 bytes: two for "p=" and 2 × 1024 × 1024 letters. It is refused with a
    // complete envelope, unlike the larger one below.
    const QByteArray twoMegabytes = "p=" + QByteArray(2 * 1024 * 1024, 'a');
    const HttpResult reply = request("POST", QStringLiteral("app/v1/test"), twoMegabytes,
                                     {{"Content-Type", "application/x-www-form-urlencoded"}});
    EXPECT_EQ(reply.status, 413);
    EXPECT_FALSE(reply.json()["result"].boolValue());
    EXPECT_FALSE(reply.json()["message"].toString().isEmpty());
    EXPECT_TRUE(serverStillAnswers());

    // Past what the server buffers at all, it answers while the body is still coming and hangs up.
    const QByteArray head = "POST /app/v1/test HTTP/1.1\r\nHost: x\r\nContent-Length: 9000000\r\n\r\n";
    const RawExchange huge = raw(head + QByteArray(9'000'000, 'a'));
    // Nothing received is accepted too: when a server closes with unread bytes still arriving, TCP
    // may reset the connection and discard the answer before the client has read it.
    if (!huge.received.isEmpty()) {
        EXPECT_TRUE(huge.received.startsWith("HTTP/1.1 413")) << huge.received.left(200).constData();
    }
    EXPECT_TRUE(serverStillAnswers());
}

TEST(ApiFront, HostileFormsGetAnEnvelopeNotACrash)
{
    struct Case {
        const char* endpoint;
        QByteArray body;
    };
    // Makes "a[x][x]…=1" with 500 levels of nesting, which would exhaust the stack of a careless
    // recursive reader.
    const QByteArray deep = "a" + QByteArray("[x]").repeated(500) + "=1";
    const Case cases[] = {
        {"user/login", ""},  // every key missing
        {"user/login", "username[a]=1&password[]=2"},  // containers where texts belong
        {"user/login", "username=" + QByteArray(200000, 'u') + "&password=x"},  // huge value
        {"user/login", "username=%E4%ZZ%&password=%"},  // broken escapes
        {"user/login", "username=%FF%FE%00&password=%00"},  // not UTF-8, NUL
        {"user/login", "i&k&username&password"},  // bare keys
        {"app/cityarea/list", "cityid=99999999999999999999999999"},  // out of range
        {"app/cityarea/list", "cityid[]=1&cityid[]=2&websitecode[x]=cd"},
        {"app/business/list", "websitecode=' OR 1=1 --"},  // SQL in a value
        {"housekeeper/statistics", "time=%&userid=-1"},
        {"housekeeper/statistics", "time[]=1"},
        {"newhouse/list", "currentpage=-5&pagesize=99999999999&currentPage=x"},
        {"buyingassistant/sendmessage", "userid=10001&content[]=x"},
        {"buyingassistant/select", "userid=10001&id=1e9999"},
        {"redpackets/applying", "userid=0x10&id="},
        {"user/statistics", "deviceid=" + QByteArray(100000, 'd') + "&userid=abc"},
        {"test", deep},
        {"test", QByteArray("&&&===&=&").repeated(1000)},
    };
    for (const Case& c : cases) {
        const HttpResult reply = request("POST", QStringLiteral("app/v1/") + QString::fromLatin1(c.endpoint), c.body,
                                         {{"Content-Type", "application/x-www-form-urlencoded"}});
        // Cut to 60 bytes, as some of these bodies are 100,000 bytes long or more and would swamp
        // the failure message.
        const QByteArray what = QByteArray(c.endpoint) + " " + c.body.left(60);
        // Bad input in the form is a matter for the envelope, not for HTTP: the status stays 200,
        // and `result` may be true or false as long as it is a boolean.
        EXPECT_EQ(reply.status, 200) << what.constData();
        EXPECT_TRUE(reply.json()["result"].isBool()) << what.constData();
    }
    EXPECT_TRUE(serverStillAnswers());
}

TEST(ApiFront, MalformedHttpDoesNotStopTheServer)
{
    // Each is refused and its connection closed, but the one whose body never comes: it is left
    // once written.
    const std::pair<QByteArray, bool> inputs[] = {
        {"GARBAGE\r\n\r\n", true},
        {"POST /app/v1/test HTTP/1.1\r\nHost: x\r\nContent-Length: abc\r\n\r\np=1", true},
        {"POST /app/v1/test HTTP/1.1\r\nHost: x\r\nContent-Length: -5\r\n\r\n", true},
        {"POST /app/v1/test HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", true},
        {"POST /app/v1/test HTTP/1.1\r\nHost: x\r\nX-Flood: " + QByteArray(200000, 'h') + "\r\n\r\n", true},
        {"POST /app/v1/test HTTP/1.1\r\nHost: x\r\nContent-Length: 100\r\n\r\np=", false},
        {QByteArray("\x00\x01\x02\xff\r\n\r\n", 8), true},
    };
    // The last input gives its length, 8, because it begins with a NUL byte, at which a plain C
    // string would end.
    for (const auto& [input, refused] : inputs) {
        // The second argument is the number of answers to wait for: 0 returns once the bytes are
        // written, and nullopt waits for the server to close.
        const RawExchange exchange = raw(input, refused ? std::nullopt : std::optional<int>(0));
        EXPECT_EQ(exchange.closedByServer, refused) << input.left(60).constData();
    }
    EXPECT_TRUE(serverStillAnswers());
}

TEST(ApiFront, AnswersLeaveInRequestOrderOnOneConnection)
{
    SampleServer& server = SampleServer::shared();
    server.reset();
    // The first answer is held back; the second, ready at once, must still wait for it.
    server.injectFault(QStringLiteral("test"), SampleServer::Fault::Delay, 1, 0.4);
    const QByteArray one = "POST /app/v1/test HTTP/1.1\r\nHost: x\r\nContent-Length: 3\r\n\r\np=1";
    const QByteArray two = "POST /app/v1/test HTTP/1.1\r\nHost: x\r\nContent-Length: 3\r\n\r\np=2";
    // Both requests go out in one write, and raw is told to wait for two answers, since the server
    // keeps the connection open.
    const QList<RawAnswer> answers = splitAnswers(raw(one + two, 2).received);
    // Reset comes before the assertion, because a failing ASSERT leaves the function and the
    // shared server would keep its injected fault for later tests.
    server.reset();
    ASSERT_EQ(answers.size(), 2);
    // Each request carries its own `p`, so the echo tells which request an answer belongs to.
    EXPECT_EQ(Value::fromJson(answers[0].body)["data"]["p"].toString(), u"1");
    EXPECT_EQ(Value::fromJson(answers[1].body)["data"]["p"].toString(), u"2");
}

TEST(ApiFront, KeepAliveUnlessTheClientAsksToClose)
{
    const QByteArray request = "POST /app/v1/test HTTP/1.1\r\nHost: x\r\nContent-Length: 3\r\n\r\np=1";
    // The second answer can come only if the connection outlived the first, so two answers prove
    // the keep-alive as much as closedByServer does.
    const RawExchange kept = raw(request + request, 2);
    EXPECT_EQ(splitAnswers(kept.received).size(), 2);
    EXPECT_FALSE(kept.closedByServer);

    // No count is given here, so raw reads until the server closes; that is the behaviour under
    // test.
    const RawExchange closed =
        raw("POST /app/v1/test HTTP/1.1\r\nHost: x\r\nConnection: close\r\nContent-Length: 3\r\n\r\np=1");
    EXPECT_TRUE(closed.closedByServer);
    ASSERT_EQ(splitAnswers(closed.received).size(), 1);
    EXPECT_EQ(splitAnswers(closed.received)[0].status, 200);
}

TEST(ApiFront, RequestFramingFollowsEachRequestAndRefusesAmbiguousOnes)
{
    using Phase = RequestFraming::Phase;
    // `phase` is the state once all the bytes are fed, and `completed` the number of requests
    // whose end was found by then.
    struct Case {
        const char* name;
        QByteArray bytes;
        Phase phase;
        int completed;
    };
    // In the chunked case 5 is followed by "hello", A is hexadecimal for the ten digits, and 0
    // ends the body; the trailer and its empty line complete the first request, and the GET makes
    // two. The upgrade counts as one completed request, and the byte behind it is no longer read
    // as HTTP.
    const Case fine[] = {
        {"a GET", "GET / HTTP/1.1\r\nHost: x\r\n\r\n", Phase::Idle, 1},
        {"one empty line before it", "\r\nGET / HTTP/1.1\r\n\r\n", Phase::Idle, 1},
        {"a body by length, then another request",
         "POST /a HTTP/1.1\r\nContent-Length: 5\r\n\r\nhelloGET / HTTP/1.0\r\n\r\n", Phase::Idle, 2},
        {"a length with blanks around it", "POST /a HTTP/1.1\r\nContent-Length: \t5 \r\n\r\nhello", Phase::Idle, 1},
        {"chunks with an extension and a trailer, then another request",
         "POST /a HTTP/1.1\r\nTransfer-Encoding: Chunked\r\n\r\n5;x=1\r\nhello\r\nA\r\n0123456789\r\n0\r\n"
         "X-Sum: 1\r\n\r\nGET / HTTP/1.1\r\n\r\n",
         Phase::Idle, 2},
        {"half a head", "GET / HTTP/1.1\r\nHost: x\r\n", Phase::Head, 0},
        // Over half the head's limit, so a line that comes in pieces is counted once, not twice.
        {"a long request line within the head's limit",
         "GET /" + QByteArray(RequestFraming::kMaxHeadBytes * 3 / 4, 'a') + " HTTP/1.1\r\n\r\n", Phase::Idle, 1},
        {"a body still to come", "POST /a HTTP/1.1\r\nContent-Length: 10\r\n\r\nabc", Phase::Body, 0},
        {"a WebSocket upgrade",
         "GET /push HTTP/1.1\r\nUpgrade: websocket\r\nConnection: keep-alive, Upgrade\r\n\r\n\x81", Phase::Upgraded, 1},
    };
    // Just the request line: each case adds its own headers and the empty line that ends them.
    const QByteArray post = "POST /a HTTP/1.1\r\n";
    // None of these completes a request. The overflowing length is 2^64 + 1, which would wrap
    // round to 1 in 64-bit arithmetic and so pass for a short body. The head without end goes past
    // the limit because its one value already fills it.
    const Case refused[] = {
        {"two different lengths", post + "Content-Length: 3\r\nContent-Length: 30\r\n\r\n", Phase::Refused, 0},
        {"a list of different lengths", post + "Content-Length: 3, 30\r\n\r\n", Phase::Refused, 0},
        // The HTTP layer reads a list of lengths as no length at all.
        {"a list of equal lengths", post + "Content-Length: 5, 5\r\n\r\nhello", Phase::Refused, 0},
        {"a list without spaces", post + "Content-Length: 5,5\r\n\r\nhello", Phase::Refused, 0},
        {"a list with spaces around the comma", post + "Content-Length:  5 ,5 \r\n\r\nhello", Phase::Refused, 0},
        {"a list of noughts", post + "Content-Length: 0, 0\r\n\r\n", Phase::Refused, 0},
        {"a list ending in a comma", post + "Content-Length: 5,\r\n\r\nhello", Phase::Refused, 0},
        {"two equal length lines", post + "Content-Length: 5\r\ncontent-length: 5\r\n\r\nhello", Phase::Refused, 0},
        {"a list after a length line", post + "Content-Length: 5\r\nContent-Length: 5, 5\r\n\r\nhello", Phase::Refused,
         0},
        {"length and chunked", post + "Content-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n", Phase::Refused, 0},
        {"chunked and length", post + "Transfer-Encoding: chunked\r\nContent-Length: 5\r\n\r\n", Phase::Refused, 0},
        {"a negative length", post + "Content-Length: -5\r\n\r\n", Phase::Refused, 0},
        {"an overflowing length", post + "Content-Length: 18446744073709551617\r\n\r\n", Phase::Refused, 0},
        {"a length not a number", post + "Content-Length: 5x\r\n\r\n", Phase::Refused, 0},
        {"an empty length", post + "Content-Length:\r\n\r\n", Phase::Refused, 0},
        {"an encoding other than chunked", post + "Transfer-Encoding: gzip, chunked\r\n\r\n", Phase::Refused, 0},
        {"chunked twice", post + "Transfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n\r\n", Phase::Refused, 0},
        {"chunked in HTTP/1.0", "POST /a HTTP/1.0\r\nTransfer-Encoding: chunked\r\n\r\n", Phase::Refused, 0},
        {"whitespace before the colon", post + "Content-Length : 5\r\n\r\n", Phase::Refused, 0},
        {"a folded header", post + "X-A: 1\r\n Content-Length: 5\r\n\r\n", Phase::Refused, 0},
        {"a bare LF", "POST /a HTTP/1.1\nContent-Length: 5\n\n", Phase::Refused, 0},
        {"a bare CR", post + "X-A: 1\rContent-Length: 5\r\n\r\n", Phase::Refused, 0},
        {"two empty lines", "\r\n\r\n", Phase::Refused, 0},
        {"a malformed request line", "GARBAGE\r\n\r\n", Phase::Refused, 0},
        {"a malformed chunk size", post + "Transfer-Encoding: chunked\r\n\r\nzz\r\n", Phase::Refused, 0},
        {"a chunk longer than its size", post + "Transfer-Encoding: chunked\r\n\r\n2\r\nabc\r\n", Phase::Refused, 0},
        {"a head without end", post + "X-Flood: " + QByteArray(RequestFraming::kMaxHeadBytes, 'h'), Phase::Refused, 0},
        {"another upgrade", "GET / HTTP/1.1\r\nUpgrade: h2c\r\nConnection: Upgrade\r\n\r\n", Phase::Refused, 0},
    };
    std::vector<Case> cases(std::begin(fine), std::end(fine));
    cases.insert(cases.end(), std::begin(refused), std::end(refused));
    for (const Case& c : cases) {
        // The same whether the bytes come at once or one at a time.
        for (const bool bytewise : {false, true}) {
            // A new object for each run, since phase and count build up over all that is fed to
            // it.
            RequestFraming framing;
            if (bytewise) {
                // Fed this way, each CR is parted from its LF, and numbers and header names arrive
                // in pieces, so any state not carried over between calls shows up. The view points
                // at the loop variable and holds just for the call.
                for (const char byte : c.bytes)
                    framing.feed(QByteArrayView(&byte, 1));
            } else {
                framing.feed(c.bytes);
            }
            EXPECT_EQ(framing.phase(), c.phase) << c.name << (bytewise ? " (bytewise)" : "");
            EXPECT_EQ(framing.completedRequests(), c.completed) << c.name;
        }
    }
}

TEST(ApiFront, PipelinedRequestsSplitAnywhereAreEachServedOnce)
{
    // The framing must follow the bytes the way the HTTP layer reads them, also when one write
    // ends in the middle of the next request's head or body.
    const QByteArray one = "POST /app/v1/test HTTP/1.1\r\nHost: x\r\nContent-Length: 3\r\n\r\np=1";
    const QByteArray two = "POST /app/v1/test HTTP/1.1\r\nHost: x\r\nContent-Length: 10\r\n\r\np=22222222";
    const QByteArray three = "POST /app/v1/test HTTP/1.1\r\nHost: x\r\nContent-Length: 3\r\n\r\np=3";
    const QByteArray stream = one + two + three;
    // The first cut falls 20 bytes into the second request's head, the second leaves the last 4 of
    // its 10 body bytes for later, and the third lets a single byte of the third request through.
    for (const qsizetype cut : {one.size() + 20, one.size() + two.size() - 4, one.size() + two.size() + 1}) {
        Connection connection(SampleServer::shared().port());
        ASSERT_TRUE(connection.connected());
        connection.socket.write(stream.left(cut));
        // Waiting for an answer makes sure the server has read from the first piece before the
        // rest is written; otherwise the two could arrive as one.
        ASSERT_TRUE(pumpUntil([&] { return !connection.received.isEmpty(); }));
        connection.socket.write(stream.mid(cut));
        ASSERT_TRUE(pumpUntil([&] { return splitAnswers(connection.received).size() >= 3; })) << cut;
        const QList<RawAnswer> answers = splitAnswers(connection.received);
        // The wait ended at three or more, so the exact count is checked here: a request served
        // twice would show as a further answer.
        ASSERT_EQ(answers.size(), 3);
        EXPECT_EQ(Value::fromJson(answers[0].body)["data"]["p"].toString(), u"1");
        EXPECT_EQ(Value::fromJson(answers[1].body)["data"]["p"].toString(), u"22222222");
        EXPECT_EQ(Value::fromJson(answers[2].body)["data"]["p"].toString(), u"3");
    }
}

TEST(ApiFront, AmbiguousFramingIsAnswered400AndNothingBehindItRuns)
{
    SampleServer& server = SampleServer::shared();
    // A complete request of its own, to a path no other request takes: if it shows in the log,
    // it ran.
    const QByteArray hidden = "POST /app/v1/smuggled HTTP/1.1\r\nHost: x\r\nContent-Length: 9\r\n\r\np=smuggle";
    const QByteArray post = "POST /app/v1/test HTTP/1.1\r\nHost: x\r\n";
    // The hidden request as the body: the HTTP layer reads a list of lengths as no length at all
    // and would run the body as the next request. (Two equal lines it reads right, by the first,
    // but they are refused all the same.)
    const QByteArray length = QByteArray::number(hidden.size());
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // In the first case a length of 3 ends the body at "p=1" and makes the hidden request the next
    // one, whereas 60 takes its first 57 bytes into the body. With length and chunked together,
    // the chunk of size 0 ends the body at once and the hidden request follows.
    const Case cases[] = {
        {"two different lengths", post + "Content-Length: 3\r\nContent-Length: 60\r\n\r\np=1" + hidden},
        {"length and chunked", post + "Content-Length: 3\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n" + hidden},
        {"a negative length", post + "Content-Length: -3\r\n\r\n" + hidden},
        {"an overflowing length", post + "Content-Length: 99999999999999999999\r\n\r\n" + hidden},
        {"a length not a number", post + "Content-Length: 3a\r\n\r\np=1" + hidden},
        {"a list of equal lengths", post + "Content-Length: " + length + ", " + length + "\r\n\r\n" + hidden},
        {"a list without spaces", post + "Content-Length: " + length + "," + length + "\r\n\r\n" + hidden},
        {"a list with spaces around the comma",
         post + "Content-Length:  " + length + " ," + length + " \r\n\r\n" + hidden},
        {"two equal length lines",
         post + "Content-Length: " + length + "\r\nContent-Length: " + length + "\r\n\r\n" + hidden},
        {"two equal length lines apart, in other cases",
         post + "content-length: " + length + "\r\nX-A: 1\r\nCONTENT-LENGTH: " + length + "\r\n\r\n" + hidden},
        {"a length line and a list",
         post + "Content-Length: " + length + "\r\nContent-Length: " + length + ", " + length + "\r\n\r\n" + hidden},
        // Behind a good request in the same write: nothing of that write runs.
        {"behind a good request",
         post + "Content-Length: 3\r\n\r\np=1" + post + "Content-Length: 1\r\nContent-Length: 2\r\n\r\n" + hidden},
    };
    for (const Case& c : cases) {
        // Reset for each case, so a path found in the log belongs to the case being checked.
        server.reset();
        const RawExchange exchange = raw(c.bytes);
        const QList<RawAnswer> answers = splitAnswers(exchange.received);
        EXPECT_TRUE(exchange.closedByServer) << c.name;
        ASSERT_FALSE(answers.isEmpty()) << c.name;
        // Whatever came before it, the last answer ahead of the hang-up must be the 400.
        EXPECT_EQ(answers.last().status, 400) << c.name;
        EXPECT_FALSE(Value::fromJson(answers.last().body)["result"].boolValue()) << c.name;
        // The log is read as well as the answers, because a request could have run without its
        // answer reaching the client before the close.
        const Value requests = server.requests();
        for (qsizetype i = 0; i < requests.count(); ++i)
            EXPECT_FALSE(requests.at(i)["path"].toString().contains(u"smuggled")) << c.name;
    }
    EXPECT_TRUE(serverStillAnswers());
}

TEST(ApiFront, SlowRequestsEndAtTheirDeadlinesAndAnAddressHoldsSoManyConnections)
{
    QTemporaryDir data;
    copySharedData(data.path());
    // Half a second for a head and for a body keeps the test short; the limit of four is for the
    // second half, and the cases before it use one connection at a time.
    ServerProcess server(data.path(),
                         {QStringLiteral("--head-timeout"), QStringLiteral("0.5"), QStringLiteral("--body-timeout"),
                          QStringLiteral("0.5"), QStringLiteral("--max-connections-per-address"), QStringLiteral("4")});
    ASSERT_TRUE(server.isRunning());
    const quint16 port = static_cast<quint16>(QUrl(server.root()).port());

    struct Case {
        const char* name;
        QByteArray start;
        QByteArray drip;  // written every 50 ms until the server hangs up
        int status;
    };
    const QByteArray post = "POST /app/v1/test HTTP/1.1\r\nHost: x\r\n";
    // Forty bytes at one every 50 ms would take two seconds, four times the deadline, so the
    // dripped body cannot finish in time. One empty line before a request is allowed and leaves
    // the server waiting, hence 408; a second makes the request malformed, hence 400.
    const Case cases[] = {
        {"a head dripped line by line", post, "X-Drip: 1\r\n", 408},
        {"a body dripped byte by byte", post + "Content-Length: 40\r\n\r\n", "p", 408},
        {"a body shorter than its length", post + "Content-Length: 100\r\n\r\np=", "", 408},
        {"an empty line and nothing after it", "\r\n", "", 408},
        {"an empty request line", "\r\n\r\n", "", 400},
    };
    for (const Case& c : cases) {
        Connection connection(port);
        ASSERT_TRUE(connection.connected()) << c.name;
        connection.socket.write(c.start);
        QTimer drip;
        // The timer fires while closed() pumps events. It is declared after the connection and so
        // destroyed before it, and cannot write to a socket that is gone.
        QObject::connect(&drip, &QTimer::timeout, [&] { connection.socket.write(c.drip); });
        if (!c.drip.isEmpty())
            drip.start(50);
        // By the deadline: a drip renews the idle time (a minute), never the deadline.
        EXPECT_TRUE(connection.closed()) << c.name;
        EXPECT_EQ(connection.status(), c.status) << c.name;
    }

    // Four open connections from this address are all it may hold; the fifth is turned away.
    std::vector<std::unique_ptr<Connection>> held;
    // Kept in a vector so that they stay open; a Connection local to the loop would give up its
    // place at the end of each turn.
    for (int i = 0; i < 4; ++i) {
        held.push_back(std::make_unique<Connection>(port));
        ASSERT_TRUE(held.back()->connected());
    }
    // Being connected is not asserted, as the server may have answered and hung up before the
    // state is looked at.
    Connection fifth(port);
    EXPECT_TRUE(fifth.closed());
    EXPECT_EQ(fifth.status(), 503);
    // Once one goes, another is served.
    held.front()->socket.abort();
    held.erase(held.begin());
    const QByteArray request = post + "Content-Length: 3\r\n\r\np=1";
    // (The server hears of the close a moment later: until then a new one may still be turned away,
    // and the next is tried once the server has answered it.)
    EXPECT_TRUE(pumpUntil([&] {
        // Each attempt has a connection of its own, which closes when the lambda returns, so
        // failed attempts do not pile up against the limit.
        Connection next(port);
        if (!next.connected())
            return false;
        next.socket.write(request);
        // Waits for an answer or for the end of the connection, whichever comes first, so an
        // attempt the server drops does not sit out the whole wait.
        pumpUntil([&] { return next.status() != 0 || next.socket.state() != QAbstractSocket::ConnectedState; });
        return next.status() == 200;
    }));
}

// However a connection ends, and whatever it had become (a push channel, which the HTTP layer hands
// on to its WebSocket server), its place under its address's limit is free again; while it is open
// it holds that place.
TEST(ApiFront, AConnectionGivesItsPlaceBackWhenItEnds)
{
    QTemporaryDir data;
    copySharedData(data.path());
    // A low limit makes a place that is not given back show after two connections.
    constexpr int kLimit = 2;
    ServerProcess server(
        data.path(),
        {QStringLiteral("--test-hooks"), QStringLiteral("--max-connections-per-address"), QString::number(kLimit)});
    ASSERT_TRUE(server.isRunning());
    const quint16 port = static_cast<quint16>(QUrl(server.root()).port());

    // Asks to be closed and waits until the server has closed it, so it holds no place afterwards.
    const auto served = [&] {
        return apiFrom(QStringLiteral("127.0.0.1"), QStringLiteral("test"), Value::dictionary({{"p", 1}}), QString(),
                       server.root())["result"]
            .boolValue();
    };
    // A device's end of a push channel.
    struct Channel {
        QWebSocket socket;
        // Remembers that the socket has been unconnected once, so an end that comes between two
        // looks is not missed.
        bool ended = false;
        Channel(quint16 port, const QString& pathAndQuery)
        {
            // Connected before open() is called, so no change is missed. A new socket is
            // unconnected without signalling it, so `ended` stays false until a connection attempt
            // is over.
            QObject::connect(&socket, &QWebSocket::stateChanged, [this](QAbstractSocket::SocketState state) {
                ended = ended || state == QAbstractSocket::UnconnectedState;
            });
            socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/%2").arg(port).arg(pathAndQuery)));
        }
        bool opened()
        {
            // Waits for either outcome, so a connection that fails returns false at once instead
            // of using up the wait.
            return pumpUntil([&] { return ended || socket.state() == QAbstractSocket::ConnectedState; }) && !ended;
        }
        bool closed()
        {
            return pumpUntil([&] { return ended; });
        }
    };
    // It does not ask to be closed, so after the answer the connection stays open and still holds
    // its place until the client ends it.
    const QByteArray plainRequest = "POST /app/v1/test HTTP/1.1\r\nHost: x\r\nContent-Length: 3\r\n\r\np=1";

    struct Case {
        const char* name;
        std::function<bool()> openAndEnd;  // false: it never opened
    };
    // Each case opens a connection, brings it to a different end, and is run several times by the
    // loop below. The lambdas refer to the test's local variables and must not outlive it.
    const Case cases[] = {
        {"a plain request",
         [&] {
             Connection connection(port);
             if (!connection.connected())
                 return false;
             connection.socket.write(plainRequest);
             if (!pumpUntil([&] { return connection.status() != 0; }))
                 return false;
             // The abort leaves `received` as it was, so the status can still be read afterwards.
             connection.socket.abort();
             return connection.status() == 200;
         }},
        {"a request head cut short",
         [&] {
             Connection connection(port);
             if (!connection.connected())
                 return false;
             connection.socket.write("POST /app/v1/test HTTP/1.1\r\nHost: x\r\nContent-Le");
             // Unlike abort, this sends what is still buffered before closing, so the half head
             // does reach the server.
             connection.socket.disconnectFromHost();
             return connection.closed();
         }},
        {"a channel closed with a close frame",
         [&] {
             Channel device(port, QStringLiteral("push/channel?rid=place-closed"));
             if (!device.opened())
                 return false;
             // Starts the closing handshake; device.closed() then waits until the connection
             // itself has ended.
             device.socket.close();
             return device.closed();
         }},
        {"a channel dropped without one",
         [&] {
             Channel device(port, QStringLiteral("push/channel?rid=place-dropped"));
             if (!device.opened())
                 return false;
             // Drops the connection without a close frame, so there is no handshake to wait for
             // and the server has to notice the loss by itself.
             device.socket.abort();
             return true;
         }},
        {"a channel the server hangs up",
         [&] {
             Channel device(port, QStringLiteral("push/channel?rid=place-hung-up"));
             if (!device.opened())
                 return false;
             // From elsewhere: this address's places are the subject.
             Connection hangUp(port, freshAddress());
             const QByteArray body = "rid=place-hung-up";
             hangUp.socket.write("POST /push/close HTTP/1.1\r\nHost: x\r\nConnection: close\r\n"
                                 "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                                 QByteArray::number(body.size()) + "\r\n\r\n" + body);
             // EXPECT and not ASSERT, since a failing ASSERT returns without a value and would not
             // compile in a lambda that returns bool.
             EXPECT_TRUE(hangUp.closed());
             EXPECT_EQ(hangUp.status(), 200);
             return device.closed();
         }},
        {"a WebSocket refused for want of a channel id",
         [&] {
             // The refusal arrives as a WebSocket close code, which needs a completed handshake.
             // The socket may therefore be open for a moment, and the test waits for its end
             // instead of asking whether it opened.
             Channel device(port, QStringLiteral("push/channel"));
             return device.closed() && device.socket.closeCode() == QWebSocketProtocol::CloseCodePolicyViolated;
         }},
    };
    for (const Case& c : cases) {
        // One round more than the limit: with 2 that makes three. If every round left its place
        // taken, both would be gone after the second, and `served` would fail from then on.
        for (int round = 0; round <= kLimit; ++round) {
            ASSERT_TRUE(c.openAndEnd()) << c.name << ", round " << round;
            // The server hears of an end the client made a moment later: until then it may still turn
            // a request away.
            ASSERT_TRUE(pumpUntil(served)) << c.name << ", round " << round;
        }
    }

    // Open channels hold their places: the address's next request is turned away until one ends.
    std::vector<std::unique_ptr<Channel>> open;
    // The channels take up exactly the limit. This works because the last `served` above was
    // answered and closed, so no earlier connection still counts.
    for (int n = 0; n < kLimit; ++n) {
        open.push_back(std::make_unique<Channel>(port, QStringLiteral("push/channel?rid=place-held-%1").arg(n)));
        ASSERT_TRUE(open.back()->opened());
    }
    Connection over(port);
    // Written without waiting for the connection: the socket buffers the bytes while connecting,
    // and the server may turn it away very soon after.
    over.socket.write(plainRequest);
    EXPECT_TRUE(over.closed());
    EXPECT_EQ(over.status(), 503);
    // The other channel stays open, so one of the two places is still held and `served` has to get
    // through on the one just freed.
    open.front()->socket.close();
    ASSERT_TRUE(open.front()->closed());
    EXPECT_TRUE(pumpUntil(served));
}
