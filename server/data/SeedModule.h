#pragma once

#include "SeedRandom.h"

#include <QString>

namespace SQLite {
class Database;
}

namespace quvan::server {

// Seeded times are whole offsets from the moment of seeding.
constexpr qint64 kHour = 3600;
constexpr qint64 kDay = 24 * kHour;

// What a seed module gets to write its rows with.
struct SeedContext {
    SQLite::Database& db;
    SeedRandom random;  // the module's own stream, derived from the seed and the module's name
    qint64 epoch;  // the moment of seeding (seconds since 1970); rows' times are relative to it
};

// One family of seed data (cities, users, ...). A module runs once per database, inside a
// transaction with the record that it ran; later modules may rely on earlier ones' rows.
class SeedModule {
public:
    virtual ~SeedModule() = default;
    virtual QString name() const = 0;
    virtual void seed(SeedContext& context) const = 0;
};

}  // namespace quvan::server
