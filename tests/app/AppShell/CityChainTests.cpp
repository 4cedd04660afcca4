#include "../AppTestSupport.h"
#include "../SignInSupport.h"
#include "Start/AppDelegate.h"
#include "AppShell/Stores/WebsitemanagementDao.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/Paths.h"
#include "kit/testing/Pump.h"

#include <QDir>
#include <QSaveFile>

using kit::Value;
namespace kt = kit::testing;
using Fault = kit::testing::SampleServer::Fault;

namespace {

kit::Location fix(double lat, double lng)
{
    kit::Location l;
    l.latitude = lat;
    l.longitude = lng;
    return l;
}

}  // namespace

class CityChain : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        logSink = kit::addLogSink([this](const QString& line) { logLines.push_back(line); });
        app = std::make_shared<AppDelegate>();
        kit::Application::shared().launch(app);
        // Location starts once the launch's first frame is on screen.
        ASSERT_TRUE(kt::pumpUntil([&] { return app->locationManager() != nullptr; }));
    }
    void TearDown() override
    {
        // What the app still has under way ends here, not in the next test: a district write or
        // the home tab's site-list write (on the shared pool) finishing late would land in the
        // file that test has just damaged, or find it half written.
        EXPECT_TRUE(kt::settleRequests());
        EXPECT_TRUE(kt::pumpUntil([] { return !WebsitemanagementDao::isWritingInBackground(); }));
        EXPECT_TRUE(kt::settleWorkers());
        kit::removeLogSink(logSink);
        kit::Application::shared().releaseDelegate();
        app.reset();
    }
    bool logged(const QString& text) const
    {
        return std::any_of(logLines.begin(), logLines.end(), [&](const QString& l) { return l.contains(text); });
    }
    std::vector<QString> cityNames(const std::vector<Websitemanagement>& rows) const
    {
        std::vector<QString> out;
        out.reserve(rows.size());
        for (const auto& r : rows)
            out.push_back(r.cityname);
        return out;
    }

    std::shared_ptr<AppDelegate> app;
    std::vector<QString> logLines;
    int logSink = 0;
};

TEST_F(CityChain, AFixInChengduFillsTheCityDatabaseForChengdu)
{
    app->locationManager()->deliver(fix(30.657, 104.066));
    ASSERT_TRUE(kt::pumpUntil([&] { return app->isLoadFinish; }));

    EXPECT_EQ(UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::CURR_ADDRESSDIC)["City"].toString(),
              QString::fromUtf8("成都市"));
    EXPECT_FALSE(app->locationManager()->isUpdating());
    WebsitemanagementDao dao;
    const auto cities = dao.selectSitysWithSite();
    EXPECT_GE(cities.size(), 8u);
    // The chain keeps the cities that had a site when it bound the region; the home page's
    // first-run sync may add sites after that, never take them away.
    const auto kept = app->cityArr();
    ASSERT_FALSE(kept.empty());
    for (const auto& city : kept)
        EXPECT_TRUE(std::any_of(cities.begin(), cities.end(), [&](const auto& c) { return c.areaid == city.areaid; }))
            << city.cityname.toStdString();
    const QString region = UserDefaults::readText(UserDefaultKey::region_id);
    const auto chengdu = dao.selectWebsitemanagementWithCityname(QString::fromUtf8("成都"));
    ASSERT_TRUE(chengdu);
    EXPECT_EQ(region, chengdu->areaid);

    // The districts asked for are the located city's, and the database holds them.
    EXPECT_EQ(server().lastRequest("app/cityarea/list")["params"]["cityid"].toString(), region);
    const auto districts = dao.selectRegion();
    ASSERT_FALSE(districts.empty());
    for (const auto& d : districts)
        EXPECT_EQ(d.pid, region) << d.cityname.toStdString();
    const auto names = cityNames(districts);
    EXPECT_NE(std::find(names.begin(), names.end(), QString::fromUtf8("锦江区")), names.end());
    const bool anyCircles = std::any_of(districts.begin(), districts.end(), [&](const Websitemanagement& d) {
        return dao.selectBusinessCircle(Value(d.areaid)).count() > 0;
    });
    EXPECT_TRUE(anyCircles);
    EXPECT_EQ(server().lastRequest("app/business/list")["params"]["websitecode"].toString(), region);
    // Each reply's session code was kept.
    EXPECT_FALSE(UserDefaults::readText(UserDefaultKey::usercod).isEmpty());
}

// A signed-in buyer's app keeps its signed-in session through the chain: the city list carries the
// session code, so the code its reply hands out is one of that session's, not a stranger's.
TEST_F(CityChain, TheChainKeepsASignedInSession)
{
    ASSERT_TRUE(apptest::signInThroughClient(QStringLiteral("demo"))["result"].boolValue());
    app->locationManager()->deliver(fix(30.657, 104.066));
    ASSERT_TRUE(kt::pumpUntil([&] { return app->isLoadFinish; }));
    ASSERT_TRUE(kt::settleRequests());
    EXPECT_NE(server().lastRequest("app/city/list")["headers"]["cookie"].toString(),
              QStringLiteral("ASP.NET_SessionId="));
    // The stored code alone, without credentials, still proves the buyer.
    const Value mine = server().call(QStringLiteral("app/v1/user/mycollection/newhouse"),
                                     Value::dictionary({{"usercod", UserDefaults::readText(UserDefaultKey::usercod)},
                                                        {"currentpage", 1},
                                                        {"pagesize", 10},
                                                        {"i", 123456},
                                                        {"k", ClientKey()}}));
    EXPECT_TRUE(mine["result"].boolValue()) << mine.toJson().constData();
}

