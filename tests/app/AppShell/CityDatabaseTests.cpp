/*
 * Checks the city database's stores against a real SQLite file: copying from the template,
 * lookups, whole-list replacement, rebuilding after damage, use from several threads and survival
 * of a killed writer. The fixture removes the file around each of its tests, so the first store
 * call brings it back from the template, and the stores meet only through that file and the write
 * queue named after it. Tests that need exact row counts therefore empty the template's rows
 * first. The crash tests run the writer at the end in a separate process, kill it, and then open
 * what it left on disk.
 */
#include "kit/foundation/SettingsFile.h"
#include "AppShell/Stores/BusinessDao.h"
#include "AppShell/Stores/CityDatabase.h"
#include "AppShell/Stores/WebsiteDao.h"
#include "AppShell/Stores/WebsitemanagementDao.h"
#include "AppShell/Stores/WebsitevestinDao.h"
#include "AppShell/Shell/ApiConfig.h"
#include "StoreTestSupport.h"
#include "kit/db/ObjectStore.h"
#include "kit/db/Sqlite.h"
#include "kit/db/WriteQueue.h"
#include "kit/foundation/Dispatch.h"
#include "kit/testing/Pump.h"
#include "kit/testing/ServerFixture.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <future>
#include <set>
#include <thread>

using kit::Value;

namespace {

// The sort letter is fixed and the parent id has a default, because most callers care only about
// id and name. The lookup test passes its own parent id to tell two cities of the same name apart.
Websitemanagement city(const QString& areaid, const QString& name, const QString& pid = QStringLiteral("510000"))
{
    return Websitemanagement::initWebsitemanagementWithAreaid(areaid, pid, name, QStringLiteral("C"));
}

// Districts and business circles share the city record type, so the middle argument changes its
// role: a district's city id, or a circle's own id while areaid holds its district. The sort text
// is deliberately a null QString, which the region read must turn into an empty one.
Websitemanagement district(const QString& areaid, const QString& cityid, const QString& name)
{
    return Websitemanagement::initWebsitemanagementWithAreaid(areaid, cityid, name, QString());
}

// Keeps the rows' order, so comparing the result with a list checks the sort order of a query as
// well as its content.
QStringList areaidsOf(const std::vector<Websitemanagement>& rows)
{
    QStringList ids;
    for (const auto& row : rows)
        ids << row.areaid;
    return ids;
}

// The cities the sample server serves (those with a site): 11 of its 13.
const QStringList kServedCities = {"510100", "110100", "310100", "440100", "440300", "500100",
                                   "330100", "420100", "610100", "320100", "510700"};

}  // namespace

class CityDatabaseTest : public ::testing::Test {
protected:
    // Removing the file here as well as in TearDown covers a previous run that ended before its
    // own cleanup. The stores are already constructed at this point, so they must not depend on a
    // file found at construction.
    void SetUp() override { removeDatabase(CityDatabase::path()); }
    void TearDown() override { removeDatabase(CityDatabase::path()); }
    WebsiteDao sites;
    WebsitevestinDao links;
    BusinessDao business;
    WebsitemanagementDao cities;
};

TEST_F(CityDatabaseTest, FirstUseCopiesTheTemplateAndNeverAgain)
{
    // Establishes the premise: with a file already in place, the reads below would not show that
    // the first use makes the copy.
    ASSERT_FALSE(QFile::exists(CityDatabase::path()));
    EXPECT_EQ(areaidsOf(cities.selectSitysWithSite()), kServedCities);
    ASSERT_TRUE(QFile::exists(CityDatabase::path()));
    EXPECT_EQ(areaidsOf(cities.selectHotSitysWithSite()),
              QStringList({"510100", "110100", "310100", "440100", "440300"}));
    EXPECT_EQ(cities.selectWebsitemanagementAll().size(), 13u);
    EXPECT_EQ(links.selectWebsitevestinAll().size(), 11u);
    const auto chengdu = sites.selectWebsiteWithAreaid("510100");
    ASSERT_TRUE(chengdu);
    EXPECT_EQ(chengdu->websitecode, "cd");
    EXPECT_EQ(chengdu->ishot, 1);

    // The copy is the app's own from now on: emptied, it stays empty.
    EXPECT_TRUE(sites.deleteWebsiteAll());
    EXPECT_TRUE(sites.selectWebsiteAll().empty());
    // The cities themselves were not deleted. The list goes empty because it holds only cities
    // that also have a row in the site table.
    EXPECT_TRUE(cities.selectSitysWithSite().empty());
}

TEST_F(CityDatabaseTest, TemplateServesTheCitiesOfTheSampleServer)
{
    // Guards against the bundled template and the server's list drifting apart. Both sides are
    // gathered into sets, so neither row order nor repeats matter, only which ids are present.
    const Value reply = kit::testing::SampleServer::shared().call(
        QStringLiteral("app/v1/app/city/list"), Value::dictionary({{"i", 123456}, {"k", ClientKey()}}));
    ASSERT_TRUE(reply["result"].boolValue()) << reply.description().toStdString();
    std::set<QString> served, hot;
    for (const Value& row : reply["data"].elements()) {
        // Having a site and being hot are judged separately: a row without a websitecode is left
        // out of served, yet would still enter hot if its flag were 1. Reading areaid through
        // description() lets a numeric id compare with the template's text.
        if (!row["websitecode"].toString().isEmpty())
            served.insert(row["areaid"].description());
        if (row["ishot"].intValue() == 1)
            hot.insert(row["areaid"].description());
    }
    std::set<QString> templateSites, templateHot;
    for (const Website& site : sites.selectWebsiteAll()) {
        templateSites.insert(site.areaid);
        if (site.ishot == 1)
            templateHot.insert(site.areaid);
    }
    EXPECT_EQ(templateSites, served);
    EXPECT_EQ(templateHot, hot);
}

