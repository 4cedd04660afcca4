// The housekeeper, red-packet, referral and booking operations of the client against the sample
// server, as the screens use them: grabbing a red packet and finding it among one's own, handing
// in a delegation and finding it in the list, following a project and letting it go; and what a
// reply that is not JSON or answers another request does to them.
#include "ScenarioSupport.h"
#include "AppShell/Stores/ComUrlDicCoredataService.h"
#include "AppShell/Stores/FundHouseDeleCoredataService.h"
#include "Network/BlackGlobalRequest.h"

#include <QDateTime>

#include <functional>

using kit::Value;
using kit::testing::pumpUntil;
using Callback = QVHttpClientDlegate::Callback;
using Fault = kit::testing::SampleServer::Fault;

namespace {

class KeeperScenario : public ScenarioTest {
protected:
    void SetUp() override
    {
        ScenarioTest::SetUp();
        // Some of these replies are not JSON at all; such a reply leaves the stored code alone.
        codeOnlyFromDictionaries_ = true;
    }

    QString cached(const QString& path) const
    {
        return QString::fromUtf8(ComUrlDicCoredataService::dicQueryByUserId(userId_, ApiBaseUrl() + path).toJson());
    }
};

}  // namespace

TEST_F(KeeperScenario, GrabbedRedPacketIsAmongMyRedPackets)
{
    signIn(QStringLiteral("buyer01"));
    // The activity blocks come through the block layer, as the red-packet list loads them.
    Value messages;
    bool done = false;
    BlackGlobalRequest::postRedPacketMessageListWithPageIndex(1, 20, [&](const Value& reply, const auto& error) {
        EXPECT_FALSE(error.has_value());
        messages = reply;
        done = true;
    });
    ASSERT_TRUE(pumpUntil([&] { return done; }));
    Value cash;
    for (const Value& message : messages["data"]["list"].elements()) {
        for (const Value& activity : message["redpacketslist"].elements()) {
            if (cash.isAbsent() && activity["type"].intValue() == 1 && !activity["status"].boolValue() &&
                activity["id"].toString() != "11")
                cash = activity;
        }
    }
    ASSERT_FALSE(cash.isAbsent()) << messages.toJson().constData();

    const Value granted = data([&](QVHttpClient& c) { c.postApplyMyRedPacket(1, cash["id"], "", "1"); });
    EXPECT_EQ(granted["usestatus"].intValue(), 6);
    const Value request = server().lastRequest("redpackets/applying")["params"];
    EXPECT_EQ(request["userid"].toString(), userId_.description());
    EXPECT_FALSE(request.contains("attentionid"));

    const auto mine = run([](QVHttpClient& c) { c.postMyRedPacket(1); });
    ASSERT_TRUE(mine.status);
    EXPECT_EQ(mine.callback, Callback::getMyRedPacketResult);
    Value owned;
    for (const Value& row : mine.result["data"]["list"].elements()) {
        if (row["id"].integerValue() == granted["id"].integerValue())
            owned = row;
    }
    ASSERT_FALSE(owned.isAbsent()) << mine.result.toJson().constData();
    EXPECT_EQ(owned["activetitle"], cash["activetitle"]);
    EXPECT_EQ(owned["usestatus"].intValue(), 6);
    EXPECT_EQ(server().lastRequest("redpackets/myredpackets")["params"]["currentPage"].toString(), "1");
    // The list's reply is what the screen finds in the cache next time.
    EXPECT_EQ(Value::fromJson(cached("redpackets/myredpackets").toUtf8())["data"]["list"].toJson(),
              mine.result["data"]["list"].toJson());

    // Exchanged once: the second exchange is refused by the server, and the client says so.
    EXPECT_TRUE(data([&](QVHttpClient& c) { c.postExchangeMyRedPacketWithID(owned["id"].intValue()); }).isDictionary());
    const auto again = run([&](QVHttpClient& c) { c.postExchangeMyRedPacketWithID(owned["id"].intValue()); });
    EXPECT_TRUE(again.status);
    EXPECT_FALSE(again.result["result"].boolValue());
}

