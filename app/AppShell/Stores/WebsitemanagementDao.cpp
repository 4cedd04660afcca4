/*
 * Keeps three tables of the city database that share one record type: cities, their districts and
 * the districts' business circles. Single operations open a connection, run their statements and
 * let it go. The whole-list replacements put the delete and the inserts in one transaction, so a
 * failure leaves the old rows. Districts and circles are written many rows per statement, while
 * cities go one by one because each is first checked for an areaid already stored. The background
 * forms run these same methods as jobs on the shared queue.
 */
#include "WebsitemanagementDao.h"

#include "CityDatabase.h"

#include "kit/foundation/Log.h"

#include <QHash>

#include <algorithm>

using kit::Value;

namespace {

// Issued as written (double blanks included) before every district or circle write; it fails
// harmlessly once the table exists.
const QString kCreateArea = QStringLiteral(
    "CREATE TABLE  b2c_area (ID INTEGER PRIMARY KEY AUTOINCREMENT, areaid INTEGER, cityid INTEGER, aname TEXT)");
// An INTEGER PRIMARY KEY is SQLite's rowid under another name, and AUTOINCREMENT makes it rise
// with each insert, so reading by rowid gives the circles in the order they were written.
const QString kCreateBusinessCircle = QStringLiteral(
    "CREATE TABLE  b2c_BusinessCircle (ID INTEGER PRIMARY KEY AUTOINCREMENT, areaid INTEGER,  sid INTEGER, aname "
    "TEXT)");

// Also the duplicate check before a city insert: a city counts as stored when its areaid is there,
// whatever its name or parent.
const QString kSelectCity = QStringLiteral("select * from b2c_websitemanagement where areaid=?");
const QString kInsertCity =
    QStringLiteral("insert into b2c_websitemanagement (areaid,pid,cityname,citysort) values (?,?,?,?)");
// The record's pid goes into cityid here and into sid in the circle insert below. Both statements
// must end in "values (?,?,?)", because insertOfRows() lengthens them by appending to that list.
const QString kInsertArea = QStringLiteral("insert into b2c_area (areaid,cityid,aname) values (?,?,?)");
const QString kInsertBusinessCircle =
    QStringLiteral("insert into b2c_BusinessCircle (areaid,sid,aname) values (?,?,?)");

Websitemanagement cityOf(const Value& row)
{
    return Websitemanagement::initWebsitemanagementWithAreaid(
        CityDatabase::text(row["areaid"]), CityDatabase::text(row["pid"]), CityDatabase::text(row["cityname"]),
        CityDatabase::text(row["citysort"]));
}

// Takes a null connection, so callers can pass on the result of a failed open; an empty list then
// means either no rows or no database.
std::vector<Websitemanagement> citiesOf(kit::Sqlite* db, const QString& sql, const kit::ValueArray& arguments = {})
{
    std::vector<Websitemanagement> cities;
    if (db) {
        for (const Value& row : db->query(sql, arguments))
            cities.push_back(cityOf(row));
    }
    return cities;
}

// Leaves out citysort, for which the district and circle tables have no column.
kit::ValueArray rowValues(const Websitemanagement& record)
{
    return {CityDatabase::bound(record.areaid), CityDatabase::bound(record.pid), CityDatabase::bound(record.cityname)};
}

// Rows per insert statement of a whole-list replacement. One statement per row spends more on
// running a statement (reset, the AUTOINCREMENT counter written back, the step's start and end)
// than on storing its row; a hundred rows share that cost and stay well inside SQLite's limit of
// parameters in one statement.
constexpr size_t kRowsPerInsert = 100;

// `insertOne` ("insert into ... values (?,?,?)") widened to `rows` rows of values. The rows of one
// VALUES list are inserted in their order, so the ids count up in the records' order as they do
// with one insert per record.
QString insertOfRows(const QString& insertOne, size_t rows)
{
    const QString values = QStringLiteral("(?,?,?)");
    // Checked in debug builds only. With another ending, the appended groups would not fit the
    // statement's column list.
    Q_ASSERT(insertOne.endsWith(values));
    QString sql = insertOne;
    // Each further row adds a comma and seven characters, so 100 rows add 99 * 8 = 792. rows must
    // be at least 1, since the unsigned rows - 1 would wrap at 0; insertEach() passes 100 or a
    // remainder above 0.
    sql.reserve(insertOne.size() + static_cast<qsizetype>(rows - 1) * (values.size() + 1));
    for (size_t row = 1; row < rows; ++row)
        sql += u',' + values;
    return sql;
}

// The records' areaid, pid and cityname bound to `insert`, a hundred rows (or the rest) at a time,
// inside the caller's transaction.
bool insertEach(kit::Sqlite& db, const QString& insertOne, const std::vector<Websitemanagement>& records)
{
    std::unique_ptr<kit::SqliteStatement> full, rest;
    // With 250 records the full statement runs twice and one for the remaining 50 runs once. With
    // 200 there is no remainder and rest stays null; with 40 only rest is prepared.
    const size_t restRows = records.size() % kRowsPerInsert;
    bool ok = true;
    if (records.size() >= kRowsPerInsert)
        ok = static_cast<bool>(full = db.prepare(insertOfRows(insertOne, kRowsPerInsert), kit::SqliteReport::Quiet));
    if (ok && restRows > 0)
        ok = static_cast<bool>(rest = db.prepare(insertOfRows(insertOne, restRows), kit::SqliteReport::Quiet));
    for (size_t first = 0; ok && first < records.size();) {
        // Neither pointer can be null here: full was prepared if there were at least 100 records,
        // and once fewer than 100 are left, their number is exactly restRows.
        kit::SqliteStatement& insert = records.size() - first >= kRowsPerInsert ? *full : *rest;
        const size_t rows = std::min(kRowsPerInsert, records.size() - first);
        // SQLite refuses new bindings on a statement that has run until it is reset.
        insert.reset();
        for (size_t row = 0; ok && row < rows; ++row) {
            const Websitemanagement& record = records[first + row];
            // Parameters are counted from 0, three to a row: row 0 takes 0 to 2, and row 99 takes
            // 297 to 299.
            const int parameter = static_cast<int>(row) * 3;
            ok = insert.bindText(parameter, record.areaid) && insert.bindText(parameter + 1, record.pid) &&
                insert.bindText(parameter + 2, record.cityname);
        }
        ok = ok && insert.execute();
        first += rows;
    }
    // The statements were prepared quietly, so this is the one report of a failure. An empty list
    // prepares nothing and arrives here with ok still true.
    if (!ok)
        kit::logf(QStringLiteral("Err %d: %@"), {db.lastErrorCode(), db.lastErrorMessage()});
    return ok;
}

// Creates the table if needed, empties it and fills it again, all in one transaction. SQLite
// undoes a table creation with the rest, so a failed first fill does not leave an empty new table
// behind. The table name is joined into the statement because a name cannot be a bound parameter;
// the callers pass fixed literals.
bool replaceCreatedTable(kit::Sqlite& db, const QString& create, const QString& table, const QString& insert,
                         const std::vector<Websitemanagement>& records)
{
    kit::SqliteTransaction transaction(db);
    if (!transaction.isActive())
        return false;
    // The result is not looked at: an existing table makes this fail without ending the
    // transaction, and if there is still no table the delete below fails and ends the replacement.
    db.exec(create, kit::SqliteReport::Quiet);
    if (!CityDatabase::write(db, QStringLiteral("delete from ") + table) || !insertEach(db, insert, records))
        return false;
    return transaction.commit();
}

}  // namespace

