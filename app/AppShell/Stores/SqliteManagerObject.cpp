/*
 * Keeps a project's house types, buildings, units, floors and rooms in a local SQLite file,
 * replaces them from a server reply and reads them back with optional column filters. One mutex
 * guards the shared connection: the public methods that touch it take the lock, then call helpers
 * ending in Locked, which expect it held. Writes and reads open the file on demand, so no separate
 * open call has to come first.
 */
#include "SqliteManagerObject.h"

#include "kit/foundation/Log.h"
#include "kit/foundation/Paths.h"

#include <QFile>

using kit::Value;

namespace {

// The tables deleteLocked empties, in this order. The names are joined into the statement's text,
// so only fixed table names belong here.
const QStringList kTables = {QStringLiteral("b2c_floor"), QStringLiteral("b2c_housedong"),
                             QStringLiteral("b2c_housetype"), QStringLiteral("b2c_room"), QStringLiteral("b2c_unit")};

// The tables of the shipped file and the columns this store reads and writes; a file that lacks
// one is not the store's and is set aside for a fresh copy.
const std::vector<kit::SqliteTable>& schema()
{
    // Splits at commas without trimming: a blank after a comma would become part of the column's
    // name.
    auto columns = [](const char* names) { return QString::fromLatin1(names).split(u','); };
    static const std::vector<kit::SqliteTable> tables = {
        {QStringLiteral("b2c_housetype"), columns("id,Summary,ApartmentId"), {}, false},
        {QStringLiteral("b2c_housedong"), columns("id,Pid,BuildingName,BuildingsId"), {}, false},
        {QStringLiteral("b2c_unit"), columns("id,Pid,UnitName,UnitId"), {}, false},
        {QStringLiteral("b2c_floor"), columns("id,pid,floorname,floorid"), {}, false},
        {QStringLiteral("b2c_room"), columns("id,pid,roomname,roomid,state"), {}, false},
    };
    return tables;
}

}  // namespace

SqliteManagerObject& SqliteManagerObject::getInstance()
{
    static SqliteManagerObject instance;
    return instance;
}

QString SqliteManagerObject::getSqlitePath() const
{
    return kit::Paths::documents() + QStringLiteral("/quvan_house_choose.sqlite");
}

bool SqliteManagerObject::openQuvanHouseChooseSqlite()
{
    QMutexLocker lock(&mutex_);
    return openLocked();
}

// Keeps one connection for all callers: an open one is reused, and after a failed open db_ stays
// empty, so the next call tries again.
bool SqliteManagerObject::openLocked()
{
    if (db_)
        return true;
    kit::Sqlite::Options options;
    options.schema = schema();
    // A failed copy is only logged here; callers learn of trouble from whether the open yields a
    // connection.
    options.createMissing = [](const QString& path) {
        QString error;
        if (kit::copyDatabaseTemplate(kit::Paths::resources() + QStringLiteral("/quvan_house_choose.sqlite"), path,
                                      &error))
            kit::log(QStringLiteral("拷贝成功"));
        else
            kit::log(QStringLiteral("拷贝失败 %1").arg(error));
    };
    db_ = kit::Sqlite::open(getSqlitePath(), options);
    if (db_)
        kit::log(QStringLiteral("数据库打开"));
    return static_cast<bool>(db_);
}

// Closing is not final: the next read or write goes through openLocked, which opens the file
// again.
void SqliteManagerObject::closeQuvanHouseChooseSqlite()
{
    QMutexLocker lock(&mutex_);
    if (QFile::exists(getSqlitePath()))
        db_.reset();
}

// Empties the tables but keeps the file. The deletes run without a surrounding transaction here,
// while insertSqliteData runs the same ones inside its own.
bool SqliteManagerObject::deleteSqliteData()
{
    QMutexLocker lock(&mutex_);
    return openLocked() && deleteLocked();
}

bool SqliteManagerObject::deleteLocked()
{
    bool all = true;
    // The delete stands left of &&, so the remaining tables are still emptied after one fails.
    for (const QString& table : kTables)
        all = db_->exec(QStringLiteral("DELETE FROM ") + table) && all;
    if (all)
        kit::log(QStringLiteral("删除成功"));
    return all;
}

