// The chosen city's site code in the project list, search, screening, recommended, hot-term and
// news requests, and the server answering with that city.
#include "ScenarioSupport.h"

#include "AppShell/Stores/ChosenCity.h"
#include "Network/BlackGlobalRequest.h"

#include <QSet>

using kit::Value;

namespace {

class ChosenSite : public ScenarioTest {
protected:
    struct Request {
        const char* path;
        Operation send;
    };

    // Every request that follows the chosen city, as the screens send them (an empty site code
    // where a caller names one).
    static std::vector<Request> requests()
    {
        return {
            {"newhouse/list",
             [](QVHttpClient& c) { c.postGetBuildingScreening(Value(), Value(), Value(), 1, 10, "1", "1", "0"); }},
            {"subhouse/seach", [](QVHttpClient& c) { c.postSearch("", "", 1, 5, "", "", "", 1); }},
            {"newhouse/seach",
             [](QVHttpClient& c) { c.postSearchWithUserName("", "", 1, 1, 10, "", "", "", "", "", ""); }},
            {"newhouse/seach/list", [](QVHttpClient& c) { c.postSearchListWithUserName("", "", 1, 1, 10, "", ""); }},
            {"newhouse/recommend", [](QVHttpClient& c) { c.postNewHouseRecommendsWithUserName("", "", "", ""); }},
            {"search/list", [](QVHttpClient& c) { c.postSearchTerm(3); }},
            // The news: the home tab's, the market news tabs' and the older lists'.
            {"index/new", [](QVHttpClient& c) { c.postHomeNews(); }},
            {"new/list", [](QVHttpClient& c) { c.postReadTheDaily(10, 1); }},
            {"new/guide", [](QVHttpClient& c) { c.postShoppers(10, 1); }},
            {"new/comment", [](QVHttpClient& c) { c.postevaluation(10, 1); }},
            {"new/info", [](QVHttpClient& c) { c.postInformation(10, 1); }},
            {"seach", [](QVHttpClient& c) { c.postNSearchWithUserName("", "", "房", 1, 10, "", ""); }},
            {"guide/list", [](QVHttpClient& c) { c.postGuideListWithUserName("", "", 1, 10, "", ""); }},
            {"policy/list", [](QVHttpClient& c) { c.postPolicyListWithUserName("", "", 1, 10, "", ""); }},
        };
    }

    // The residential list's request of the block layer, and its reply.
    Value blockList()
    {
        Value reply;
        bool done = false;
        BlackGlobalRequest::postGetBuildingScreeningWithAreakey(Value(), Value(), Value(), 1, 50, Value("1"),
                                                                Value("2"), Value("0"),
                                                                [&](const Value& r, const std::optional<kit::Error>&) {
                                                                    reply = r;
                                                                    done = true;
                                                                });
        EXPECT_TRUE(kit::testing::pumpUntil([&] { return done; }));
        return reply;
    }

    static QSet<QString> districtsOf(const QString& cityId)
    {
        QSet<QString> ids;
        const Value reply = server().call("app/v1/app/cityarea/list",
                                          Value::dictionary({{"cityid", cityId}, {"i", 1}, {"k", ClientKey()}}));
        for (const Value& d : reply["data"].elements())
            ids << d["areaid"].description();
        return ids;
    }
};

}  // namespace

TEST_F(ChosenSite, EveryListAndSearchRequestCarriesTheChosenCitysCode)
{
    struct Case {
        const char* areaid;  // the chosen city, none for ""
        const char* code;  // what the requests carry
    };
    for (const Case& c : {Case{"", ""}, Case{"510700", "my"}, Case{"110100", "bj"}}) {
        SCOPED_TRACE(c.code);
        if (*c.areaid)
            ChosenCity::bind(QString::fromLatin1(c.areaid), ChosenCity::siteOf(QString::fromLatin1(c.areaid)));
        EXPECT_EQ(ChosenCity::siteCode(), QString::fromLatin1(c.code));
        for (const Request& r : requests()) {
            server().reset();
            const auto report = run(r.send);
            EXPECT_TRUE(report.status) << r.path;
            EXPECT_TRUE(report.result["result"].boolValue()) << r.path << " " << report.result.toJson().constData();
            EXPECT_EQ(server().lastRequest(QString::fromLatin1(r.path))["params"]["websitecode"].toString(),
                      QString::fromLatin1(c.code))
                << r.path;
        }
        server().reset();
        const Value list = blockList();
        EXPECT_EQ(server().lastRequest("newhouse/list")["params"]["websitecode"].toString(),
                  QString::fromLatin1(c.code));

        // And the server answered with that city's projects (成都's when none is chosen).
        const QSet<QString> districts =
            districtsOf(*c.areaid ? QString::fromLatin1(c.areaid) : QStringLiteral("510100"));
        ASSERT_FALSE(districts.isEmpty());
        ASSERT_GE(list["data"]["list"].count(), 10);
        for (const Value& row : list["data"]["list"].elements())
            EXPECT_TRUE(districts.contains(row["areaid"].toString())) << row["name"].toString().toStdString();
    }

    // A caller that names a site keeps it.
    server().reset();
    run([](QVHttpClient& c) { c.postSearch("", "", 1, 5, "sh", "", "", 1); });
    EXPECT_EQ(server().lastRequest("subhouse/seach")["params"]["websitecode"].toString(), "sh");
}

// The news a reader of the chosen city gets are that city's: 上海's home rows, not 成都's.
TEST_F(ChosenSite, TheNewsAreTheChosenCitys)
{
    const auto homeNews = [this] {
        const auto report = run([](QVHttpClient& c) { c.postHomeNews(); });
        EXPECT_TRUE(report.result["result"].boolValue());
        return report.result["data"];
    };
    QSet<qint64> chengdu;
    for (const Value& row : homeNews().elements())
        chengdu << row["id"].integerValue();
    ChosenCity::bind(QStringLiteral("310100"), ChosenCity::siteOf(QStringLiteral("310100")));
    const Value shanghai = homeNews();
    const Value expected = server().call(
        "app/v1/index/new", Value::dictionary({{"websitecode", "sh"}, {"i", 1}, {"k", ClientKey()}}))["data"];
    ASSERT_EQ(shanghai.count(), 12);
    for (int n = 0; n < shanghai.count(); ++n) {
        const Value row = shanghai.at(n);
        EXPECT_EQ(row["id"], expected.at(n)["id"]);
        EXPECT_FALSE(chengdu.contains(row["id"].integerValue()));
        EXPECT_FALSE((row["title"].toString() + row["content"].toString()).contains(QStringLiteral("成都")))
            << row["title"].toString().toStdString();
    }
}