TEST_F(CityDatabaseTest, ARepeatedCityIdKeepsTheFirstRow)
{
    // The template brings 13 cities, so without this the exact counts below would not hold.
    ASSERT_TRUE(cities.deleteWebsitemanagementAll());
    EXPECT_TRUE(cities.insertWebsitemanagement(city("510100", QString::fromUtf8("成都"))));
    EXPECT_TRUE(cities.insertWebsitemanagement(city("110100", QString::fromUtf8("北京"))));
    // A repeated id is reported as success although nothing is written: the id is already there,
    // so the longer name is dropped and two rows remain.
    EXPECT_TRUE(cities.insertWebsitemanagement(city("510100", QString::fromUtf8("成都市"))));
    const auto all = cities.selectWebsitemanagementAll();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].cityname, QString::fromUtf8("成都"));

    // The same list through the chain's batch: same rows, same rule.
    EXPECT_TRUE(cities.replaceWebsitemanagementAll({city("510100", QString::fromUtf8("成都")),
                                                    city("110100", QString::fromUtf8("北京")),
                                                    city("510100", QString::fromUtf8("成都市"))}));
    const auto batch = cities.selectWebsitemanagementAll();
    ASSERT_EQ(batch.size(), 2u);
    EXPECT_EQ(batch[0].cityname, QString::fromUtf8("成都"));
    EXPECT_EQ(batch[1].areaid, "110100");

    // A missing id matches nothing, not even another missing one; the empty id is an id. The
    // batch leaves the file's layout as it found it.
    auto layout = [this] {
        // sqlite_master lists the tables, indexes and triggers with their SQL, so a helper index
        // or table left behind by the batch would show up as a difference. Sorting by name keeps
        // the comparison independent of creation order.
        auto db = cities.openDatabase();
        return db ? db->query("SELECT type, name, sql FROM sqlite_master ORDER BY name") : kit::ValueArray();
    };
    const kit::ValueArray before = layout();
    // Six records go in and four stay. In SQL a NULL does not equal another NULL, so both records
    // without an id are kept, while the second empty id and the second "1" each match an earlier
    // row and are dropped.
    EXPECT_TRUE(
        cities.replaceWebsitemanagementAll({city(QString(), "no id"), city(QString(), "no id again"), city("", "empty"),
                                            city("", "empty again"), city("1", "one"), city("1", "one again")}));
    QStringList names;
    for (const auto& row : cities.selectWebsitemanagementAll())
        names << row.cityname;
    EXPECT_EQ(names, QStringList({"no id", "no id again", "empty", "one"}));
    EXPECT_EQ(layout(), before);
}

TEST_F(CityDatabaseTest, SingleRowLookupsGiveTheLastMatchOrNothing)
{
    ASSERT_TRUE(cities.deleteWebsitemanagementAll());
    // Only the id has to be unique, so two cities may share a name. The different parent ids show
    // which of them the lookup by name picked.
    cities.insertWebsitemanagement(city("1", "Twin", "first"));
    cities.insertWebsitemanagement(city("2", "Twin", "second"));
    ASSERT_TRUE(sites.deleteWebsiteAll());
    sites.insertWebsite(Website::initWebsiteWithAreaid("9", "one", "a", "1", 0));
    // A second site with the same id is not ignored as a second city would be: the lookup below
    // must return this later row, with its name and hot flag.
    sites.insertWebsite(Website::initWebsiteWithAreaid("9", "two", "b", "2", 1));

    const auto twin = cities.selectWebsitemanagementWithCityname("Twin");
    ASSERT_TRUE(twin);
    // The later of the two matches wins, whereas inserting a repeated id keeps the earlier row.
    // Changing either rule to match the other would break a test here.
    EXPECT_EQ(twin->pid, "second");
    EXPECT_FALSE(cities.selectWebsitemanagementWithCityname("Nowhere"));
    EXPECT_EQ(cities.selectWebsitemanagementWithAreaid("1").size(), 1u);

    const auto site = sites.selectWebsiteWithAreaid("9");
    ASSERT_TRUE(site);
    EXPECT_EQ(site->name, "two");
    EXPECT_EQ(site->ishot, 1);
    EXPECT_FALSE(sites.selectWebsiteWithAreaid("8"));
}

TEST_F(CityDatabaseTest, SitesLinksAndBusinessAreasRoundTrip)
{
    // The template already holds 11 links, so both tables are emptied before single rows are
    // counted.
    ASSERT_TRUE(links.deleteWebsitevestinAll());
    ASSERT_TRUE(business.deleteBusinessAll());
    EXPECT_TRUE(links.insertWebsitevestin(Websitevestin::initWebsitevestinWithAid("510104", "1")));
    EXPECT_TRUE(business.insertBusiness(Business::initBusinessWithAreaid("510104", QString::fromUtf8("春熙路"))));
    const auto linkRows = links.selectWebsitevestinAll();
    ASSERT_EQ(linkRows.size(), 1u);
    EXPECT_EQ(linkRows[0].aid, "510104");
    EXPECT_EQ(linkRows[0].wid, "1");
    const auto areas = business.selectBusinessAll();
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0].name, QString::fromUtf8("春熙路"));
}

