/*
 * Reads and writes area-to-site links as pairs of text ids in b2c_websitevestin. Each operation
 * holds its connection in a local unique_ptr, so nothing is shared between calls, and a writer
 * answers false when the database does not open.
 */
#include "WebsitevestinDao.h"

#include "CityDatabase.h"

using kit::Value;

std::unique_ptr<kit::Sqlite> WebsitevestinDao::openDatabase()
{
    return CityDatabase::open();
}

bool WebsitevestinDao::deleteWebsitevestinAll()
{
    auto db = openDatabase();
    return db && CityDatabase::write(*db, QStringLiteral("delete from b2c_websitevestin"));
}

bool WebsitevestinDao::insertWebsitevestin(const Websitevestin& websitevestin)
{
    auto db = openDatabase();
    // No look-up for a stored pair comes first, and the ids travel as bound values rather than as
    // SQL text.
    return db &&
        CityDatabase::write(*db, QStringLiteral("insert into b2c_websitevestin (aid,wid) values (?,?)"),
                            {CityDatabase::bound(websitevestin.aid), CityDatabase::bound(websitevestin.wid)});
}

std::vector<Websitevestin> WebsitevestinDao::selectWebsitevestinAll()
{
    std::vector<Websitevestin> links;
    // A database that does not open gives the same empty list as an empty table.
    if (auto db = openDatabase()) {
        for (const Value& row : db->query(QStringLiteral("select * from b2c_websitevestin")))
            links.push_back(Websitevestin::initWebsitevestinWithAid(CityDatabase::text(row["aid"]),
                                                                    CityDatabase::text(row["wid"])));
    }
    return links;
}