TEST_F(KeeperScenario, SubmittedDelegationIsListedFirst)
{
    signIn();
    const auto tags = run([](QVHttpClient& c) { c.postSearchHouseDelegationTags(); });
    ASSERT_TRUE(tags.status);
    ASSERT_GE(tags.result["data"].count(), 2);
    const QString chosen =
        tags.result["data"].at(1)["tags"].toString() + "," + tags.result["data"].at(0)["tags"].toString();

    data([&](QVHttpClient& c) { c.postSubmitHouseDelegationTags(chosen, "周末方便看房"); });
    const auto list = run([](QVHttpClient& c) { c.getHuntHouseDelegateListPageIndex(1, 5); });
    EXPECT_EQ(list.callback, Callback::getHuntHouseDelegateListResult);
    const Value first = list.result["data"]["list"].at(0);
    EXPECT_EQ(first["type"].intValue(), 1);
    EXPECT_EQ(first["tags"].toString(), chosen);
    EXPECT_EQ(first["otherneeds"].toString(), "周末方便看房");
    // Page 1 is kept for the list to show before its next answer; page 2 leaves it alone.
    const QString url = ApiBaseUrl() + "housekeeper/findhouse_details";
    const Value kept = FundHouseDeleCoredataService::dicQueryByUserId(userId_, url);
    EXPECT_EQ(kept["data"]["list"].at(0)["tags"].toString(), chosen);
    run([](QVHttpClient& c) { c.getHuntHouseDelegateListPageIndex(2, 5); });
    EXPECT_EQ(FundHouseDeleCoredataService::dicQueryByUserId(userId_, url).toJson(), kept.toJson());
}

TEST_F(KeeperScenario, FollowedProjectIsListedUntilCancelled)
{
    signIn(QStringLiteral("buyer02"));
    const auto followed = [&] {
        QStringList hids;
        for (const Value& row : data([](QVHttpClient& c) { c.postMyAttentionBuildHouseList(); })["list"].elements())
            hids << row["hid"].toString();
        return hids;
    };
    EXPECT_EQ(
        run([](QVHttpClient& c) { c.postAttentionBuildHouseByHid("1005", "1", "0"); }).result["message"].toString(),
        "关注成功");
    EXPECT_TRUE(followed().contains("1005"));
    const Value sent = server().lastRequest("attenion/add")["params"];
    for (const char* key :
         {"userid", "username", "usercod", "password", "websitecode", "Siteid", "hid", "htype", "attentionid"})
        EXPECT_TRUE(sent.contains(QString::fromLatin1(key))) << key;

    data([](QVHttpClient& c) { c.postCancelAttentionBuildHouseByHid("1005", "1", "0"); });
    EXPECT_FALSE(followed().contains("1005"));
}

