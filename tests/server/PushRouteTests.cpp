// The push service under push/: channels over WebSocket, sending to one id or to all, messages
// kept for an id until it connects, the badge, and the refusal of what it cannot use.
#include "ServerTestSupport.h"

#include "kit/net/FormEncoding.h"
#include "kit/testing/Pump.h"
#include "kit/testing/ServerFixture.h"

#include <QUrlQuery>
#include <QWebSocket>

#include <gtest/gtest.h>

#include <memory>

using kit::Value;
using kit::testing::pumpUntil;
using kit::testing::SampleServer;
using namespace servertest;

namespace {

QUrl channelUrl(const QString& pathAndQuery)
{
    return QUrl(QStringLiteral("ws://127.0.0.1:%1/%2").arg(SampleServer::shared().port()).arg(pathAndQuery));
}

// A device's end of a channel, as plain as it gets.
struct Device {
    QWebSocket socket;
    QStringList messages;
    bool closed = false;
    QWebSocketProtocol::CloseCode closeCode = QWebSocketProtocol::CloseCodeNormal;

    explicit Device(const QString& pathAndQuery)
    {
        QObject::connect(&socket, &QWebSocket::textMessageReceived, [this](const QString& m) { messages << m; });
        QObject::connect(&socket, &QWebSocket::disconnected, [this] {
            closed = true;
            closeCode = socket.closeCode();
        });
        socket.open(channelUrl(pathAndQuery));
    }
    static std::unique_ptr<Device> of(const QString& id)
    {
        return std::make_unique<Device>(QStringLiteral("push/channel?rid=") + id);
    }
    bool waitOpen()
    {
        return pumpUntil([this] { return socket.state() == QAbstractSocket::ConnectedState; });
    }
    bool waitFor(qsizetype count)
    {
        return pumpUntil([&] { return messages.size() >= count; });
    }
};

Value push(const QString& service, const Value& params)
{
    return request("POST", QStringLiteral("push/") + service, kit::formEncode(params), kFormHeaders).json();
}

Value send(const QString& id, const Value& payload)
{
    return push(QStringLiteral("send"),
                Value::dictionary({{"rid", id}, {"payload", QString::fromUtf8(payload.toJson())}}));
}

// What the server had sent the device's id before now, as the device has it: a marker sent now
// travels behind everything sent before on the same channel, so once it is in, nothing is late.
QStringList sentBeforeMarker(Device& device, const QString& id)
{
    const QString marker = QStringLiteral(R"({"marker":true})");
    send(id, Value::fromJson(marker.toUtf8()));
    if (!pumpUntil([&] { return device.messages.contains(marker); }))
        return {QStringLiteral("(the marker never came)")};
    QStringList before = device.messages;
    before.removeAll(marker);
    return before;
}

}  // namespace

TEST(PushRoutes, SendsReachOpenChannels)
{
    auto first = Device::of(QStringLiteral("route-open-1"));
    auto second = Device::of(QStringLiteral("route-open-2"));
    ASSERT_TRUE(first->waitOpen());
    ASSERT_TRUE(second->waitOpen());

    const Value payload = Value::dictionary(
        {{"aps", Value::dictionary({{"alert", "您委托的找房有新进展"}, {"badge", 3}, {"sound", "default"}})},
         {"MessageType", 2},
         {"id", 9001}});
    EXPECT_EQ(send(QStringLiteral("route-open-1"), payload),
              Value::dictionary({{"status", 0}, {"delivered", 1}, {"queued", 0}}));
    ASSERT_TRUE(first->waitFor(1));
    EXPECT_EQ(Value::fromJson(first->messages[0].toUtf8()), payload);

    // To every open channel; nothing is kept for later.
    const Value all = push(QStringLiteral("send"), Value::dictionary({{"all", 1}, {"payload", R"({"content":"hi"})"}}));
    EXPECT_EQ(all["status"], Value(0));
    EXPECT_GE(all["delivered"].intValue(), 2);
    ASSERT_TRUE(first->waitFor(2));
    ASSERT_TRUE(second->waitFor(1));
    EXPECT_EQ(second->messages.back(), QStringLiteral(R"({"content":"hi"})"));
    EXPECT_EQ(sentBeforeMarker(*second, QStringLiteral("route-open-2")).size(), 1);
}

