// The city-data chain's writes of one large sync (400 cities, 5,000 districts, 20,000 business
// circles) through the city database's data-access classes, beside the sqlite3 command-line
// tool importing the same rows from CSV files into a copy of the same template. Prints both
// and the ratio, and what the one-row operations (one opening and one commit per row) cost.
#include "AppShell/Stores/CityDatabase.h"
#include "AppShell/Stores/WebsitemanagementDao.h"
#include "kit/testing/BuildPaths.h"
#include "kit/db/Sqlite.h"
#include "kit/foundation/Paths.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The three row counts set the sizes of both the replacements and the CSV files, and main() adds
// them up (25,400) to scale the one-row cost to a whole sync.
constexpr int kCities = 400;
constexpr int kDistricts = 5000;
constexpr int kCircles = 20000;
// Used as an index bound into the circles, so it must not exceed kCircles.
constexpr int kPerCallSample = 200;

// One set of rows feeds both sides: the data-access classes take the vectors as they are, and
// main() turns the same vectors into CSV lines.
struct Rows {
    std::vector<Websitemanagement> cities, districts, circles;
};

// Builds the rows from their index alone, so each run of the program writes the same data.
Rows makeRows()
{
    Rows rows;
    // Cities are numbered in steps of 100 and share a second number in groups of 20: city 45 gets
    // 104500 and 120000 (45 / 20 is 2). The letter wraps after 26, so city 27 gets B.
    for (int c = 0; c < kCities; ++c)
        rows.cities.push_back(Websitemanagement::initWebsitemanagementWithAreaid(
            QString::number(100000 + c * 100), QString::number(100000 + (c / 20) * 10000),
            QStringLiteral("城市%1").arg(c), QString(QChar(u'A' + c % 26))));
    // The second number repeats a city's own number, so the districts are spread over the cities
    // in turn: district 401 gives 401 % 400 = 1, hence 100100, the number of city 1.
    for (int d = 0; d < kDistricts; ++d)
        rows.districts.push_back(Websitemanagement::initWebsitemanagementWithAreaid(
            QString::number(1000000 + d), QString::number(100000 + (d % kCities) * 100), QStringLiteral("区%1").arg(d),
            QString()));
    // The first number repeats a district's, four circles to each (20,000 / 5,000): circles 3,
    // 5003, 10003 and 15003 all carry 1000003.
    for (int b = 0; b < kCircles; ++b)
        rows.circles.push_back(Websitemanagement::initWebsitemanagementWithAreaid(
            QString::number(1000000 + b % kDistricts), QString::number(50000000 + b), QStringLiteral("商圈%1").arg(b),
            QString()));
    return rows;
}

// Joins the fields with bare commas and no quoting, so a field must hold no comma, quote or line
// break; the generated names and numbers hold none. Returns false when the file cannot be opened.
bool writeCsv(const QString& path, const std::vector<QStringList>& lines)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // Declared after the file, so it is destroyed first and flushes its buffer while the file is
    // still open.
    QTextStream out(&file);
    for (const QStringList& line : lines)
        out << line.join(u',') << '\n';
    return true;
}

