// A seeded database moved to a later moment of seeding holds what a seed at that moment writes.
#include "ServerTestSupport.h"
#include "kit/testing/BuildPaths.h"
#include "kit/testing/Pump.h"
#include "server/data/Schema.h"
#include "server/data/Seeder.h"

#include <SQLiteCpp/Backup.h>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace quvan::server;
using servertest::route::dump;
using servertest::route::kSeedEpoch;

namespace {

std::unique_ptr<SQLite::Database> seededAt(qint64 epoch)
{
    auto db = std::make_unique<SQLite::Database>(":memory:", SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    db->exec("PRAGMA foreign_keys = ON");
    Schema::apply(*db);
    Seeder::standard().run(*db, epoch);
    return db;
}

QStringList tables(SQLite::Database& db)
{
    return dump(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name");
}

QStringList columns(SQLite::Database& db, const QString& table)
{
    SQLite::Statement info(db, "SELECT name FROM pragma_table_info(?) ORDER BY cid");
    info.bind(1, table.toStdString());
    QStringList names;
    while (info.executeStep())
        names << QString::fromStdString(info.getColumn(0).getString());
    return names;
}

// Every row of a table, the `kept` columns in order, sorted by all of them.
QStringList rows(SQLite::Database& db, const QString& table, const QStringList& kept)
{
    QStringList order;
    for (int n = 1; n <= kept.size(); ++n)
        order << QString::number(n);
    const QString query = QStringLiteral("SELECT \"%1\" FROM \"%2\" ORDER BY %3")
                              .arg(kept.join(QStringLiteral("\", \"")), table, order.join(u','));
    return dump(db, query.toUtf8().constData());
}

// Where the two databases differ: per table, the columns whose values differ in the first rows
// that differ, and how; the columns named in `apart` ("table.column") are left out.
QStringList differences(SQLite::Database& a, SQLite::Database& b, const QSet<QString>& apart)
{
    QStringList found;
    for (const QString& table : tables(b)) {
        QStringList kept;
        const QStringList all = columns(b, table);
        for (const QString& column : all) {
            if (!apart.contains(table + u'.' + column))
                kept << column;
        }
        const QStringList ra = rows(a, table, kept);
        const QStringList rb = rows(b, table, kept);
        if (ra.size() != rb.size()) {
            found << QStringLiteral("%1: %2 rows against %3").arg(table).arg(ra.size()).arg(rb.size());
            continue;
        }
        QSet<QString> columnsApart;
        QString example;
        for (qsizetype n = 0; n < ra.size(); ++n) {
            if (ra[n] == rb[n])
                continue;
            const QStringList fa = ra[n].split(u'|');
            const QStringList fb = rb[n].split(u'|');
            for (qsizetype f = 0; f < fa.size() && f < fb.size() && f < kept.size(); ++f) {
                if (fa[f] != fb[f] && !columnsApart.contains(kept[f])) {
                    columnsApart << kept[f];
                    example += QStringLiteral(" %1: %2 / %3;").arg(kept[f], fa[f].left(60), fb[f].left(60));
                }
            }
        }
        if (!columnsApart.isEmpty())
            found << table + QStringLiteral(":") + example;
    }
    return found;
}

}  // namespace

// What a seed at the later moment writes otherwise: the texts that name a date in words, and
// the salted password hashes, which no two seeds share.
const QSet<QString> kApart = {
    QStringLiteral("housebus_trips.title"), QStringLiteral("news.title"),     QStringLiteral("news.summary"),
    QStringLiteral("news.content"),         QStringLiteral("users.password"), QStringLiteral("users.safepassword"),
};

// Days counted in months from another day: a month from a month's last days lands on the next
// month's last day (Jan 31 and one month: Feb 28), so a moved day can stand a few days from the
// one a seed at the later moment counts. Compared apart, to within kNearDays.
const char* const kNear[][2] = {
    {"projects", "submittime"},
    {"project_facts", "construction"},
    {"project_facts", "completion"},
};
constexpr int kNearDays = 6;

// The largest distance in days between the two databases' values of a day column, row by row.
double farthest(SQLite::Database& a, SQLite::Database& b, const char* table, const char* column)
{
    const QByteArray query = QStringLiteral("SELECT julianday(\"%1\") FROM \"%2\" ORDER BY rowid")
                                 .arg(QLatin1String(column), QLatin1String(table))
                                 .toUtf8();
    const QStringList da = dump(a, query.constData());
    const QStringList db = dump(b, query.constData());
    EXPECT_EQ(da.size(), db.size()) << table;
    double most = 0;
    for (qsizetype n = 0; n < da.size() && n < db.size(); ++n)
        most = std::max(most, std::abs(da[n].toDouble() - db[n].toDouble()));
    return most;
}

// A database seeded at one moment and moved to a later one equals a database seeded at the later
// moment, table by table and row by row, but for kApart and kNear. Days and months count in Beijing time
// from the moment of seeding (12:00): moved by whole days, every day text is exact; moved by a
// part of a day too, the days written from a time of day (a red packet's validity) may be one
// day off, since a part of them crosses a midnight that the seeding moment does not.
TEST(SeedShift, AMovedSeedEqualsASeedAtTheLaterMoment)
{
    const struct {
        const char* what;
        qint64 delta;
        QSet<QString> apartToo;
    } cases[] = {
        {"three days, within the month", 3 * kDay, {}},
        {"forty days, into the next month and year", 40 * kDay, {}},
        {"two days and five hours", 2 * kDay + 5 * kHour, {QStringLiteral("red_packets.deadline")}},
    };
    const auto seeded = seededAt(kSeedEpoch);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto moved = std::make_unique<SQLite::Database>(":memory:", SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        SQLite::Backup(*moved, *seeded).executeStep();
        const auto later = seededAt(kSeedEpoch + c.delta);
        Seeder::standard().shift(*moved, c.delta);
        QSet<QString> apart = kApart + c.apartToo;
        for (const auto& near : kNear) {
            apart << QString::fromLatin1(near[0]) + u'.' + QLatin1String(near[1]);
            EXPECT_LE(farthest(*moved, *later, near[0], near[1]), kNearDays) << near[0] << '.' << near[1];
        }
        const QStringList found = differences(*moved, *later, apart);
        EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
    }
}

// A server on a data folder without a database starts from a copy of a template seeded earlier,
// moved to the present, with the pictures linked into its own folder; a template of another seed
// is left alone, and the folder seeded as usual.
TEST(SeedShift, AServerStartsFromATemplateMovedToThePresent)
{
    QTemporaryDir made;
    QProcess maker;
    maker.start(QString::fromUtf8(kit::testing::serverBinary()),
                {QStringLiteral("--data"), made.path(), QStringLiteral("--make-template"),
                 QStringLiteral("--test-password-hashing")});
    ASSERT_TRUE(maker.waitForFinished(kit::testing::kHangGuardMs));
    ASSERT_EQ(maker.exitCode(), 0) << maker.readAllStandardError().constData();
    const QString templatePath = QDir(made.path()).filePath(QStringLiteral("quvan.db"));
    EXPECT_FALSE(QFileInfo::exists(QDir(made.path()).filePath(QStringLiteral("pictures"))));
    {
        // As if seeded two days ago, with a row no seed writes, to know a copy by.
        SQLite::Database db(templatePath.toStdString(), SQLite::OPEN_READWRITE);
        Seeder::standard().shift(db, -2 * kDay);
        db.exec("INSERT INTO feedback (contactway, content, apptype, websitecode, created_at) VALUES ('', 'template', "
                "'', '', 0)");
    }
    const QStringList before = dump(templatePath, "SELECT name, seeded_at FROM seed_modules ORDER BY name");

    const qint64 startedAfter = QDateTime::currentSecsSinceEpoch();
    QTemporaryDir data;
    {
        servertest::ServerProcess server(data.path(), {QStringLiteral("--from-template"), made.path()});
        ASSERT_TRUE(server.isRunning()) << server.log().toStdString();
        EXPECT_EQ(servertest::request("GET", QStringLiteral("upload/house/1.jpg"), {}, {}, server.root()).status, 200);
    }
    const QString copyPath = QDir(data.path()).filePath(QStringLiteral("quvan.db"));
    // Every module moved to the present; the pictures, which the template lacks, seeded now.
    const QStringList modules = dump(copyPath, "SELECT name FROM seed_modules ORDER BY name");
    EXPECT_EQ(modules.size(), before.size() + 1);
    EXPECT_EQ(dump(copyPath, "SELECT content FROM feedback"), QStringList{QStringLiteral("template")});
    EXPECT_TRUE(modules.contains(QStringLiteral("pictures")));
    SQLite::Database copy(copyPath.toStdString(), SQLite::OPEN_READONLY);
    EXPECT_GE(servertest::route::scalar(copy, "SELECT min(seeded_at) FROM seed_modules"), startedAfter);
    EXPECT_EQ(dump(templatePath, "SELECT name, seeded_at FROM seed_modules ORDER BY name"), before);

    QTemporaryDir other;
    servertest::ServerProcess seeded(
        other.path(), {QStringLiteral("--seed"), QStringLiteral("7"), QStringLiteral("--from-template"), made.path()});
    ASSERT_TRUE(seeded.isRunning()) << seeded.log().toStdString();
    const QString otherPath = QDir(other.path()).filePath(QStringLiteral("quvan.db"));
    EXPECT_EQ(dump(otherPath, "SELECT DISTINCT seed FROM seed_modules"), QStringList{QStringLiteral("7")});
    EXPECT_EQ(dump(otherPath, "SELECT content FROM feedback"), QStringList());
}
