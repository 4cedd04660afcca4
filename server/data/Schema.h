#pragma once

namespace SQLite {
class Database;
}

namespace quvan::server {

// The tables of the server's database. Every statement is idempotent, so applying the schema to
// a database from an earlier start only adds what is missing. A new family of data adds its
// tables here and its rows in a seed module.
class Schema {
public:
    // Raised when a table changes its layout: a data folder of another version is seeded anew,
    // unless upgrade() converts it.
    // 2: news belong to a city.
    // 3: money in whole cents (orders, coupons, flash sales, queues), the plans' discounts.
    // 4: the wallet's commissions and withdrawals in whole cents.
    // 5: a viewing-bus sign-up keeps the address it came from.
    // 6: a red packet's end of validity (red_packets.expires_at).
    // 7: project, unit-type and room prices in whole cents too (projects.averageprice_cents,
    //    project_prices.price_cents, unit_types.totalprice_cents, rooms.totalprice_cents).
    // 8: whether an account's mailbox was bound with the pay password (users.email_proved).
    // 9: a session's device and pinned sign-in code (sessions.device, session_codes.pinned), when
    //    a source became known (known_sources.first_at), who asked for a code
    //    (verification_codes.requester, owner).
    // 10: the address a session was last used from (sessions.address), the devices that proved an
    //    account's phone (known_sources.proved); verification_codes.owner is the requester's
    //    standing (0, 1, 2), no longer only 0 or 1.
    static constexpr int kVersion = 10;
    static void apply(SQLite::Database& db);

    // Whether upgrade() converts the data of schema `version` to this one in place.
    static bool upgrades(int version);
    // Converts the data of an upgradable version in place, in one transaction: 6 kept the
    // project, unit-type and room prices in yuan, which become whole cents (7900.5 is 790050); a
    // price that is no amount (NULL, empty) stays absent (NULL). 6 and 7 did not record how a
    // mailbox was bound: every mailbox of theirs is unproved. Up to 8 every session was a device
    // of its own; up to 9 no session had an address and no device had proved a phone. Before
    // apply().
    static void upgrade(SQLite::Database& db, int version);
};

}  // namespace quvan::server
