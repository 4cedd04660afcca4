// "newhouse/contrast/show" against the shared server: every field the comparison reads, and the
// seeded projects that try its edges (awkward names, no ratings, no price, no price history).
#include "ServerTestSupport.h"

#include "server/data/ComparisonSeed.h"
#include "server/data/ProjectWords.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using kit::Value;
using namespace servertest;
using namespace quvan::server;

namespace {

// Takes the hid as a Value, so a literal such as "1001" and a hid read from a list row go into the
// request alike. The whole reply comes back: a caller checks "result" or steps into "data" itself.
// The htype "1" sent here is the one allResidential() lists with, so the hids of those rows can be
// passed straight in.
Value comparison(const Value& hid)
{
    return api(QStringLiteral("newhouse/contrast/show"), Value::dictionary({{"hid", hid}, {"htype", "1"}}));
}

// The residential rows of every served city.
Value allResidential()
{
    Value rows = Value::array();
    for (const Value& site : api(QStringLiteral("app/website/list"))["data"].elements()) {
        // One request is made for each city, asking for up to 200 rows. The edge projects are
        // found by searching these rows, so the page has to be large enough to hold a city's whole
        // list.
        const Value list =
            api(QStringLiteral("newhouse/list"),
                Value::dictionary(
                    {{"htype", "1"}, {"websitecode", site["websitecode"]}, {"currentpage", 1}, {"pagesize", 200}}));
        for (const Value& row : list["data"]["list"].elements())
            rows.append(row);
    }
    return rows;
}

}  // namespace

TEST(ComparisonRoute, CarriesEveryFieldTheComparisonReads)
{
    const Value reply = comparison("1001");
    // Fatal, because the checks below would only repeat the same failure; the reply is printed to
    // show the refusal.
    ASSERT_TRUE(reply["result"].boolValue()) << reply.toJson().constData();
    const Value data = reply["data"];
    EXPECT_FALSE(data["name"].toString().isEmpty());
    // The key is spelled "iamge" in the reply, as "buidingtype" and "builtupbrea" are below. The
    // spellings belong to the interface: a corrected one here would look up a key that is not
    // there.
    EXPECT_TRUE(data["iamge"].toString().startsWith("/upload/"));
    const std::pair<const char*, std::vector<const char*>> objects[] = {
        {"general",
         {"companyname", "buidingtype", "feature", "propertyright", "volumerate", "greenrate", "householdnumber"}},
        {"price", {"averageprice", "propertycharges", "favourable", "pricetrends"}},
        {"progress", {"construction", "completion", "opening", "occupancy"}},
        {"periphery", {"areaname", "address", "hospital", "school", "bus", "subway", "bank", "supermarkets"}},
        {"score", {"number"}},
    };
    for (const auto& [object, keys] : objects) {
        // Only the presence of a key is checked, so a field that is present but empty still
        // passes.
        for (const char* key : keys)
            EXPECT_TRUE(data[object].contains(QString::fromLatin1(key))) << object << "." << key;
    }
    const Value trends = data["price"]["pricetrends"];
    // Fatal, since the first entry is read next. A month such as "2024-05" is 4 + 1 + 2 = 7
    // characters, which is what the size check below counts.
    ASSERT_EQ(trends.count(), 6) << "half a year";
    EXPECT_TRUE(trends.at(0)["price"].isNumber());
    EXPECT_EQ(trends.at(0)["time"].toString().size(), 7) << "yyyy-MM";
    ASSERT_GT(data["apartment"].count(), 0);
    // Flats come in groups, each with its own "data" list; the first flat of the first group
    // stands for the rest.
    const Value unit = data["apartment"].at(0)["data"].at(0);
    for (const char* key : {"name", "img", "totalprice", "builtupbrea", "giftarea", "roomsize"})
        EXPECT_TRUE(unit.contains(QString::fromLatin1(key))) << key;
}

