#include "../AppTestSupport.h"
#include "AppShell/ComUrlDicCoredataService.h"
#include "AppShell/DataTypeManipulation.h"
#include "AppShell/FundHouseDeleCoredataService.h"
#include "Network/QVHttpClient.h"
#include "kit/testing/Pump.h"

#include <set>

using kit::Value;
namespace kt = kit::testing;

// Every operation of the client, sent to the sample server as the demo user: the request goes to
// its path with its keys, the code and key, the cookie it names; the answer reaches the callback
// its row names, with the status its echo rule gives; matching replies are cached where its
// cache rule says.
class EndpointWalk : public AppTest {};

TEST_F(EndpointWalk, EveryOperationReachesItsPathAndItsCallback)
{
    // Sign in for real, so that operations that need a user have one.
    const Value login = server().call(
        "app/v1/user/login",
        Value::dictionary({{"username", "demo"}, {"password", DataTypeManipulation::myThreedMD5("123456")},
                           {"websitecode", ""}, {"i", 123456}, {"k", ClientKey()}}));
    ASSERT_TRUE(login["result"].boolValue()) << login.description().toStdString();
    storeSignedIn("demo", DataTypeManipulation::myThreedMD5("123456"), login["data"]);
    UserDefaults::writeUserDefaultObjectValue(login["usercod"], UserDefaultKey::usercod);

    const auto samples = QVHttpClient::allSamples();
    std::set<QString> operations;
    for (const QVEndpointSample& sample : samples) {
        const QVEndpoint& row = *sample.row;
        SCOPED_TRACE(row.operation.toStdString());
        EXPECT_TRUE(operations.insert(row.operation).second) << "listed twice";
        server().reset();
        auto delegate = std::make_shared<RecordingDelegate>();
        auto client = QVHttpClient::make();
        client->setDelegate(delegate);
        sample.invoke(*client);
        ASSERT_TRUE(kt::pumpUntil([&] { return !delegate->reports.empty(); }, 15000));
        EXPECT_TRUE(kt::settle());
        ASSERT_EQ(delegate->reports.size(), 1u);
        const auto& report = delegate->reports.front();
        EXPECT_EQ(report.callback, row.callback);

        const Value requests = server().requests();
        ASSERT_EQ(requests.count(), 1) << "the operation sends one request";
        const Value request = requests.at(0);
        EXPECT_EQ(request["path"].toString(), "/app/v1/" + row.path);
        const Value params = request["params"];
        for (const QVEndpoint::Key& key : row.keys) {
            if (!key.when || key.when()) {
                EXPECT_TRUE(params.contains(key.name)) << key.name.toStdString();
            }
        }
        const bool withCode = !(row.variants & QVEndpoint::NoRandomCode);
        EXPECT_EQ(params.contains("i"), withCode);
        EXPECT_EQ(params.contains("k"), withCode);
        EXPECT_EQ(request["headers"].contains("cookie"), row.cookie.has_value());

        // The sample server echoes every code: the status is true, and the reply goes along.
        if (QVHttpClientDlegate::shapeOf(row.callback) == QVHttpClientDlegate::Shape::ResultOnly) {
            EXPECT_TRUE(report.result.isDictionary());
        } else {
            EXPECT_TRUE(report.status);
            EXPECT_TRUE(report.result.isDictionary());
        }
        const QString url = ApiBaseUrl() + row.path;
        switch (row.cache) {
        case QVEndpoint::Cache::None:
            break;
        case QVEndpoint::Cache::Always:
        case QVEndpoint::Cache::WhenImplemented:
            EXPECT_TRUE(ComUrlDicCoredataService::dicQueryByUserId(login["data"]["userid"], url).isDictionary());
            break;
        case QVEndpoint::Cache::FirstPageWhenImplemented:
            break;  // depends on the page the sample asks for
        }
    }
    EXPECT_GE(operations.size(), 9u);
}