std::unique_ptr<kit::Sqlite> WebsitemanagementDao::openDatabase()
{
    return CityDatabase::open();
}

bool WebsitemanagementDao::deleteWebsitemanagementAll()
{
    auto db = openDatabase();
    return db && CityDatabase::write(*db, QStringLiteral("delete from b2c_websitemanagement"));
}

bool WebsitemanagementDao::insertWebsitemanagement(const Websitemanagement& websitemanagement)
{
    auto db = openDatabase();
    if (!db)
        return false;
    const kit::ValueArray existing =
        db->query(kSelectCity, {CityDatabase::bound(websitemanagement.areaid)}, kit::SqliteReport::Quiet);
    // A city already stored counts as success and stays as it is; its pid, name and sort letter
    // are not updated.
    if (!existing.empty())
        return true;
    return db->update(kInsertCity,
                      {CityDatabase::bound(websitemanagement.areaid), CityDatabase::bound(websitemanagement.pid),
                       CityDatabase::bound(websitemanagement.cityname),
                       CityDatabase::bound(websitemanagement.citysort)},
                      kit::SqliteReport::Quiet);
}

void WebsitemanagementDao::initRegion(const Websitemanagement& websitemanagement)
{
    if (auto db = openDatabase()) {
        db->exec(kCreateArea, kit::SqliteReport::Quiet);
        CityDatabase::write(*db, kInsertArea, rowValues(websitemanagement));
    }
}

