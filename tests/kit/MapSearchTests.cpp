// The map searches against the sample server's map service: places near a point, geocoding both
// ways, driving routes; one search in flight per searcher; every failure of the service answered
// once with an error and an empty result; answers of any shape read without harm.
#include "kit/services/MapSearch.h"
#include "kit/testing/Pump.h"
#include "kit/testing/ServerFixture.h"

#include <gtest/gtest.h>

#include <optional>

using namespace kit;
namespace kt = kit::testing;
using kt::pumpUntil;
using kt::SampleServer;
using kt::settle;

namespace {

// The centre of most searches here, latitude first and then longitude.
const Location kWuhou{30.6421, 104.0431, 0, 0};

// What one search answered, and how often.
template <class Result>
struct Answered {
    int calls = 0;
    // Stays -1 until an answer comes.
    int error = -1;
    Result result;
    // The callback writes through this, so the recorder must stay in place until its search has
    // answered, been cancelled or been dropped. It counts the calls instead of setting a flag, so
    // a second answer to the same search shows.
    MapSearch::Completion<Result> recorder()
    {
        return [this](const Result& r, int e) {
            ++calls;
            error = e;
            result = r;
        };
    }
};

class MapSearchTest : public ::testing::Test {
protected:
    // One server is shared by the tests, so each starts by resetting it. The wait for a first
    // recorded request in the test of dropped searches relies on starting from none.
    void SetUp() override { SampleServer::shared().reset(); }
    static QString root() { return SampleServer::shared().root(); }
};

}  // namespace

TEST_F(MapSearchTest, FindsPlacesGeocodesAndPlansARoute)
{
    // One searcher serves the whole test. Each answer is waited for before the next question,
    // since a new search would drop the one still under way.
    auto search = MapSearch::make(root());

    Answered<NearbySearchResult> hospitals;
    // The question holds the centre, the keyword, the radius, the page and the page size. True
    // means only that it was accepted; the answer comes later, while the event loop is pumped.
    ASSERT_TRUE(search->nearbySearch({kWuhou, QStringLiteral("医院"), 0, 1, 10}, hospitals.recorder()));
    EXPECT_TRUE(search->isSearching());
    EXPECT_EQ(hospitals.calls, 0);  // never inside the call
    ASSERT_TRUE(pumpUntil([&] { return hospitals.calls > 0; }));
    EXPECT_EQ(hospitals.error, mapsearch::kNoError);
    EXPECT_FALSE(search->isSearching());
    ASSERT_FALSE(hospitals.result.pois.empty());
    EXPECT_LE(hospitals.result.pois.size(), 10u);
    // The total counts the matches on all pages, so it may be larger than this page of at most
    // ten.
    EXPECT_GE(hospitals.result.totalCount, static_cast<int>(hospitals.result.pois.size()));
    for (const MapPoi& poi : hospitals.result.pois) {
        EXPECT_EQ(poi.category, QStringLiteral("hospital"));
        EXPECT_FALSE(poi.name.isEmpty());
        EXPECT_LE(poi.distanceMeters, 2000.5);  // the service's own radius
    }
    const Value asked = SampleServer::shared().lastRequest(QStringLiteral("map/nearby"));
    EXPECT_EQ(asked["params"]["page"].toString(), QStringLiteral("1"));
    EXPECT_EQ(asked["params"]["pagesize"].toString(), QStringLiteral("10"));
    // A radius of 0 is left out of the request, not sent as zero, and the service then applies its
    // own.
    EXPECT_TRUE(asked["params"]["radius"].isAbsent());

    Answered<GeocodeResult> address;
    ASSERT_TRUE(search->reverseGeocode(kWuhou, address.recorder()));
    ASSERT_TRUE(pumpUntil([&] { return address.calls > 0; }));
    EXPECT_EQ(address.error, mapsearch::kNoError);
    EXPECT_TRUE(address.result.address.startsWith(QStringLiteral("四川省成都市")))
        << address.result.address.toStdString();
    EXPECT_EQ(address.result.district, QStringLiteral("武侯区"));

    Answered<GeocodeResult> place;
    ASSERT_TRUE(search->geocode(QStringLiteral("成都"), QStringLiteral("锦江区"), place.recorder()));
    ASSERT_TRUE(pumpUntil([&] { return place.calls > 0; }));
    EXPECT_EQ(place.error, mapsearch::kNoError);
    // A loose check, from 30.60 to 30.70 degrees: it shows the right city, not an exact point.
    EXPECT_NEAR(place.result.location.latitude, 30.65, 0.05);

    Answered<DrivingRouteResult> drive;
    ASSERT_TRUE(search->drivingSearch(kWuhou, Location{30.660, 104.100, 0, 0}, drive.recorder()));
    ASSERT_TRUE(pumpUntil([&] { return drive.calls > 0; }));
    EXPECT_EQ(drive.error, mapsearch::kNoError);
    ASSERT_EQ(drive.result.routes.size(), 1u);
    const DrivingRouteLine& line = drive.result.routes[0];
    ASSERT_GT(line.steps.size(), 1u);
    // Steps laid end to end have one more end than there are steps, so two steps already need
    // three points.
    EXPECT_GT(line.polyline.size(), line.steps.size());
    EXPECT_NEAR(line.starting.latitude, kWuhou.latitude, 1e-6);
    EXPECT_NEAR(line.terminal.longitude, 104.100, 1e-6);
    // The instruction is kept as the service wrote it, with its bold tags.
    EXPECT_TRUE(line.steps[0].instruction.contains(QStringLiteral("<b>")));
    EXPECT_GT(line.distanceMeters, 0);
    EXPECT_GT(line.durationSeconds, 0);
    ASSERT_TRUE(settle());
    // Each search has answered at least once by now, so a sum of 4 after settling means that none
    // answered twice.
    EXPECT_EQ(hospitals.calls + address.calls + place.calls + drive.calls, 4);

    // By way of a waypoint: the route passes it and names it; a node naming no point is left out.
    Answered<DrivingRouteResult> via;
    const Location stop{30.680, 104.040, 0, 0};
    ASSERT_TRUE(search->drivingSearch(kWuhou, Location{30.660, 104.100, 0, 0},
                                      {RouteWaypoint{}, RouteWaypoint{stop, QStringLiteral("途经")}}, via.recorder()));
    ASSERT_TRUE(pumpUntil([&] { return via.calls > 0; }));
    EXPECT_EQ(via.error, mapsearch::kNoError);
    ASSERT_EQ(via.result.routes.size(), 1u);
    const DrivingRouteLine& passing = via.result.routes[0];
    // Two nodes went in, and only the one with a location comes back.
    ASSERT_EQ(passing.waypoints.size(), 1u);
    ASSERT_TRUE(passing.waypoints[0].location);
    EXPECT_NEAR(passing.waypoints[0].location->latitude, stop.latitude, 1e-6);
    // The name is the one in the answer, not the one handed in. Its number 1 shows that the empty
    // node took no place in the count.
    EXPECT_EQ(passing.waypoints[0].name, QStringLiteral("途经点1"));
    EXPECT_GT(passing.distanceMeters, line.distanceMeters) << "the way round is longer";
    EXPECT_TRUE(line.waypoints.empty());
}

