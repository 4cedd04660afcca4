// The test hooks: faults played on purpose and the log of what arrived.
#include "ServerTestSupport.h"

#include "kit/testing/Pump.h"
#include "kit/testing/ServerFixture.h"

#include <QDateTime>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using kit::Value;
using kit::testing::SampleServer;
using Fault = kit::testing::SampleServer::Fault;
using namespace servertest;

namespace {

// Plays faults on the one server that all tests share. Each test starts and ends with a reset, so
// neither a pending fault nor a logged request passes from one test to the next. The usual order
// is to inject a fault for a path, send the request through cityList(), then check with isNormal()
// that the server answers properly again.
class Faults : public ::testing::Test {
protected:
    void SetUp() override { server().reset(); }
    void TearDown() override { server().reset(); }
    static SampleServer& server() { return SampleServer::shared(); }

    static HttpResult cityList(const QString& path = QStringLiteral("app/city/list"))
    {
        // The server echoes "i" in its reply; sending a fixed number lets the tests recognize the
        // answer to their own request.
        return post(path, Value::dictionary({{QStringLiteral("i"), 424242}}));
    }
    static bool isNormal(const HttpResult& reply)
    {
        // All three parts are needed: a ResultFalse reply has the right status and echo, and an
        // EchoMismatch reply has the right status and result.
        return reply.status == 200 && reply.json()["result"].boolValue() && reply.json()["i"].integerValue() == 424242;
    }
};

}  // namespace

TEST_F(Faults, EachKindBehavesAsDescribed)
{
    // Pairs a fault with the checks for its reply, so that one loop can inject and verify them
    // all.
    struct Case {
        Fault fault;
        std::function<void(const HttpResult&)> check;
    };
    const Case cases[] = {
        {Fault::Status500,
         [](const HttpResult& r) {
             EXPECT_EQ(r.status, 500);
             EXPECT_FALSE(r.json()["result"].boolValue());
             EXPECT_EQ(r.json()["i"].integerValue(), 424242);
         }},
        {Fault::EchoMismatch,
         [](const HttpResult& r) {
             EXPECT_EQ(r.status, 200);
             EXPECT_TRUE(r.json()["result"].boolValue());
             EXPECT_TRUE(r.json()["i"].isInteger());
             // Apart from the echo the reply looks healthy, with a result and data, so a client
             // can notice this fault only by comparing the number.
             EXPECT_NE(r.json()["i"].integerValue(), 424242);
             EXPECT_GT(r.json()["data"].count(), 0);
         }},
        {Fault::NotJson,
         [](const HttpResult& r) {
             EXPECT_EQ(r.status, 200);
             // A body that does not parse as JSON gives an absent Value; the first character shows
             // that markup came instead.
             EXPECT_TRUE(r.json().isAbsent());
             EXPECT_TRUE(r.body.trimmed().startsWith('<'));
         }},
        {Fault::JsonList,
         [](const HttpResult& r) {
             EXPECT_EQ(r.status, 200);
             EXPECT_TRUE(r.json().isArray());
         }},
        {Fault::EmptyBody,
         [](const HttpResult& r) {
             EXPECT_EQ(r.status, 200);
             EXPECT_TRUE(r.body.isEmpty());
         }},
        {Fault::ResultFalse,
         [](const HttpResult& r) {
             EXPECT_EQ(r.status, 200);
             EXPECT_FALSE(r.json()["result"].boolValue());
             EXPECT_EQ(r.json()["message"].toString(), QStringLiteral("系统维护中"));
             // A refusal played on purpose still carries the right echo, which sets it apart from
             // EchoMismatch.
             EXPECT_EQ(r.json()["i"].integerValue(), 424242);
             EXPECT_FALSE(r.json()["usercod"].toString().isEmpty());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.fault));
        // All kinds are injected with the same arguments: one request, 12 seconds and a message.
        // Only the check for ResultFalse looks for the message.
        server().injectFault(QStringLiteral("app/city/list"), c.fault, 1, 12.0, QStringLiteral("系统维护中"));
        c.check(cityList());
        EXPECT_TRUE(isNormal(cityList())) << "a fault for one request plays once";
    }
    // Without a message of its own, the refusal still says something.
    server().injectFault(QStringLiteral("app/city/list"), Fault::ResultFalse);
    EXPECT_FALSE(cityList().json()["message"].toString().isEmpty());
}

