#pragma once

#include <QString>

#include <optional>

namespace SQLite {
class Database;
}

namespace quvan::server {

// Where a request's city or area key points. Clients name places three ways: a city's area id
// ("510100"), a district's area id ("510107") or a site code ("cd").
struct Place {
    qint64 cityId = 0;
    std::optional<qint64> districtId;  // set when the key named a district
};

class CityLookup {
public:
    // The city answered when a request names none: the first city the app served.
    static constexpr const char* kDefaultSiteCode = "cd";

    // Nothing for an empty key too; callers decide what no key means.
    static std::optional<Place> find(SQLite::Database& db, const QString& key);
    static std::optional<Place> defaultPlace(SQLite::Database& db);
};

}  // namespace quvan::server
