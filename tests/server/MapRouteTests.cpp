// The map service under map/: reverse geocoding to the seeded cities and districts, geocoding of
// place names, and the refusal of what it cannot use.
#include "ServerTestSupport.h"

#include "kit/net/FormEncoding.h"
#include "server/routes/MapRoutes.h"

#include <gtest/gtest.h>

using kit::Value;
using namespace servertest;
using quvan::server::MapRoutes;

namespace {

// The query goes into the path as it stands, so a caller must percent-encode anything that needs
// it. The numbers sent through here need no encoding.
HttpResult getMap(const QString& service, const QString& query)
{
    return request("GET", QStringLiteral("map/") + service + u'?' + query);
}

// The params travel as a form body, encoded by kit::formEncode and announced by kFormHeaders, so
// names in Chinese can be passed as plain text.
HttpResult postMap(const QString& service, const Value& params)
{
    return request("POST", QStringLiteral("map/") + service, kit::formEncode(params), kFormHeaders);
}

}  // namespace

TEST(MapRoutes, ReverseGeocodingNamesTheSeededCityAndDistrict)
{
    // Names are char16_t literals, which QString::fromUtf16 turns into QStrings at the comparison.
    // Each row gives one point and the place it must resolve to.
    struct Case {
        double lat, lng;
        const char16_t* city;
        const char16_t* province;
        const char16_t* district;  // nullptr: any
    };
    const Case cases[] = {
        {30.657, 104.066, u"成都市", u"四川省", nullptr},  // the city centre, between several districts
        {30.6421, 104.0431, u"成都市", u"四川省", u"武侯区"},
        {39.9593, 116.2981, u"北京市", u"北京市", u"海淀区"},  // a municipality is its own province
        {29.5630, 106.5516, u"重庆市", u"重庆市", nullptr},
        {22.5330, 113.9304, u"深圳市", u"广东省", u"南山区"},
        {31.1426, 104.4169, u"德阳市", u"四川省", u"旌阳区"},  // listed but not served
    };
    for (const Case& c : cases) {
        // Ten significant digits write each coordinate of the table in full, for example 104.0431
        // as "104.0431" and 29.5630 as "29.563". The reply can therefore be held against the
        // original double further down.
        const QString lat = QString::number(c.lat, 'g', 10);
        const QString lng = QString::number(c.lng, 'g', 10);
        const QString where = lat + u',' + lng;
        // GET with a query and POST with a form body answer alike.
        const HttpResult byGet =
            getMap(QStringLiteral("reversegeocode"), QStringLiteral("lat=%1&lng=%2").arg(lat, lng));
        // The same two strings go into both requests, so a difference between the replies can't
        // come from how the numbers were written.
        const HttpResult byPost =
            postMap(QStringLiteral("reversegeocode"), Value::dictionary({{"lat", lat}, {"lng", lng}}));
        // An ASSERT ends the whole test, not just this case. It is used where later lines would
        // read a reply that isn't there; the EXPECTs let the remaining cases run.
        ASSERT_EQ(byGet.status, 200) << where.toStdString();
        EXPECT_EQ(byGet.contentType, "application/json; charset=utf-8");
        EXPECT_EQ(byGet.json(), byPost.json()) << where.toStdString();

        const Value reply = byGet.json();
        EXPECT_EQ(reply["status"], Value(0));
        ASSERT_EQ(reply["results"].count(), 1) << where.toStdString();
        const Value place = reply["results"].at(0);
        EXPECT_EQ(place["city"].toString(), QString::fromUtf16(c.city)) << where.toStdString();
        EXPECT_EQ(place["province"].toString(), QString::fromUtf16(c.province)) << where.toStdString();
        // Even where the table accepts any district, one must be named. The city centre of 成都 lies
        // between several, and the answer still has to pick one.
        EXPECT_FALSE(place["district"].toString().isEmpty()) << where.toStdString();
        if (c.district) {
            EXPECT_EQ(place["district"].toString(), QString::fromUtf16(c.district)) << where.toStdString();
        }
        EXPECT_EQ(place["country"].toString(), u"中国");
        EXPECT_EQ(place["country_code"].toString(), u"CN");
        // The location is the point that was asked about, not the centre of the district found, so
        // it must equal the input.
        EXPECT_DOUBLE_EQ(place["location"]["lat"].doubleValue(), c.lat);
        EXPECT_DOUBLE_EQ(place["location"]["lng"].doubleValue(), c.lng);
        const QString address = place["formatted_address"].toString();
        EXPECT_TRUE(address.contains(QString::fromUtf16(c.city))) << address.toStdString();
        // The city's name may stand in the address only once. For 北京市 the province has the same
        // name, so simply joining province, city and district would write it twice.
        EXPECT_EQ(address.count(QString::fromUtf16(c.city)), 1) << address.toStdString();
    }
}