TEST_F(CityDatabaseTest, DistrictsAndCirclesAreCreatedByTheirFirstWrite)
{
    // Before the chain has run once, the reads find no table and answer empty.
    EXPECT_TRUE(cities.selectRegion().empty());
    EXPECT_EQ(cities.selectBusinessCircle(Value("510104")), Value::array());
    EXPECT_EQ(cities.selectAreaWithPid(Value("510100")), Value::array());

    // Nothing has created the district table yet, so this delete has to cope with its absence, as
    // it does when the chain runs for the first time.
    cities.deleteRegion();
    // The ids are given in descending order on purpose. It lets the checks below tell a read
    // sorted by id from one that follows insertion order.
    for (const auto& d : {district("510107", "510100", QString::fromUtf8("武侯区")),
                          district("510104", "510100", QString::fromUtf8("锦江区")),
                          district("110105", "110100", QString::fromUtf8("朝阳区"))})
        cities.initRegion(d);
    cities.deleteBusinessCircle();
    // For a circle the first argument is the district it belongs to and the second its own id,
    // which the read returns under the key "sid".
    cities.initBusinessCircle(Websitemanagement::initWebsitemanagementWithAreaid(
        "510104", "51010401", QString::fromUtf8("春熙路"), QString()));
    cities.initBusinessCircle(Websitemanagement::initWebsitemanagementWithAreaid(
        "510104", "51010402", QString::fromUtf8("盐市口"), QString()));

    const auto region = cities.selectRegion();
    ASSERT_EQ(region.size(), 3u);
    // Sorted by district id across cities: the rows went in as 510107, 510104, 110105 and come
    // back reversed.
    EXPECT_EQ(areaidsOf(region), QStringList({"110105", "510104", "510107"}));
    EXPECT_EQ(region[1].pid, "510100");
    EXPECT_EQ(region[1].cityname, QString::fromUtf8("锦江区"));
    EXPECT_EQ(region[1].citysort, "");
    // QString treats a null and an empty string as equal, so the comparison above cannot tell them
    // apart. This check proves that the null sort text comes back as a real empty string.
    EXPECT_FALSE(region[1].citysort.isNull());

    // The district id may come as text or as a number.
    const Value expected = Value::array(
        {Value::dictionary({{"name", QString::fromUtf8("春熙路")}, {"areaid", "510104"}, {"sid", "51010401"}}),
         Value::dictionary({{"name", QString::fromUtf8("盐市口")}, {"areaid", "510104"}, {"sid", "51010402"}})});
    EXPECT_EQ(cities.selectBusinessCircle(Value("510104")), expected);
    EXPECT_EQ(cities.selectBusinessCircle(Value(510104)), expected);
    // The form of the question does not carry over to the answer: asked with a number, the read
    // still returns areaid as text.
    EXPECT_TRUE(cities.selectBusinessCircle(Value(510104)).at(0)["areaid"].isString());
    EXPECT_EQ(cities.selectBusinessCircle(Value("510107")), Value::array());

    // The filter panel's one read: every district with the circles the per-district read gives.
    const Value lists = cities.selectRegionsWithBusinessCircles();
    // Districts without circles are listed too. Only 510104 has any here, and the other two must
    // carry an empty array rather than lack the key, since each is compared with the per-district
    // read.
    ASSERT_EQ(lists.count(), 3);
    for (qsizetype n = 0; n < lists.count(); ++n) {
        EXPECT_EQ(lists.at(n)["areaid"].toString(), region[static_cast<size_t>(n)].areaid);
        EXPECT_EQ(lists.at(n)["district_name"].toString(), region[static_cast<size_t>(n)].cityname);
        EXPECT_EQ(lists.at(n)["street_dict"],
                  cities.selectBusinessCircle(Value(region[static_cast<size_t>(n)].areaid)));
    }

    const Value chengdu = cities.selectAreaWithPid(Value("510100"));
    ASSERT_EQ(chengdu.count(), 2);
    // Unlike selectRegion, this read keeps insertion order, so 510107 comes before 510104 although
    // its id is larger.
    EXPECT_EQ(chengdu.at(0)["aname"], Value(QString::fromUtf8("武侯区")));
    // Here the district id is an integer, while the circle read above gives the same kind of id as
    // text. Callers that compare ids from both reads must allow for this.
    EXPECT_TRUE(chengdu.at(0)["areaid"].isInteger());
    EXPECT_EQ(chengdu.at(0)["areaid"], Value(510107));

    // A reply with no rows leaves the replaced table empty.
    cities.deleteBusinessCircle();
    EXPECT_EQ(cities.selectBusinessCircle(Value("510104")), Value::array());
    // An empty list is a valid replacement: it succeeds and clears the three districts instead of
    // being skipped as nothing to do.
    EXPECT_TRUE(cities.replaceRegion({}));
    EXPECT_TRUE(cities.selectRegion().empty());
}

