/*
 * Reads and writes the rows of b2c_website, one connection per operation. Single writes and the
 * whole-list replacement share one insert statement and one conversion to bound values. The
 * background form runs the same replacement as a job on the city database's queue.
 */
#include "WebsiteDao.h"

#include "CityDatabase.h"

#include "kit/foundation/Log.h"

using kit::Value;

namespace {

// The column order here is that of rowValues(), not that of the members of Website; change both
// together.
const QString kInsertWebsite =
    QStringLiteral("insert into b2c_website (wid,name,areaid,websitecode,ishot) values (?,?,?,?,?)");

kit::ValueArray rowValues(const Website& website)
{
    return {CityDatabase::bound(website.wid), CityDatabase::bound(website.name), CityDatabase::bound(website.areaid),
            CityDatabase::bound(website.websitecode), Value(website.ishot)};
}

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
    return db && CityDatabase::write(*db, kInsertWebsite, rowValues(website));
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
    // Each matching row overwrites the one before, which leaves the last.
    std::optional<Website> last;
    if (auto db = openDatabase()) {
        for (const Value& row :
             db->query(QStringLiteral("select * from b2c_website where areaid=?"), {CityDatabase::bound(areaid)}))
            last = websiteOf(row);
    }
    return last;
}

bool WebsiteDao::replaceWebsiteAll(const std::vector<Website>& sites)
{
    auto db = openDatabase();
    if (!db)
        return false;
    // The early returns below leave without a commit, and that is what keeps the old rows.
    kit::SqliteTransaction transaction(*db);
    if (!transaction.isActive() || !CityDatabase::write(*db, QStringLiteral("delete from b2c_website")))
        return false;
    // Prepared once and run per site, quietly because a failure is logged once below.
    auto insert = db->prepare(kInsertWebsite, kit::SqliteReport::Quiet);
    bool ok = static_cast<bool>(insert);
    // ok is tested first, so a statement that was not prepared is never used and the first failing
    // site ends the loop. An empty list goes straight to the commit and just empties the table.
    for (size_t i = 0; ok && i < sites.size(); ++i)
        ok = insert->bind(rowValues(sites[i])) && insert->execute();
    if (!ok) {
        // Logged before the transaction ends, while the connection still holds this error.
        kit::logf(QStringLiteral("Err %d: %@"), {db->lastErrorCode(), db->lastErrorMessage()});
        return false;
    }
    return transaction.commit();
}

void WebsiteDao::replaceWebsiteAllInBackground(std::vector<Website> sites, std::function<void(bool ok)> done)
{
    // The job owns the moved list, so the caller's may go away at once.
    CityDatabase::queue().async([sites = std::move(sites)] { return WebsiteDao().replaceWebsiteAll(sites); },
                                std::move(done));
}