TEST_F(MapSearchTest, NothingFoundIsResultNotFoundAndAnUnaskableQuestionIsNotSent)
{
    auto search = MapSearch::make(root());
    // Far out at sea there is no place to find. The question itself is sound, so it is sent and
    // completes with an error code, unlike the refused ones below.
    Answered<NearbySearchResult> sea;
    ASSERT_TRUE(search->nearbySearch({Location{10.0, 150.0, 0, 0}, QStringLiteral("医院"), 0, 1, 10}, sea.recorder()));
    ASSERT_TRUE(pumpUntil([&] { return sea.calls > 0; }));
    EXPECT_EQ(sea.error, mapsearch::kResultNotFound);
    EXPECT_TRUE(sea.result.pois.empty());

    Answered<DrivingRouteResult> nowhere;
    ASSERT_TRUE(search->drivingSearch(Location{10.0, 150.0, 0, 0}, kWuhou, nowhere.recorder()));
    ASSERT_TRUE(pumpUntil([&] { return nowhere.calls > 0; }));
    EXPECT_EQ(nowhere.error, mapsearch::kResultNotFound);

    // Questions that cannot be asked are not sent and never complete.
    Answered<NearbySearchResult> unsent;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // In turn: a keyword of spaces only, a latitude that is not a number, and page 0 where pages
    // count from 1.
    EXPECT_FALSE(search->nearbySearch({kWuhou, QStringLiteral("  "), 0, 1, 10}, unsent.recorder()));
    EXPECT_FALSE(search->nearbySearch({Location{nan, 104, 0, 0}, QStringLiteral("银行"), 0, 1, 10}, unsent.recorder()));
    EXPECT_FALSE(search->nearbySearch({kWuhou, QStringLiteral("银行"), 0, 0, 10}, unsent.recorder()));
    Answered<DrivingRouteResult> unsentRoute;
    // A latitude ends at 90 degrees, so 91 is refused before anything is sent.
    EXPECT_FALSE(search->drivingSearch(kWuhou, Location{91, 0, 0, 0}, unsentRoute.recorder()));
    // Gives a stray completion time to arrive before the calls are counted.
    ASSERT_TRUE(settle());
    EXPECT_EQ(unsent.calls + unsentRoute.calls, 0);
}

