/*
 * Adds the special cases of the room choice and the dynamics list to one project that is already
 * seeded. seed() first checks the project, then adds a unit type and a building without rooms, and
 * finally tops up the dynamics to three and rewrites the newest three. It creates no tables, so
 * those it uses must exist beforehand.
 */
#include "RoomShowcaseSeed.h"

#include "PictureSeed.h"
#include "server/Sql.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <vector>

namespace quvan::server {

void RoomShowcaseSeed::seed(SeedContext& context) const
{
    SQLite::Database& db = context.db;
    SQLite::Statement project(db, "SELECT 1 FROM projects WHERE hid = ? AND htype = 1");
    project.bind(1, static_cast<int64_t>(kHid));
    // Without this residential project nothing is written, which lets the module run on data that
    // lacks it.
    if (!project.executeStep())
        return;

    // Clones the project's first unit type under a new id, name and description. If the project
    // has no unit type, nothing is inserted; if the id is taken, OR IGNORE keeps the existing row.
    SQLite::Statement type(
        db,
        "INSERT OR IGNORE INTO unit_types (id, hid, name, tname, apartmenttype, rooms, area, "
        "giftarea, roomsize, totalprice_cents, img, description, sortorder) SELECT ?, hid, ?, tname, "
        "apartmenttype, rooms, area, giftarea, roomsize, totalprice_cents, img, ?, 99 FROM unit_types "
        "WHERE hid = ? ORDER BY sortorder LIMIT 1");
    type.bind(1, static_cast<int64_t>(kPlannedType));
    Sql::bind(type, 2, QStringLiteral("二期户型"));
    Sql::bind(type, 3, QStringLiteral("二期规划户型，房源暂未推出。"));
    type.bind(4, static_cast<int64_t>(kHid));
    type.exec();

    SQLite::Statement building(
        db, "INSERT OR IGNORE INTO buildings (id, hid, name, floors, sortorder) VALUES (?, ?, ?, ?, ?)");
    building.bind(1, static_cast<int64_t>(kPlannedBuilding));
    building.bind(2, static_cast<int64_t>(kHid));
    Sql::bind(building, 3, QStringLiteral("9"));
    building.bind(4, 18);
    building.bind(5, 9);
    building.exec();

    // Three dynamics at least, newest first.
    std::vector<qint64> ids;
    SQLite::Statement dynamics(db, "SELECT id FROM project_dynamics WHERE hid = ? ORDER BY publishtime DESC, id");
    dynamics.bind(1, static_cast<int64_t>(kHid));
    while (dynamics.executeStep())
        ids.push_back(dynamics.getColumn(0).getInt64());
    SQLite::Statement insert(db,
                             "INSERT INTO project_dynamics (id, hid, title, content, img, publishtime) SELECT "
                             "max(id) + 1, ?, ?, ?, NULL, ? FROM project_dynamics");
    // A project with one dynamic gets two more, 200 and 230 days before the epoch.
    qint64 when = context.epoch - 200 * 86400;
    while (ids.size() < 3) {
        insert.bind(1, static_cast<int64_t>(kHid));
        Sql::bind(insert, 2, QStringLiteral("项目工程进度播报"));
        Sql::bind(insert, 3, QStringLiteral("主体结构施工稳步推进，园林景观同步施工。"));
        insert.bind(4, static_cast<int64_t>(when));
        insert.exec();
        insert.reset();
        ids.push_back(db.getLastInsertRowid());
        when -= 30 * 86400;
    }
    // The loop above guarantees three ids, so positions 0 to 2 exist. The updates overwrite
    // whatever pictures those rows had, and for the third its text as well.
    SQLite::Statement picture(db, "UPDATE project_dynamics SET img = ? WHERE id = ?");
    Sql::bind(picture, 1, PictureSeed::pathFor(PictureKind::Building, kHid * 3));
    picture.bind(2, static_cast<int64_t>(ids[0]));
    picture.exec();
    SQLite::Statement noPicture(db, "UPDATE project_dynamics SET img = NULL WHERE id = ?");
    noPicture.bind(1, static_cast<int64_t>(ids[1]));
    noPicture.exec();
    SQLite::Statement bare(db, "UPDATE project_dynamics SET img = NULL, content = '' WHERE id = ?");
    bare.bind(1, static_cast<int64_t>(ids[2]));
    bare.exec();
}

std::vector<TimeColumn> RoomShowcaseSeed::timeColumns() const
{
    return {
        {"project_dynamics", "publishtime", TimeForm::Seconds},
    };
}

}  // namespace quvan::server