TEST_F(CityChain, EachCityGetsItsOwnDistricts)
{
    app->locationManager()->deliver(fix(39.904, 116.407));  // 北京
    ASSERT_TRUE(kt::pumpUntil([&] { return app->isLoadFinish; }));
    const auto names = cityNames(WebsitemanagementDao().selectRegion());
    EXPECT_NE(std::find(names.begin(), names.end(), QString::fromUtf8("朝阳区")), names.end());
    EXPECT_EQ(std::find(names.begin(), names.end(), QString::fromUtf8("锦江区")), names.end());
}

TEST_F(CityChain, ACityChosenBeforeARestartOutlastsTheFix)
{
    // As the city page and the home tab leave a choice of 北京 behind them.
    UserDefaults::writeUserDefaultObjectValue(QStringLiteral("北京"), UserDefaultKey::region);
    UserDefaults::writeUserDefaultObjectValue(Value::dictionary({{"City", "北京"}}), UserDefaultKey::CURR_ADDRESSDIC);
    app->locationManager()->deliver(fix(30.657, 104.066));  // in 成都
    ASSERT_TRUE(kt::pumpUntil([&] { return app->isLoadFinish; }));
    EXPECT_EQ(UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::CURR_ADDRESSDIC)["City"].toString(),
              QStringLiteral("北京"));
    EXPECT_EQ(UserDefaults::readText(UserDefaultKey::region_id), QStringLiteral("110100"));
    const auto names = cityNames(WebsitemanagementDao().selectRegion());
    EXPECT_NE(std::find(names.begin(), names.end(), QString::fromUtf8("朝阳区")), names.end());
}

TEST_F(CityChain, FixesOnTheZeroLinesAreIgnoredAndOnlyOneFixCounts)
{
    app->locationManager()->deliver(fix(0, 104.066));
    app->locationManager()->deliver(fix(30.657, 0));
    ASSERT_TRUE(kt::settle());
    EXPECT_TRUE(logged(QString::fromUtf8("定位失败")));
    EXPECT_TRUE(app->locationManager()->isUpdating());
    EXPECT_TRUE(UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::CURR_LOCATION).isAbsent());

    app->locationManager()->deliver(fix(30.657, 104.066));
    app->locationManager()->deliver(fix(39.904, 116.407));  // after stop: never arrives
    ASSERT_TRUE(kt::pumpUntil([&] { return app->isLoadFinish; }));
    EXPECT_EQ(UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::CURR_ADDRESSDIC)["City"].toString(),
              QString::fromUtf8("成都市"));
    EXPECT_EQ(server().requests().count() > 0, true);
}

TEST_F(CityChain, AFailedStepKeepsWhatWasWritten)
{
    // A first full run writes everything.
    app->locationManager()->deliver(fix(30.657, 104.066));
    ASSERT_TRUE(kt::pumpUntil([&] { return app->isLoadFinish; }));
    const size_t districts = WebsitemanagementDao().selectRegion().size();
    kit::Application::shared().releaseDelegate();
    app = std::make_shared<AppDelegate>();
    kit::Application::shared().launch(app);

    // The next launch's district request is refused: the chain stops there.
    server().injectFault("app/cityarea/list", Fault::ResultFalse);
    app->locationManager()->deliver(fix(30.657, 104.066));
    ASSERT_TRUE(kt::pumpUntil([&] { return logged(QStringLiteral("districts: no answer")); }));
    ASSERT_TRUE(kt::settle());
    EXPECT_FALSE(app->isLoadFinish);
    EXPECT_EQ(WebsitemanagementDao().selectRegion().size(), districts);
    EXPECT_FALSE(WebsitemanagementDao().selectSitysWithSite().empty());
}

TEST_F(CityChain, NoAddressNoChain)
{
    app->locationManager()->deliver(fix(10.0, 150.0));  // the sea
    ASSERT_TRUE(kt::pumpUntil([&] { return logged(QString::fromUtf8("地理编码失败")); }));
    ASSERT_TRUE(kt::settle());
    EXPECT_EQ(server().lastRequest("app/city/list"), Value());
    EXPECT_FALSE(app->locationManager()->isUpdating());
}

TEST_F(CityChain, DamagedStoresAreSetAsideAndTheAppGoesOn)
{
    // Garbage where the city database and the reply cache live, once nothing the launch began
    // holds them, and in one step: an opening in the middle of a write would find an empty file,
    // which is made anew rather than set aside.
    ASSERT_TRUE(kt::settleWorkers());
    for (const QString& path :
         {kit::Paths::documents() + "/quvan_b2c_city.db", kit::Paths::caches() + "/QuVan_C.sqlite"}) {
        QSaveFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, '\x7f'));
        ASSERT_TRUE(f.commit());
    }
    app->locationManager()->deliver(fix(30.657, 104.066));
    ASSERT_TRUE(kt::pumpUntil([&] { return app->isLoadFinish; }));
    EXPECT_FALSE(WebsitemanagementDao().selectRegion().empty());
    // The statistics reply goes into the rebuilt reply cache.
    kit::Application::shared().enterBackground();
    kit::Application::shared().becomeActive();
    ASSERT_TRUE(kt::pumpUntil([&] { return !server().lastRequest("user/statistics").isAbsent(); }));
    EXPECT_TRUE(
        kt::pumpUntil([&] { return logged(QStringLiteral("corrupt")) || logged(QStringLiteral("set aside")); }));
    EXPECT_FALSE(QDir(kit::Paths::documents()).entryList({"quvan_b2c_city.db.corrupt-*"}).isEmpty());
}
