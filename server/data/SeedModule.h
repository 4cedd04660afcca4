#pragma once

#include "SeedRandom.h"

#include <QString>

#include <vector>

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

// How a seeded column writes a moment, and so how it moves when the seeded database is moved to
// another moment of seeding (Seeder::shift). Beijing days and months are counted between the
// old and the new moment of seeding, as the modules count them from `SeedContext::epoch`.
enum class TimeForm {
    Seconds,  // seconds since 1970, INTEGER or REAL: moves by the seconds between the two moments
    DayText,  // "yyyy-MM-dd" (Beijing): moves by the Beijing days between them
    DayTimeText,  // "yyyy-MM-dd HH:mm:ss" on a day counted from the seeding day: by the days, its hour kept
    MonthText,  // "yyyy-MM" (Beijing): moves by the calendar months between them
    DayRangeText,  // "yyyy-MM-dd 至 yyyy-MM-dd": both days move as DayText
};

// A column of seeded times. Table and column are names of the module's own schema.
struct TimeColumn {
    const char* table;
    const char* column;
    TimeForm form;
};

// One family of seed data (cities, users, ...). A module runs once per database, inside a
// transaction with the record that it ran; later modules may rely on earlier ones' rows.
class SeedModule {
public:
    virtual ~SeedModule() = default;
    virtual QString name() const = 0;
    virtual void seed(SeedContext& context) const = 0;
    // Every column whose values the module writes relative to `SeedContext::epoch`. A moved
    // database holds what a seed at the new moment would have written, but for the texts that
    // name a date in words, which stay as they were (each module says which).
    virtual std::vector<TimeColumn> timeColumns() const = 0;
};

}  // namespace quvan::server
