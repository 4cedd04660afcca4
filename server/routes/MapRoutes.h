#pragma once

#include "server/HttpAnswer.h"

#include <QStringView>

namespace SQLite {
class Database;
}

namespace quvan::server {

class ApiRequest;

// The map service: GET (parameters in the query) or POST (a form body) under "map/".
//
//   map/reversegeocode  lat, lng    the seeded place nearest the point: its district when one
//                                   lies within kDistrictRadiusKm, else its city within
//                                   kCityRadiusKm, else nothing
//   map/geocode         address     the districts, else the cities, whose names the text holds,
//                       [city]      those of the named city first
//   map/nearby          lat, lng,   the seeded places within `radius` metres (default
//                       keyword or  kDefaultRadiusMeters) of the category a keyword names ("医院",
//                       category,   "交通", "超市", ... or a category's own name), else those whose
//                       [radius],   name holds the keyword; nearest first, page `page` (from 1) of
//                       [page],     `pagesize` (default 10); the answer adds `total`, `page` and
//                       [pagesize]  `pagesize`, and each place is {uid, name, address, category,
//                                   location, distance (metres)}
//   map/route           origin,     a driving route "lat,lng" to "lat,lng" on the roads of the
//                       destination city map the start lies in (the tiles' roads), shortest by
//                       [waypoints] distance, by way of the waypoints ("lat,lng|lat,lng", at most
//                       10) in order: {"status": 0, "routes": [{distance (m), duration (s),
//                       origin, destination, waypoints [{location, name}], steps, polyline}]},
//                       a step being {instruction (the road names in <b> tags),
//                       entrance_instruction, road, direction (0-11, in 30-degree steps
//                       clockwise from north), distance, duration, start_location,
//                       end_location, path}; no routes when any point is more than kMaxSnapKm
//                       from the city's roads
//
// Answers {"status": 0, "results": [place, ...]}, where a place is
//   {name, location {lat, lng}, country, country_code, province, city, cityid, district,
//    districtid, street, formatted_address}
// with the parts that do not apply left out. Finding nothing is a success with no results.
// Refusals are HTTP 400 with {"status": 1, "message"} for a missing or unusable parameter, 404
// with status 2 for an unknown service, and 405 for other methods.
class MapRoutes {
public:
    static constexpr double kDistrictRadiusKm = 30.0;
    static constexpr double kCityRadiusKm = 60.0;
    static constexpr qsizetype kMaxAddressLength = 200;
    static constexpr qsizetype kMaxKeywordLength = 50;
    static constexpr int kDefaultRadiusMeters = 2000;
    static constexpr int kMaxRadiusMeters = 50000;
    static constexpr int kMaxPageSize = 50;
    static constexpr double kMaxSnapKm = 5.0;

    // Whether the (percent-decoded) request path belongs to the map service.
    static bool handles(QStringView path);
    static HttpAnswer answer(const ApiRequest& request, SQLite::Database& db);

    // Great-circle distance on a sphere of the earth's mean radius.
    static double distanceKm(double lat1, double lng1, double lat2, double lng2);
};

}  // namespace quvan::server
