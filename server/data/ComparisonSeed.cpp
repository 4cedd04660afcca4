/*
 * Changes two existing projects instead of adding rows: it picks them, lengthens both names, then
 * clears the ratings and prices of the second. The project tables must be filled before it runs.
 */
#include "ComparisonSeed.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <vector>

namespace quvan::server {

void ComparisonSeed::seed(SeedContext& context) const
{
    SQLite::Database& db = context.db;
    std::vector<int64_t> hids;
    // The city is that of the project with the highest hid. hids[0] has the highest ranking there
    // and hids[1] the next.
    SQLite::Statement pick(db,
                           "SELECT hid FROM projects WHERE htype = 1 AND cityid = "
                           "(SELECT cityid FROM projects ORDER BY hid DESC LIMIT 1) ORDER BY ranking DESC LIMIT 2");
    while (pick.executeStep())
        hids.push_back(pick.getColumn(0).getInt64());
    // With fewer than two matches nothing is changed, not even a single project that was found.
    if (hids.size() < 2)
        return;

    // The suffix is bound, not pasted into the SQL, so its quotes and backslash are stored as they
    // are. Each run appends again, so a second one would double it.
    SQLite::Statement rename(db, "UPDATE projects SET name = name || ? WHERE hid = ?");
    rename.bind(1, kQuotedSuffix);
    rename.bind(2, hids[0]);
    rename.exec();
    rename.reset();
    rename.bind(1, kMarkupSuffix);
    rename.bind(2, hids[1]);
    rename.exec();

    SQLite::Statement unrated(db, "DELETE FROM project_ratings WHERE hid = ?");
    unrated.bind(1, hids[1]);
    unrated.exec();
    SQLite::Statement unpriced(db, "UPDATE projects SET averageprice_cents = 0 WHERE hid = ?");
    unpriced.bind(1, hids[1]);
    unpriced.exec();
    SQLite::Statement noHistory(db, "DELETE FROM project_prices WHERE hid = ?");
    noHistory.bind(1, hids[1]);
    noHistory.exec();
    // The unit types keep their rows; just their total price becomes 0.
    SQLite::Statement unitPrices(db, "UPDATE unit_types SET totalprice_cents = 0 WHERE hid = ?");
    unitPrices.bind(1, hids[1]);
    unitPrices.exec();
}

std::vector<TimeColumn> ComparisonSeed::timeColumns() const
{
    return {};
}

}  // namespace quvan::server
