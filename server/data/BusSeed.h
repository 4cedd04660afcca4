#pragma once

#include "SeedModule.h"

namespace SQLite {
class Database;
}

namespace quvan::server {

// The viewing-car bookings, and the demo user's own sign-ups for viewing-bus trips (the trips
// themselves and the strangers' sign-ups come with the projects).
//
// Table (made here):
// car_bookings (id, userid, tel, reservationperson, sex, reservationtime, buildingsname, address,
//               pointx, pointy, created_at)
//             sex as the form sends it ("true" or "false"); reservationtime as the form shows it;
//             pointx / pointy the pick-up point (latitude, longitude), NULL when not given.
class BusSeed final : public SeedModule {
public:
    QString name() const override { return QStringLiteral("bus"); }
    void seed(SeedContext& context) const override;
    std::vector<TimeColumn> timeColumns() const override;

    static void createTables(SQLite::Database& db);
};

}  // namespace quvan::server
