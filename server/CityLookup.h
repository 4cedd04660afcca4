#pragma once

#include <QString>

#include <optional>

namespace SQLite {
class Database;
}

namespace quvan::server {

class ApiRequest;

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
    // The city a list or search request asks for: its `cityid`, else its `websitecode`, else
    // (neither given) the default city.
    static std::optional<Place> asked(SQLite::Database& db, const ApiRequest& request);
};

}  // namespace quvan::server