TEST_F(CityDatabaseTest, HostileIdsAreStoredAndFoundAsThemselves)
{
    // Each id contains characters that mean something in SQL or in a format string. They must
    // reach the database as plain values, because pasted into a statement they would break it or
    // widen its condition.
    const QString hostile[] = {"51'0100", "1' OR '1'='1", "0 or 1=1", "x\"; DROP TABLE b2c_area; --", "%@"};
    ASSERT_TRUE(cities.deleteWebsitemanagementAll());
    cities.deleteRegion();
    // The control rows have to stay out of every answer below. A condition that became true for
    // all rows would return them too, and the expected count of one would fail.
    cities.initRegion(district("1", "plain", "control"));
    cities.initBusinessCircle(district("1", "11", "control"));
    for (const QString& id : hostile) {
        SCOPED_TRACE(id.toStdString());
        EXPECT_TRUE(cities.insertWebsitemanagement(city(id, "c")));
        EXPECT_TRUE(cities.insertWebsitemanagement(city(id, "again")));  // found, so not written twice
        const auto found = cities.selectWebsitemanagementWithAreaid(id);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].cityname, "c");

        // The suffix makes the district's own id differ from the city id it is looked up by, so an
        // answer that returned the wrong column would be noticed.
        cities.initRegion(district(QString(id + "-d"), id, "d"));
        const Value districts = cities.selectAreaWithPid(Value(id));
        ASSERT_EQ(districts.count(), 1);
        // An id that does not read as a number comes back as text, whereas 510107 came back as an
        // integer from this same read.
        EXPECT_EQ(districts.at(0)["areaid"], Value(QString(id + "-d")));

        cities.initBusinessCircle(district(id, "7", "circle"));
        const Value circles = cities.selectBusinessCircle(Value(id));
        ASSERT_EQ(circles.count(), 1);
        EXPECT_EQ(circles.at(0)["areaid"], Value(id));
    }
    EXPECT_EQ(cities.selectWebsitemanagementAll().size(), std::size(hostile));
    // Five ids, each with one district, plus the control row give six. A row lost or an extra one
    // written along the way changes the total.
    EXPECT_EQ(cities.selectRegion().size(), std::size(hostile) + 1);
    EXPECT_EQ(cities.selectBusinessCircle(Value("1")).count(), 1);
}

