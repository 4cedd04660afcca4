/*
 * Empties, fills and reads the table of business areas through the shared CityDatabase steps. The
 * connection belongs to the local pointer of each method, so it closes on every return path.
 */
#include "BusinessDao.h"

#include "CityDatabase.h"

using kit::Value;

std::unique_ptr<kit::Sqlite> BusinessDao::openDatabase()
{
    return CityDatabase::open();
}

bool BusinessDao::deleteBusinessAll()
{
    auto db = openDatabase();
    return db && CityDatabase::write(*db, QStringLiteral("delete from b2c_business"));
}

bool BusinessDao::insertBusiness(const Business& business)
{
    auto db = openDatabase();
    return db &&
        CityDatabase::write(*db, QStringLiteral("insert into b2c_business (areaid,name) values (?,?)"),
                            {CityDatabase::bound(business.areaid), CityDatabase::bound(business.name)});
}

// An empty list can mean an empty table or a file that did not open, so callers cannot tell the
// two apart.
std::vector<Business> BusinessDao::selectBusinessAll()
{
    std::vector<Business> areas;
    if (auto db = openDatabase()) {
        for (const Value& row : db->query(QStringLiteral("select * from b2c_business")))
            areas.push_back(
                Business::initBusinessWithAreaid(CityDatabase::text(row["areaid"]), CityDatabase::text(row["name"])));
    }
    return areas;
}
