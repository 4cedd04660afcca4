// The city list, districts and business circles, and the seed they come from.
#include "ServerTestSupport.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QSet>

#include <gtest/gtest.h>

using kit::Value;
using namespace servertest;

namespace {

// Hands back the whole reply, not just its data, because the callers also look at "result" and
// "message" when a key is refused.
Value districts(const Value& params)
{
    return api(QStringLiteral("app/cityarea/list"), params);
}

// Asks the district endpoint itself, so the circle test compares two endpoints with each other and
// needs no list of ids kept here. The reply's "result" is not checked, and the id goes out as a
// number, whereas the cases below send their keys as strings.
QSet<qint64> districtIdsOf(qint64 cityId)
{
    QSet<qint64> ids;
    const Value rows = districts(Value::dictionary({{QStringLiteral("cityid"), cityId}}))["data"];
    for (const Value& row : rows.elements())
        ids.insert(row["areaid"].integerValue());
    return ids;
}

// The rows the seed wrote, in key order, with the seeding moment taken out of times. The shared
// server's other tests add rows of their own (accounts, and messages dated after the seeding), in
// whatever order the tests run.
const char* const kSeedTables[] = {
    "SELECT * FROM cities ORDER BY areaid",
    "SELECT * FROM districts ORDER BY areaid",
    "SELECT * FROM business_circles ORDER BY id",
    // The seeded accounts, without their stored passwords, which have salts of their own in every seeding.
    // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one query, split over two lines
    "SELECT userid, username, tel, safepassword IS NOT NULL, nickname, headimg, sex, email, address, realname, "
    "idnumber, cashaccount, isadviser, invitees FROM users WHERE userid IN (10001, 10002, 10003, 10004) ORDER BY "
    "userid",
    "SELECT * FROM advisers ORDER BY id",
    // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one query, split over two lines
    "SELECT m.id, m.userid, m.type, m.title, m.content, m.created_at - s.seeded_at FROM housekeeper_messages m, "
    "seed_modules s WHERE s.name = 'housekeeper' AND m.created_at < s.seeded_at ORDER BY m.id",
};

}  // namespace

TEST(CityData, CityListHasTheServedCities)
{
    const Value reply = api(QStringLiteral("app/city/list"), Value::dictionary({{QStringLiteral("i"), 1}}));
    ASSERT_TRUE(reply["result"].boolValue());
    const Value cities = reply["data"];
    // An ASSERT, so a short list ends the test before any city is looked at.
    ASSERT_GE(cities.count(), 8);
    QSet<QString> siteCodes;
    bool chengdu = false;
    for (const Value& city : cities.elements()) {
        EXPECT_TRUE(city["areaid"].isInteger());
        EXPECT_TRUE(city["pid"].isInteger());
        EXPECT_FALSE(city["cityname"].toString().isEmpty());
        EXPECT_EQ(city["citysort"].toString().size(), 1);
        EXPECT_TRUE(city["citysort"].toString().at(0).isUpper());
        const QString code = city["websitecode"].toString();
        // A city may come without a site code. Empty codes are left out of the set, since two of
        // them would otherwise count as a duplicate.
        if (!code.isEmpty()) {
            EXPECT_FALSE(siteCodes.contains(code)) << qPrintable(code);
            siteCodes.insert(code);
        }
        // The flag is needed because the checks inside this branch would silently not run if the
        // city were absent from the list.
        if (city["cityname"].toString() == u"成都") {
            chengdu = true;
            EXPECT_EQ(code, u"cd");
            EXPECT_EQ(city["areaid"].integerValue(), 510100);
        }
    }
    EXPECT_TRUE(chengdu);
    // Stricter than the count at the top: that one also counts cities with an empty code, while
    // this needs eight different codes that are not empty.
    EXPECT_GE(siteCodes.size(), 8);
}

