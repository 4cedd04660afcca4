#pragma once

#include "SeedModule.h"

#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

namespace quvan::server {

// Fills a new database with the sample data and, in a database from an earlier start, runs only
// the modules it has not run yet (so a module added later seeds an existing data folder too).
class Seeder {
public:
    static constexpr std::uint64_t kDefaultSeed = 20151008;

    explicit Seeder(std::uint64_t seed = kDefaultSeed);
    ~Seeder();

    // The sample data's modules, in dependency order. The pictures are drawn into the data
    // folder, so without one they are left out.
    static Seeder standard(std::uint64_t seed = kDefaultSeed, const QString& dataDirectory = QString());

    void add(std::unique_ptr<SeedModule> module);
    // Runs the modules not yet recorded, each in a transaction that ends with a check of every
    // reference between rows (when the connection has foreign keys on); answers their names.
    QStringList run(SQLite::Database& db, qint64 now) const;
    // Moves what the modules seeded `seconds` later (earlier when negative), as if each had run
    // that much later than its `seed_modules.seeded_at`, which moves with it: every column that a
    // module declares (SeedModule::timeColumns), in one transaction. A column several modules
    // declare moves once; a module not recorded in `db` has nothing to move.
    void shift(SQLite::Database& db, qint64 seconds) const;

    Seeder(Seeder&&) noexcept;
    Seeder& operator=(Seeder&&) noexcept;

private:
    std::uint64_t seed_;
    std::vector<std::unique_ptr<SeedModule>> modules_;
};

}  // namespace quvan::server
