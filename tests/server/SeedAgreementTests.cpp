// The whole seed as the shared server serves it says one thing once: a count of homes in a text
// fits the homes there are, a list row's date is the page's opening date, a unit type's text
// fits its layout, and a hunt report recommends what its delegation asked for.
#include "ServerTestSupport.h"

#include "kit/testing/ServerFixture.h"
#include "server/Analyst.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <map>

#include <gtest/gtest.h>

using kit::Value;
using namespace servertest;
using namespace servertest::route;
using namespace quvan::server;

namespace {

QString column(SQLite::Statement& s, int i)
{
    return QString::fromStdString(s.getColumn(i).getString());
}

// The number the first capture of `pattern` finds in `text`, or -1.
int numberIn(const QString& text, const QString& pattern)
{
    const QRegularExpressionMatch match = QRegularExpression(pattern).match(text);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

}  // namespace

TEST(SeedAgreement, TextsCountNoMoreHomesThanThereAre)
{
    SQLite::Database db(sharedDatabasePath().toStdString(), SQLite::OPEN_READONLY);
    db.setBusyTimeout(5000);
    // A project's households are the homes its buildings hold.
    EXPECT_EQ(dump(db,
                   "SELECT f.hid FROM project_facts f WHERE f.hnum <> (SELECT count(*) FROM rooms r WHERE "
                   "r.hid = f.hid) AND EXISTS (SELECT 1 FROM rooms r WHERE r.hid = f.hid)"),
              QStringList());

    // Dynamics: all the homes a project's dynamics license, or sell, are its households at most;
    // all they add to a building, the homes of that building.
    struct Count {
        const char* pattern;
        bool ofBuilding;
    };
    const Count counts[] = {{"获批房源共(\\d+)套", false}, {"共成交(\\d+)套", false}, {"加推新房源(\\d+)套", true}};
    SQLite::Statement dynamics(db,
                               "SELECT d.hid, d.title, d.content, f.hnum, (SELECT b.name || '|' || count(r.id) FROM "
                               "buildings b JOIN rooms r ON r.buildingid = b.id WHERE b.hid = d.hid AND d.title GLOB "
                               "'*[^0-9]' || b.name || '号楼*' GROUP BY b.id) FROM project_dynamics d JOIN "
                               "project_facts f ON f.hid = d.hid");
    std::map<QString, int> counted;  // by pattern and project, or pattern, project and building
    std::map<QString, int> homes;
    while (dynamics.executeStep()) {
        const QString content = column(dynamics, 2);
        for (const Count& c : counts) {
            const int stated = numberIn(content, QString::fromUtf8(c.pattern));
            if (stated < 0)
                continue;
            QString key = QString::fromUtf8(c.pattern) + column(dynamics, 0);
            int of = dynamics.getColumn(3).getInt();
            if (c.ofBuilding) {
                const QString building = column(dynamics, 4);
                if (building.isEmpty())
                    continue;  // a title without a building
                key += u'#' + building.section(u'|', 0, 0);
                of = building.section(u'|', 1).toInt();
            }
            EXPECT_LE(stated, of) << column(dynamics, 1).toStdString() << ": " << content.toStdString();
            counted[key] += stated;
            homes[key] = of;
        }
    }
    EXPECT_GT(counted.size(), 50u);
    for (const auto& [key, stated] : counted)
        EXPECT_LE(stated, homes[key]) << "in all, " << key.toStdString();

    // Market articles about a project count its homes too.
    SQLite::Statement articles(db,
                               "SELECT n.title, n.summary, f.hnum FROM news n JOIN projects p ON p.cityid = n.cityid "
                               "AND n.summary GLOB p.name || '*' JOIN project_facts f ON f.hid = p.hid WHERE "
                               "n.summary GLOB '*套*' OR n.summary GLOB '*余户*'");
    int articlesChecked = 0;
    while (articles.executeStep()) {
        const QString summary = column(articles, 1);
        for (const char* pattern : {"加推(\\d+)套", "共(\\d+)套房源", "(\\d+)余户"}) {
            const int stated = numberIn(summary, QString::fromUtf8(pattern));
            if (stated < 0)
                continue;
            EXPECT_LE(stated, articles.getColumn(2).getInt()) << summary.toStdString();
            ++articlesChecked;
        }
    }
    EXPECT_GT(articlesChecked, 0);
}

TEST(SeedAgreement, AUnitTypesTextFitsItsLayout)
{
    SQLite::Database db(sharedDatabasePath().toStdString(), SQLite::OPEN_READONLY);
    db.setBusyTimeout(5000);
    EXPECT_EQ(dump(db,
                   "SELECT name || ' ' || apartmenttype || ': ' || description FROM unit_types WHERE "
                   "apartmenttype GLOB '*一卫*' AND description GLOB '*双卫*'"),
              QStringList());
    // Each text starts with the layout it describes.
    EXPECT_EQ(scalar(db,
                     "SELECT count(*) FROM unit_types WHERE rooms > 0 AND description <> '' AND "
                     "substr(description, 1, length(apartmenttype)) <> apartmenttype AND description NOT GLOB "
                     "'二期*'"),
              0);
}

TEST(SeedAgreement, AListRowsDateIsThePagesOpeningDate)
{
    const Value list = api("newhouse/list", params({{"currentpage", 1}, {"pagesize", 20}, {"htype", 1}}));
    expectAccepted(list);
    ASSERT_GT(list["data"]["list"].count(), 0) << list.toJson().constData();
    for (const Value& row : list["data"]["list"].elements()) {
        const Value basics = api("newhouse/baseinfo", params({{"hid", row["hid"]}, {"htype", 1}}));
        const Value page = api("newhouse/show", params({{"hid", row["hid"]}, {"htype", 1}}));
        EXPECT_EQ(row["submittedtime"].toString(), basics["data"]["opentime"].toString())
            << row["name"].toString().toStdString();
        EXPECT_EQ(row["submittedtime"].toString(), page["data"]["openingtime"].toString())
            << row["name"].toString().toStdString();
    }
}

// Two buyers asking for different homes get different reports, each leading with a project that
// has what was asked for.
TEST(SeedAgreement, AHuntReportRecommendsWhatTheDelegationAskedFor)
{
    struct Ask {
        const char* user;
        const char* tags;
        // What the first project recommended must have, as its own rows say it.
        const char* has;
    };
    const Ask asks[] = {
        {"buyer01", "地铁沿线,三居室",
         "SELECT EXISTS (SELECT 1 FROM project_tags WHERE hid = ?1 AND tag = '地铁房') AND EXISTS (SELECT 1 FROM "
         "unit_types WHERE hid = ?1 AND rooms = 3)"},
        {"buyer02", "学区房,投资",
         "SELECT EXISTS (SELECT 1 FROM project_tags WHERE hid = ?1 AND tag = '学区房') AND EXISTS (SELECT 1 FROM "
         "project_tags WHERE hid = ?1 AND tag IN ('酒店式公寓', '旅游地产', 'LOFT'))"},
    };
    QTemporaryDir data;
    copySharedData(data.path());
    ServerProcess server(data.path(), {QStringLiteral("--test-hooks")});
    ASSERT_TRUE(server.isRunning());
    const QString root = server.root();
    for (const Ask& ask : asks)
        expectAccepted(api("findhouse/submit", as(ask.user, {{"tags", ask.tags}, {"apptype", "2"}}), {}, root));
    // The analyst's two stages.
    ASSERT_EQ(request("POST", QStringLiteral("__test__/clock"),
                      "advance=" + QByteArray::number(2 * Analyst::kDefaultDelaySeconds + 1), kFormHeaders, root)
                  .status,
              200);

    std::vector<QStringList> picks;
    SQLite::Database db(QDir(data.path()).filePath(QStringLiteral("quvan.db")).toStdString(), SQLite::OPEN_READONLY);
    db.setBusyTimeout(5000);
    for (const Ask& ask : asks) {
        SCOPED_TRACE(ask.tags);
        const Value list =
            api("housekeeper/findhouse_details", as(ask.user, {{"currentPage", 1}, {"pageSize", 5}}), {}, root);
        const Value report = list["data"]["list"].at(0);
        ASSERT_EQ(report["type"].intValue(), 3) << list.toJson().constData();
        ASSERT_EQ(report["tags"].toString(), QString::fromUtf8(ask.tags));
        QStringList hids;
        for (const Value& project : report["findhousecollection"].elements())
            hids << project["houseid"].toString();
        ASSERT_EQ(hids.size(), Analyst::kReportProjects);
        SQLite::Statement has(db, ask.has);
        has.bind(1, static_cast<int64_t>(hids.first().toLongLong()));
        ASSERT_TRUE(has.executeStep());
        EXPECT_EQ(has.getColumn(0).getInt(), 1) << "the first pick " << hids.first().toStdString();
        picks.push_back(hids);
    }
    EXPECT_NE(picks[0], picks[1]);
}