// Sends the same request with different keys and checks which city's districts come back, then
// checks that unknown keys are refused.
TEST(CityData, DistrictsFollowTheCityKey)
{
    struct Case {
        Value params;
        qint64 city;
        const char* oneDistrict;
    };
    // The cases fix an order of precedence. A filled "cityid" wins over "websitecode": 440300 sent
    // with "cd" gives 440300, not 510100. An empty one falls through, so "bj" gives 110100.
    // "cityid" also takes a site code ("sh" gives 310100) or a district's id, which leads to its
    // whole city: 510107 gives the districts of 510100. With no key at all, the answer is 510100.
    const Case cases[] = {
        {Value::dictionary(), 510100, "武侯区"},  // what the app sends today names no city
        {Value::dictionary(
             {{QStringLiteral("apptype"), QStringLiteral("2")}, {QStringLiteral("websitecode"), QStringLiteral("cd")}}),
         510100, "锦江区"},
        {Value::dictionary({{QStringLiteral("cityid"), QStringLiteral("110100")}}), 110100, "海淀区"},
        {Value::dictionary({{QStringLiteral("cityid"), QStringLiteral("440300")},
                            {QStringLiteral("websitecode"), QStringLiteral("cd")}}),
         440300, "南山区"},
        {Value::dictionary({{QStringLiteral("cityid"), QStringLiteral("sh")}}), 310100, "浦东新区"},
        {Value::dictionary({{QStringLiteral("cityid"), QStringLiteral("510107")}}), 510100,
         "青羊区"},  // a district's id
        {Value::dictionary(
             {{QStringLiteral("cityid"), QString()}, {QStringLiteral("websitecode"), QStringLiteral("bj")}}),
         110100, "朝阳区"},
    };
    for (const Case& c : cases) {
        const Value reply = districts(c.params);
        ASSERT_TRUE(reply["result"].boolValue()) << c.params.toJson().constData();
        QStringList names;
        for (const Value& row : reply["data"].elements()) {
            // Each row has to belong to the expected city, so a list that mixes in another city's
            // districts fails even when the named district is in it.
            EXPECT_EQ(row["cityid"].integerValue(), c.city) << c.params.toJson().constData();
            EXPECT_TRUE(row["areaid"].isInteger());
            names << row["aname"].toString();
        }
        EXPECT_TRUE(names.contains(QString::fromUtf8(c.oneDistrict))) << c.params.toJson().constData();
    }
    // A key that matches nothing must be refused with a message. Falling back to the default city,
    // as a request without a key does, would fail here.
    for (const char* unknown : {"999999", "zz", "-1"}) {
        const Value reply = districts(Value::dictionary({{QStringLiteral("cityid"), QString::fromLatin1(unknown)}}));
        EXPECT_FALSE(reply["result"].boolValue()) << unknown;
        EXPECT_FALSE(reply["message"].toString().isEmpty());
    }
}

// Checks circles through the district each one belongs to: a circle's "areaid" must be among the
// districts that the district endpoint gives for the expected city.
TEST(CityData, BusinessCirclesFollowTheAreaKey)
{
    const QSet<qint64> chengdu = districtIdsOf(510100);
    const QSet<qint64> beijing = districtIdsOf(110100);
    struct Case {
        Value params;
        QSet<qint64> districts;
        const char* oneCircle;
    };
    // Here "websitecode" carries area ids. A city's id covers all its districts, while a
    // district's id narrows the answer: 510107 allows circles of that one district only. "cityid"
    // is accepted as well, here with a site code.
    const Case cases[] = {
        {Value::dictionary(), chengdu, "春熙路"},
        {Value::dictionary({{QStringLiteral("websitecode"), QStringLiteral("510100")}}), chengdu, "建设路"},
        {Value::dictionary({{QStringLiteral("websitecode"), QStringLiteral("110100")}}), beijing, "中关村"},
        {Value::dictionary({{QStringLiteral("websitecode"), QStringLiteral("510107")}}), {510107}, "玉林"},
        {Value::dictionary({{QStringLiteral("cityid"), QStringLiteral("bj")}}), beijing, "国贸"},
    };
    for (const Case& c : cases) {
        const Value reply = api(QStringLiteral("app/business/list"), c.params);
        ASSERT_TRUE(reply["result"].boolValue()) << c.params.toJson().constData();
        ASSERT_GT(reply["data"].count(), 0);
        QSet<qint64> ids;
        QStringList names;
        for (const Value& row : reply["data"].elements()) {
            EXPECT_TRUE(c.districts.contains(row["areaid"].integerValue())) << row.toJson().constData();
            // A circle may appear only once in a reply, even when the request spans several
            // districts.
            EXPECT_FALSE(ids.contains(row["id"].integerValue()));
            ids.insert(row["id"].integerValue());
            names << row["name"].toString();
        }
        EXPECT_TRUE(names.contains(QString::fromUtf8(c.oneCircle))) << c.params.toJson().constData();
    }
    // As with districts, a key that matches no area is refused and does not get the default city's
    // circles.
    EXPECT_FALSE(api(QStringLiteral("app/business/list"),
                     Value::dictionary({{QStringLiteral("websitecode"), QStringLiteral("123")}}))["result"]
                     .boolValue());
}

// Compares the shared database with two others, query by query: the one at samePath must give
// identical rows, and the one at otherPath must differ somewhere.
TEST(CityData, SameSeedSameDataWhenSeededApart)
{
    // The shared server seeded its folder when the test binary started; two more are seeded apart.
    const QString shared = sharedDatabasePath();
    const QString samePath = route::seededApart().samePath;
    const QString otherPath = route::seededApart().otherPath;
    ASSERT_FALSE(samePath.isEmpty());
    bool anyDifference = false;
    for (const char* query : kSeedTables) {
        const QStringList rows = route::dump(shared, query);
        // Two empty dumps would compare equal, so without this check a query that finds no rows
        // would pass unnoticed.
        EXPECT_FALSE(rows.isEmpty()) << query;
        EXPECT_EQ(rows, route::dump(samePath, query)) << query;
        // One differing query is enough, since some tables may be alike under either seed. Once a
        // difference is found, the short circuit skips further dumps of the other database.
        anyDifference = anyDifference || rows != route::dump(otherPath, query);
    }
    EXPECT_TRUE(anyDifference) << "another seed should give other generated data";
}