// A reply that is not JSON, or that echoes another request's code, reports failure and is not
// cached, also for the operations whose replies are kept.
TEST_F(KeeperScenario, UnreadableOrForeignRepliesAreFailuresAndNotCached)
{
    signIn();
    // Fill the caches with good answers first.
    run([](QVHttpClient& c) { c.postMyAttentionBuildHouseList(); });
    run([](QVHttpClient& c) { c.postSearchHouseDelegationTags(); });
    const struct {
        const char* path;
        std::function<void(QVHttpClient&)> call;
    } operations[] = {
        {"attenion/myassistanthouselist", [](QVHttpClient& c) { c.postMyAttentionBuildHouseList(); }},
        {"housekeeper/index", [](QVHttpClient& c) { c.postSearchHouseUnreadMessage(); }},
        {"redpackets/myredpackets", [](QVHttpClient& c) { c.postMyRedPacket(1); }},
        {"findhouse/gettags", [](QVHttpClient& c) { c.postSearchHouseDelegationTags(); }},
        // The two the application sends on activation.
        {"user/statistics", [](QVHttpClient& c) { c.postMyFirstOpenApp(); }},
        {"housekeeper/statistics", [](QVHttpClient& c) { c.postMyUnreadMessageWithBeginTime("2026-12-01 00:00:00"); }},
    };
    for (const Fault fault : {Fault::EchoMismatch, Fault::NotJson, Fault::JsonList}) {
        for (const auto& op : operations) {
            SCOPED_TRACE(op.path);
            SCOPED_TRACE(static_cast<int>(fault));
            const QString before = cached(QString::fromLatin1(op.path));
            server().injectFault(QString::fromLatin1(op.path), fault);
            const auto report = run(op.call);
            EXPECT_FALSE(report.status);
            // The tag list hands over what it got, as its form falls back to the cache anyway.
            if (QString::fromLatin1(op.path) == u"findhouse/gettags" && fault == Fault::EchoMismatch) {
                EXPECT_TRUE(report.result.isDictionary());
            } else {
                EXPECT_TRUE(report.result.isAbsent()) << report.result.toJson().constData();
            }
            EXPECT_EQ(cached(QString::fromLatin1(op.path)), before);
        }
    }
    // The adviser's one-argument callback hears nothing for such a reply.
    server().injectFault("buyingassistant/myassistant_info", Fault::NotJson);
    const auto adviser = run([](QVHttpClient& c) { c.getMyHuntHouseAdviser(); });
    EXPECT_EQ(adviser.callback, Callback::getMyHuntHouseAdviserResult);
    EXPECT_TRUE(adviser.result.isAbsent());
}

TEST_F(KeeperScenario, ReferralAndShareListsAnswerWithTheirOwnMessages)
{
    // Nobody signed in on this device and no site code: the subscription list asks for a sign-in.
    const auto signedOut = run([](QVHttpClient& c) { c.postSubscribereCommended("", "", Value(), ""); });
    EXPECT_FALSE(signedOut.status);
    EXPECT_EQ(signedOut.result["message"].toString(), "请登录...");
    EXPECT_TRUE(server().requests().count() == 0);
    // With nothing stored, the list still goes out, with empty credentials.
    const auto open = run([](QVHttpClient& c) { c.postSubscribereCommended("x", "y", "", ""); });
    ASSERT_TRUE(open.status);
    EXPECT_GT(open.result["data"].count(), 0);
    const Value sent = server().lastRequest("subhouse/list")["params"];
    EXPECT_EQ(sent["username"].toString(), "");
    EXPECT_EQ(sent["htype"].toString(), "1");

    server().injectFault("subhouse/list", Fault::Status500);
    EXPECT_EQ(run([](QVHttpClient& c) { c.postSubscribereCommended("", "", "", ""); }).result["message"].toString(),
              "网络不佳");
    server().injectFault("user/marketing/houses/list", Fault::Status500);
    EXPECT_EQ(run([](QVHttpClient& c) { c.postCustrecommend("", "", 1, 10, "", "", "2", "0", "0"); })
                  .result["message"]
                  .toString(),
              "请求超时");
    // The share-reward bill needs the signed-in user's id: without one nothing goes out.
    const auto bill = run([](QVHttpClient& c) { c.postBillPrizeShareWithPageIndex(1, 10, 1); });
    EXPECT_FALSE(bill.status);
    EXPECT_EQ(bill.result["message"].toString(), "请求超时");
    EXPECT_TRUE(server().lastRequest("user/myshare/bill").isAbsent());

    signIn();
    const Value projects = data([](QVHttpClient& c) { c.postCustrecommend("", "", 1, 10, "", "", "2", "0", "1"); });
    ASSERT_GT(projects["list"].count(), 0);
    for (const Value& row : projects["list"].elements())
        EXPECT_EQ(row["htype"].intValue(), 1);
    const Value customers = data([](QVHttpClient& c) { c.postpMyrecommended("", "", 1, 10, "", ""); });
    ASSERT_GT(customers["list"].count(), 0);
    const Value one =
        data([&](QVHttpClient& c) { c.postpMyrecommendedD("", "", "", "", customers["list"].at(0)["id"]); });
    EXPECT_EQ(one["cname"], customers["list"].at(0)["cname"]);
    EXPECT_EQ(one["states"].count(), 6);
}