void freshCopyOfTemplate(const QString& path)
{
    // QFile::copy refuses to overwrite, so the old database has to go first. Its rollback journal
    // goes too, or SQLite could take it for the new copy's and roll it back into that.
    for (const char* suffix : {"", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
    QFile::copy(CityDatabase::templatePath(), path);
}

// The three replacements' own times (cities, districts, circles) of the best whole run.
struct Breakdown {
    // In milliseconds.
    double cities = 0, districts = 0, circles = 0;
};

// Times the three whole-list replacements against a newly made city database and returns their
// total in milliseconds; the split goes to parts when the caller passes one.
double ourBatch(const Rows& rows, Breakdown* parts = nullptr)
{
    // Each run starts without the previous run's rows, so the runs do the same work.
    QFile::remove(CityDatabase::path());
    WebsitemanagementDao dao;
    dao.openDatabase();  // the template copy of the first launch is not part of a sync
    QElapsedTimer timer;
    timer.start();
    const bool citiesOk = dao.replaceWebsitemanagementAll(rows.cities);
    // One timer runs through all three steps and the split comes from differences: readings of 2,
    // 5 and 14 ms give 2, 3 and 9, which add up to the returned total.
    const qint64 afterCities = timer.nsecsElapsed();
    // A failed step skips the ones after it, and the message below reports the run.
    const bool districtsOk = citiesOk && dao.replaceRegion(rows.districts);
    const qint64 afterDistricts = timer.nsecsElapsed();
    const bool ok = districtsOk && dao.replaceBusinessCircle(rows.circles);
    const qint64 end = timer.nsecsElapsed();
    const double ms = static_cast<double>(end) / 1e6;
    if (parts)
        *parts = {static_cast<double>(afterCities) / 1e6, static_cast<double>(afterDistricts - afterCities) / 1e6,
                  static_cast<double>(end - afterDistricts) / 1e6};
    if (!ok)
        std::fprintf(stderr, "city_sync: the data-access classes failed\n");
    return ms;
}

// Times the command-line tool importing the three CSV files, which main() must have written to the
// folder. Leaves reference.db behind for sqliteStart() and the row counts in main().
double sqliteImport(const QString& folder)
{
    const QString db = folder + QStringLiteral("/reference.db");
    freshCopyOfTemplate(db);
    {
        // The inner block ends this connection before the tool opens the same file, and keeps the
        // preparation outside the timed part.
        auto connection = kit::Sqlite::open(db);
        // The two tables must exist before the import: for a missing table, .import creates one
        // and takes the first CSV line as its column names. The city table is emptied so that only
        // the imported rows are counted.
        connection->exec(QStringLiteral(
            "CREATE TABLE  b2c_area (ID INTEGER PRIMARY KEY AUTOINCREMENT, areaid INTEGER, cityid INTEGER, aname TEXT);"
            "CREATE TABLE  b2c_BusinessCircle (ID INTEGER PRIMARY KEY AUTOINCREMENT, areaid INTEGER,  sid INTEGER, "
            "aname TEXT);"
            "DELETE FROM b2c_websitemanagement;"));
    }
    QProcess sqlite3;
    QElapsedTimer timer;
    timer.start();
    // The commands after the database name run in order in one process, and -bail stops at the
    // first error. The measured time includes starting that process.
    sqlite3.start(QStringLiteral("sqlite3"),
                  {QStringLiteral("-bail"), db, QStringLiteral(".mode csv"),
                   QStringLiteral(".import %1/cities.csv b2c_websitemanagement").arg(folder),
                   QStringLiteral(".import %1/districts.csv b2c_area").arg(folder),
                   QStringLiteral(".import %1/circles.csv b2c_BusinessCircle").arg(folder)});
    // Waits up to ten minutes.
    sqlite3.waitForFinished(600000);
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    if (sqlite3.exitCode() != 0)
        std::fprintf(stderr, "city_sync: sqlite3 failed: %s\n", sqlite3.readAllStandardError().constData());
    return ms;
}

// What the reference spends on starting the tool and opening the file, without writing.
double sqliteStart(const QString& folder)
{
    QProcess sqlite3;
    QElapsedTimer timer;
    timer.start();
    // Reads no table, but needs the reference.db that sqliteImport() made, so main() calls it
    // after the import in each round.
    sqlite3.start(QStringLiteral("sqlite3"), {folder + QStringLiteral("/reference.db"), QStringLiteral("SELECT 1")});
    sqlite3.waitForFinished(60000);
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// The city store's one-row operations, timed on a sample: each opens the file and commits alone.
double perCallMsPerRow(const Rows& rows)
{
    QFile::remove(CityDatabase::path());
    WebsitemanagementDao dao;
    // Opened before the timer starts, so that making the database file is not charged to the rows.
    dao.openDatabase();
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kPerCallSample; ++i)
        dao.initBusinessCircle(rows.circles[static_cast<size_t>(i)]);
    // Nanoseconds to milliseconds, then shared over the sample: 600 ms for 200 rows is 3 ms a row.
    return static_cast<double>(timer.nsecsElapsed()) / 1e6 / kPerCallSample;
}

// Returns -1 when the database does not open or the query gives no row, which keeps a failure
// apart from an empty table's 0.
qint64 countRows(const QString& path, const char* table)
{
    auto db = kit::Sqlite::open(path);
    // A table name cannot be a bound parameter, so it is joined into the SQL; main() passes names
    // from its own fixed list.
    const kit::ValueArray rows =
        db ? db->query(QStringLiteral("SELECT count(*) AS n FROM ") + QLatin1String(table)) : kit::ValueArray();
    return rows.empty() ? -1 : rows[0][QStringLiteral("n")].integerValue();
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    // Home and resources are set before the first use of the database paths, so the bench works in
    // a temporary home that is removed when main() returns.
    kit::Paths::setHome(home.path());
    kit::Paths::setResources(QString::fromUtf8(kit::testing::resourcesDirectory()));
    const QString folder = kit::Paths::temporary();

    const Rows rows = makeRows();
    // "--only ours [N]": N runs of the replacements alone (20 by default), for a profiler.
    const QStringList arguments = QCoreApplication::arguments();
    // This mode leaves before the CSV files are written and never starts sqlite3, so a profile
    // shows the replacements with little else around them.
    if (arguments.size() >= 3 && arguments[1] == QLatin1String("--only") && arguments[2] == QLatin1String("ours")) {
        const int runs = arguments.size() >= 4 ? arguments[3].toInt() : 20;
        double best = 1e300;
        for (int run = 0; run < runs; ++run)
            best = std::min(best, ourBatch(rows));
        std::printf("city_sync --only ours: best of %d runs %.1f ms\n", runs, best);
        return 0;
    }
    std::vector<QStringList> cityLines, districtLines, circleLines;
    // The field order has to follow the table's column order, because .import fills columns by
    // position.
    for (const auto& c : rows.cities)
        cityLines.push_back({c.areaid, c.pid, c.cityname, c.citysort});
    // Both created tables begin with an ID column, so each line carries its own ID from 1; the
    // count starts again for the circles.
    int id = 0;
    for (const auto& d : rows.districts)
        districtLines.push_back({QString::number(++id), d.areaid, d.pid, d.cityname});
    id = 0;
    for (const auto& b : rows.circles)
        circleLines.push_back({QString::number(++id), b.areaid, b.pid, b.cityname});
    if (!writeCsv(folder + QStringLiteral("/cities.csv"), cityLines) ||
        !writeCsv(folder + QStringLiteral("/districts.csv"), districtLines) ||
        !writeCsv(folder + QStringLiteral("/circles.csv"), circleLines)) {
        std::fprintf(stderr, "city_sync: cannot write the CSV files\n");
        return 1;
    }

    // Warm both (file cache, the first opening's check) before measuring; then interleave and
    // keep the best of five, so that one slow disk flush does not decide the ratio.
    ourBatch(rows);
    // Also creates the reference.db that the later steps read.
    sqliteImport(folder);
    double ours = 1e300, reference = 1e300, start = 1e300;
    Breakdown parts;
    for (int round = 0; round < 5; ++round) {
        Breakdown these;
        const double run = ourBatch(rows, &these);
        // Compared before ours is lowered on the next line but one; after that, run could no
        // longer be less than ours and the split would never be kept.
        if (run < ours)
            parts = these;
        ours = std::min(ours, run);
        // Each minimum is taken on its own, so the best times of the two sides may come from
        // different rounds.
        reference = std::min(reference, sqliteImport(folder));
        start = std::min(start, sqliteStart(folder));
    }
    const QString referenceDb = folder + QStringLiteral("/reference.db");
    // Checks that both sides ended with the same number of rows; a difference is reported on
    // stderr and leaves the exit code alone. It must come before perCallMsPerRow(), which deletes
    // our database.
    for (const char* table : {"b2c_websitemanagement", "b2c_area", "b2c_BusinessCircle"}) {
        const qint64 mine = countRows(CityDatabase::path(), table), theirs = countRows(referenceDb, table);
        if (mine != theirs)
            std::fprintf(stderr, "city_sync: %s holds %lld rows here and %lld in the reference\n", table,
                         static_cast<long long>(mine), static_cast<long long>(theirs));
    }
    const double perRow = perCallMsPerRow(rows);

    std::printf("city_sync: %d cities, %d districts, %d business circles into quvan_b2c_city.db\n", kCities, kDistricts,
                kCircles);
    std::printf("%-34s %12s %16s %8s\n", "mode", "Quvan", "sqlite3 .import", "ratio");
    // Above 1 means the data-access classes took longer: 60 ms against 50 ms prints 1.20x.
    std::printf("%-34s %9.1f ms %13.1f ms %7.2fx\n", "whole-list replacements (3 txns)", ours, reference,
                ours / reference);
    std::printf("  (of ours: cities %.1f ms, districts %.1f ms, business circles %.1f ms)\n", parts.cities,
                parts.districts, parts.circles);
    std::printf("  (of the reference, starting sqlite3 and opening the file alone: %.1f ms)\n", start);
    // Scales the sample to all 25,400 rows: 3 ms a row comes to 76.2 seconds, printed as 76.
    std::printf("one-row operations (open+commit per row): %.2f ms a row on %d rows, about %.0f s for the sync\n",
                perRow, kPerCallSample, perRow * (kCities + kDistricts + kCircles) / 1000.0);
    return 0;
}