// Replaces the stored rows with the tree under "data": house types, their BuildingsList, and each
// building's UnitsList. A child row carries its parent's server id in Pid, not the parent's row
// id: type 7 with building 12 and unit 3 gives a building row with Pid 7 and a unit row with Pid
// 12. An empty "data" list still commits and leaves the tables empty.
bool SqliteManagerObject::insertSqliteData(const Value& reply)
{
    QMutexLocker lock(&mutex_);
    if (!openLocked())
        return false;
    // One transaction: a reply that is cut short (or a crash) leaves the previous project's
    // rows, not part of each.
    kit::SqliteTransaction transaction(*db_);
    if (!transaction.isActive() || !deleteLocked())
        return false;
    auto logged = [](const char* what, bool ok) {
        kit::log(ok ? QStringLiteral("%1 插入成功").arg(QLatin1String(what))
                    : QStringLiteral("%1 插入失败").arg(QLatin1String(what)));
        return ok;
    };
    bool ok = true;
    for (const Value& type : reply["data"].elements()) {
        // The insert comes before && ok, so a failed row lowers the result without skipping the
        // rows after it.
        ok = logged("b2c_housetype",
                    db_->update(QStringLiteral("INSERT INTO b2c_housetype (Summary, ApartmentId) VALUES (?, ?)"),
                                {type["Summary"], type["ApartmentId"]})) &&
            ok;
        for (const Value& building : type["BuildingsList"].elements()) {
            ok = logged("b2c_housedong",
                        db_->update(QStringLiteral(
                                        "INSERT INTO b2c_housedong (Pid, BuildingName, BuildingsId) VALUES (?, ?, ?)"),
                                    {type["ApartmentId"], building["BuildingName"], building["BuildingsId"]})) &&
                ok;
            for (const Value& unit : building["UnitsList"].elements()) {
                ok = logged("b2c_unit",
                            db_->update(QStringLiteral("INSERT INTO b2c_unit (Pid, UnitName, UnitId) VALUES (?, ?, ?)"),
                                        {building["BuildingsId"], unit["UnitName"], unit["UnitId"]})) &&
                    ok;
            }
        }
    }
    // The commit runs whatever ok says: rows that went in are kept, and false tells the caller
    // that some row or the commit failed.
    return transaction.commit() && ok;
}

// Builds sql, then the condition's terms, then tail, and binds the values in that order. The
// condition {"Pid": 7} on b2c_housedong adds where "Pid" = ? and binds 7. The result is an empty
// array when the file cannot be opened or the condition is refused, so callers cannot tell these
// from no match.
Value SqliteManagerObject::selectLocked(const QString& sql, const QString& table, const Value& condition,
                                        kit::ValueArray arguments, const QString& tail)
{
    Value rows = Value::array();
    if (!openLocked())
        return rows;
    QStringList terms;
    if (!condition.isNothing()) {
        if (!condition.isDictionary()) {
            kit::log(QStringLiteral("SqliteManagerObject: a condition is a dictionary of column values"));
            return rows;
        }
        // A column name cannot be bound like a value and goes into the text, so it must first
        // match a real column. Case is ignored, as SQLite does: "pid" matches Pid.
        const QStringList columns = db_->columnsOfTable(table);
        for (const auto& [column, value] : condition.entries()) {
            if (!columns.contains(column, Qt::CaseInsensitive)) {
                kit::log(QStringLiteral("SqliteManagerObject: %1 has no column \"%2\"").arg(table, column));
                return rows;
            }
            terms << u'"' + column + QStringLiteral("\" = ?");
            // Appended after the caller's own arguments, because the placeholders in sql come
            // before those of the condition.
            arguments.push_back(value);
        }
    }
    QString statement = sql;
    // The search for " where " is case-sensitive and needs both blanks, so a base statement with
    // its own filter must spell it that way to be extended with "and".
    if (!terms.isEmpty())
        statement += (sql.contains(QLatin1String(" where ")) ? QStringLiteral(" and ") : QStringLiteral(" where ")) +
            terms.join(QStringLiteral(" and "));
    for (const Value& row : db_->query(statement + tail, arguments))
        rows.append(row);
    return rows;
}

Value SqliteManagerObject::getAllHouseType()
{
    QMutexLocker lock(&mutex_);
    // The table name may be empty here: it is used only to check a condition's columns.
    return selectLocked(QStringLiteral("select distinct * from b2c_housetype"), QString(), Value(), {});
}

Value SqliteManagerObject::getAllHouseRoom()
{
    QMutexLocker lock(&mutex_);
    return selectLocked(QStringLiteral("select * from b2c_room"), QString(), Value(), {});
}

Value SqliteManagerObject::getAllHouseDongWithWhereCondition(const Value& condition)
{
    QMutexLocker lock(&mutex_);
    return selectLocked(QStringLiteral("select distinct BuildingsId, BuildingName, id, pid from b2c_housedong"),
                        QStringLiteral("b2c_housedong"), condition, {});
}

Value SqliteManagerObject::getAllHouseUnitWithWhereCondition(const Value& condition)
{
    QMutexLocker lock(&mutex_);
    return selectLocked(QStringLiteral("select distinct UnitId, UnitName, id, pid from b2c_unit"),
                        QStringLiteral("b2c_unit"), condition, {});
}

// Finds the floors of a unit, provided that unit belongs to the given building. The unit is bound
// first, the reverse of the parameter order: building 12 and unit 3 bind 3, then 12, and give
// floors with pid 3 only if b2c_unit has UnitId 3 under Pid 12. A condition narrows the outer
// select further.
Value SqliteManagerObject::getAllHouseFloor(const Value& condition, const Value& houseBuildingsID,
                                            const Value& houseUnitId)
{
    QMutexLocker lock(&mutex_);
    return selectLocked(QStringLiteral("select distinct floorname, floorid from b2c_floor where pid = ? and pid in "
                                       "(select UnitId from b2c_unit where Pid = ?)"),
                        QStringLiteral("b2c_floor"), condition, {houseUnitId, houseBuildingsID});
}