void WebsitemanagementDao::initBusinessCircle(const Websitemanagement& websitemanagement)
{
    if (auto db = openDatabase()) {
        db->exec(kCreateBusinessCircle, kit::SqliteReport::Quiet);
        CityDatabase::write(*db, kInsertBusinessCircle, rowValues(websitemanagement));
    }
}

// Removes the rows but not the table or its AUTOINCREMENT counter: after rows 1 to 3 are deleted,
// the next district gets ID 4.
void WebsitemanagementDao::deleteRegion()
{
    if (auto db = openDatabase())
        CityDatabase::write(*db, QStringLiteral("delete from b2c_area"));
}

void WebsitemanagementDao::deleteBusinessCircle()
{
    if (auto db = openDatabase())
        CityDatabase::write(*db, QStringLiteral("delete from b2c_BusinessCircle"));
}

std::vector<Websitemanagement> WebsitemanagementDao::selectRegion()
{
    std::vector<Websitemanagement> districts;
    if (auto db = openDatabase()) {
        // areaid is an INTEGER column, so the order is numeric, 9 before 10.
        for (const Value& row : db->query(QStringLiteral("select * from b2c_area order by areaid")))
            districts.push_back(Websitemanagement::initWebsitemanagementWithAreaid(
                CityDatabase::text(row["areaid"]), CityDatabase::text(row["cityid"]), CityDatabase::text(row["aname"]),
                QStringLiteral("")));
    }
    return districts;
}

kit::Value WebsitemanagementDao::selectBusinessCircle(const kit::Value& areaid)
{
    Value circles = Value::array();
    if (auto db = openDatabase()) {
        // areaid is bound as the caller gave it. SQLite compares it as a number with the INTEGER
        // column, so the text "12" also finds 12.
        for (const Value& row : db->query(QStringLiteral("select * from b2c_BusinessCircle where areaid =?"), {areaid}))
            circles.append(Value::dictionary({{QStringLiteral("name"), Value(CityDatabase::text(row["aname"]))},
                                              {QStringLiteral("areaid"), Value(CityDatabase::text(row["areaid"]))},
                                              {QStringLiteral("sid"), Value(CityDatabase::text(row["sid"]))}}));
    }
    return circles;
}