TEST(PushRoutes, MessagesWaitForTheirChannelInOrder)
{
    const QString id = QStringLiteral("route-waiting");
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(send(id, Value::dictionary({{"n", n}})),
                  Value::dictionary({{"status", 0}, {"delivered", 0}, {"queued", 1}}));
    }
    auto device = Device::of(id);
    ASSERT_TRUE(device->waitFor(3));
    EXPECT_EQ(device->messages, QStringList({R"({"n":1})", R"({"n":2})", R"({"n":3})"}));
    // Sent once: a second channel of the same id finds nothing waiting.
    auto again = Device::of(id);
    ASSERT_TRUE(again->waitOpen());
    EXPECT_TRUE(sentBeforeMarker(*again, id).isEmpty());

    // The queue is short: the oldest messages make room for the newest.
    const QString busy = QStringLiteral("route-busy");
    const int sent = 25;
    for (int n = 1; n <= sent; ++n)
        send(busy, Value::dictionary({{"n", n}}));
    auto late = Device::of(busy);
    ASSERT_TRUE(late->waitFor(20));
    const QStringList kept = sentBeforeMarker(*late, busy);
    ASSERT_EQ(kept.size(), 20);
    EXPECT_EQ(kept.front(), QStringLiteral(R"({"n":6})"));
    EXPECT_EQ(kept.back(), QStringLiteral(R"({"n":25})"));
}

TEST(PushRoutes, TheBadgeIsKeptPerId)
{
    const QString id = QStringLiteral("route-badge");
    EXPECT_EQ(request("GET", QStringLiteral("push/badge?rid=") + id).json(),
              Value::dictionary({{"status", 0}, {"badge", 0}}));
    EXPECT_EQ(push(QStringLiteral("badge"), Value::dictionary({{"rid", id}, {"badge", 7}})),
              Value::dictionary({{"status", 0}, {"badge", 7}}));
    EXPECT_EQ(request("GET", QStringLiteral("push/badge?rid=") + id).json()["badge"], Value(7));
}

TEST(PushRoutes, TheServerCanHangUpAChannel)
{
    auto device = Device::of(QStringLiteral("route-hangup"));
    ASSERT_TRUE(device->waitOpen());
    EXPECT_EQ(push(QStringLiteral("close"), Value::dictionary({{"rid", "route-hangup"}}))["closed"], Value(1));
    ASSERT_TRUE(pumpUntil([&] { return device->closed; }));
    EXPECT_EQ(device->closeCode, QWebSocketProtocol::CloseCodeGoingAway);
    // Gone from the server's side too: the next message waits.
    EXPECT_EQ(send(QStringLiteral("route-hangup"), Value::dictionary({{"n", 1}}))["queued"], Value(1));
}

TEST(PushRoutes, TheRequestLogShowsTheChannels)
{
    SampleServer::shared().reset();
    auto device = Device::of(QStringLiteral("route-logged"));
    ASSERT_TRUE(device->waitOpen());
    send(QStringLiteral("route-logged"), Value::dictionary({{"n", 1}}));
    const Value channel = SampleServer::shared().lastRequest(QStringLiteral("/push/channel"));
    EXPECT_EQ(channel["method"].toString(), u"GET");
    EXPECT_EQ(channel["query"].toString(), u"rid=route-logged");
    EXPECT_EQ(channel["headers"]["upgrade"].toString().toLower(), u"websocket");
    EXPECT_EQ(SampleServer::shared().lastRequest(QStringLiteral("/push/send"))["params"]["rid"].toString(),
              u"route-logged");
}

TEST(PushRoutes, RefusesWhatItCannotUse)
{
    struct Case {
        const char* what;
        QByteArray method;
        QString path;
        QByteArray body;
        int status;
    };
    const QString sendPath = QStringLiteral("push/send");
    const Case cases[] = {
        {"no id", "POST", sendPath, R"(payload={"a":1})", 400},
        {"an id with a space", "POST", sendPath, R"(rid=a%20b&payload={"a":1})", 400},
        {"an id too long", "POST", sendPath, "rid=" + QByteArray(65, 'a') + R"(&payload={"a":1})", 400},
        {"no payload", "POST", sendPath, "rid=abc", 400},
        {"a payload that is not JSON", "POST", sendPath, "rid=abc&payload=hello", 400},
        {"a payload that is a list", "POST", sendPath, "rid=abc&payload=[1,2]", 400},
        {"a payload too big", "POST", sendPath, R"(rid=abc&payload={"a":")" + QByteArray(5000, 'x') + R"("})", 400},
        {"sending by GET", "GET", sendPath + QStringLiteral("?rid=abc&payload=%7B%7D"), "", 405},
        {"a badge that is not a number", "POST", QStringLiteral("push/badge"), "rid=abc&badge=many", 400},
        {"a negative badge", "POST", QStringLiteral("push/badge"), "rid=abc&badge=-1", 400},
        {"the channel without an upgrade", "GET", QStringLiteral("push/channel?rid=abc"), "", 426},
        {"an unknown service", "POST", QStringLiteral("push/subscribe"), "rid=abc", 404},
    };
    for (const Case& c : cases) {
        const HttpResult answer = request(c.method, c.path, c.body, kFormHeaders);
        EXPECT_EQ(answer.status, c.status) << c.what;
        EXPECT_EQ(answer.json()["status"], Value(1)) << c.what;
        EXPECT_FALSE(answer.json()["message"].toString().isEmpty()) << c.what;
    }
    // Nothing was kept for the refused sends.
    auto device = Device::of(QStringLiteral("abc"));
    ASSERT_TRUE(device->waitOpen());
    EXPECT_TRUE(sentBeforeMarker(*device, QStringLiteral("abc")).isEmpty());

    // WebSockets for anything but a channel are closed at once.
    for (const QString& path : {QStringLiteral("push/channel"), QStringLiteral("push/channel?rid=a%2Fb"),
                                QStringLiteral("app/v1/user/login?rid=abc")}) {
        Device stranger(path);
        EXPECT_TRUE(pumpUntil([&] { return stranger.closed; })) << path.toStdString();
        EXPECT_EQ(stranger.closeCode, QWebSocketProtocol::CloseCodePolicyViolated) << path.toStdString();
    }
}