TEST(ComparisonRoute, SeededEdgesOfTheComparison)
{
    // Both stay absent until a row's name ends with the seeded suffix, so the two assertions after
    // the loop fail if the seed lacks such a project. When several names match, the last one is
    // kept.
    Value quoted, markup;
    for (const Value& row : allResidential().elements()) {
        const QString name = row["name"].toString();
        if (name.endsWith(QString::fromUtf8(ComparisonSeed::kQuotedSuffix)))
            quoted = row;
        if (name.endsWith(QString::fromUtf8(ComparisonSeed::kMarkupSuffix)))
            markup = row;
    }
    ASSERT_TRUE(quoted.isDictionary());
    ASSERT_TRUE(markup.isDictionary());

    const Value first = comparison(quoted["hid"])["data"];
    // The list and the comparison must give the same text, so quotes or markup escaped by just one
    // of them would show up here.
    EXPECT_EQ(first["name"], quoted["name"]) << "names travel unchanged";
    EXPECT_EQ(first["price"]["pricetrends"].count(), 6);

    const Value second = comparison(markup["hid"])["data"];
    EXPECT_EQ(second["name"], markup["name"]);
    // Comparing the whole dictionary also fails on an additional key, and it demands the number 0
    // rather than null or a missing field.
    EXPECT_EQ(second["score"], Value::dictionary({{"number", 0}})) << "nobody rated it";
    EXPECT_EQ(second["price"]["averageprice"].toString(), "0") << "no price yet";
    // With no history the reply still holds an empty list, so a reader can loop over it without
    // checking for null.
    EXPECT_EQ(second["price"]["pricetrends"], Value::array());
    for (const Value& group : second["apartment"].elements())
        EXPECT_EQ(group["data"].at(0)["totalprice"].integerValue(), 0);
}

// A project's surroundings belong to its own city: a project in 上海 lies near 上海's hospitals,
// banks and supermarkets, never near 成都's. Its pre-sale licence is a scan the server serves.
TEST(ComparisonRoute, SurroundingsAreOfTheProjectsOwnCityAndTheLicenceIsAScan)
{
    struct City {
        const char* code;
        const char* name;
    };
    const City cities[] = {{"cd", "成都"}, {"sh", "上海"}, {"wh", "武汉"}};
    // The words only one of the cities has.
    const auto particular = [](const City& city) {
        const QString code = QString::fromLatin1(city.code);
        const QString name = QString::fromUtf8(city.name);
        QStringList words{name};
        // The first three hospitals, the banks before the last and the first four supermarkets are
        // left out, because a word that cities share would be counted as foreign in the loop
        // below.
        words << ProjectWords::hospitals(code, name).mid(3) << ProjectWords::banks(code).last()
              << ProjectWords::supermarkets(code).mid(4);
        return words;
    };
    for (const City& city : cities) {
        SCOPED_TRACE(city.code);
        const QString code = QString::fromLatin1(city.code);
        const QString name = QString::fromUtf8(city.name);
        QStringList foreign;
        for (const City& other : cities) {
            // Compares addresses, which works because both loop variables are references into the
            // same array. With copies, a city's own words would land among the foreign ones. For
            // "cd" the list ends up with the words of 上海 and 武汉.
            if (&other != &city)
                foreign << particular(other);
        }
        const Value list = api(QStringLiteral("newhouse/list"),
                               Value::dictionary({{"htype", "1"}, {"websitecode", code}, {"pagesize", 8}}));
        ASSERT_EQ(list["data"]["list"].count(), 8);
        for (const Value& row : list["data"]["list"].elements()) {
            SCOPED_TRACE(row["hid"].toString().toStdString());
            const Value periphery = comparison(row["hid"])["data"]["periphery"];
            // Keeps the text before the first full-width bracket: "A（B）" gives "A", and a value
            // without a bracket stays whole.
            const QString hospital = periphery["hospital"].toString().section(QStringLiteral("（"), 0, 0);
            EXPECT_TRUE(ProjectWords::hospitals(code, name).contains(hospital)) << hospital.toStdString();
            // "A、B" is checked as "A" and "B". An empty field splits into one empty word, which is
            // looked up as well, so a missing bank does not slip through.
            for (const QString& bank : periphery["bank"].toString().split(QStringLiteral("、")))
                EXPECT_TRUE(ProjectWords::banks(code).contains(bank)) << bank.toStdString();
            for (const QString& market : periphery["supermarkets"].toString().split(QStringLiteral("、")))
                EXPECT_TRUE(ProjectWords::supermarkets(code).contains(market)) << market.toStdString();
            // Searching the serialized object covers the address, schools and bus lines too, for
            // which there is no word list to compare with.
            const QString text = QString::fromUtf8(periphery.toJson());
            for (const QString& word : foreign)
                EXPECT_FALSE(text.contains(word)) << word.toStdString();

            const QString licence = api(QStringLiteral("newhouse/baseinfo"),
                                        Value::dictionary({{"hid", row["hid"]}, {"htype", "1"}}))["data"]["prelicense"]
                                        .toString();
            ASSERT_TRUE(licence.startsWith(QStringLiteral("/upload/licence/"))) << licence.toStdString();
            // The leading slash is dropped because request() takes paths relative to the root:
            // "/upload/licence/a.jpg" is asked for as "upload/licence/a.jpg".
            const HttpResult scan = request("GET", licence.mid(1));
            EXPECT_EQ(scan.status, 200) << licence.toStdString();
            EXPECT_EQ(scan.contentType, "image/jpeg");
        }
    }
}