// Gives each district together with its circles from two queries, however many districts there
// are; asking selectBusinessCircle() per district would take 31 queries for 30 districts. The
// circles are grouped by areaid first, then each district picks up its group.
kit::Value WebsitemanagementDao::selectRegionsWithBusinessCircles()
{
    Value districts = Value::array();
    auto db = openDatabase();
    if (!db)
        return districts;
    // Rowid order is the order the per-district query gives its circles in.
    QHash<QString, Value> circlesOf;
    const QString circlesInOrder = QStringLiteral("select areaid, sid, aname from b2c_BusinessCircle order by rowid");
    for (const Value& row : db->query(circlesInOrder)) {
        if (row["areaid"].isNull())
            continue;  // "areaid = ?" never matches NULL
        const QString areaid = CityDatabase::text(row["areaid"]);
        // The lookup adds an empty Value for an areaid seen for the first time, and the array test
        // below tells it from a group already begun. The reference is used within this pass only,
        // since a later insertion into the hash may move the values.
        Value& circles = circlesOf[areaid];
        if (!circles.isArray())
            circles = Value::array();
        circles.append(Value::dictionary({{QStringLiteral("name"), Value(CityDatabase::text(row["aname"]))},
                                          {QStringLiteral("areaid"), Value(areaid)},
                                          {QStringLiteral("sid"), Value(CityDatabase::text(row["sid"]))}}));
    }
    for (const Value& row : db->query(QStringLiteral("select * from b2c_area order by areaid"))) {
        const QString areaid = CityDatabase::text(row["areaid"]);
        // A NULL areaid is kept out of the lookup, matching the circles skipped above. value()
        // adds no entry for a district without circles.
        const Value circles = row["areaid"].isNull() ? Value() : circlesOf.value(areaid);
        // Each district gets its own copy of the group, so two rows with the same areaid do not
        // share one array. Without circles, street_dict is an empty array rather than a missing
        // key.
        districts.append(
            Value::dictionary({{QStringLiteral("areaid"), Value(areaid)},
                               {QStringLiteral("district_name"), Value(CityDatabase::text(row["aname"]))},
                               {QStringLiteral("street_dict"), circles.isArray() ? circles.copy() : Value::array()}}));
    }
    return districts;
}

kit::Value WebsitemanagementDao::selectAreaWithPid(const kit::Value& pid)
{
    Value districts = Value::array();
    if (auto db = openDatabase()) {
        // The rows are passed on as queried, with the keys aname and areaid and without the
        // conversion to text that the other district reads make.
        for (const Value& row : db->query(QStringLiteral("select aname,areaid from b2c_area where cityid =?"), {pid}))
            districts.append(row);
    }
    return districts;
}

std::vector<Websitemanagement> WebsitemanagementDao::selectSitysWithSite()
{
    // The named pointer keeps the connection open while citiesOf() reads through the raw one.
    auto db = openDatabase();
    // With "in" rather than a join, a city appears once even when several sites share its areaid.
    return citiesOf(db.get(),
                    QStringLiteral("select * from b2c_websitemanagement where areaid "
                                   "in(select areaid from b2c_website)"));
}

std::vector<Websitemanagement> WebsitemanagementDao::selectHotSitysWithSite()
{
    auto db = openDatabase();
    return citiesOf(db.get(),
                    QStringLiteral("select * from b2c_websitemanagement where areaid "
                                   "in(select areaid from b2c_website where ishot=1)"));
}

std::vector<Websitemanagement> WebsitemanagementDao::selectWebsitemanagementAll()
{
    auto db = openDatabase();
    return citiesOf(db.get(), QStringLiteral("select * from b2c_websitemanagement"));
}

std::vector<Websitemanagement> WebsitemanagementDao::selectWebsitemanagementWithAreaid(const QString& areaid)
{
    auto db = openDatabase();
    return citiesOf(db.get(), kSelectCity, {CityDatabase::bound(areaid)});
}

std::optional<Websitemanagement> WebsitemanagementDao::selectWebsitemanagementWithCityname(const QString& cityname)
{
    auto db = openDatabase();
    // Several cities may share a name; the last row returned is the one chosen below.
    const auto cities = citiesOf(db.get(), QStringLiteral("select * from b2c_websitemanagement where cityname=?"),
                                 {CityDatabase::bound(cityname)});
    if (cities.empty())
        return std::nullopt;
    return cities.back();
}

