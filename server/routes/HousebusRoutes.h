#pragma once

#include "kit/foundation/Value.h"

#include <QtGlobal>

#include <optional>

namespace SQLite {
class Database;
}

namespace quvan::server {

class Router;

// The free house-viewing bus: trips of the project seed and the sign-ups people make.
//
// "newhouse/housebus/list"   paged; the trips of the city (`websitecode`, 成都 without), soonest first;
//                            data.list: ViewingBusTrip {castid, title, gathertime, number (people signed
//                            up), maxnumber, feature, favorable, area, phone, average, house: [projects]}
//                            gathertime "yyyy-MM-ddTHH:mm:ss"; each project of `house` is a
//                            project summary with `title`, `price`, `img` and `coord` ("lng,lat")
// "newhouse/housebus/show"   `castid`; data: one ViewingBusTrip
// "newhouse/housebus/apply"  `name`, `tel` (a mobile number); with `castid` also `number` (people,
//                            1..10), refused when the trip has no room left; without, an application
//                            for a bus. Signing up needs no account; a signed-in session is recorded.
// "newhouse/housebus/reservationcar"  books a viewing car: `tel` (a mobile number), `reservationperson`,
//                            `sex` ("true" / "false"), `reservationtime`, `buildingsname`, `address`,
//                            `pointx`, `pointy` (latitude and longitude, optional); data: {id}. Needs no
//                            account; a signed-in caller's booking is kept with the account.
class HousebusRoutes {
public:
    static void install(Router& router);
    // One trip as the list and the detail give it; nothing for an unknown trip.
    static std::optional<kit::Value> tripRecord(SQLite::Database& db, qint64 castid);
};

}  // namespace quvan::server
