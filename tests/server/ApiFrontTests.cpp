// The HTTP front: the envelope, routing, methods, limits and input no client should be able to
// crash the server with.
#include "ServerTestSupport.h"

#include "kit/testing/ServerFixture.h"

#include <gtest/gtest.h>

using kit::Value;
using kit::testing::SampleServer;
using namespace servertest;

namespace {

bool serverStillAnswers()
{
    return api(QStringLiteral("test"), Value::dictionary({{QStringLiteral("p"), QStringLiteral("alive")}}))["data"]["p"]
               .toString() == u"alive";
}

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
        if (c.sent)
            params.set(QStringLiteral("i"), QString::fromLatin1(c.sent));
        const Value echo = api(QStringLiteral("test"), params)["i"];
        EXPECT_EQ(echo.type(), c.expected.type()) << (c.sent ? c.sent : "(none)");
        EXPECT_EQ(echo, c.expected) << (c.sent ? c.sent : "(none)");
    }
}

TEST(ApiFront, TheTestEndpointEchoesP)
{
    const Value reply =
        api(QStringLiteral("test"), Value::dictionary({{QStringLiteral("p"), QStringLiteral("你好 & =")}}));
    EXPECT_TRUE(reply["result"].boolValue());
    EXPECT_EQ(reply["data"]["p"].toString(), QStringLiteral("你好 & ="));
    EXPECT_FALSE(reply.contains(QStringLiteral("i")));
}

TEST(ApiFront, PathsWithExtraSlashesRoute)
{
    for (const char* path : {"app/v1//app/city/list", "app/v1///app//city/list", "/app/v1/app/city/list/"}) {
        const HttpResult reply = request("POST", QString::fromLatin1(path), "i=1");
        EXPECT_EQ(reply.status, 200) << path;
        EXPECT_TRUE(reply.json()["result"].boolValue()) << path;
        EXPECT_GE(reply.json()["data"].count(), 8) << path;
    }
}

TEST(ApiFront, UnknownPathsGetARefusalEnvelope)
{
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
        const HttpResult reply = request(method, QStringLiteral("app/v1/app/city/list"));
        EXPECT_EQ(reply.status, 405) << method.constData();
        EXPECT_EQ(reply.header("Allow"), "POST");
        EXPECT_FALSE(reply.json()["result"].boolValue()) << method.constData();
    }
}

TEST(ApiFront, OversizedBodiesAreRefusedAndTheServerCarriesOn)
{
    const QByteArray twoMegabytes = "p=" + QByteArray(2 * 1024 * 1024, 'a');
    const HttpResult reply = request("POST", QStringLiteral("app/v1/test"), twoMegabytes,
                                     {{"Content-Type", "application/x-www-form-urlencoded"}});
    EXPECT_EQ(reply.status, 413);
    EXPECT_FALSE(reply.json()["result"].boolValue());
    EXPECT_FALSE(reply.json()["message"].toString().isEmpty());
    EXPECT_TRUE(serverStillAnswers());

    // Past what the server buffers at all, it answers while the body is still coming and hangs up.
    const QByteArray head = "POST /app/v1/test HTTP/1.1\r\nHost: x\r\nContent-Length: 9000000\r\n\r\n";
    const RawExchange huge = raw(head + QByteArray(9'000'000, 'a'), 3000);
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
        const QByteArray what = QByteArray(c.endpoint) + " " + c.body.left(60);
        EXPECT_EQ(reply.status, 200) << what.constData();
        EXPECT_TRUE(reply.json()["result"].isBool()) << what.constData();
    }
    EXPECT_TRUE(serverStillAnswers());
}

TEST(ApiFront, MalformedHttpDoesNotStopTheServer)
{
    const QByteArray inputs[] = {
        "GARBAGE\r\n\r\n",
        "POST /app/v1/test HTTP/1.1\r\nHost: x\r\nContent-Length: abc\r\n\r\np=1",
        "POST /app/v1/test HTTP/1.1\r\nHost: x\r\nContent-Length: -5\r\n\r\n",
        "POST /app/v1/test HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n",
        "POST /app/v1/test HTTP/1.1\r\nHost: x\r\nX-Flood: " + QByteArray(200000, 'h') + "\r\n\r\n",
        "POST /app/v1/test HTTP/1.1\r\nHost: x\r\nContent-Length: 100\r\n\r\np=",  // the rest never comes
        QByteArray("\x00\x01\x02\xff\r\n\r\n", 8),
    };
    for (const QByteArray& input : inputs)
        raw(input, 300);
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
    const QList<RawAnswer> answers = splitAnswers(raw(one + two, 1500).received);
    server.reset();
    ASSERT_EQ(answers.size(), 2);
    EXPECT_EQ(Value::fromJson(answers[0].body)["data"]["p"].toString(), u"1");
    EXPECT_EQ(Value::fromJson(answers[1].body)["data"]["p"].toString(), u"2");
}

TEST(ApiFront, KeepAliveUnlessTheClientAsksToClose)
{
    const QByteArray request = "POST /app/v1/test HTTP/1.1\r\nHost: x\r\nContent-Length: 3\r\n\r\np=1";
    const RawExchange kept = raw(request + request, 800);
    EXPECT_EQ(splitAnswers(kept.received).size(), 2);
    EXPECT_FALSE(kept.closedByServer);

    const RawExchange closed =
        raw("POST /app/v1/test HTTP/1.1\r\nHost: x\r\nConnection: close\r\nContent-Length: 3\r\n\r\np=1", 5000);
    EXPECT_TRUE(closed.closedByServer);
    ASSERT_EQ(splitAnswers(closed.received).size(), 1);
    EXPECT_EQ(splitAnswers(closed.received)[0].status, 200);
}
