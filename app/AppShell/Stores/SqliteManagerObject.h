#pragma once

#include "kit/db/Sqlite.h"
#include "kit/foundation/Value.h"

#include <QMutex>
#include <QString>

#include <memory>

// The room-choice database of one project (Documents/quvan_house_choose.sqlite, copied from the
// app's resources on first use with kit::copyDatabaseTemplate): its unit types, buildings, units,
// floors and rooms. One shared instance keeps its connection open between calls; it is safe from
// any thread, and its calls (file work, the first one a copy of the template) belong off the main
// thread.
//
// Conditions are dictionaries of column = value: the columns must be columns of the queried
// table, and the values are bound, never written into the statement.
class SqliteManagerObject {
public:
    static SqliteManagerObject& getInstance();

    QString getSqlitePath() const;
    bool openQuvanHouseChooseSqlite();
    void closeQuvanHouseChooseSqlite();

    bool deleteSqliteData();
    // Replaces the tables with the unit types of reply["data"], their "BuildingsList" and each
    // building's "UnitsList", in one transaction.
    bool insertSqliteData(const kit::Value& reply);

    kit::Value getAllHouseType();
    kit::Value getAllHouseRoom();
    kit::Value getAllHouseDongWithWhereCondition(const kit::Value& condition);
    kit::Value getAllHouseUnitWithWhereCondition(const kit::Value& condition);
    // The floors of the unit, when the unit belongs to the building, also matching `condition`.
    kit::Value getAllHouseFloor(const kit::Value& condition, const kit::Value& houseBuildingsID,
                                const kit::Value& houseUnitId);

private:
    SqliteManagerObject() = default;
    bool openLocked();
    bool deleteLocked();
    kit::Value selectLocked(const QString& sql, const QString& table, const kit::Value& condition,
                            kit::ValueArray arguments, const QString& tail = QString());

    mutable QMutex mutex_;
    std::unique_ptr<kit::Sqlite> db_;
};
