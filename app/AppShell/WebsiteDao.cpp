/*
 * Reads and writes the rows of b2c_website, turning each row into a Website. Each operation takes
 * a fresh connection from openDatabase and drops it on return, so nothing is carried from one call
 * to the next. When the database doesn't open, a write answers false and a read comes back empty,
 * so a caller can't tell that case from an empty table.
 */
#include "WebsiteDao.h"

#include "CityDatabase.h"

using kit::Value;

namespace {

// Columns are found by name, so their order in "select *" doesn't matter.
Website websiteOf(const Value& row)
{
    return Website::initWebsiteWithAreaid(CityDatabase::text(row["areaid"]), CityDatabase::text(row["name"]),
                                          CityDatabase::text(row["websitecode"]), CityDatabase::text(row["wid"]),
                                          row["ishot"].intValue());
}

}  // namespace

std::unique_ptr<kit::Sqlite> WebsiteDao::openDatabase()
{
    return CityDatabase::open();
}

bool WebsiteDao::deleteWebsiteAll()
{
    auto db = openDatabase();
    return db && CityDatabase::write(*db, QStringLiteral("delete from b2c_website"));
}

bool WebsiteDao::insertWebsite(const Website& website)
{
    auto db = openDatabase();
    return db &&
        CityDatabase::write(
               *db, QStringLiteral("insert into b2c_website (wid,name,areaid,websitecode,ishot) values (?,?,?,?,?)"),
               {CityDatabase::bound(website.wid), CityDatabase::bound(website.name),
                CityDatabase::bound(website.areaid), CityDatabase::bound(website.websitecode), Value(website.ishot)});
}

std::vector<Website> WebsiteDao::selectWebsiteAll()
{
    std::vector<Website> sites;
    if (auto db = openDatabase()) {
        for (const Value& row : db->query(QStringLiteral("select * from b2c_website")))
            sites.push_back(websiteOf(row));
    }
    return sites;
}

std::optional<Website> WebsiteDao::selectWebsiteWithAreaid(const QString& areaid)
{
    std::optional<Website> last;
    if (auto db = openDatabase()) {
        // There is no early exit: each match overwrites the one before, so with two rows of the
        // same areaid the later one returned wins.
        for (const Value& row :
             db->query(QStringLiteral("select * from b2c_website where areaid=?"), {CityDatabase::bound(areaid)}))
            last = websiteOf(row);
    }
    return last;
}