// The housekeeper's analyst: a delegation is taken up and reported on after its delays, a question
// answered, each counted for the unread poll when it happens and pushed to the user's device with
// the kind it is about. The server's clock is moved on, never waited for.
TEST(AnalystPushes, EachStageOfADelegationAndEachAnswerReachesTheUsersDevice)
{
    using servertest::route::as;
    // Delegations other tests of this binary submitted are taken up first, before this device
    // listens and its counts are read: only this test's steps are then pushed to it.
    SampleServer::shared().advanceClock(60);
    const QString id = QStringLiteral("analyst-device-1");
    Device device(QStringLiteral("push/channel?rid=") + id);
    ASSERT_TRUE(device.waitOpen());
    const Value registered =
        api("user/userinfoadd", as("buyer01", {{"userid", "10002"}, {"pushcode", id}, {"apptype", 2}}));
    ASSERT_TRUE(registered["result"].boolValue()) << registered.toJson().constData();

    const auto unread = [](int type) {
        const Value counts = api("housekeeper/statistics", as("buyer01", {{"userid", "10002"}}))["data"];
        for (const Value& row : counts.elements()) {
            if (row["type"].intValue() == type)
                return row["count"].integerValue();
        }
        return qint64(-1);
    };
    const auto stages = [] {
        QList<int> types;
        const Value list =
            api("housekeeper/findhouse_details",
                as("buyer01", {{"userid", "10002"}, {"currentPage", 1}, {"pageSize", 50}}))["data"]["list"];
        for (const Value& message : list.elements())
            types << message["type"].intValue();
        return types;
    };
    const Value tags = api("findhouse/gettags")["data"];
    ASSERT_GE(tags.count(), 1);
    const qsizetype before = stages().size();
    const qint64 delegationsBefore = unread(2);
    const Value submitted = api("findhouse/submit", as("buyer01", {{"tags", tags.at(0)["tags"]}, {"otherneeds", ""}}));
    ASSERT_TRUE(submitted["result"].boolValue()) << submitted.toJson().constData();
    EXPECT_EQ(stages().size(), before + 1);
    EXPECT_EQ(stages().first(), 1);
    EXPECT_TRUE(sentBeforeMarker(device, id).isEmpty());  // nothing pushed before the analyst acts
    device.messages.clear();

    // One delay: the report is being written; two: it is sent, with its projects.
    SampleServer::shared().advanceClock(30);
    ASSERT_TRUE(device.waitFor(1));
    Value pushed = Value::fromJson(device.messages.first().toUtf8());
    EXPECT_EQ(pushed["MessageType"].intValue(), 2);
    EXPECT_EQ(pushed["userid"].integerValue(), 10002) << "names the account it is about";
    EXPECT_EQ(pushed["aps"]["alert"].toString(), "分析师正在为您撰写找房报告");
    EXPECT_EQ(stages().first(), 2);
    EXPECT_EQ(unread(2), delegationsBefore + 2);  // the submission and the stage
    SampleServer::shared().advanceClock(30);
    ASSERT_TRUE(device.waitFor(2));
    pushed = Value::fromJson(device.messages.at(1).toUtf8());
    EXPECT_EQ(pushed["MessageType"].intValue(), 2);
    const Value report = api("housekeeper/findhouse_details",
                             as("buyer01", {{"userid", "10002"}, {"currentPage", 1}, {"pageSize", 1}}))["data"]["list"];
    ASSERT_EQ(report.count(), 1);
    EXPECT_EQ(report.at(0)["type"].intValue(), 3);
    EXPECT_EQ(report.at(0)["findhousecollection"].count(), 3);

    // A question: counted and pushed only once the answer is there.
    const qint64 answersBefore = unread(1);
    ASSERT_TRUE(
        api("buyingassistant/sendmessage", as("buyer01", {{"userid", "10002"}, {"content", "学区怎么样？"}}))["result"]
            .boolValue());
    EXPECT_EQ(unread(1), answersBefore);
    EXPECT_EQ(device.messages.size(), 2);
    SampleServer::shared().advanceClock(2.5);
    ASSERT_TRUE(device.waitFor(3));
    EXPECT_EQ(Value::fromJson(device.messages.at(2).toUtf8())["MessageType"].intValue(), 1);
    EXPECT_EQ(unread(1), answersBefore + 1);
}
