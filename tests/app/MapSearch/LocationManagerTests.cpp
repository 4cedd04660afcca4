// The shared location manager against the sample server's map service: one delegate slot that the
// last screen to take it holds (answers to earlier questions included), fixes at latitude 0
// ignored, forward geocoding that answers once or not at all, and failures of either service.
#include "../AppTestSupport.h"
#include "Map/LocationManager.h"
#include "kit/testing/Pump.h"

#include <gtest/gtest.h>

namespace {

namespace kt = kit::testing;
using kit::Value;

class Listener : public LocationManagerDelegate {
public:
    struct Update {
        float latitude;
        float longitude;
    };
    std::vector<Update> updates;
    std::vector<QString> addresses;
    std::vector<std::optional<QString>> errors;
    std::vector<QString> order;

    void locationManager_updateWithLatitude_andLongitude(LocationManager&, float latitude, float longitude) override
    {
        updates.push_back({latitude, longitude});
        order.push_back(QStringLiteral("update"));
    }
    void locationManager_Address(LocationManager&, const QString& address) override
    {
        addresses.push_back(address);
        order.push_back(QStringLiteral("address"));
    }
    void locationError(const std::optional<QString>& error) override
    {
        errors.push_back(error);
        order.push_back(QStringLiteral("error"));
    }
};

// Implements only the coordinate, as the map search does.
class CoordinateOnly : public LocationManagerDelegate {
public:
    int updates = 0;
    void locationManager_updateWithLatitude_andLongitude(LocationManager&, float, float) override { ++updates; }
};

class SharedLocation : public AppTest {
protected:
    void TearDown() override
    {
        auto lm = LocationManager::shareLocationManger();
        lm->locationService()->stopUpdatingLocation();
        lm->codeSearch()->cancelGeocode();
        lm->setDelegate(nullptr);
        AppTest::TearDown();
    }
    static kit::Location fixAt(double latitude, double longitude)
    {
        kit::Location fix;
        fix.latitude = latitude;
        fix.longitude = longitude;
        return fix;
    }
    static int reverseQueries()
    {
        int count = 0;
        const Value log = server().requests();
        for (qsizetype i = 0; i < log.count(); ++i)
            count += log.at(i)["path"].toString().endsWith(QStringLiteral("map/reversegeocode")) ? 1 : 0;
        return count;
    }
    static bool idle() { return !LocationManager::shareLocationManger()->codeSearch()->isGeocoding(); }
};

}  // namespace

TEST_F(SharedLocation, TheLastDelegateHearsEverythingAndLatitudeZeroIsNoFix)
{
    auto lm = LocationManager::shareLocationManger();
    EXPECT_EQ(lm, LocationManager::shareLocationManger());
    auto first = std::make_shared<Listener>();
    auto second = std::make_shared<Listener>();
    lm->setDelegate(first);
    lm->locationService()->startUpdatingLocation();

    // The fix reaches the first delegate at once; the second takes the slot before the address
    // comes back (the server holds it until the test releases it), and hears it.
    server().injectFault(QStringLiteral("map/reversegeocode"), kt::SampleServer::Fault::Delay, 1,
                         kt::SampleServer::kHeldSeconds);
    const double timeout = lm->codeSearch()->timeoutInterval();
    lm->codeSearch()->setTimeoutInterval(kt::kHangGuardMs / 1000.0);
    const int asked = reverseQueries();
    lm->locationService()->deliver(fixAt(30.6570, 104.0660));
    ASSERT_TRUE(kt::pumpUntil([&] { return !first->updates.empty() && reverseQueries() > asked; }));
    lm->codeSearch()->setTimeoutInterval(timeout);
    EXPECT_FLOAT_EQ(first->updates[0].latitude, 30.6570F);
    EXPECT_FLOAT_EQ(first->updates[0].longitude, 104.0660F);
    lm->setDelegate(second);
    server().advanceClock(kt::SampleServer::kHeldSeconds);
    ASSERT_TRUE(kt::pumpUntil([&] { return !second->addresses.empty(); }));
    EXPECT_TRUE(first->addresses.empty());
    const Value place = server()
                            .call(QStringLiteral("map/reversegeocode"),
                                  Value::dictionary({{"lat", "30.6570000"}, {"lng", "104.0660000"}}))["results"]
                            .at(0);
    const QString street = place["street"].toString();
    EXPECT_EQ(second->addresses[0], street.isEmpty() ? place["name"].toString() : street);

    // A fix at latitude 0 is the service having none: no update and no question to the server.
    const int before = reverseQueries();
    lm->locationService()->deliver(fixAt(0, 104.0660));
    kt::settle();
    ASSERT_TRUE(kt::pumpUntil(idle));
    EXPECT_TRUE(second->updates.empty());
    EXPECT_EQ(reverseQueries(), before);

    // Another fix: its update, then its address, in that order.
    second->order.clear();
    lm->locationService()->deliver(fixAt(30.6700, 104.0600));
    ASSERT_TRUE(kt::pumpUntil([&] { return second->order.size() == 2; }));
    EXPECT_EQ(second->order, (std::vector<QString>{QStringLiteral("update"), QStringLiteral("address")}));

    // With no delegate fixes are still looked up, and the answers go nowhere.
    lm->setDelegate(nullptr);
    lm->locationService()->deliver(fixAt(30.6600, 104.0700));
    ASSERT_TRUE(kt::pumpUntil([&] { return reverseQueries() == before + 2; }));
    ASSERT_TRUE(kt::pumpUntil(idle));
    EXPECT_EQ(second->order.size(), 2u);
}

