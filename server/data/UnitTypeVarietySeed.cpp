/*
 * Strips one project that is already in the database down to its lowest-numbered unit type, so
 * projects, rooms and unit types must be seeded before it runs. One query picks the project and
 * the unit type to keep, and four writes keyed on that pair follow. When no project qualifies,
 * nothing changes.
 */
#include "UnitTypeVarietySeed.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

namespace quvan::server {

void UnitTypeVarietySeed::seed(SeedContext& context) const
{
    SQLite::Database& db = context.db;
    // The count > 1 condition also drops a project already reduced, so a second run would reduce a
    // different one.
    SQLite::Statement choice(
        db,
        "SELECT p.hid, (SELECT min(t.id) FROM unit_types t WHERE t.hid = p.hid) FROM projects p "
        "JOIN cities c ON c.areaid = p.cityid WHERE c.websitecode IS NOT NULL AND c.websitecode <> 'cd' "
        "AND NOT EXISTS (SELECT 1 FROM projects o WHERE o.areaid = p.areaid AND o.htype = p.htype AND o.hid <> p.hid) "
        "AND NOT EXISTS (SELECT 1 FROM project_comments m WHERE m.hid = p.hid AND m.unittypeid IS NOT NULL) "
        "AND NOT EXISTS (SELECT 1 FROM favourites f WHERE f.hid = p.hid AND f.type IN (2, 3)) "
        "AND (SELECT count(*) FROM unit_types t WHERE t.hid = p.hid) > 1 ORDER BY p.hid DESC LIMIT 1");
    if (!choice.executeStep())
        return;
    const int64_t hid = choice.getColumn(0).getInt64();
    const int64_t kept = choice.getColumn(1).getInt64();

    // Rooms move to the kept type before the others are deleted, so none is left pointing at a
    // missing row.
    SQLite::Statement rooms(db, "UPDATE rooms SET unittypeid = ? WHERE hid = ?");
    rooms.bind(1, kept);
    rooms.bind(2, hid);
    rooms.exec();
    SQLite::Statement others(db, "DELETE FROM unit_types WHERE hid = ? AND id <> ?");
    others.bind(1, hid);
    others.bind(2, kept);
    others.exec();
    SQLite::Statement plain(db, "UPDATE unit_types SET description = '' WHERE id = ?");
    plain.bind(1, kept);
    plain.exec();
    SQLite::Statement phone(db, "UPDATE projects SET phone = '' WHERE hid = ?");
    phone.bind(1, hid);
    phone.exec();
}

std::vector<TimeColumn> UnitTypeVarietySeed::timeColumns() const
{
    return {};
}

}  // namespace quvan::server