TEST_F(MapSearchTest, ANewSearchDropsTheOneUnderWayWhateverItsAnswer)
{
    // The first search's answer is held back by the server; the second is answered at once.
    SampleServer::shared().injectFault(QStringLiteral("map/nearby"), SampleServer::Fault::Delay, 1,
                                       SampleServer::kHeldSeconds);
    auto search = MapSearch::make(root());
    // A held answer is waited for until the test releases it, however busy the machine.
    search->setTimeoutInterval(kit::testing::kHangGuardMs / 1000.0);
    Answered<NearbySearchResult> metro;
    Answered<NearbySearchResult> banks;
    ASSERT_TRUE(search->nearbySearch({kWuhou, QStringLiteral("交通"), 0, 1, 10}, metro.recorder()));
    // The server must have the first request before the second is made. Otherwise the first could
    // be dropped unsent, and the single delay would fall on the second search.
    ASSERT_TRUE(pumpUntil([] { return SampleServer::shared().requests().count() >= 1; }));
    ASSERT_TRUE(search->nearbySearch({kWuhou, QStringLiteral("银行"), 0, 1, 10}, banks.recorder()));
    ASSERT_TRUE(pumpUntil([&] { return banks.calls > 0; }));
    EXPECT_EQ(banks.error, mapsearch::kNoError);
    ASSERT_FALSE(banks.result.pois.empty());
    // The category shows that the answer belongs to the second question and not to the first.
    EXPECT_EQ(banks.result.pois[0].category, QStringLiteral("bank"));

    // The held answer now comes, late: it reaches no one.
    SampleServer::shared().advanceClock(SampleServer::kHeldSeconds);
    // The late reply has to get all the way through before the count; checked sooner, zero calls
    // would prove nothing.
    ASSERT_TRUE(kt::settleRequests());
    ASSERT_TRUE(settle());
    EXPECT_EQ(metro.calls, 0);
    EXPECT_EQ(banks.calls, 1);

    // Nor does an answer to a search cancelled, or to a searcher gone.
    SampleServer::shared().injectFault(QStringLiteral("map/route"), SampleServer::Fault::Delay, 2,
                                       SampleServer::kHeldSeconds);
    Answered<DrivingRouteResult> cancelled;
    ASSERT_TRUE(search->drivingSearch(kWuhou, Location{30.66, 104.1, 0, 0}, cancelled.recorder()));
    // Cancelled straight after the start, without waiting for the server to see the request. The
    // searcher must count as idle at once.
    search->cancel();
    EXPECT_FALSE(search->isSearching());
    Answered<DrivingRouteResult> orphaned;
    auto gone = MapSearch::make(root());
    gone->setTimeoutInterval(kit::testing::kHangGuardMs / 1000.0);
    ASSERT_TRUE(gone->drivingSearch(kWuhou, Location{30.66, 104.1, 0, 0}, orphaned.recorder()));
    // Destroys the searcher with its search still under way. The recorder outlives it, so a late
    // answer would be counted and fail the test.
    gone.reset();
    SampleServer::shared().advanceClock(SampleServer::kHeldSeconds);
    ASSERT_TRUE(kt::settleRequests());
    ASSERT_TRUE(settle());
    EXPECT_EQ(cancelled.calls + orphaned.calls, 0);
}

TEST_F(MapSearchTest, AServiceDownSlowOrBrokenAnswersOnceWithAnError)
{
    using Fault = SampleServer::Fault;
    struct Case {
        const char* what;
        // Empty where the server is to be unreachable: that row needs no fault, only a root that
        // nobody listens on.
        std::optional<Fault> fault;
        bool serverDown;
        int code;
    };
    const Case cases[] = {
        {"the server down", std::nullopt, true, mapsearch::kNetworkError},
        {"a reply that is not JSON", Fault::NotJson, false, mapsearch::kNetworkError},
        {"a JSON list", Fault::JsonList, false, mapsearch::kNetworkError},
        {"an empty reply", Fault::EmptyBody, false, mapsearch::kNetworkError},
        {"HTTP 500", Fault::Status500, false, mapsearch::kNetworkError},
        {"a reply cut off", Fault::CloseMidReply, false, mapsearch::kNetworkError},
        {"a server slower than the time-out", Fault::Delay, false, mapsearch::kTimedOut},
    };
    for (const Case& c : cases) {
        if (c.fault)
            SampleServer::shared().injectFault(QStringLiteral("map/nearby"), *c.fault, 1, 3.0);
        // The shared server keeps running for the other rows; a closed port plays the server that
        // is down.
        auto search = MapSearch::make(c.serverDown ? kt::localRoot(kt::closedPort()) : root());
        search->setTimeoutInterval(1.0);
        Answered<NearbySearchResult> answer;
        ASSERT_TRUE(search->nearbySearch({kWuhou, QStringLiteral("医院"), 0, 1, 10}, answer.recorder())) << c.what;
        ASSERT_TRUE(pumpUntil([&] { return answer.calls > 0; })) << c.what;
        // Leaves time for a second completion, which the count of exactly one would then catch.
        ASSERT_TRUE(settle());
        EXPECT_EQ(answer.calls, 1) << c.what;
        EXPECT_EQ(answer.error, c.code) << c.what;
        EXPECT_TRUE(answer.result.pois.empty()) << c.what;
        // Clears this row's fault, so that the next row meets only its own.
        SampleServer::shared().reset();
    }
}

