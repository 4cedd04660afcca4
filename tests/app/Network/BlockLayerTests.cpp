/*
 * Sends requests through the callback-style functions of BlackGlobalRequest and checks three
 * outcomes: what the completion receives, what reached the sample server and what the status
 * overlay showed. A test hands a Completion's block to a request, pumps the event loop until the
 * call count rises, and then reads the reply, the error and the recorded request. Requests that
 * cannot be built complete inside the call and need no pumping. The tests lean on shared state
 * (server faults, stored user defaults, overlay history), so faults and defaults have to be set
 * before the request they concern.
 */
#include "../AppTestSupport.h"
#include "Network/BlackGlobalRequest.h"
#include "Network/BlackHTTPClient.h"
#include "kit/net/HttpClient.h"
#include "kit/testing/ClientTimeouts.h"
#include "kit/testing/Pump.h"

#include <QTcpServer>

using kit::StatusHUD;
using kit::Value;
using kit::testing::pumpUntil;
using Fault = kit::testing::SampleServer::Fault;

namespace {

// Counts calls instead of setting a flag, so that a completion that runs twice fails a check for
// exactly one.
struct Completion {
    int calls = 0;
    Value reply;
    std::optional<kit::Error> error;
    // The block captures this object's address, so the Completion must stay in place and outlive
    // the request it is handed to.
    BlackGlobalRequest::CompleteBlock block()
    {
        return [this](const Value& r, const std::optional<kit::Error>& e) {
            ++calls;
            reply = r;
            error = e;
        };
    }
};

void screening(Completion& c)
{
    BlackGlobalRequest::postGetBuildingScreeningWithAreakey(Value(), Value(), Value(), 1, 10, Value("1"), Value("2"),
                                                            Value("0"), c.block());
}

}  // namespace

class BlockLayer : public AppTest {};

TEST_F(BlockLayer, ASoundReplyCompletesWithoutErrorOrOverlay)
{
    Completion c;
    screening(c);
    ASSERT_TRUE(pumpUntil([&] { return c.calls > 0; }));
    // Settling before the count is read gives a second, unwanted completion time to show up.
    EXPECT_TRUE(kit::testing::settle());
    EXPECT_EQ(c.calls, 1);
    EXPECT_FALSE(c.error.has_value());
    EXPECT_TRUE(c.reply["result"].boolValue());
    EXPECT_TRUE(StatusHUD::history().empty());

    const Value params = server().lastRequest("newhouse/list")["params"];
    // The three filters are all passed as absent values, yet they differ on the wire: the area
    // goes as "0", the price and the feature as empty strings.
    EXPECT_EQ(params["areakey"].toString(), "0");
    EXPECT_EQ(params["pricekey"].toString(), "");
    EXPECT_EQ(params["featurekey"].toString(), "");
    EXPECT_EQ(params["currentpage"].toString(), "1");
    EXPECT_EQ(params["pagesize"].toString(), "10");
    EXPECT_EQ(params["htype"].toString(), "1");
    EXPECT_EQ(params["ispoop"].toString(), "0");
    EXPECT_EQ(params["apptype"].toString(), "2");
    // The dish screening choice is not a request parameter; it is kept in the user defaults, where
    // "2" is expected after the call.
    EXPECT_FALSE(params.contains("buildingDishScreening"));
    EXPECT_EQ(UserDefaults::readText(UserDefaultKey::BuildingDishScreening), "2");
}

