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
    // Raised when a table changes its layout: a data folder of another version is seeded anew.
    // 2: news belong to a city.
    // 3: money in whole cents (orders, coupons, flash sales, queues), the plans' discounts.
    // 4: the wallet's commissions and withdrawals in whole cents.
    // 5: a viewing-bus sign-up keeps the address it came from.
    // 6: a red packet's end of validity (red_packets.expires_at).
    static constexpr int kVersion = 6;
    static void apply(SQLite::Database& db);
};

}  // namespace quvan::server