TEST_F(Faults, DelayHoldsTheAnswerBack)
{
    // Held for its time in real seconds when nobody moves the server's clock.
    server().injectFault(QStringLiteral("app/city/list"), Fault::Delay, 1, 0.6);
    const HttpResult slow = cityList();
    EXPECT_TRUE(isNormal(slow));
    // The delay is 600 ms; the 50 ms less allow for the coarseness of timers on either side.
    EXPECT_GE(slow.elapsedMs, 550);

    // Held until the server's clock passes it, while the next request, not delayed, is answered.
    server().reset();
    server().injectFault(QStringLiteral("app/city/list"), Fault::Delay, 1, SampleServer::kHeldSeconds);
    // Declared before the reply so that it is destroyed after it. A manager owns its replies, and
    // if it went first it would delete the one the unique_ptr still holds.
    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(sharedRoot() + QStringLiteral("app/v1/app/city/list")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    // If the answer never came, the timeout would finish the reply with an error instead of
    // leaving the test hanging.
    request.setTransferTimeout(kit::testing::kHangGuardMs);
    std::unique_ptr<QNetworkReply> held(manager.post(request, QByteArray("i=424242")));
    // The fault is meant for one request, so the held one must have reached the server before the
    // next is sent. Otherwise the quick request could take the delay in its place.
    ASSERT_TRUE(kit::testing::pumpUntil([&] { return server().requests().count() == 1; }));
    const HttpResult quick = cityList();
    EXPECT_TRUE(isNormal(quick));
    EXPECT_FALSE(held->isFinished());
    // Moving the clock by the full holding time makes the answer due at once, so the test does not
    // wait for it in real time.
    server().advanceClock(SampleServer::kHeldSeconds);
    ASSERT_TRUE(kit::testing::pumpUntil([&] { return held->isFinished(); }));
    EXPECT_EQ(Value::fromJson(held->readAll())["i"].integerValue(), 424242);
}

TEST_F(Faults, ADelayedAnswerForAClientThatLeftIsDropped)
{
    // Zero times keeps the delay in force for all three requests that follow, until the reset.
    server().injectFault(QStringLiteral("test"), Fault::Delay, 0, 30);
    // The client hangs up before its answers are due, once with a request pending behind it.
    const QByteArray request = "POST /app/v1/test HTTP/1.1\r\nHost: x\r\nContent-Length: 3\r\n\r\np=1";
    // Two requests in one write on one connection, so the second waits behind the first, whose
    // answer is held. The line after sends one alone on another connection.
    raw(request + request, 0);
    raw(request, 0);
    // Once the server has them all, their answers fall due while the hook's request is served.
    ASSERT_TRUE(kit::testing::pumpUntil([&] {
        const Value log = server().requests();
        int received = 0;
        for (qsizetype i = 0; i < log.count(); ++i)
            received += log.at(i)[QStringLiteral("path")].toString().endsWith(QStringLiteral("/test")) ? 1 : 0;
        // Two from the first connection and one from the second. Advancing the clock before all
        // three had arrived would leave some with a delay that had not yet run out.
        return received == 3;
    }));
    server().advanceClock(30);
    server().reset();
    // An ordinary answer shows that the server survived having replies due for connections that
    // were gone.
    EXPECT_TRUE(isNormal(cityList()));
}

TEST_F(Faults, CloseCutsTheAnswerHalfway)
{
    // Two plays: one for the raw exchange and one for the request through the Qt client below.
    server().injectFault(QStringLiteral("test"), Fault::CloseMidReply, 2);
    const RawExchange exchange = raw("POST /app/v1/test HTTP/1.1\r\nHost: x\r\nContent-Length: 3\r\n\r\np=1");
    EXPECT_TRUE(exchange.closedByServer);
    const QList<RawAnswer> answers = splitAnswers(exchange.received);
    ASSERT_EQ(answers.size(), 1);
    EXPECT_EQ(answers[0].status, 200);
    EXPECT_GT(answers[0].declaredLength, 0);
    // The header promises more bytes than arrive, so the client can tell that the body was cut and
    // is not merely short.
    EXPECT_LT(answers[0].body.size(), answers[0].declaredLength);

    const HttpResult viaClient = post(QStringLiteral("test"), Value::dictionary({{QStringLiteral("p"), 1}}));
    // The Qt client must report the broken transfer as an error and not hand over half a body as a
    // success.
    EXPECT_NE(viaClient.error, QNetworkReply::NoError);
}

TEST_F(Faults, TimesCountsDownAndZeroLastsUntilReset)
{
    // With a count of 2, the first two requests fail and the third is normal.
    server().injectFault(QStringLiteral("app/city/list"), Fault::Status500, 2);
    EXPECT_EQ(cityList().status, 500);
    EXPECT_EQ(cityList().status, 500);
    EXPECT_TRUE(isNormal(cityList()));

    server().injectFault(QStringLiteral("app/city/list"), Fault::Status500, 0);
    for (int n = 0; n < 4; ++n)
        EXPECT_EQ(cityList().status, 500);
    server().reset();
    EXPECT_TRUE(isNormal(cityList()));
}

TEST_F(Faults, PathsMatchInAnySpelling)
{
    // The path as it is given to the fault and the path as it is requested; they differ only in
    // slashes and in the "/app/v1/" prefix.
    struct Case {
        const char* injected;
        const char* requested;
    };
    for (const Case c : {Case{"newhouse/contrast/show", "/newhouse/contrast/show"},
                         Case{"/app/v1//app/city/list", "app/city/list"}, Case{"app/city/list", "//app//city/list"}}) {
        // The message "x" marks the reply as the work of this fault, so a match cannot be confused
        // with some other refusal.
        server().injectFault(QString::fromLatin1(c.injected), Fault::ResultFalse, 1, 0, QStringLiteral("x"));
        EXPECT_EQ(cityList(QString::fromLatin1(c.requested)).json()["message"].toString(), u"x")
            << c.injected << " vs " << c.requested;
        // Clears a fault that was not played because its path did not match, so that it cannot
        // affect the next case.
        server().reset();
    }
    // Other endpoints are not touched.
    server().injectFault(QStringLiteral("app/city/list"), Fault::Status500, 0);
    // "app/cityarea/list" begins with the same letters as "app/city/list", so this fails if paths
    // are compared by prefix.
    EXPECT_TRUE(
        isNormal(post(QStringLiteral("app/cityarea/list"), Value::dictionary({{QStringLiteral("i"), 424242}}))));
}

TEST_F(Faults, MalformedInjectionsAreRefused)
{
    // Each entry has one thing wrong: an unknown kind, a missing path, a negative count, and a
    // time that is not a number.
    const Value cases[] = {
        Value::dictionary(
            {{QStringLiteral("path"), QStringLiteral("test")}, {QStringLiteral("kind"), QStringLiteral("explode")}}),
        Value::dictionary({{QStringLiteral("kind"), QStringLiteral("delay")}}),
        Value::dictionary({{QStringLiteral("path"), QStringLiteral("test")},
                           {QStringLiteral("kind"), QStringLiteral("delay")},
                           {QStringLiteral("times"), QStringLiteral("-1")}}),
        Value::dictionary({{QStringLiteral("path"), QStringLiteral("test")},
                           {QStringLiteral("kind"), QStringLiteral("delay")},
                           {QStringLiteral("seconds"), QStringLiteral("nan")}}),
    };
    for (const Value& params : cases) {
        const Value reply = server().call(QStringLiteral("__test__/fault"), params);
        EXPECT_FALSE(reply["result"].boolValue()) << params.toJson().constData();
    }
    EXPECT_TRUE(isNormal(cityList()));
    // With the hooks on, the path exists and only the method is wrong, hence 405; a server without
    // hooks answers 404 for the same kind of path.
    EXPECT_EQ(request("GET", QStringLiteral("__test__/fault")).status, 405);
}

TEST(TestHooks, ExistOnlyWhenSwitchedOn)
{
    QTemporaryDir folder;
    // The second server gets a folder with its own copy of the data. The folder is declared before
    // the server, so it is removed only after the server object is gone.
    copySharedData(folder.path());
    ServerProcess plain(folder.path());
    ASSERT_TRUE(plain.isRunning());
    EXPECT_EQ(request("POST", QStringLiteral("__test__/reset"), QByteArray(), Headers(), plain.root()).status, 404);
    EXPECT_EQ(request("GET", QStringLiteral("__test__/requests"), QByteArray(), Headers(), plain.root()).status, 404);
    const HttpResult fault =
        request("POST", QStringLiteral("__test__/fault"), "path=test&kind=status500", Headers(), plain.root());
    EXPECT_EQ(fault.status, 404);
    // An ordinary endpoint answers at the same root, so the 404 replies above mean that the hooks
    // are absent and not that the address is wrong.
    EXPECT_EQ(
        post(QStringLiteral("test"), Value::dictionary({{QStringLiteral("p"), 1}}), QString(), plain.root()).status,
        200);
}

TEST_F(Faults, TheRequestLogShowsWhatArrived)
{
    const double before = static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
    // One body covers a nested key, a repeated list key and percent-encoded UTF-8: %E4%BD%A0 are
    // the three bytes of 你.
    const QByteArray body = "a[b]=1&i=123456&list[]=x&list[]=y&p=%E4%BD%A0";
    request(
        "POST", QStringLiteral("app/v1//app/city/list"), body,
        {{"Content-Type", "application/x-www-form-urlencoded; charset=utf-8"}, {"Cookie", "ASP.NET_SessionId=abc123"}});
    post(QStringLiteral("test"), Value::dictionary({{QStringLiteral("p"), 2}}));

    const Value log = server().requests();
    ASSERT_EQ(log.count(), 2) << log.toJson().constData();  // the control requests are not logged
    const Value first = log.at(0);
    EXPECT_EQ(first["method"].toString(), u"POST");
    // The log keeps the path as it was sent, with its double slash, while lastRequest() below
    // finds the same entry under the plain spelling.
    EXPECT_EQ(first["path"].toString(), u"/app/v1//app/city/list");
    // Header names are looked up in lower case, although this one was sent as "Cookie".
    EXPECT_EQ(first["headers"]["cookie"].toString(), u"ASP.NET_SessionId=abc123");
    EXPECT_TRUE(first["headers"]["content-type"].toString().startsWith(u"application/x-www-form-urlencoded"));
    // The body is logged as it arrived, still percent-encoded; "params" beside it holds the
    // decoded values.
    EXPECT_EQ(first["body"].toString(), QString::fromLatin1(body));
    EXPECT_EQ(first["params"]["a"]["b"].toString(), u"1");
    EXPECT_EQ(first["params"]["list"].count(), 2);
    EXPECT_EQ(first["params"]["p"].toString(), QStringLiteral("你"));
    // The log's time is in seconds, as is the one taken before sending; one second of leeway
    // allows for rounding between the two.
    EXPECT_GE(first["time"].doubleValue(), before - 1);
    EXPECT_EQ(log.at(1)["path"].toString(), u"/app/v1/test");
    EXPECT_EQ(server().lastRequest(QStringLiteral("app/city/list"))["params"]["i"].toString(), u"123456");

    server().reset();
    EXPECT_EQ(server().requests().count(), 0);
}