TEST_F(BlockLayer, EveryFailureIsShownAndCarriesItsError)
{
    struct Row {
        Fault fault;
        QString shown;
        QString domain;
        int code;
        bool replyGoesAlong;
    };
    // All rows inject the same server message, but it reaches the overlay for ResultFalse alone;
    // the others show the layer's own text. A reply that parsed to a dictionary is handed over
    // along with the error, while an unreadable or failed one is not.
    const Row rows[] = {
        {Fault::ResultFalse, QString::fromUtf8("暂无权限"), BlackGlobalRequest::kResultErrorDomain, 998, true},
        {Fault::EchoMismatch, QString::fromUtf8("数据异常"), BlackGlobalRequest::kResultErrorDomain, 998, true},
        {Fault::NotJson, QString::fromUtf8("数据异常"), BlackGlobalRequest::kJsonErrorDomain, 998, false},
        {Fault::JsonList, QString::fromUtf8("数据异常"), BlackGlobalRequest::kJsonErrorDomain, 998, false},
        {Fault::Status500, QString::fromUtf8("网络出错"), kit::HttpClient::kErrorDomain,
         kit::urlerror::BadServerResponse, false},
        {Fault::CloseMidReply, QString::fromUtf8("网络出错"), kit::HttpClient::kErrorDomain, 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.shown.toStdString());
        server().injectFault("newhouse/list", row.fault, 1, 0, QString::fromUtf8("暂无权限"));
        // Cleared per row, so that the last overlay entry cannot be one left by the row before.
        StatusHUD::clearHistory();
        Completion c;
        screening(c);
        ASSERT_TRUE(pumpUntil([&] { return c.calls > 0; }));
        EXPECT_TRUE(kit::testing::settle());
        EXPECT_EQ(c.calls, 1);
        ASSERT_TRUE(c.error.has_value());
        EXPECT_EQ(c.error->domain, row.domain);
        // A code of 0 in the table means that the row does not pin the error code, as for the
        // connection closed in the middle of a reply.
        if (row.code != 0) {
            EXPECT_EQ(c.error->code, row.code);
        }
        EXPECT_EQ(c.reply.isDictionary(), row.replyGoesAlong);
        // With a reply at hand, the error's userInfo holds the same dictionary, so a caller can
        // read the server's answer from either.
        if (row.replyGoesAlong) {
            EXPECT_EQ(c.error->userInfo, c.reply);
        }
        ASSERT_FALSE(StatusHUD::history().empty());
        EXPECT_EQ(StatusHUD::history().back().text, row.shown);
        EXPECT_EQ(StatusHUD::history().back().kind, StatusHUD::Kind::Error);
        server().reset();
    }
}

TEST_F(BlockLayer, EachRequestCarriesTheSessionCodeStoredWhenItIsSent)
{
    // The stored code changes between two requests of one process. A code remembered from the
    // first request would fail the second round, where both the cookie and the usercod parameter
    // must read "second-code".
    for (const QString& code : {QString("first-code"), QString("second-code")}) {
        UserDefaults::writeUserDefaultObjectValue(Value(code), UserDefaultKey::usercod);
        Completion c;
        BlackGlobalRequest::postRedPacketMessageListWithPageIndex(1, 10, c.block());
        ASSERT_TRUE(pumpUntil([&] { return c.calls > 0; }));
        const Value request = server().lastRequest("redpackets/messagelist");
        EXPECT_EQ(request["headers"]["cookie"].toString(), "ASP.NET_SessionId=" + code);
        EXPECT_EQ(request["params"]["usercod"].toString(), code);
        EXPECT_EQ(request["params"]["currentPage"].toString(), "1");
        EXPECT_EQ(request["params"]["pageSize"].toString(), "10");
    }
    EXPECT_EQ(BlackHTTPClient::sharedClient().get(), BlackHTTPClient::sharedClient().get());
}

TEST_F(BlockLayer, ARequestThatCannotBeBuiltCompletesAtOnce)
{
    // Nobody is signed in: there is no user id for the assistant threads.
    Completion noUser, badType, noContent;
    BlackGlobalRequest::postGetBuyHouseAssitantListWithCurrentPage(1, 10, 0, noUser.block());
    BlackGlobalRequest::postGetBuyHouseAssitantListWithCurrentPage(1, 10, 7, badType.block());
    // Signing in before the third call leaves the absent message content as the thing that is
    // missing.
    storeSignedIn("demo", "x", Value::dictionary({{"userid", "1001"}}));
    BlackGlobalRequest::postSendBAMessageContent(Value(), noContent.block());
    // Nothing is pumped before these checks, so the completions must already have run inside the
    // calls above.
    for (Completion* c : {&noUser, &badType, &noContent}) {
        EXPECT_EQ(c->calls, 1);
        ASSERT_TRUE(c->error.has_value());
        EXPECT_EQ(c->error->code, 998);
        EXPECT_FALSE(c->error->localizedDescription.isEmpty());
    }
    EXPECT_EQ(StatusHUD::history().back().kind, StatusHUD::Kind::Error);
    EXPECT_EQ(server().requests().count(), 0);

    // The same list goes out once a user is stored: the user id on the wire comes from the stored
    // login data, since the caller passes none.
    Completion signedIn;
    BlackGlobalRequest::postGetBuyHouseAssitantListWithCurrentPage(2, 10, 1, signedIn.block());
    ASSERT_TRUE(pumpUntil([&] { return signedIn.calls > 0; }));
    const Value request = server().lastRequest("buyingassistant/sendmessagelist");
    EXPECT_EQ(request["params"]["userid"].toString(), "1001");
    EXPECT_EQ(request["params"]["currentPage"].toString(), "2");
}

