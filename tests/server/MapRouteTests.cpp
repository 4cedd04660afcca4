// The map service under map/: reverse geocoding to the seeded cities and districts, geocoding of
// place names, and the refusal of what it cannot use.
#include "ServerTestSupport.h"

#include "kit/net/FormEncoding.h"

#include <gtest/gtest.h>

using kit::Value;
using namespace servertest;

namespace {

const Headers kForm{{"Content-Type", "application/x-www-form-urlencoded; charset=utf-8"}};

HttpResult getMap(const QString& service, const QString& query)
{
    return request("GET", QStringLiteral("map/") + service + u'?' + query);
}

HttpResult postMap(const QString& service, const Value& params)
{
    return request("POST", QStringLiteral("map/") + service, kit::formEncode(params), kForm);
}

}  // namespace

TEST(MapRoutes, ReverseGeocodingNamesTheSeededCityAndDistrict)
{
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
        const QString lat = QString::number(c.lat, 'g', 10);
        const QString lng = QString::number(c.lng, 'g', 10);
        const QString where = lat + u',' + lng;
        // GET with a query and POST with a form body answer alike.
        const HttpResult byGet =
            getMap(QStringLiteral("reversegeocode"), QStringLiteral("lat=%1&lng=%2").arg(lat, lng));
        const HttpResult byPost =
            postMap(QStringLiteral("reversegeocode"), Value::dictionary({{"lat", lat}, {"lng", lng}}));
        ASSERT_EQ(byGet.status, 200) << where.toStdString();
        EXPECT_EQ(byGet.contentType, "application/json; charset=utf-8");
        EXPECT_EQ(byGet.json(), byPost.json()) << where.toStdString();

        const Value reply = byGet.json();
        EXPECT_EQ(reply["status"], Value(0));
        ASSERT_EQ(reply["results"].count(), 1) << where.toStdString();
        const Value place = reply["results"].at(0);
        EXPECT_EQ(place["city"].toString(), QString::fromUtf16(c.city)) << where.toStdString();
        EXPECT_EQ(place["province"].toString(), QString::fromUtf16(c.province)) << where.toStdString();
        EXPECT_FALSE(place["district"].toString().isEmpty()) << where.toStdString();
        if (c.district) {
            EXPECT_EQ(place["district"].toString(), QString::fromUtf16(c.district)) << where.toStdString();
        }
        EXPECT_EQ(place["country"].toString(), u"中国");
        EXPECT_EQ(place["country_code"].toString(), u"CN");
        EXPECT_DOUBLE_EQ(place["location"]["lat"].doubleValue(), c.lat);
        EXPECT_DOUBLE_EQ(place["location"]["lng"].doubleValue(), c.lng);
        const QString address = place["formatted_address"].toString();
        EXPECT_TRUE(address.contains(QString::fromUtf16(c.city))) << address.toStdString();
        EXPECT_EQ(address.count(QString::fromUtf16(c.city)), 1) << address.toStdString();
    }
}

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
        ASSERT_EQ(reply["status"], Value(0)) << address.toStdString();
        const Value results = reply["results"];
        if (!c.city) {
            EXPECT_EQ(results.count(), 0) << address.toStdString();
            continue;
        }
        ASSERT_GE(results.count(), 1) << address.toStdString();
        const Value first = results.at(0);
        EXPECT_EQ(first["city"].toString(), QString::fromUtf16(c.city)) << address.toStdString();
        EXPECT_EQ(first["district"].toString(), c.district ? QString::fromUtf16(c.district) : QString())
            << address.toStdString();
        // The place's centre, which reverse geocoding leads back to.
        const Value back = postMap(QStringLiteral("reversegeocode"), first["location"]).json();
        ASSERT_EQ(back["results"].count(), 1) << address.toStdString();
        EXPECT_EQ(back["results"].at(0)["city"], first["city"]) << address.toStdString();
        if (c.district) {
            EXPECT_EQ(back["results"].at(0)["district"], first["district"]) << address.toStdString();
        }
    }
}

TEST(MapRoutes, RefusesWhatItCannotUse)
{
    struct Case {
        const char* what;
        QByteArray method;
        QString path;
        QByteArray body;
        int status;
    };
    const QString reverse = QStringLiteral("map/reversegeocode");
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
        {"an unknown service", "GET", QStringLiteral("map/route?from=a"), "", 404},
    };
    for (const Case& c : cases) {
        const HttpResult answer = request(c.method, c.path, c.body, kForm);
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