TEST_F(KeeperScenario, CarBookingChangesTheFormsDictionaryAndJudgesTheReply)
{
    const auto form = [] {
        return Value::dictionary(
            {{"tel", "13812345678"},
             {"reservationperson", "王"},
             {"sex", "true"},
             // The pick-up time the form's picker gives: ahead, in Beijing time.
             {"reservationtime", QDateTime::currentDateTime().addDays(2).toString("yyyy-MM-dd 10:00")},
             {"buildingsname", "天府花园"},
             {"address", "春熙路地铁站"},
             {"pointx", "30.657000"},
             {"pointy", "104.080000"},
             {"username", ""},
             {"password", ""},
             {"userid", ""},
             {"websitecode", ""},
             {"usercode", "abc123"},
             {"i", 7},
             {"k", "mine"}});
    };
    struct Outcome {
        bool done = false;
        Value reply;
        std::optional<kit::Error> error;
    };
    const auto book = [&](const Value& parameters) {
        auto outcome = std::make_shared<Outcome>();
        auto client = QVHttpClient::make();
        client->appointFreeCar(
            parameters,
            [outcome](const Value& reply) {
                EXPECT_FALSE(outcome->done) << "one block, once";
                outcome->done = true;
                outcome->reply = reply;
            },
            [outcome](const kit::Error& error) {
                EXPECT_FALSE(outcome->done) << "one block, once";
                outcome->done = true;
                outcome->error = error;
            });
        EXPECT_TRUE(pumpUntil([&] { return outcome->done; }));
        return *outcome;
    };

    const Value parameters = form();
    const Outcome booked = book(parameters);
    ASSERT_FALSE(booked.error.has_value());
    EXPECT_TRUE(booked.reply["result"].boolValue()) << booked.reply.toJson().constData();
    EXPECT_FALSE(parameters.contains("usercode"));
    EXPECT_NE(parameters["i"].intValue(), 7);
    EXPECT_EQ(parameters["k"].toString(), ClientKey());
    const Value request = server().lastRequest("newhouse/housebus/reservationcar");
    EXPECT_EQ(request["path"].toString(), "/app/v1//newhouse/housebus/reservationcar");
    EXPECT_EQ(request["headers"]["cookie"].toString(), "ASP.NET_SessionId=abc123");
    EXPECT_FALSE(request["params"].contains("usercode"));

    // Without a session code the cookie carries an empty one.
    Value noCode = form();
    noCode.remove("usercode");
    EXPECT_FALSE(book(noCode).error.has_value());
    EXPECT_EQ(server().lastRequest("newhouse/housebus/reservationcar")["headers"]["cookie"].toString(),
              "ASP.NET_SessionId=");

    // A refused booking reaches the success block with the server's answer.
    Value refused = form();
    refused.set("tel", "12");
    const Outcome no = book(refused);
    ASSERT_FALSE(no.error.has_value());
    EXPECT_FALSE(no.reply["result"].boolValue());

    // A page that is not JSON, or an answer to another request, is a failure, not a booking.
    for (const Fault fault : {Fault::NotJson, Fault::EchoMismatch, Fault::Status500}) {
        SCOPED_TRACE(static_cast<int>(fault));
        server().injectFault("newhouse/housebus/reservationcar", fault);
        const Outcome failed = book(form());
        ASSERT_TRUE(failed.error.has_value());
        if (fault != Fault::Status500) {
            EXPECT_EQ(failed.error->domain, QVHttpClient::kBookingErrorDomain);
            EXPECT_EQ(failed.error->code, QVHttpClient::kUnreadableReply);
        }
    }
}
