/*
 * Turns a request's place key into a city id, plus a district id if the key named a district.
 * `asked` picks the key and `find` looks it up in the database. The default city stands in for a
 * missing key, never for an unknown one.
 */
#include "CityLookup.h"

#include "ApiRequest.h"
#include "Sql.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

namespace quvan::server {

std::optional<Place> CityLookup::find(SQLite::Database& db, const QString& key)
{
    const QString trimmed = key.trimmed();
    if (trimmed.isEmpty() || trimmed.size() > 32)
        return std::nullopt;
    bool numeric = false;
    const qint64 id = trimmed.toLongLong(&numeric);
    // A key that parses as a number is tried as an area id only, cities first, then districts, and
    // never as a site code. With "510107" stored as a district of 510100, the first query finds no
    // row and the second gives Place{510100, 510107}.
    if (numeric) {
        SQLite::Statement city(db, "SELECT areaid FROM cities WHERE areaid = ?");
        city.bind(1, static_cast<int64_t>(id));
        if (city.executeStep())
            return Place{id, std::nullopt};
        SQLite::Statement district(db, "SELECT cityid FROM districts WHERE areaid = ?");
        district.bind(1, static_cast<int64_t>(id));
        if (district.executeStep())
            return Place{district.getColumn(0).getInt64(), id};
        return std::nullopt;
    }
    SQLite::Statement site(db, "SELECT areaid FROM cities WHERE websitecode = ? COLLATE NOCASE");
    Sql::bind(site, 1, trimmed);
    if (site.executeStep())
        return Place{site.getColumn(0).getInt64(), std::nullopt};
    return std::nullopt;
}

std::optional<Place> CityLookup::defaultPlace(SQLite::Database& db)
{
    return find(db, QString::fromLatin1(kDefaultSiteCode));
}

std::optional<Place> CityLookup::asked(SQLite::Database& db, const ApiRequest& request)
{
    const QString key = request.hasText(QStringLiteral("cityid")) ? request.text(QStringLiteral("cityid"))
                                                                  : request.text(QStringLiteral("websitecode"));
    return key.isEmpty() ? defaultPlace(db) : find(db, key);
}

}  // namespace quvan::server
