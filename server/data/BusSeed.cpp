/*
 * Creates the car booking table and signs the demo user up for at most two viewing-bus trips. The
 * trips, their earlier sign-ups and the demo user's row must be in the database before seed()
 * runs, since it reads all three.
 */
#include "BusSeed.h"

#include "KeeperSeed.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

namespace quvan::server {

void BusSeed::createTables(SQLite::Database& db)
{
    db.exec("CREATE TABLE IF NOT EXISTS car_bookings (id INTEGER PRIMARY KEY AUTOINCREMENT, userid INTEGER REFERENCES "
            "users(userid), tel TEXT NOT NULL, reservationperson TEXT NOT NULL, sex TEXT NOT NULL, reservationtime "
            "TEXT NOT NULL, buildingsname TEXT NOT NULL, address TEXT NOT NULL, pointx REAL, pointy REAL, created_at "
            "INTEGER NOT NULL)");
    db.exec("CREATE INDEX IF NOT EXISTS car_bookings_tel ON car_bookings(tel, reservationtime)");
}

void BusSeed::seed(SeedContext& context) const
{
    createTables(context.db);
    // The demo user has signed up for two of the first trips that still have room.
    SQLite::Statement trips(context.db,
                            "SELECT t.castid FROM housebus_trips t WHERE t.maxnumber - (SELECT ifnull(sum(number), 0) "
                            "FROM housebus_signups s WHERE s.castid = t.castid) >= 2 ORDER BY t.castid LIMIT 2");
    // The ids are collected before the first insert because the query counts housebus_signups, the
    // table the loop below writes to. A trip for 40 with 38 places taken still qualifies, one with
    // 39 taken does not.
    std::vector<qint64> chosen;
    while (trips.executeStep())
        chosen.push_back(trips.getColumn(0).getInt64());
    // Placeholders are numbered in text order, so the user id comes last, as 4. Without a matching
    // users row the SELECT is empty and nothing is inserted, with no error.
    SQLite::Statement signup(context.db,
                             "INSERT INTO housebus_signups (castid, userid, name, tel, number, created_at) SELECT ?, "
                             "userid, ifnull(realname, username), ifnull(tel, ''), ?, ? FROM users WHERE userid = ?");
    for (const qint64 castid : chosen) {
        signup.bind(1, static_cast<int64_t>(castid));
        signup.bind(2, static_cast<int>(context.random.between(1, 2)));
        signup.bind(3, static_cast<int64_t>(context.epoch - context.random.between(3600, 5 * 24 * 3600)));
        signup.bind(4, KeeperSeed::kDemoUser);
        signup.exec();
        signup.reset();
    }
}

// car_bookings has a created_at too, but seed() puts no rows in that table.
std::vector<TimeColumn> BusSeed::timeColumns() const
{
    return {
        {"housebus_signups", "created_at", TimeForm::Seconds},
    };
}

}  // namespace quvan::server