TEST_F(SharedLocation, ForwardGeocodingAnswersOnceOrNotAtAll)
{
    auto lm = LocationManager::shareLocationManger();
    auto listener = std::make_shared<Listener>();
    lm->setDelegate(listener);
    lm->geoCode(QStringLiteral("成都市"));
    ASSERT_TRUE(kt::pumpUntil(idle));
    ASSERT_EQ(listener->updates.size(), 1u);
    EXPECT_NEAR(listener->updates[0].latitude, 30.657, 1e-3);
    EXPECT_NEAR(listener->updates[0].longitude, 104.066, 1e-3);

    lm->geoCode(QStringLiteral("没有这个地方"));
    lm->geoCode(QString());
    ASSERT_TRUE(kt::pumpUntil(idle));
    EXPECT_EQ(listener->updates.size(), 1u);
    EXPECT_TRUE(listener->errors.empty());
}

TEST_F(SharedLocation, FailuresReachOnlyTheDelegatesThatListenForThem)
{
    auto lm = LocationManager::shareLocationManger();
    lm->locationService()->startUpdatingLocation();

    // A reverse lookup that fails: nothing for a delegate without the error callback...
    auto coordinateOnly = std::make_shared<CoordinateOnly>();
    lm->setDelegate(coordinateOnly);
    server().injectFault(QStringLiteral("map/reversegeocode"), kt::SampleServer::Fault::Status500);
    lm->locationService()->deliver(fixAt(30.6570, 104.0660));
    ASSERT_TRUE(kt::pumpUntil([&] { return coordinateOnly->updates == 1 && idle(); }));

    // ... and an error without a cause for one with it.
    auto listener = std::make_shared<Listener>();
    lm->setDelegate(listener);
    server().injectFault(QStringLiteral("map/reversegeocode"), kt::SampleServer::Fault::NotJson);
    lm->locationService()->deliver(fixAt(30.6570, 104.0660));
    ASSERT_TRUE(kt::pumpUntil([&] { return !listener->errors.empty(); }));
    EXPECT_FALSE(listener->errors[0].has_value());
    EXPECT_EQ(listener->order, (std::vector<QString>{QStringLiteral("update"), QStringLiteral("error")}));
    lm->locationService()->stopUpdatingLocation();

    // Location switched off: the service's own error.
    qputenv("QUVAN_LOCATION", "off");
    lm->locationService()->startUpdatingLocation();
    const bool failed = kt::pumpUntil([&] { return listener->errors.size() == 2; });
    qputenv("QUVAN_LOCATION", "none");
    ASSERT_TRUE(failed);
    ASSERT_TRUE(listener->errors[1].has_value());
    EXPECT_FALSE(listener->errors[1]->isEmpty());
}