TEST_F(CityDatabaseTest, AFailedBatchLeavesTheOldRows)
{
    ASSERT_TRUE(cities.replaceBusinessCircle({district("1", "11", "old-a"), district("1", "12", "old-b")}));
    {
        // A statement that fails half way through the list.
        auto db = cities.openDatabase();
        ASSERT_TRUE(db);
        // A trigger is stored in the database file, so it also acts on the connection that the
        // replacement opens for itself. The enclosing block drops this test's connection before
        // that happens.
        ASSERT_TRUE(db->exec("CREATE TRIGGER refuse BEFORE INSERT ON b2c_BusinessCircle WHEN NEW.aname = 'boom' "
                             "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    }
    LogCapture log;
    EXPECT_FALSE(cities.replaceBusinessCircle({district("1", "21", "new-a"), district("1", "22", "boom")}));
    // 19 is SQLite's constraint error, which RAISE(ABORT) reports together with the trigger's own
    // message.
    EXPECT_TRUE(log.contains("Err 19: refused"));
    const Value circles = cities.selectBusinessCircle(Value("1"));
    // The accepted record "new-a" came before the refused one, so finding exactly the two old rows
    // shows that the whole replacement was undone, including the removal of what was there before.
    ASSERT_EQ(circles.count(), 2);
    EXPECT_EQ(circles.at(0)["name"], Value("old-a"));
}

// A replacement writes many rows per statement: lists shorter than one statement, of exactly one
// or two, and with a rest after full ones all store every record, in the records' order (the ids
// count up), nulls and empty texts as they are; a record refused in a later statement leaves the
// old rows.
TEST_F(CityDatabaseTest, LongListsAreStoredWholeAndInOrder)
{
    auto listOf = [](int size, const QString& tag) {
        std::vector<Websitemanagement> rows;
        rows.reserve(static_cast<size_t>(size));
        // The first id cycles through seven values, 510100 to 510106, so it repeats in longer
        // lists, and no row may be dropped for that. The second id, 1000 + i, is unique and
        // identifies each record's position.
        for (int i = 0; i < size; ++i)
            rows.push_back(district(QString::number(510100 + i % 7), QString::number(1000 + i),
                                    QString::fromUtf8("%1商圈%2").arg(tag).arg(i)));
        // The order of these two lines matters for a list of one, where the last record is also
        // the first: the null is set second and wins. Longer lists carry one empty and one null
        // name.
        rows.back().cityname = QStringLiteral("");
        rows.front().cityname = QString();
        return rows;
    };
    // A pointer to the member function lets both tables run through the same checks. They differ
    // only in the name of the column that holds the record's second id.
    struct Table {
        const char* name;
        const char* idColumn;
        bool (WebsitemanagementDao::*replace)(const std::vector<Websitemanagement>&);
    };
    for (const Table& table : {Table{"b2c_area", "cityid", &WebsitemanagementDao::replaceRegion},
                               Table{"b2c_BusinessCircle", "sid", &WebsitemanagementDao::replaceBusinessCircle}}) {
        // The sizes sit around a statement of 100 rows: 100 and 200 fit exactly, 99 and 101 lie
        // just beside the boundary, and 250 leaves a rest of 50 after two full ones.
        for (const int size : {1, 2, 99, 100, 101, 200, 250}) {
            SCOPED_TRACE(QString("%1 of %2").arg(table.name).arg(size).toStdString());
            const auto rows = listOf(size, QString::number(size));
            ASSERT_TRUE((cities.*table.replace)(rows));
            auto db = cities.openDatabase();
            ASSERT_TRUE(db);
            const kit::ValueArray stored = db->query(
                QString("SELECT ID, areaid, %1 AS id, aname FROM %2 ORDER BY ID").arg(table.idColumn, table.name));
            ASSERT_EQ(stored.size(), rows.size());
            for (size_t i = 0; i < rows.size(); ++i) {
                // Only the step between neighbours is checked, not the starting value, because
                // each size replaces the rows of the one before and the numbering need not begin
                // again at 1.
                if (i > 0) {
                    ASSERT_EQ(stored[i]["ID"].integerValue(), stored[i - 1]["ID"].integerValue() + 1);
                }
                ASSERT_EQ(stored[i]["areaid"], Value(rows[i].areaid.toLongLong()));
                ASSERT_EQ(stored[i]["id"], Value(1000 + static_cast<int>(i)));
                ASSERT_EQ(CityDatabase::text(stored[i]["aname"]), rows[i].cityname);
                // The text comparison above accepts a null for an empty name and the reverse, so
                // the stored null is checked separately.
                ASSERT_EQ(stored[i]["aname"].isNull(), rows[i].cityname.isNull());
            }
        }
    }

    {
        auto db = cities.openDatabase();
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->exec("CREATE TRIGGER refuse BEFORE INSERT ON b2c_BusinessCircle WHEN NEW.aname = 'boom' "
                             "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    }
    auto refused = listOf(250, "new");
    // Record 150 falls in the second hundred, so a full statement has already gone through when
    // the trigger refuses this one. Undoing only the failing statement would leave a hundred new
    // rows.
    refused[150].cityname = QStringLiteral("boom");
    LogCapture log;
    EXPECT_FALSE(cities.replaceBusinessCircle(refused));
    EXPECT_TRUE(log.contains("Err 19: refused"));
    auto db = cities.openDatabase();
    ASSERT_TRUE(db);
    // Both lists are 250 long, so the row count alone could not tell them apart. The old names
    // begin with "250", so a sum of 0 means no new record stayed; sum skips the one null name.
    const kit::ValueArray kept =
        db->query("SELECT count(*) AS n, sum(aname LIKE 'new%') AS new FROM b2c_BusinessCircle");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0]["n"], Value(250));
    EXPECT_EQ(kept[0]["new"], Value(0));
}

TEST_F(CityDatabaseTest, AnUnreachableFileGivesEmptyAnswersAndSaysSo)
{
    QTemporaryDir scratch;
    QFile blocker(scratch.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A path component that is a regular file stops directory creation whatever the user's rights
    // are, which makes the failure repeatable.
    HomeOverride home(scratch.filePath("file/home"));  // a home under a file: nothing can be made there
    LogCapture log;
    EXPECT_FALSE(sites.deleteWebsiteAll());
    EXPECT_FALSE(cities.insertWebsitemanagement(city("1", "x")));
    EXPECT_TRUE(cities.selectSitysWithSite().empty());
    EXPECT_FALSE(cities.selectWebsitemanagementWithCityname("x"));
    cities.initRegion(district("1", "2", "x"));
    EXPECT_TRUE(log.contains(QString::fromUtf8("拷贝数据库失败 '")));
    // One message for each of the five store calls above: a failed open is neither remembered nor
    // passed over in silence. Adding a call here changes this number.
    EXPECT_EQ(log.count("Could not open db."), 5);
}

TEST_F(CityDatabaseTest, ADamagedFileIsSetAsideAndRebuiltFromTheTemplate)
{
    struct Damage {
        const char* name;
        // Returns void because the ASSERT macros used inside leave the function with a plain
        // return. A failed one ends only the lambda, not the test around it.
        std::function<void(const QString&)> apply;
    };
    const Damage damages[] = {
        {"not a database",
         [](const QString& path) {
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("this is no database, only some text that happens to sit at its path");
         }},
        {"damaged pages",
         [](const QString& path) {
             ASSERT_TRUE(QFile::copy(CityDatabase::templatePath(), path));
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             // The next write covers bytes 4096 to 8191, so the file must be longer than that for
             // the damage to replace existing content instead of extending the file. The first
             // page stays intact, so the header still looks like a database.
             ASSERT_GT(f.size(), 8192);
             f.seek(4096);  // the second page: a table's root
             f.write(QByteArray(4096, '\x5a'));
             kit::Sqlite::forgetCheckedFiles();  // as at the next launch
         }},
        {"a folder", [](const QString& path) { ASSERT_TRUE(QDir().mkpath(path + "/inside")); }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        removeDatabase(CityDatabase::path());
        damage.apply(CityDatabase::path());
        LogCapture log;
        // Getting all served cities back in order shows that the new file came from the template
        // and is not just an empty database.
        EXPECT_EQ(areaidsOf(cities.selectSitysWithSite()), kServedCities);
        EXPECT_EQ(log.count("is damaged"), 1);
        EXPECT_TRUE(log.contains("set aside as"));
        EXPECT_EQ(setAsideCopies(CityDatabase::path()).size(), 1);
        // The rebuilt file takes writes and keeps them.
        cities.initRegion(district("510104", "510100", "x"));
        EXPECT_EQ(cities.selectRegion().size(), 1u);
        // Still one message after further calls: the rebuilt file is accepted, and is not set
        // aside again on the next open.
        EXPECT_EQ(log.count("is damaged"), 1);
    }
}

TEST_F(CityDatabaseTest, AFileOfAnotherLayoutIsReplacedByTheTemplate)
{
    struct Case {
        const char* name;
        const char* sql;  // run on a copy of the template; nullptr: a zero-length file instead
        // How many copies must remain beside the new file. A zero-length file holds nothing worth
        // keeping, so it leaves none.
        int keptAside;
    };
    // The third case can create b2c_area in a copy of the template because the template does not
    // have that table; it normally appears with the first write of districts.
    const Case cases[] = {
        {"zero-length", nullptr, 0},
        {"sites without their id", "DROP TABLE b2c_website; CREATE TABLE b2c_website (name TEXT, areaid TEXT)", 1},
        {"districts of another layout", "CREATE TABLE b2c_area (id INTEGER, title TEXT)", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        removeDatabase(CityDatabase::path());
        if (c.sql) {
            ASSERT_TRUE(QFile::copy(CityDatabase::templatePath(), CityDatabase::path()));
            ASSERT_TRUE(kit::Sqlite::open(CityDatabase::path())->exec(c.sql));
        } else {
            QFile f(CityDatabase::path());
            // Opening for writing is enough to create the empty file. SQLite accepts such a file
            // as a database without tables, so an open that succeeds does not by itself reveal the
            // problem.
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        LogCapture log;
        // The home page's first-run sync: replace the sites, then list the cities that have one.
        ASSERT_TRUE(sites.deleteWebsiteAll());
        ASSERT_TRUE(sites.insertWebsite(Website::initWebsiteWithAreaid("510100", "成都站", "cd", "1", 1)));
        // Only the site was written here. The city it is matched with must come from the template,
        // so the list proves that the replacement file brought its city rows along.
        EXPECT_EQ(areaidsOf(cities.selectSitysWithSite()), QStringList{"510100"});
        EXPECT_EQ(areaidsOf(cities.selectHotSitysWithSite()), QStringList{"510100"});
        EXPECT_EQ(log.count("is damaged"), 1);
        EXPECT_FALSE(log.contains("no such table"));
        EXPECT_FALSE(log.contains("has no column named"));  // SQLite's refusal of an insert
        EXPECT_EQ(setAsideCopies(CityDatabase::path()).size(), c.keptAside);
    }
}

TEST_F(CityDatabaseTest, AWriterKilledMidBatchLeavesTheOldOrTheNewRows)
{
    // Varying the count moves the kill to different points in the writer's work.
    for (const int afterWrites : {0, 1, 3, 6}) {
        SCOPED_TRACE(afterWrites);
        QTemporaryDir folder;
        ASSERT_TRUE(runWriterAndKillIt("city", folder.path(), afterWrites));
        LogCapture log;
        // The writer used the scratch folder as its home, so its file is opened by explicit path;
        // CityDatabase::path() in this process points elsewhere. The log capture starts earlier so
        // that a complaint made while opening is seen.
        auto db = kit::Sqlite::open(QString(folder.filePath("Documents/") + CityDatabase::fileName));
        ASSERT_TRUE(db);
        EXPECT_FALSE(log.contains("is damaged"));
        const kit::ValueArray check = db->query("PRAGMA integrity_check");
        ASSERT_EQ(check.size(), 1u);
        EXPECT_EQ(check[0]["integrity_check"], Value("ok"));
        const kit::ValueArray rows = db->query("SELECT sid, aname FROM b2c_BusinessCircle ORDER BY sid");
        // Holds even for a count of 0, because the writer first reports only after a complete
        // replacement of 300 rows has succeeded.
        ASSERT_EQ(rows.size(), 300u);
        // Names have the form generation-sid. If the first row reads "3-1", the generation is "3"
        // and the row with sid 17 must read "3-17"; a single "4-17" would show two batches mixed.
        const QString generation = rows[0]["aname"].toString().section('-', 0, 0);
        for (const Value& row : rows)
            ASSERT_EQ(row["aname"].toString(), QString(generation + "-" + row["sid"].description()));
    }
}

TEST_F(CityDatabaseTest, WritersOnTwoThreadsWaitForEachOther)
{
    // The chain writes from background threads while screens read and write on the main one;
    // each call has its own connection, and none may lose its write to the other's lock.
    cities.deleteRegion();
    LogCapture log;
    // Each thread builds its own store object. The number ranges, 1000 to 1024 and 2000 to 2024,
    // do not overlap, so 50 rows at the end means that no write was lost.
    auto writeRows = [](int first) {
        WebsitemanagementDao dao;
        for (int n = first; n < first + 25; ++n)
            dao.initRegion(district(QString::number(n), "1", "d"));
    };
    std::thread other(writeRows, 1000);
    writeRows(2000);
    // These reads may run while the other thread is still inserting, so reading against a writer
    // is exercised as well as writing against one.
    for (int n = 0; n < 25; ++n)
        cities.selectAreaWithPid(Value("1"));
    other.join();
    EXPECT_EQ(cities.selectRegion().size(), 50u);
    EXPECT_FALSE(log.contains("Err "));
}

// The home page's site list is replaced whole: a reader on another thread sees the old list or
// the new one, never part of either, and a replacement in the background is one of the city
// database's queued writes.
TEST_F(CityDatabaseTest, TheSiteListIsReplacedWhole)
{
    std::vector<Website> many;
    // The sites are built from cities already in the table, because the list being read shows only
    // cities that have a site. That way 8 sites give a list of 8 and 3 give a list of 3.
    for (const Websitemanagement& c : cities.selectWebsitemanagementAll()) {
        if (many.size() < 8)
            many.push_back(Website::initWebsiteWithAreaid(c.areaid, c.cityname, c.citysort, c.areaid, 1));
    }
    ASSERT_EQ(many.size(), 8u);
    const std::vector<Website> few(many.begin(), many.begin() + 3);
    // Stored before the reader starts; otherwise its first read could find the template's 11
    // sites, a size the check below does not allow.
    ASSERT_TRUE(sites.replaceWebsiteAll(many));

    LogCapture log;
    std::atomic<bool> stop{false};
    // Filled by the reader thread alone and examined only after the join, so it needs no lock. The
    // stop flag is shared while both threads run and is therefore atomic.
    std::set<size_t> seen;
    std::thread reader([&] {
        WebsitemanagementDao dao;
        while (!stop)
            seen.insert(dao.selectSitysWithSite().size());
    });
    // Even rounds store 3 sites and odd ones 8. The last round, 39, leaves 8, so the later
    // background replacement with 3 makes a visible change.
    for (int n = 0; n < 40; ++n)
        ASSERT_TRUE(sites.replaceWebsiteAll(n % 2 ? many : few));
    stop = true;
    reader.join();
    EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](size_t size) { return size == 3 || size == 8; }))
        << "a list of " << *seen.begin() << " sites was read";
    EXPECT_FALSE(log.contains("Err "));

    // A job of the test's own holds the worker, so the replacement is still queued when asked about.
    std::promise<void> open;
    kit::WriteQueue::named(CityDatabase::fileName).async([gate = open.get_future().share()] {
        gate.wait();
        return true;
    });
    bool stored = false;
    WebsiteDao::replaceWebsiteAllInBackground(few, [&stored](bool ok) { stored = ok; });
    EXPECT_TRUE(WebsitemanagementDao::isWritingInBackground());
    // The gate has to open before the read on the next line: that read waits for the queued
    // writes, and with the worker still held it would not return.
    open.set_value();
    EXPECT_EQ(cities.selectSitysWithSite().size(), 3u) << "a read asked for after the write sees it";
    // The callback writes to a local variable, so the test must not return before it has run.
    ASSERT_TRUE(kit::testing::pumpUntil([&] { return stored; }));
}

TEST_F(CityDatabaseTest, BackgroundReplacementsKeepTheirOrderAndReadersWaitForThem)
{
    // A job of the test's own holds the worker, so the replacements queue up behind it.
    std::promise<void> open;
    std::shared_future<void> gate = open.get_future().share();
    // Starts as true so that the later check for false proves two things: the job ran, and it ran
    // off the main thread.
    std::atomic<bool> jobOnMain{true};
    kit::WriteQueue::named(CityDatabase::fileName).async([gate, &jobOnMain] {
        jobOnMain = kit::dispatch::isMainThread();
        gate.wait();
        return true;
    });
    std::vector<QString> finished;
    // Builds a callback that records its label, with " failed" added when the write did not
    // succeed. One comparison at the end then covers order, number and outcome.
    auto note = [&finished](const QString& what) {
        return
            [&finished, what](bool ok) { finished.push_back(ok ? what : QString(what + QStringLiteral(" failed"))); };
    };
    WebsitemanagementDao::replaceRegionInBackground({district("1", "9", QString::fromUtf8("旧区"))}, note("old"));
    WebsitemanagementDao::replaceBusinessCircleInBackground(
        {Websitemanagement::initWebsitemanagementWithAreaid("2", "21", QString::fromUtf8("春熙路"), QString())},
        note("circles"));
    // Replaces the same table as the first job. Run in order, only district 2 remains; run the
    // other way round, the old district would be left. The circle stored in between belongs to
    // district 2.
    WebsitemanagementDao::replaceRegionInBackground({district("2", "9", QString::fromUtf8("锦江区"))}, note("new"));
    EXPECT_TRUE(WebsitemanagementDao::isWritingInBackground());
    EXPECT_TRUE(finished.empty());
    // From here the worker can drain the queue. The read below waits for it, so opening the gate
    // later would leave both sides waiting.
    open.set_value();

    // A read asked for after the writes sees all of them.
    const Value lists = cities.selectRegionsWithBusinessCircles();
    ASSERT_EQ(lists.count(), 1);
    EXPECT_EQ(lists.at(0)["district_name"].toString(), QString::fromUtf8("锦江区"));
    EXPECT_EQ(lists.at(0)["street_dict"].count(), 1);
    EXPECT_FALSE(jobOnMain);
    ASSERT_TRUE(kit::testing::pumpUntil([&] { return finished.size() == 3; }));
    EXPECT_EQ(finished, (std::vector<QString>{"old", "circles", "new"}));
    // With the third callback delivered, the queue must no longer count as busy; a flag left set
    // would make the database look permanently in use.
    EXPECT_FALSE(WebsitemanagementDao::isWritingInBackground());
}

TEST(StoreCrash, SettingsKilledMidWriteOpenWithWholeValues)
{
    for (int attempt = 0; attempt < 4; ++attempt) {
        QTemporaryDir folder;
        // The last argument grows as 0, 40, 160, 360, so the kills are spread from immediately
        // after the first report to well into the run.
        ASSERT_TRUE(runWriterAndKillIt("defaults", folder.path(), attempt * attempt * 40));
        auto defaults = kit::SettingsFile::open(folder.filePath("defaults.json"));
        const Value login = defaults->archivedObjectForKey("loginData");
        // The login must be present even at the earliest kill, because the writer makes its first
        // report only once synchronize has succeeded.
        ASSERT_TRUE(login.isDictionary()) << "attempt " << attempt;
        EXPECT_GE(login["g"].intValue(), 1);
        // The long padding makes each value large enough to be cut short by an interrupted write;
        // exactly 4000 characters means it arrived whole.
        EXPECT_EQ(login["pad"].toString().size(), 4000);
        const Value record = defaults->objectForKey("record");
        if (!record.isAbsent()) {
            // The record is an array of generation and padding, so index 1 is the long text. Its
            // absence is tolerated, a partial value is not.
            EXPECT_EQ(record.at(1).toString().size(), 4000);
        }
        EXPECT_TRUE(QDir(folder.path()).entryList({"*.corrupt-*"}).isEmpty());
    }
}

// Not a test: the writer that the crash tests start in a process of its own and kill.
TEST(StoreCrashWriter, DISABLED_WritesUntilKilled)
{
    const QString mode = qEnvironmentVariable("QUVAN_WRITER_MODE");
    const QString folder = qEnvironmentVariable("QUVAN_WRITER_FOLDER");
    // The DISABLED_ prefix keeps this out of ordinary runs, but a run that includes disabled tests
    // would still enter it. Without a folder it would then write into the real home, so it skips.
    if (folder.isEmpty())
        GTEST_SKIP() << "started by the crash tests only";
    // Must come before the first store is used, since the database path follows from the home
    // folder.
    kit::Paths::setHome(folder);
    QElapsedTimer lifetime;
    // Each loop below gives up after 120000 ms, so a writer whose parent died before killing it
    // ends on its own after two minutes.
    lifetime.start();
    bool announced = false;
    // The first write on disk, then each one after it.
    auto announce = [&] {
        std::printf(announced ? "WRITER-WROTE\n" : "WRITER-RUNNING\n");
        // Output to a pipe is buffered in blocks, so without the flush the parent would learn of a
        // write long after it happened and kill at the wrong moment.
        std::fflush(stdout);
        announced = true;
    };
    if (mode == "city") {
        WebsitemanagementDao dao;
        for (int generation = 1; lifetime.elapsed() < 120000; ++generation) {
            std::vector<Websitemanagement> circles;
            // The loop index becomes the circle's sid and the end of its name, which is how the
            // checking side can verify each row from its own columns.
            for (int i = 1; i <= 300; ++i)
                circles.push_back(district("510104", QString::number(i), QString("%1-%2").arg(generation).arg(i)));
            if (dao.replaceBusinessCircle(circles))
                announce();
        }
    } else if (mode == "defaults") {
        auto defaults = kit::SettingsFile::open(folder + "/defaults.json");
        for (int generation = 1; lifetime.elapsed() < 120000; ++generation) {
            defaults->setArchivedObject(Value::dictionary({{"g", generation}, {"pad", QString(4000, 'x')}}),
                                        "loginData");
            // Only the pass that makes the first report waits for the disk. Once announced is set,
            // the condition below stops before synchronize, and later passes report as soon as
            // both values are set, leaving the saving to the background writer.
            defaults->setObject(Value::array({generation, QString(4000, 'y')}), "record");
            // The writer thread saves on its own; the first values must be on disk before the
            // killer starts counting.
            if (announced || defaults->synchronize())
                announce();
        }
    } else if (mode == "objectstore") {
        kit::ObjectStore store(folder + "/QuVan_C.sqlite", {{"ComUrlDicModel", {"dicstr", "userid", "url"}, {}}});
        const auto a = store.insert("ComUrlDicModel", {{"url", "a"}, {"dicstr", "{\"g\":0}"}});
        const auto b = store.insert("ComUrlDicModel", {{"url", "b"}, {"dicstr", "{\"g\":0}"}});
        for (int generation = 1; lifetime.elapsed() < 120000; ++generation) {
            const QString text = QString("{\"g\":%1,\"pad\":\"%2\"}").arg(generation).arg(QString(2000, 'x'));
            // Both records receive the same generation before a single save, so whatever is on
            // disk after a kill can be judged by whether the two agree.
            store.update(a, {{"dicstr", text}});
            store.update(b, {{"dicstr", text}});
            if (store.save())
                announce();
        }
    }
}