// Nothing found is a successful answer: HTTP 200, status 0 and an empty results list. A caller
// tells it from a refusal by the status and from a hit by the length of the list.
TEST(MapRoutes, FarFromEverySeededPlaceTheAnswerIsEmpty)
{
    const std::pair<double, double> points[] = {
        {0, 0},  // where a fix that never happened points
        {20.0, 125.0},  // the Philippine Sea
        {29.65, 91.13},  // Lhasa: a real city, but not a seeded one
        {-33.87, 151.21},
    };
    for (const auto& [lat, lng] : points) {
        const HttpResult answer =
            postMap(QStringLiteral("reversegeocode"), Value::dictionary({{"lat", lat}, {"lng", lng}}));
        EXPECT_EQ(answer.status, 200) << lat << "," << lng;
        EXPECT_EQ(answer.json(), Value::dictionary({{"status", 0}, {"results", Value::array()}})) << lat << "," << lng;
    }
}

// Each name is geocoded, the first result is compared with the table, and its location is then
// sent to reverse geocoding, which must name the same place. This ties the two services together,
// so moving a seeded centre into another district's reach would fail here.
TEST(MapRoutes, GeocodingFindsDistrictsAndCitiesByName)
{
    struct Case {
        const char16_t* address;
        const char16_t* city;  // nullptr: nothing found
        const char16_t* district;  // nullptr: the city itself
    };
    const Case cases[] = {
        {u"四川省成都市锦江区红星路二段", u"成都市", u"锦江区"},
        {u"锦江", u"成都市", u"锦江区"},  // a district's name without "区"
        {u"北京朝阳区建国路", u"北京市", u"朝阳区"},
        {u"成都", u"成都市", nullptr},
        {u"上海市浦东新区", u"上海市", u"浦东新区"},
        {u"火星基地", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const QString address = QString::fromUtf16(c.address);
        const Value reply = postMap(QStringLiteral("geocode"), Value::dictionary({{"address", address}})).json();
        // The status is 0 for an unknown name too, so this check comes before the split between
        // found and not found.
        ASSERT_EQ(reply["status"], Value(0)) << address.toStdString();
        const Value results = reply["results"];
        if (!c.city) {
            EXPECT_EQ(results.count(), 0) << address.toStdString();
            continue;
        }
        // A name may match several places. Only the first result is checked, so the best match has
        // to lead the list.
        ASSERT_GE(results.count(), 1) << address.toStdString();
        const Value first = results.at(0);
        EXPECT_EQ(first["city"].toString(), QString::fromUtf16(c.city)) << address.toStdString();
        // When the city itself is meant, as with 成都, the district is expected to be empty. Qt
        // treats a null QString and an empty one as equal, so QString() covers both.
        EXPECT_EQ(first["district"].toString(), c.district ? QString::fromUtf16(c.district) : QString())
            << address.toStdString();
        // The place's centre, which reverse geocoding leads back to.
        const Value back = postMap(QStringLiteral("reversegeocode"), first["location"]).json();
        // The location object already has the keys lat and lng, which is why it could be posted as
        // the parameters without rebuilding it.
        ASSERT_EQ(back["results"].count(), 1) << address.toStdString();
        EXPECT_EQ(back["results"].at(0)["city"], first["city"]) << address.toStdString();
        // The district is compared only if geocoding named one. A city's centre lies near some
        // district, so the way back names a district that the first answer left empty, and
        // comparing the two would fail.
        if (c.district) {
            EXPECT_EQ(back["results"].at(0)["district"], first["district"]) << address.toStdString();
        }
    }
}

// Every refusal has the same shape: an HTTP error status together with a JSON object that has a
// non-zero status and a message. That holds for unknown services and methods as well as for bad
// parameters.
TEST(MapRoutes, RefusesWhatItCannotUse)
{
    // The body is raw bytes and the path may carry its own query, so a row can send input that
    // building it from a Value would not produce, such as "lat=&lng=104".
    struct Case {
        const char* what;
        QByteArray method;
        QString path;
        QByteArray body;
        int status;
    };
    const QString reverse = QStringLiteral("map/reversegeocode");
    // Several rows sit just past a limit. A page size of 51 is refused, for instance, while the
    // nearby tests below ask for 50 and are answered. 1e400 is well formed but larger than a
    // double can hold, and so is a run of 100000 nines. Each nearby or route row aims at one fault
    // and keeps the rest of its input usable, so that the refusal has a single cause.
    const Case cases[] = {
        {"no parameters", "POST", reverse, "", 400},
        {"no lng", "POST", reverse, "lat=30.6", 400},
        {"empty lat", "POST", reverse, "lat=&lng=104", 400},
        {"text", "POST", reverse, "lat=abc&lng=104", 400},
        {"NaN", "POST", reverse, "lat=NaN&lng=104", 400},
        {"infinity", "POST", reverse, "lat=30&lng=inf", 400},
        {"overflow", "POST", reverse, "lat=1e400&lng=104", 400},
        {"latitude past the pole", "POST", reverse, "lat=90.5&lng=104", 400},
        {"longitude past the date line", "POST", reverse, "lat=30&lng=-180.01", 400},
        {"a list", "POST", reverse, "lat[]=30&lng=104", 400},
        {"a huge text", "POST", reverse, "lat=" + QByteArray(100000, '9') + "&lng=104", 400},
        {"no address", "POST", QStringLiteral("map/geocode"), "city=cd", 400},
        {"a blank address", "GET", QStringLiteral("map/geocode?address=%20%20"), "", 400},
        {"a long address", "POST", QStringLiteral("map/geocode"), "address=" + QByteArray(201, 'a'), 400},
        {"another method", "DELETE", reverse, "", 405},
        {"an unknown service", "GET", QStringLiteral("map/teleport?from=a"), "", 404},
        {"nearby without a keyword", "POST", QStringLiteral("map/nearby"), "lat=30.6&lng=104", 400},
        {"nearby of an unknown category", "POST", QStringLiteral("map/nearby"), "lat=30.6&lng=104&category=zoo", 400},
        {"nearby without a point", "POST", QStringLiteral("map/nearby"), "keyword=%E5%8C%BB%E9%99%A2", 400},
        {"nearby with a radius of 0", "POST", QStringLiteral("map/nearby"), "lat=30.6&lng=104&category=bank&radius=0",
         400},
        {"nearby past the largest radius", "POST", QStringLiteral("map/nearby"),
         "lat=30.6&lng=104&category=bank&radius=50001", 400},
        {"nearby with a page of 0", "POST", QStringLiteral("map/nearby"), "lat=30.6&lng=104&category=bank&page=0", 400},
        {"nearby with a text page size", "POST", QStringLiteral("map/nearby"),
         "lat=30.6&lng=104&category=bank&pagesize=ten", 400},
        {"nearby with pages too large", "POST", QStringLiteral("map/nearby"),
         "lat=30.6&lng=104&category=bank&pagesize=51", 400},
        {"a long keyword", "POST", QStringLiteral("map/nearby"), "lat=30.6&lng=104&keyword=" + QByteArray(51, 'a'),
         400},
        {"a route without an end", "POST", QStringLiteral("map/route"), "origin=30.6,104", 400},
        {"a route from one number", "POST", QStringLiteral("map/route"), "origin=30.6&destination=30.6,104", 400},
        {"a route from three numbers", "POST", QStringLiteral("map/route"), "origin=30.6,104,1&destination=30.6,104",
         400},
        {"a route past the pole", "GET", QStringLiteral("map/route?origin=91,104&destination=30.6,104"), "", 400},
        {"a route to NaN", "GET", QStringLiteral("map/route?origin=30.6,104&destination=nan,104"), "", 400},
    };
    for (const Case& c : cases) {
        // All rows share one call, so the form headers also go out with GET and DELETE, whose
        // bodies are empty.
        const HttpResult answer = request(c.method, c.path, c.body, kFormHeaders);
        EXPECT_EQ(answer.status, c.status) << c.what;
        const Value reply = answer.json();
        EXPECT_TRUE(reply.isDictionary()) << c.what;
        EXPECT_NE(reply["status"], Value(0)) << c.what;
        EXPECT_FALSE(reply["message"].toString().isEmpty()) << c.what;
    }
    // Refusals change nothing: the service goes on answering.
    EXPECT_EQ(postMap(QStringLiteral("reversegeocode"), Value::dictionary({{"lat", 30.657}, {"lng", 104.066}}))
                  .json()["results"]
                  .count(),
              1);
}

namespace {

// The place list of a nearby search, with the answer's totals.
Value nearbyAnswer(const Value& params)
{
    const HttpResult answer = postMap(QStringLiteral("nearby"), params);
    // This has to be an EXPECT: a gtest ASSERT returns without a value and doesn't compile in a
    // function that returns one. The body is printed because it holds the reason when a search is
    // refused.
    EXPECT_EQ(answer.status, 200) << answer.body.toStdString();
    return answer.json();
}

}  // namespace

// The point comes from a listed project, so the test needs no fixed coordinates. Around it the
// test searches by category word, then walks through the pages of one category, then searches by a
// place's name, and last looks where nothing is seeded.
TEST(MapRoutes, NearbySearchFindsEachCategoryNearestFirstWithinTheRadius)
{
    // Around a seeded project in 成都's 武侯区, every category the screens ask for by its word.
    struct Case {
        // Several words may lead to one category: 地铁 and 交通 both have to give metro.
        const char16_t* keyword;
        const char* category;
    };
    const Case cases[] = {
        {u"地铁", "metro"},      {u"交通", "metro"}, {u"学校", "school"}, {u"医院", "hospital"},      {u"银行", "bank"},
        {u"餐饮", "restaurant"}, {u"超市", "shop"},  {u"公园", "park"},   {u"娱乐", "entertainment"},
    };
    // One project is enough, so the list is asked for a single entry, whose hid then opens the
    // detail that holds the coordinate.
    const Value project =
        api(QStringLiteral("newhouse/list"),
            Value::dictionary({{"htype", 1}, {"currentpage", 1}, {"pagesize", 1}, {"i", 1}}))["data"]["list"]
            .at(0);
    // The coordinate text is written longitude first, "lng,lat". The route service takes latitude
    // first, so the two orders must not be mixed up.
    const QStringList point =
        api(QStringLiteral("newhouse/show"),
            Value::dictionary({{"hid", project["hid"]}, {"htype", 1}, {"i", 1}}))["data"]["coordinate"]
            .toString()
            .split(u',');
    ASSERT_EQ(point.size(), 2);
    const double lng = point[0].toDouble();
    const double lat = point[1].toDouble();
    for (const Case& c : cases) {
        const QString keyword = QString::fromUtf16(c.keyword);
        const Value reply = nearbyAnswer(
            Value::dictionary({{"lat", lat}, {"lng", lng}, {"keyword", keyword}, {"radius", 3000}, {"pagesize", 50}}));
        EXPECT_EQ(reply["status"], Value(0));
        const Value places = reply["results"];
        ASSERT_GT(places.count(), 0) << c.category;
        // The total counts every match, while the list stops at the page size. A total of 73 must
        // come with 50 places, a total of 12 with 12.
        EXPECT_EQ(std::min<qint64>(reply["total"].integerValue(), 50), places.count()) << c.category;
        // Distances are never negative, so starting at 0 lets the first place pass the order
        // check.
        double last = 0;
        for (const Value& place : places.elements()) {
            EXPECT_EQ(place["category"].toString(), QString::fromLatin1(c.category));
            EXPECT_FALSE(place["name"].toString().isEmpty());
            EXPECT_FALSE(place["address"].toString().isEmpty());
            // The distance is worked out again from the returned coordinates, in metres, so the
            // radius, the stated distance and the order are all checked against the place's own
            // location.
            const double meters = MapRoutes::distanceKm(lat, lng, place["location"]["lat"].doubleValue(),
                                                        place["location"]["lng"].doubleValue()) *
                1000;
            EXPECT_LE(meters, 3000.5) << c.category;
            EXPECT_NEAR(place["distance"].doubleValue(), meters, 1.0);
            // Places at equal distance may come in either order; the tiny allowance only absorbs
            // floating-point noise.
            EXPECT_GE(meters, last - 1e-6) << c.category;
            last = meters;
        }
    }

    // Pages follow one another without a gap or a repeat, and a page past the end is empty.
    const Value all = nearbyAnswer(Value::dictionary(
        {{"lat", lat}, {"lng", lng}, {"category", "restaurant"}, {"radius", 5000}, {"pagesize", 50}}));
    const qint64 total = all["total"].integerValue();
    // More than four matches guarantee at least two pages of four, without which the paging check
    // would prove little.
    ASSERT_GT(total, 4);
    QStringList paged;
    // (total + 3) / 4 rounds up to the number of pages, and the extra 1 asks for one page past the
    // end. With a total of 10 that is 13 / 4 = 3 pages, so the loop runs to page 4, which must add
    // nothing.
    for (int page = 1; page <= (total + 3) / 4 + 1; ++page) {
        const Value reply = nearbyAnswer(Value::dictionary({{"lat", lat},
                                                            {"lng", lng},
                                                            {"category", "restaurant"},
                                                            {"radius", 5000},
                                                            {"page", page},
                                                            {"pagesize", 4}}));
        // The total must stay the same on every page, including the one past the end, since
        // callers work out the number of pages from it.
        EXPECT_EQ(reply["total"].integerValue(), total);
        for (const Value& place : reply["results"].elements())
            paged << place["uid"].toString();
    }
    QStringList whole;
    for (const Value& place : all["results"].elements())
        whole << place["uid"].toString();
    // A gap would make the count too small and a repeat too large. One of each could cancel out,
    // which the comparison of order below catches for the first 50.
    EXPECT_EQ(paged.size(), total);
    // The single large page holds at most 50 places, so only that many of the paged uids are
    // compared: with a total of 60, the first 50.
    EXPECT_EQ(paged.mid(0, whole.size()), whole);

    // A name: a keyword that is no category finds places named so, and markup in it is only text.
    const Value byName = nearbyAnswer(Value::dictionary(
        {{"lat", lat}, {"lng", lng}, {"keyword", all["results"].at(0)["name"].toString()}, {"radius", 5000}}));
    // The name was taken from a place found around the same point and within the same 5000 metres,
    // so at least that place must come back.
    ASSERT_GT(byName["results"].count(), 0);
    // Read as part of an SQL query, the percent sign and the quote could match many places. As
    // plain text they occur in no name, so the total is 0.
    EXPECT_EQ(nearbyAnswer(Value::dictionary({{"lat", lat}, {"lng", lng}, {"keyword", "%' OR 1=1 --"}}))["total"],
              Value(0));
    // Out at sea nothing is near.
    EXPECT_EQ(
        nearbyAnswer(Value::dictionary({{"lat", 10.0}, {"lng", 150.0}, {"keyword", QStringLiteral("医院")}}))["total"],
        Value(0));
}

// The route is checked from the inside out: the steps must join up, their sums must match the
// route's totals, and the drawn line must be as long as the stated distance.
TEST(MapRoutes, DrivingRouteFollowsTheRoadsFromStartToEnd)
{
    const double fromLat = 30.6421;
    const double fromLng = 104.0431;
    const double toLat = 30.660;
    const double toLng = 104.100;
    // Fixed notation with six decimals keeps a point to roughly a tenth of a metre, well inside
    // the one metre that the end checks allow.
    auto text = [](double degrees) { return QString::number(degrees, 'f', 6); };
    const HttpResult answer = request("GET",
                                      QStringLiteral("map/route?origin=%1,%2&destination=%3,%4")
                                          .arg(text(fromLat), text(fromLng), text(toLat), text(toLng)));
    ASSERT_EQ(answer.status, 200);
    const Value reply = answer.json();
    EXPECT_EQ(reply["status"], Value(0));
    ASSERT_EQ(reply["routes"].count(), 1);
    const Value route = reply["routes"].at(0);
    const Value steps = route["steps"];
    // At least two steps are needed for the check that neighbouring steps meet to run at all.
    ASSERT_GT(steps.count(), 1);

    // The line starts at the start and ends at the end; each step starts where the last ended.
    const Value line = route["polyline"];
    // distanceKm answers in kilometres, so 0.001 means within one metre.
    auto near = [](const Value& point, double lat, double lng) {
        return MapRoutes::distanceKm(point["lat"].doubleValue(), point["lng"].doubleValue(), lat, lng) < 0.001;
    };
    EXPECT_TRUE(near(line.at(0), fromLat, fromLng));
    EXPECT_TRUE(near(line.at(line.count() - 1), toLat, toLng));
    qint64 meters = 0;
    qint64 seconds = 0;
    // The drawn length adds up in kilometres, unlike the metres summed above, and is multiplied by
    // 1000 when compared.
    double drawn = 0;
    for (int i = 0; i < steps.count(); ++i) {
        const Value step = steps.at(i);
        meters += step["distance"].integerValue();
        seconds += step["duration"].integerValue();
        // The instruction carries bold markup for display, while entrance_instruction has to be
        // plain text without any tag.
        EXPECT_TRUE(step["instruction"].toString().contains(QStringLiteral("<b>"))) << i;
        EXPECT_FALSE(step["entrance_instruction"].toString().contains(u'<')) << i;
        EXPECT_GE(step["direction"].integerValue(), 0);
        EXPECT_LT(step["direction"].integerValue(), 12);
        const Value path = step["path"];
        // A step needs two points to have a length, and the checks below read its first and last
        // point.
        ASSERT_GE(path.count(), 2);
        for (int k = 1; k < path.count(); ++k)
            drawn += MapRoutes::distanceKm(path.at(k - 1)["lat"].doubleValue(), path.at(k - 1)["lng"].doubleValue(),
                                           path.at(k)["lat"].doubleValue(), path.at(k)["lng"].doubleValue());
        // The joint is compared for exact equality, not nearness: both steps must hold the same
        // point. A gap here would also be missing from the drawn length, which is summed within
        // steps only.
        if (i > 0) {
            EXPECT_EQ(path.at(0), steps.at(i - 1)["path"].at(steps.at(i - 1)["path"].count() - 1));
        }
    }
    EXPECT_TRUE(steps.at(steps.count() - 1)["instruction"].toString().endsWith(QStringLiteral("到达终点")));
    // The steps are summed as whole metres, so each may be off by a rounding. The allowance is one
    // metre per step, so 12 steps may differ from the route's distance by 12 metres; the seconds
    // below follow the same rule.
    EXPECT_NEAR(static_cast<double>(meters), route["distance"].doubleValue(), steps.count());
    EXPECT_NEAR(static_cast<double>(seconds), route["duration"].doubleValue(), steps.count());
    // The flat geometry of the roads against the great circle: within half a percent.
    EXPECT_NEAR(drawn * 1000, route["distance"].doubleValue(), route["distance"].doubleValue() * 0.005);
    // By road is never shorter than the straight line.
    EXPECT_GE(route["distance"].doubleValue(), MapRoutes::distanceKm(fromLat, fromLng, toLat, toLng) * 1000);

    // Far from every seeded city's roads there is no route, and no failure.
    const Value none = request("GET", QStringLiteral("map/route?origin=10,150&destination=10.1,150.1")).json();
    // As with reverse geocoding, no result is reported as status 0 with an empty list.
    EXPECT_EQ(none["status"], Value(0));
    EXPECT_EQ(none["routes"].count(), 0);
}

// For up to eight listed projects, the metro sentence in the detail is taken apart and compared
// with a nearby search around the same coordinate. A change to the sentence's wording or to the
// search's order breaks this test.
TEST(MapRoutes, AProjectsWayToTheMetroIsTheNearestStationItsMapShows)
{
    // What the project page, its facts and its surroundings say of the metro is one station.
    const Value list =
        api(QStringLiteral("newhouse/list"),
            Value::dictionary({{"htype", 1}, {"currentpage", 1}, {"pagesize", 8}, {"i", 1}}))["data"]["list"];
    ASSERT_GT(list.count(), 0);
    for (const Value& project : list.elements()) {
        // The hid is added to every failure message within this round, so the project at fault can
        // be found.
        SCOPED_TRACE(project["hid"].toString().toStdString());
        const Value detail = api(QStringLiteral("newhouse/show"),
                                 Value::dictionary({{"hid", project["hid"]}, {"htype", 1}, {"i", 1}}))["data"];
        const QStringList point = detail["coordinate"].toString().split(u',');
        ASSERT_EQ(point.size(), 2);
        // Results come nearest first, so a page of one gives the nearest station. The wide radius
        // of 30 km is there to reach one for projects far out of the centre.
        const Value nearest = nearbyAnswer(Value::dictionary({{"lat", point[1].toDouble()},
                                                              {"lng", point[0].toDouble()},
                                                              {"keyword", QStringLiteral("地铁")},
                                                              {"radius", 30000},
                                                              {"pagesize", 1}}))["results"]
                                  .at(0);
        ASSERT_TRUE(nearest.isDictionary());
        const QString traffic = detail["traffic"].toString();
        // The sentence writes the station as its address directly followed by its name, with
        // nothing in between.
        const QString station = nearest["address"].toString() + nearest["name"].toString();
        ASSERT_TRUE(traffic.startsWith(QStringLiteral("距") + station + QStringLiteral("约"))) << traffic.toStdString();
        // The 2 stands for 距 and 约, one UTF-16 unit each. With a station text of 8 units the
        // digits start at index 10; for "350米" the 米 is then at 13, and the 3 units between are
        // read as 350. Searching from this index skips any 米 within the station's own name.
        const qsizetype from = 2 + station.size();
        const int metres = traffic.mid(from, traffic.indexOf(u'米', from) - from).toInt();
        // The sentence and the search may round the same distance differently, so one metre of
        // difference is accepted.
        EXPECT_NEAR(metres, nearest["distance"].integerValue(), 1) << traffic.toStdString();
    }
}
