// The endpoints of the app's block-based request layer: paged lists and the buying assistant.
#include "ServerTestSupport.h"

#include "kit/testing/ServerFixture.h"
#include "server/data/UserSeed.h"
#include "server/routes/AssistantRoutes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

using kit::Value;
using namespace servertest;

namespace {

// A request of a seeded user as the app sends it: the user's credentials and `userid`. An id that
// is no seeded user's goes alone.
Value withUser(qint64 userid, route::Items more = {})
{
    static const std::map<qint64, const char*> names = {{10001, "demo"}, {10002, "buyer01"}, {10003, "buyer02"}};
    const auto name = names.find(userid);
    Value params = name == names.end() ? Value::dictionary(more) : route::as(name->second, more);
    params.set(QStringLiteral("userid"), static_cast<long long>(userid));
    return params;
}

}  // namespace

TEST(BlockLayer, PagedListsReadBothKeySpellings)
{
    struct Case {
        Value params;
        int page;
        int size;
    };
    const Case cases[] = {
        {Value::dictionary({{QStringLiteral("currentpage"), 2}, {QStringLiteral("pagesize"), 5}}), 2, 5},
        {Value::dictionary({{QStringLiteral("currentPage"), 3}, {QStringLiteral("pageSize"), 7}}), 3, 7},
        {Value::dictionary(), 1, 10},
        {Value::dictionary({{QStringLiteral("currentpage"), QStringLiteral("x")}, {QStringLiteral("pagesize"), -3}}), 1,
         10},
        {Value::dictionary({{QStringLiteral("pageSize"), 100000}}), 1, 100},
    };
    for (const char* endpoint : {"newhouse/list", "redpackets/messagelist"}) {
        for (const Case& c : cases) {
            const Value reply = api(QString::fromLatin1(endpoint), c.params);
            ASSERT_TRUE(reply["result"].boolValue()) << endpoint;
            const Value data = reply["data"];
            EXPECT_TRUE(data["list"].isArray()) << endpoint;
            EXPECT_TRUE(data["count"].isInteger()) << endpoint;
            EXPECT_EQ(data["currentpage"].intValue(), c.page) << endpoint << " " << c.params.toJson().constData();
            EXPECT_EQ(data["pagesize"].intValue(), c.size) << endpoint << " " << c.params.toJson().constData();
        }
    }
}

TEST(BlockLayer, UserThreadsNeedAKnownUser)
{
    for (const char* endpoint : {"buyingassistant/messagelist", "buyingassistant/sendmessagelist",
                                 "buyingassistant/messagelistfirst", "buyingassistant/sendmessage"}) {
        for (const Value& params : {Value::dictionary({{QStringLiteral("content"), QStringLiteral("hi")}}),
                                    Value::dictionary({{QStringLiteral("userid"), QStringLiteral("abc")},
                                                       {QStringLiteral("content"), QStringLiteral("hi")}}),
                                    withUser(99999, {{QStringLiteral("content"), QStringLiteral("hi")}})}) {
            const Value reply = api(QString::fromLatin1(endpoint), params);
            EXPECT_FALSE(reply["result"].boolValue()) << endpoint << " " << params.toJson().constData();
            EXPECT_FALSE(reply["message"].toString().isEmpty());
        }
    }
}

TEST(BlockLayer, QuestionsGoToTheQuestionThreadNewestPageFirst)
{
    const qint64 user = 10003;
    const QStringList questions = {QStringLiteral("首付最低多少？"), QStringLiteral("可以用公积金吗？"),
                                   QStringLiteral("什么时候交房？")};
    for (const QString& question : questions) {
        const Value sent =
            api(QStringLiteral("buyingassistant/sendmessage"), withUser(user, {{QStringLiteral("content"), question}}));
        ASSERT_TRUE(sent["result"].boolValue()) << sent.toJson().constData();
        EXPECT_EQ(sent["data"]["message"].toString(), question);
        EXPECT_EQ(sent["data"]["type"].intValue(), 8);
    }
    const auto page = [&](int number) {
        return api(QStringLiteral("buyingassistant/sendmessagelist"),
                   withUser(user, {{QStringLiteral("currentPage"), number}, {QStringLiteral("pageSize"), 2}}))["data"];
    };
    // The analyst answers each question a moment later. Were the answers left to join the thread
    // while the pages are read, the pages would shift under the walk; with the server's clock moved
    // past them, the thread stands still. Pages come newest first, each in the order of the
    // conversation.
    kit::testing::SampleServer::shared().advanceClock(quvan::server::AssistantRoutes::kAnswerDelaySeconds + 1);
    std::vector<Value> pages;
    for (int number = 1; number <= 10; ++number) {
        const Value list = page(number)["list"];
        ASSERT_LE(list.count(), 2);
        if (list.count() == 0)
            break;
        pages.push_back(list);
    }
    QStringList asked;
    std::reverse(pages.begin(), pages.end());
    for (const Value& list : pages) {
        for (const Value& row : list.elements()) {
            for (const char* key : {"datetime", "name", "avatar", "id"})
                EXPECT_FALSE(row[key].isAbsent()) << key;
            if (row["type"].intValue() == 8)
                asked << row["message"].toString();
        }
    }
    EXPECT_EQ(asked, questions);
    // Each question and its answer.
    EXPECT_EQ(page(1)["count"].intValue(), 6);
    // The assistant's thread shows them too, among its own messages (this user has none).
    EXPECT_EQ(api(QStringLiteral("buyingassistant/messagelist"), withUser(user))["data"]["count"].intValue(), 6);

    for (const QString& bad : {QString(), QStringLiteral("   "), QString(501, u'字')}) {
        EXPECT_FALSE(api(QStringLiteral("buyingassistant/sendmessage"),
                         withUser(user, {{QStringLiteral("content"), bad}}))["result"]
                         .boolValue());
    }
    // Refused questions add nothing.
    qint64 questionsNow = 0;
    for (int number = 1; number <= 10; ++number) {
        const Value list = page(number)["list"];
        if (list.count() == 0)
            break;
        for (const Value& row : list.elements())
            questionsNow += row["type"].intValue() == 8 ? 1 : 0;
    }
    EXPECT_EQ(questionsNow, 3);
}