TEST_F(BlockLayer, TheErrorOverlayHidesAfterItsReadingTime)
{
    // The virtual clock has to exist before the overlay appears, because the test moves the hiding
    // time by hand.
    kit::testing::VirtualClock clock;
    server().injectFault("newhouse/list", Fault::ResultFalse, 1, 0, QString::fromUtf8("没有更多的楼盘了"));
    Completion c;
    screening(c);
    ASSERT_TRUE(pumpUntil([&] { return c.calls > 0; }));
    EXPECT_TRUE(StatusHUD::isVisible());
    EXPECT_EQ(StatusHUD::status(), QString::fromUtf8("没有更多的楼盘了"));
    // The message has 8 characters, which gives 8 * 0.06 + 0.3 = 0.78 seconds. The overlay must
    // still show at 0.77 and be gone at 0.79.
    const double shown = 8 * 0.06 + 0.3;
    clock.advance(shown - 0.01);
    EXPECT_TRUE(StatusHUD::isVisible());
    clock.advance(0.02);
    EXPECT_FALSE(StatusHUD::isVisible());
}

TEST_F(BlockLayer, ASlowServerShowsNetworkErrorWithTheTransportError)
{
    // Held past the time-out, which is short for this request (the layer's kept client follows it).
    server().injectFault("redpackets/messagelist", Fault::Delay, 1, 600.0);
    Completion c;
    {
        // The short time-out covers the sending alone and is gone before the wait below, so the
        // request has to pick up its limit when it is sent.
        const kit::testing::ClientTimeouts timeouts(kit::testing::ClientTimeouts::Short);
        BlackGlobalRequest::postRedPacketMessageListWithPageIndex(1, 10, c.block());
    }
    ASSERT_TRUE(pumpUntil([&] { return c.calls > 0; }));
    ASSERT_TRUE(c.error.has_value());
    EXPECT_EQ(c.error->code, kit::urlerror::TimedOut);
    EXPECT_TRUE(c.reply.isAbsent());
    EXPECT_EQ(StatusHUD::history().back().text, QString::fromUtf8("网络出错"));
}

TEST_F(BlockLayer, AServerThatIsDownShowsNetworkErrorOnce)
{
    quint16 closedPort = 0;
    {
        QTcpServer probe;  // nothing listens on a port just released
        // Listening without a port number lets the system choose a free one; it must be read
        // before the scope ends and the probe closes.
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        closedPort = probe.serverPort();
    }
    setApiServerRoot(QStringLiteral("http://127.0.0.1:%1/").arg(closedPort));
    Completion c;
    screening(c);
    ASSERT_TRUE(pumpUntil([&] { return c.calls > 0; }));
    EXPECT_TRUE(kit::testing::settle());
    EXPECT_EQ(c.calls, 1);
    ASSERT_TRUE(c.error.has_value());
    EXPECT_EQ(c.error->code, kit::urlerror::CannotConnectToHost);
    EXPECT_TRUE(c.reply.isAbsent());
    // Exactly one entry is allowed, so a failure reported by two layers would be caught here.
    ASSERT_EQ(StatusHUD::history().size(), 1u);
    EXPECT_EQ(StatusHUD::history().back().text, QString::fromUtf8("网络出错"));
}