// Feeds the two static readers directly, with neither server nor searcher. They must return a code
// for any JSON value and keep nothing that a caller could not use.
TEST(MapSearchReading, AnswersOfAnyShapeAreReadWithoutHarm)
{
    // Most rows put a results list and a routes list in the same text, so a single answer tries
    // both readers, each with its own expected code.
    struct Case {
        const char* what;
        const char* json;
        int nearby;  // readNearby's code
        int driving;  // readDriving's code
    };
    // The readers differ when no point is usable. Two places without a proper location still read
    // as no error, while a route whose only path point has latitude 999 counts as not found.
    // Fields of the wrong kind, such as a total of "many", do not spoil an answer that has a
    // usable point.
    const Case cases[] = {
        {"not an object", "[1, 2]", mapsearch::kNetworkError, mapsearch::kNetworkError},
        {"no status", "{\"results\": []}", mapsearch::kNetworkError, mapsearch::kNetworkError},
        {"a refusal", "{\"status\": 1, \"message\": \"x\"}", mapsearch::kBadQuestion, mapsearch::kBadQuestion},
        {"an unknown status", "{\"status\": 7}", mapsearch::kNetworkError, mapsearch::kNetworkError},
        {"results not a list", "{\"status\": 0, \"results\": {}, \"routes\": 3}", mapsearch::kNetworkError,
         mapsearch::kNetworkError},
        {"nothing found", "{\"status\": 0, \"total\": 0, \"results\": [], \"routes\": []}", mapsearch::kResultNotFound,
         mapsearch::kResultNotFound},
        {"places and steps with nowhere to stand",
         "{\"status\": 0, \"total\": 2, \"results\": [{\"name\": \"a\"}, {\"location\": {\"lat\": \"x\", \"lng\": 1}}],"
         " \"routes\": [{\"steps\": [{\"instruction\": \"a\", \"path\": [{\"lat\": 999, \"lng\": 1}]}, 5]}]}",
         mapsearch::kNoError, mapsearch::kResultNotFound},
        {"fields of the wrong kinds",
         "{\"status\": 0, \"total\": \"many\", \"page\": -3, \"results\": [{\"name\": 5, \"distance\": \"far\","
         " \"location\": {\"lat\": 30.6, \"lng\": 104.0}}], \"routes\": [{\"distance\": -5, \"steps\": [{\"direction\":"
         " -13, \"instruction\": [], \"path\": [{\"lat\": 30.6, \"lng\": 104.0}]}]}]}",
         mapsearch::kNoError, mapsearch::kNoError},
    };
    for (const Case& c : cases) {
        const Value answer = Value::fromJson(QByteArray(c.json));
        NearbySearchResult places;
        EXPECT_EQ(MapSearch::readNearby(answer, places), c.nearby) << c.what;
        DrivingRouteResult routes;
        EXPECT_EQ(MapSearch::readDriving(answer, routes), c.driving) << c.what;
        // These checks cover whatever the readers kept. Where they kept nothing the loops do not
        // run, and the code alone decides the row.
        for (const MapPoi& poi : places.pois)
            EXPECT_TRUE(std::isfinite(poi.location.latitude)) << c.what;
        for (const DrivingRouteLine& line : routes.routes) {
            // A route is kept only with something to follow and to draw, so callers may take its
            // first step and first point.
            EXPECT_FALSE(line.steps.empty()) << c.what;
            EXPECT_FALSE(line.polyline.empty()) << c.what;
            for (const DrivingStep& step : line.steps) {
                EXPECT_GE(step.direction, 0) << c.what;
                // Directions run from 0 to 11. One row sends -13, which must not come through as
                // it is, or it would fall outside that range.
                EXPECT_LT(step.direction, 12) << c.what;
                EXPECT_GE(step.distanceMeters, 0) << c.what;
            }
        }
    }
}