TEST(BlockLayer, TheAnalystTheBuyerChoseAnswersAndThePushNamesThem)
{
    // The consultant's account asks the analyst as a buyer would (the app opens the question
    // thread for an adviser's account), and has chosen no analyst yet.
    const char* asker = quvan::server::UserSeed::kConsultant;
    const auto askAndWait = [&](const QString& question) {
        const Value sent = api(QStringLiteral("buyingassistant/sendmessage"),
                               route::as(asker, {{QStringLiteral("content"), question}}));
        EXPECT_TRUE(sent["result"].boolValue()) << sent.toJson().constData();
        kit::testing::SampleServer::shared().advanceClock(quvan::server::AssistantRoutes::kAnswerDelaySeconds + 1);
        const Value list = api(QStringLiteral("buyingassistant/sendmessagelist"), route::as(asker))["data"]["list"];
        return list.count() ? list.at(list.count() - 1) : Value();
    };
    const auto lastTitle = [] {
        return route::dump(sharedDatabasePath(),
                           "SELECT m.title FROM housekeeper_messages m JOIN users u ON u.userid = m.userid WHERE "
                           "u.isadviser = 1 ORDER BY m.id DESC LIMIT 1")
            .value(0);
    };
    // Before choosing: the house assistant, who has no name or picture of its own (as on the hunt
    // reports of a buyer who chose none).
    const Value byAssistant = askAndWait(QStringLiteral("首付最低多少？"));
    EXPECT_EQ(byAssistant["type"].intValue(), 9);
    EXPECT_EQ(byAssistant["name"].toString(), QString());
    EXPECT_EQ(byAssistant["avatar"].toString(), QString());
    EXPECT_EQ(lastTitle(), QStringLiteral("分析师回复了您的问题"));

    const Value chosen =
        api(QStringLiteral("buyingassistant/select"), route::as(asker, {{QStringLiteral("id"), 3}}))["data"];
    ASSERT_FALSE(chosen["name"].toString().isEmpty());
    const Value byAnalyst = askAndWait(QStringLiteral("什么时候摇号？"));
    EXPECT_EQ(byAnalyst["type"].intValue(), 9);
    EXPECT_EQ(byAnalyst["name"], chosen["name"]);
    EXPECT_EQ(byAnalyst["avatar"], chosen["avatar"]);
    EXPECT_EQ(lastTitle(), QStringLiteral("分析师%1回复了您的问题").arg(chosen["name"].toString()));
}

TEST(BlockLayer, ChoosingAnAdviserShowsInTheThreads)
{
    const Value chosen = api(QStringLiteral("buyingassistant/select"), withUser(10002, {{QStringLiteral("id"), 2}}));
    ASSERT_TRUE(chosen["result"].boolValue()) << chosen.toJson().constData();
    EXPECT_FALSE(chosen["data"]["name"].toString().isEmpty());
    // The thread offers the analysts only while none is chosen.
    EXPECT_EQ(api(QStringLiteral("buyingassistant/messagelist"), withUser(10002))["data"]["myadviser"].count(), 0);
    const Value offered = api(QStringLiteral("buyingassistant/messagelist"), withUser(10003))["data"]["myadviser"];
    ASSERT_GE(offered.count(), 2);
    EXPECT_FALSE(offered.at(0)["name"].toString().isEmpty());

    EXPECT_FALSE(api(QStringLiteral("buyingassistant/select"), withUser(10002, {{QStringLiteral("id"), 99}}))["result"]
                     .boolValue());
    // A request without credentials: the session's signed-in user counts, an anonymous one does not.
    const Value anonymous =
        api(QStringLiteral("buyingassistant/select"), Value::dictionary({{QStringLiteral("id"), 1}}));
    EXPECT_FALSE(anonymous["result"].boolValue());
    const Value bySession = api(QStringLiteral("buyingassistant/select"),
                                Value::dictionary({{QStringLiteral("id"), 1}}), signedIn(QStringLiteral("buyer01")));
    EXPECT_TRUE(bySession["result"].boolValue());
}

TEST(BlockLayer, RedPacketApplicationsAreRefusedWithAReason)
{
    struct Case {
        Value params;
        const char* message;
    };
    const Case cases[] = {
        {Value::dictionary({{QStringLiteral("id"), 1}, {QStringLiteral("type"), 1}}), "请先登录"},
        {withUser(10001, {{QStringLiteral("type"), 1}}), "缺少红包编号"},
        {withUser(10001, {{QStringLiteral("id"), 12345}, {QStringLiteral("type"), 1}}), "红包不存在"},
    };
    for (const Case& c : cases) {
        const Value reply = api(QStringLiteral("redpackets/applying"), c.params);
        EXPECT_FALSE(reply["result"].boolValue());
        EXPECT_EQ(reply["message"].toString(), QString::fromUtf8(c.message));
    }
    const Value recommended = api(QStringLiteral("buyingassistant/recommendnewhouse"));
    EXPECT_TRUE(recommended["result"].boolValue());
    EXPECT_TRUE(recommended["data"]["list"].isArray());
}