// Replaces the city list in one transaction and keeps the first of several records with the same
// areaid: if 5 comes twice, the lookup finds the first 5 and the second record is skipped without
// an error.
bool WebsitemanagementDao::replaceWebsitemanagementAll(const std::vector<Websitemanagement>& cities)
{
    auto db = openDatabase();
    if (!db)
        return false;
    kit::SqliteTransaction transaction(*db);
    if (!transaction.isActive() || !CityDatabase::write(*db, QStringLiteral("delete from b2c_websitemanagement")))
        return false;
    // Every city is looked up before it is written; without an index each lookup reads every row
    // written before it. The index lives inside this transaction only (dropped before the commit),
    // so the file keeps the template's layout. Should it not be made, the lookups scan: the same
    // answers, only slower.
    const QString index = QStringLiteral("b2c_websitemanagement_replacing_areaid");
    const bool indexed = db->exec(QStringLiteral("create index %1 on b2c_websitemanagement (areaid)").arg(index),
                                  kit::SqliteReport::Quiet);
    bool ok = true;
    {
        auto find = db->prepare(kSelectCity, kit::SqliteReport::Quiet);
        auto insert = db->prepare(kInsertCity, kit::SqliteReport::Quiet);
        // Both statements are needed even though insert may go unused, so a failure to prepare
        // either ends the replacement before the loop.
        ok = find && insert;
        for (size_t i = 0; ok && i < cities.size(); ++i) {
            const Websitemanagement& city = cities[i];
            // The last lookup may have stopped on a row; the reset frees the statement for the
            // next areaid.
            find->reset();
            ok = find->bindText(0, city.areaid);
            const bool stored = ok && find->step();
            // step() gives false both for no row and for an error, so this must be asked before
            // the city is taken as new.
            ok = ok && !find->failed();
            if (ok && !stored) {
                insert->reset();
                ok = insert->bindText(0, city.areaid) && insert->bindText(1, city.pid) &&
                    insert->bindText(2, city.cityname) && insert->bindText(3, city.citysort) && insert->execute();
            }
        }
    }  // the statements end here: an index cannot be dropped under a running one
    // Skipped after a failure, when undoing the transaction takes the index away as well, and when
    // there was no index to drop. A failed drop fails the whole replacement, so the index is not
    // committed with the data.
    if (ok && indexed)
        ok = db->exec(QStringLiteral("drop index ") + index, kit::SqliteReport::Quiet);
    if (!ok) {
        // Written before the return undoes the transaction, while the connection still holds the
        // error.
        kit::logf(QStringLiteral("Err %d: %@"), {db->lastErrorCode(), db->lastErrorMessage()});
        return false;
    }
    return transaction.commit();
}

bool WebsitemanagementDao::replaceRegion(const std::vector<Websitemanagement>& districts)
{
    auto db = openDatabase();
    return db && replaceCreatedTable(*db, kCreateArea, QStringLiteral("b2c_area"), kInsertArea, districts);
}

bool WebsitemanagementDao::replaceBusinessCircle(const std::vector<Websitemanagement>& circles)
{
    auto db = openDatabase();
    return db &&
        replaceCreatedTable(*db, kCreateBusinessCircle, QStringLiteral("b2c_BusinessCircle"), kInsertBusinessCircle,
                            circles);
}

void WebsitemanagementDao::replaceRegionInBackground(std::vector<Websitemanagement> districts,
                                                     std::function<void(bool ok)> done)
{
    // The job owns the moved list and makes its own WebsitemanagementDao, so neither the caller's
    // list nor its object has to outlive this call.
    CityDatabase::queue().async(
        [districts = std::move(districts)] { return WebsitemanagementDao().replaceRegion(districts); },
        std::move(done));
}

void WebsitemanagementDao::replaceBusinessCircleInBackground(std::vector<Websitemanagement> circles,
                                                             std::function<void(bool ok)> done)
{
    CityDatabase::queue().async(
        [circles = std::move(circles)] { return WebsitemanagementDao().replaceBusinessCircle(circles); },
        std::move(done));
}

void WebsitemanagementDao::readRegionsWithBusinessCircles(std::function<void(const kit::Value& districts)> done)
{
    // The districts are gathered inside the job, and done receives the finished value.
    CityDatabase::queue().read([] { return WebsitemanagementDao().selectRegionsWithBusinessCircles(); },
                               std::move(done));
}

// Speaks for the queue as a whole, which WebsiteDao uses too, not just for the jobs started by
// this class.
bool WebsitemanagementDao::isWritingInBackground()
{
    return CityDatabase::queue().isBusy();
}
