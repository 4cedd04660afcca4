/*
 * Answers read-only queries about a project's unit types, buildings and rooms from the SQLite
 * database. install() ties eight paths to free functions that keep no state between calls: each
 * reads its parameters from the ApiCall, queries call.db and returns either a tree of Value
 * dictionaries and arrays or a refusal with a message. Nested answers are built in one pass over
 * sorted rows, opening a new group when an id or floor differs from the previous row.
 * buildingDistribution passes its tree on to addPlannedBuildings, which relies on the types with
 * rooms being in it already.
 */
#include "RoomRoutes.h"

#include "ProjectRows.h"
#include "server/ApiCall.h"
#include "server/Router.h"
#include "server/Sql.h"
#include "server/data/OrderSeed.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <cmath>
#include <map>

namespace quvan::server {

using kit::Value;

namespace {

// Reads the id as a 64-bit integer and writes it in decimal. SQLite gives 0 for a NULL column read
// this way, so a missing id would come out as the text "0", not as an empty text.
QString idText(SQLite::Statement& s, int column)
{
    return QString::number(s.getColumn(column).getInt64());
}

// There is no refusal branch here: project() hands back a plain id, which goes straight into the
// query for the groups.
ApiOutcome unitTypeList(ApiCall& call)
{
    const qint64 hid = ProjectRows::project(call);
    return ApiOutcome::ok(ProjectRows::unitTypeGroups(call.db, hid));
}

// Builds the page from one joined row plus a few follow-up queries on the same project. The
// statement s stays on its row until the end, because the closing dictionary still reads from it;
// the other queries therefore use statements of their own.
ApiOutcome unitTypeDetail(ApiCall& call)
{
    const auto id = call.id(QStringLiteral("id"));
    if (!id)
        return ApiOutcome::refuse(QStringLiteral("户型不存在"));
    // The joins are inner joins, so a unit type whose project or district row is missing gives no
    // row and is refused like an unknown id. The values are read by position below: a column
    // inserted in the middle of this list shifts the getColumn() numbers after it. The subquery
    // counts the unsold rooms and yields 0 for a type without rooms.
    SQLite::Statement s(
        call.db,
        "SELECT t.id, t.name, t.tname, t.apartmenttype, t.area, t.img, t.totalprice_cents, t.description, "
        "p.hid, p.htype, p.name, p.phone, d.aname, p.allfund, p.mortgage, p.staging, p.favorable, "
        "(SELECT count(*) FROM rooms r WHERE r.unittypeid = t.id AND r.sold = 0) FROM unit_types t "
        "JOIN projects p ON p.hid = t.hid JOIN districts d ON d.areaid = p.areaid WHERE t.id = ?");
    s.bind(1, static_cast<int64_t>(*id));
    if (!s.executeStep())
        return ApiOutcome::refuse(QStringLiteral("户型不存在"));
    const qint64 hid = s.getColumn(8).getInt64();
    const double area = s.getColumn(4).getDouble();

    // The project's other unit types, as one group: the page shows the first group only.
    SQLite::Statement others(call.db,
                             "SELECT id, name, apartmenttype, area, img FROM unit_types WHERE hid = ? AND id <> ? "
                             "ORDER BY rooms, sortorder");
    others.bind(1, static_cast<int64_t>(hid));
    others.bind(2, static_cast<int64_t>(*id));
    Value otherTypes = Value::array();
    while (others.executeStep()) {
        otherTypes.append(Value::dictionary({{QStringLiteral("aid"), idText(others, 0)},
                                             {QStringLiteral("name"), Sql::text(others.getColumn(1))},
                                             {QStringLiteral("apartmenttype"), Sql::text(others.getColumn(2))},
                                             {QStringLiteral("area"), others.getColumn(3).getDouble()},
                                             {QStringLiteral("img"), Sql::text(others.getColumn(4))}}));
    }
    // With no other unit types the answer holds an empty array, not a group with an empty "data"
    // list.
    Value groups = Value::array();
    if (!otherTypes.isEmpty())
        groups.append(Value::dictionary(
            {{QStringLiteral("tname"), QStringLiteral("同楼盘其他户型")}, {QStringLiteral("data"), otherTypes}}));

    const QString projectName = Sql::text(s.getColumn(10));
    const QString name = Sql::text(s.getColumn(1));
    // The keys don't follow the column names one to one: "tname" repeats the type's own name,
    // while the column tname goes out as "group". "buildarea" is the stored area and "area" the
    // figure innerArea() derives from it.
    return ApiOutcome::ok(Value::dictionary({
        {QStringLiteral("aid"), idText(s, 0)},
        {QStringLiteral("id"), idText(s, 0)},
        {QStringLiteral("name"), name},
        {QStringLiteral("tname"), name},
        {QStringLiteral("group"), Sql::text(s.getColumn(2))},
        {QStringLiteral("apartmenttype"), Sql::text(s.getColumn(3))},
        {QStringLiteral("buildarea"), area},
        {QStringLiteral("area"), ProjectRows::innerArea(area)},
        {QStringLiteral("timg"), Sql::text(s.getColumn(5))},
        {QStringLiteral("totalprice"), Sql::money(s.getColumn(6)).toValue()},
        {QStringLiteral("description"), Sql::text(s.getColumn(7))},
        {QStringLiteral("hid"), QString::number(hid)},
        {QStringLiteral("htype"), s.getColumn(9).getInt()},
        {QStringLiteral("title"), projectName},
        {QStringLiteral("hname"), projectName},
        {QStringLiteral("phone"), Sql::text(s.getColumn(11))},
        {QStringLiteral("areaname"), Sql::text(s.getColumn(12))},
        {QStringLiteral("allfund"), ProjectRows::numberOrEmpty(s, 13)},
        {QStringLiteral("mortgage"), ProjectRows::numberOrEmpty(s, 14)},
        {QStringLiteral("staging"), ProjectRows::numberOrEmpty(s, 15)},
        {QStringLiteral("favorable"), Sql::value(s.getColumn(16))},
        {QStringLiteral("salenum"), static_cast<long long>(s.getColumn(17).getInt64())},
        {QStringLiteral("iscollect"), ProjectRows::isFavourite(call.db, call.viewer(), 2, *id)},
        {QStringLiteral("shareurl"), Value::null()},
        {QStringLiteral("ot_housetype"), groups},
        {QStringLiteral("equalhouse"), ProjectRows::equalHouses(call.db, hid)},
        {QStringLiteral("lineuse"), ProjectRows::consultants(call.db)},
    }));
}

// Lists where the rooms of one unit type are: buildings, with their units inside, and room counts
// per building and overall. The type's name is looked up first, so an unknown id is refused, while
// a known type without rooms gets zero totals and an empty list.
ApiOutcome unitTypeDistribution(ApiCall& call)
{
    const auto id = call.id(QStringLiteral("id"));
    if (!id)
        return ApiOutcome::refuse(QStringLiteral("户型不存在"));
    SQLite::Statement type(call.db, "SELECT name FROM unit_types WHERE id = ?");
    type.bind(1, static_cast<int64_t>(*id));
    if (!type.executeStep())
        return ApiOutcome::refuse(QStringLiteral("户型不存在"));
    // Gives one row per building and unit. The comparison r.sold = 0 is 1 for an unsold room and 0
    // otherwise, so its sum counts the rooms for sale: sold values 0, 1, 0 give a count of 3 and a
    // sum of 2.
    SQLite::Statement s(call.db,
                        "SELECT b.id, b.name, u.id, u.name, count(*), sum(r.sold = 0) FROM rooms r "
                        "JOIN buildings b ON b.id = r.buildingid JOIN building_units u ON u.id = r.unitid "
                        "WHERE r.unittypeid = ? GROUP BY b.id, u.id ORDER BY b.sortorder, u.id");
    s.bind(1, static_cast<int64_t>(*id));
    Value buildings = Value::array();
    Value current;
    qint64 currentId = 0;
    long long total = 0;
    long long forSale = 0;
    // Adds the unit rows up into buildings. If a building has one unit with 10 rooms, 4 of them
    // free, and another with 8 rooms, 3 free, it ends with total 18, salenum 7 and two entries in
    // UnitsList; the overall sums grow by the same 18 and 7.
    while (s.executeStep()) {
        const qint64 buildingId = s.getColumn(0).getInt64();
        const long long rooms = s.getColumn(4).getInt64();
        const long long free = s.getColumn(5).getInt64();
        // The absent test covers the first row, so the starting value 0 of currentId can't be
        // mistaken for a building already opened. After that the id is compared with the previous
        // row only, so the rows of one building have to arrive together.
        if (current.isAbsent() || buildingId != currentId) {
            current = Value::dictionary({{QStringLiteral("BuildingsId"), QString::number(buildingId)},
                                         {QStringLiteral("BuildingName"), Sql::text(s.getColumn(1))},
                                         {QStringLiteral("total"), 0},
                                         {QStringLiteral("salenum"), 0},
                                         {QStringLiteral("UnitsList"), Value::array()}});
            currentId = buildingId;
            // The building is appended while its totals are 0 and its unit list is empty. The
            // later changes through current reach the answer only because both refer to the same
            // dictionary; a deep copy here would leave the listed building empty.
            buildings.append(current);
        }
        current.set(QStringLiteral("total"), current[QStringLiteral("total")].integerValue() + rooms);
        current.set(QStringLiteral("salenum"), current[QStringLiteral("salenum")].integerValue() + free);
        Value units = current[QStringLiteral("UnitsList")];
        units.append(Value::dictionary(
            {{QStringLiteral("UnitId"), idText(s, 2)}, {QStringLiteral("UnitName"), Sql::text(s.getColumn(3))}}));
        total += rooms;
        forSale += free;
    }
    // The statement type was stepped once and still stands on its row, so the name can be read
    // here after the loop over the other statement.
    return ApiOutcome::ok(Value::dictionary({{QStringLiteral("aid"), QString::number(*id)},
                                             {QStringLiteral("name"), Sql::text(type.getColumn(0))},
                                             {QStringLiteral("total"), total},
                                             {QStringLiteral("salenum"), forSale},
                                             {QStringLiteral("BuildingsList"), buildings}}));
}

// Goes from the building to its rooms and groups them by unit type, so the counts are for this
// building and not for the whole project.
ApiOutcome unitTypesOfBuilding(ApiCall& call)
{
    // load() gets this statement with its parameter still open, and column 0 is read right after
    // it without a step here. The call therefore has to bind the id and leave the statement on the
    // row found.
    SQLite::Statement building(call.db, "SELECT hid FROM buildings WHERE id = ?");
    const qint64 id = call.load(building, QStringLiteral("id"), QStringLiteral("楼栋不存在"));
    const qint64 hid = building.getColumn(0).getInt64();
    // The project id is optional, but when given it must match the building's own. A mismatch gets
    // the same message as an unknown building.
    if (call.request.hasText(QStringLiteral("hid")) && call.request.integer(QStringLiteral("hid")) != hid)
        return ApiOutcome::refuse(QStringLiteral("楼栋不存在"));
    // Starting from rooms keeps out types with no room in this building, while a type that is sold
    // out stays in with salenum 0. In the ORDER BY, t.rooms is a column of unit_types, not the
    // rooms table.
    SQLite::Statement s(
        call.db,
        "SELECT t.id, t.name, t.apartmenttype, t.area, t.img, t.totalprice_cents, sum(r.sold = 0), count(*) "
        "FROM rooms r JOIN unit_types t ON t.id = r.unittypeid WHERE r.buildingid = ? "
        "GROUP BY t.id ORDER BY t.rooms, t.sortorder");
    s.bind(1, static_cast<int64_t>(id));
    Value types = Value::array();
    while (s.executeStep()) {
        types.append(Value::dictionary({{QStringLiteral("aid"), idText(s, 0)},
                                        {QStringLiteral("name"), Sql::text(s.getColumn(1))},
                                        {QStringLiteral("apartmenttype"), Sql::text(s.getColumn(2))},
                                        {QStringLiteral("area"), s.getColumn(3).getDouble()},
                                        {QStringLiteral("img"), Sql::text(s.getColumn(4))},
                                        {QStringLiteral("totalprice"), Sql::money(s.getColumn(5)).toValue()},
                                        {QStringLiteral("salenum"), static_cast<long long>(s.getColumn(6).getInt64())},
                                        {QStringLiteral("total"), static_cast<long long>(s.getColumn(7).getInt64())}}));
    }
    return ApiOutcome::ok(types);
}

// Price and area are taken from the room itself, not from its unit type; the type supplies the
// layout text, the picture and "aid".
ApiOutcome roomDetail(ApiCall& call)
{
    const auto id = call.id(QStringLiteral("id"));
    if (!id)
        return ApiOutcome::refuse(QStringLiteral("房源不存在"));
    // A room needs its building, unit, unit type, project and district: if one of these rows is
    // missing, the inner joins return nothing and the room is refused as unknown. As in
    // unitTypeDetail, the order of the columns is tied to the getColumn() numbers below.
    SQLite::Statement s(
        call.db,
        "SELECT r.id, r.number, r.floor, r.area, r.totalprice_cents, r.sold, b.id, b.name, u.name, t.id, "
        "t.apartmenttype, t.img, p.hid, p.htype, p.name, p.phone, p.allfund, p.mortgage, p.staging, "
        "p.favorable, d.aname FROM rooms r JOIN buildings b ON b.id = r.buildingid "
        "JOIN building_units u ON u.id = r.unitid JOIN unit_types t ON t.id = r.unittypeid "
        "JOIN projects p ON p.hid = r.hid JOIN districts d ON d.areaid = p.areaid WHERE r.id = ?");
    s.bind(1, static_cast<int64_t>(*id));
    if (!s.executeStep())
        return ApiOutcome::refuse(QStringLiteral("房源不存在"));
    const double area = s.getColumn(3).getDouble();
    const QString projectName = Sql::text(s.getColumn(14));
    return ApiOutcome::ok(Value::dictionary({
        {QStringLiteral("rid"), idText(s, 0)},
        {QStringLiteral("id"), idText(s, 0)},
        {QStringLiteral("roomnumber"), Sql::text(s.getColumn(1))},
        {QStringLiteral("floor"), s.getColumn(2).getInt()},
        {QStringLiteral("buildarea"), area},
        {QStringLiteral("area"), ProjectRows::innerArea(area)},
        // The subscription form shows the usable area and the deposit the order will cost.
        {QStringLiteral("indoorarea"), ProjectRows::innerArea(area)},
        {QStringLiteral("buypay"), OrderSeed::kSubscriptionDeposit.toValue()},
        {QStringLiteral("totalprice"), Sql::money(s.getColumn(4)).toValue()},
        {QStringLiteral("sold"), s.getColumn(5).getInt() != 0},
        {QStringLiteral("buildingid"), idText(s, 6)},
        {QStringLiteral("building"), Sql::text(s.getColumn(7))},
        {QStringLiteral("unit"), Sql::text(s.getColumn(8))},
        {QStringLiteral("aid"), idText(s, 9)},
        {QStringLiteral("apartmenttype"), Sql::text(s.getColumn(10))},
        {QStringLiteral("timg"), Sql::text(s.getColumn(11))},
        {QStringLiteral("hid"), idText(s, 12)},
        {QStringLiteral("htype"), s.getColumn(13).getInt()},
        {QStringLiteral("hname"), projectName},
        {QStringLiteral("title"), projectName},
        {QStringLiteral("phone"), Sql::text(s.getColumn(15))},
        {QStringLiteral("allfund"), ProjectRows::numberOrEmpty(s, 16)},
        {QStringLiteral("mortgage"), ProjectRows::numberOrEmpty(s, 17)},
        {QStringLiteral("staging"), ProjectRows::numberOrEmpty(s, 18)},
        {QStringLiteral("favorable"), Sql::value(s.getColumn(19))},
        {QStringLiteral("areaname"), Sql::text(s.getColumn(20))},
        {QStringLiteral("iscollect"), ProjectRows::isFavourite(call.db, call.viewer(), 3, *id)},
        {QStringLiteral("shareurl"), Value::null()},
    }));
}

// Gives the sales state of the project's buildings as a flat list, without units or unit types.
ApiOutcome roomDistribution(ApiCall& call)
{
    const qint64 hid = ProjectRows::project(call);
    // The LEFT JOIN keeps buildings without rooms. For these count(r.id) is 0, where count(*)
    // would say 1 for the row filled with NULLs. Summing r.sold directly gives the number of sold
    // rooms as long as the column holds 0 or 1.
    SQLite::Statement s(call.db,
                        "SELECT b.id, b.name, b.floors, count(r.id), sum(r.sold) FROM buildings b "
                        "LEFT JOIN rooms r ON r.buildingid = b.id WHERE b.hid = ? GROUP BY b.id ORDER BY b.sortorder");
    s.bind(1, static_cast<int64_t>(hid));
    Value rows = Value::array();
    while (s.executeStep()) {
        const long long total = s.getColumn(3).getInt64();
        // For a building without rooms the sum is NULL, which SQLite reads as integer 0, so total,
        // sold and salenum all come out as 0. With 10 rooms and 4 sold, salenum is 6.
        const long long sold = s.getColumn(4).getInt64();
        rows.append(Value::dictionary({{QStringLiteral("BuildingsId"), idText(s, 0)},
                                       {QStringLiteral("BuildingName"), Sql::text(s.getColumn(1))},
                                       {QStringLiteral("floors"), s.getColumn(2).getInt()},
                                       {QStringLiteral("total"), total},
                                       {QStringLiteral("sold"), sold},
                                       {QStringLiteral("salenum"), total - sold}}));
    }
    return ApiOutcome::ok(rows);
}

// What is announced but not on sale yet: a building without units, under every unit type that has
// rooms (any of them may be built there), and a unit type without rooms, with no building.
void addPlannedBuildings(SQLite::Database& db, qint64 hid, Value& types)
{
    // A building counts as planned when no row in building_units points to it; whether it has
    // rooms isn't asked.
    SQLite::Statement buildings(
        db,
        "SELECT b.id, b.name FROM buildings b WHERE b.hid = ? AND NOT EXISTS "
        "(SELECT 1 FROM building_units u WHERE u.buildingid = b.id) ORDER BY b.sortorder, b.id");
    buildings.bind(1, static_cast<int64_t>(hid));
    while (buildings.executeStep()) {
        // At this point types holds just the entries the caller made from rooms. This loop must
        // stay ahead of the one that appends the types without rooms, or those would receive the
        // planned buildings too. If types is empty, the planned buildings don't appear in the
        // answer.
        for (qsizetype t = 0; t < types.count(); ++t) {
            Value list = types.at(t)[QStringLiteral("BuildingsList")];
            list.append(Value::dictionary({{QStringLiteral("BuildingsId"), idText(buildings, 0)},
                                           {QStringLiteral("BuildingName"), Sql::text(buildings.getColumn(1))},
                                           {QStringLiteral("UnitsList"), Value::array()}}));
        }
    }
    // The NOT EXISTS test picks the types the caller's query can't produce, since that one starts
    // from rooms.
    SQLite::Statement roomless(db,
                               "SELECT t.id, t.name, t.apartmenttype, t.area FROM unit_types t WHERE t.hid = ? AND "
                               "NOT EXISTS (SELECT 1 FROM rooms r WHERE r.unittypeid = t.id) ORDER BY t.rooms, "
                               "t.sortorder");
    roomless.bind(1, static_cast<int64_t>(hid));
    while (roomless.executeStep()) {
        // QString::number() writes a double with up to six significant digits and no trailing
        // zeros, so an area of 89.50 shows as 89.5 and 120.0 as 120. The text has the same form as
        // in buildingDistribution, and the two must be changed together.
        const QString summary = QStringLiteral("%1 %2 %3㎡")
                                    .arg(Sql::text(roomless.getColumn(1)), Sql::text(roomless.getColumn(2)),
                                         QString::number(roomless.getColumn(3).getDouble()));
        types.append(Value::dictionary({{QStringLiteral("ApartmentId"), idText(roomless, 0)},
                                        {QStringLiteral("Summary"), summary},
                                        {QStringLiteral("BuildingsList"), Value::array()}}));
    }
}

// Turns flat rows into three levels, unit type, building and unit, by remembering the type and the
// building last opened. A building that holds two types is listed once under each.
ApiOutcome buildingDistribution(ApiCall& call)
{
    const qint64 hid = ProjectRows::project(call);
    // The DISTINCT subquery reduces the rooms to their combinations of type, building and unit, so
    // forty rooms of one type in one unit still give a single UnitsList entry. The sort order puts
    // types first, then buildings, then units, which is the nesting the loop builds.
    SQLite::Statement s(call.db,
                        "SELECT t.id, t.name, t.apartmenttype, t.area, b.id, b.name, u.id, u.name FROM "
                        "(SELECT DISTINCT unittypeid, buildingid, unitid FROM rooms WHERE hid = ?) x "
                        "JOIN unit_types t ON t.id = x.unittypeid JOIN buildings b ON b.id = x.buildingid "
                        "JOIN building_units u ON u.id = x.unitid ORDER BY t.rooms, t.sortorder, b.sortorder, u.id");
    s.bind(1, static_cast<int64_t>(hid));
    Value types = Value::array();
    Value type;
    Value building;
    qint64 typeId = 0;
    qint64 buildingId = 0;
    while (s.executeStep()) {
        if (type.isAbsent() || s.getColumn(0).getInt64() != typeId) {
            typeId = s.getColumn(0).getInt64();
            const QString summary = QStringLiteral("%1 %2 %3㎡")
                                        .arg(Sql::text(s.getColumn(1)), Sql::text(s.getColumn(2)),
                                             QString::number(s.getColumn(3).getDouble()));
            type = Value::dictionary({{QStringLiteral("ApartmentId"), QString::number(typeId)},
                                      {QStringLiteral("Summary"), summary},
                                      {QStringLiteral("BuildingsList"), Value::array()}});
            types.append(type);
            // Forgets the open building when the type changes. If type 1 ends in building 7 and
            // type 2 starts there, the id alone would look unchanged, and the unit would be added
            // to the building listed under type 1.
            building = Value();
        }
        if (building.isAbsent() || s.getColumn(4).getInt64() != buildingId) {
            buildingId = s.getColumn(4).getInt64();
            building = Value::dictionary({{QStringLiteral("BuildingsId"), QString::number(buildingId)},
                                          {QStringLiteral("BuildingName"), Sql::text(s.getColumn(5))},
                                          {QStringLiteral("UnitsList"), Value::array()}});
            // The building goes into the list of the type opened last. Its units follow after the
            // append, so list, type and the answer have to share the same underlying arrays.
            Value list = type[QStringLiteral("BuildingsList")];
            list.append(building);
        }
        Value units = building[QStringLiteral("UnitsList")];
        units.append(Value::dictionary(
            {{QStringLiteral("UnitId"), idText(s, 6)}, {QStringLiteral("UnitName"), Sql::text(s.getColumn(7))}}));
    }
    addPlannedBuildings(call.db, hid, types);
    return ApiOutcome::ok(types);
}

// Lists the rooms of one unit floor by floor, optionally for a single unit type. With that filter
// on, floors without a matching room are left out.
ApiOutcome floorsOfUnit(ApiCall& call)
{
    const auto buildingId = call.id(QStringLiteral("floorbuildingsid"));
    const auto unitId = call.id(QStringLiteral("floorunitid"));
    if (!buildingId || !unitId)
        return ApiOutcome::refuse(QStringLiteral("请选择楼栋和单元"));
    // Checks that the unit belongs to the building named in the request, and fetches the project,
    // against which the unit type is checked next.
    SQLite::Statement unit(call.db,
                           "SELECT b.hid FROM building_units u JOIN buildings b ON b.id = u.buildingid "
                           "WHERE u.id = ? AND b.id = ?");
    unit.bind(1, static_cast<int64_t>(*unitId));
    unit.bind(2, static_cast<int64_t>(*buildingId));
    if (!unit.executeStep())
        return ApiOutcome::refuse(QStringLiteral("单元不存在"));
    const qint64 hid = unit.getColumn(0).getInt64();

    std::optional<qint64> typeId;
    if (call.request.hasText(QStringLiteral("apartmentid"))) {
        // A text that isn't a valid id leaves typeId empty. The 0 bound in its place just fills
        // the parameter: the test below sees the empty typeId first and refuses without running
        // the query. An unusable filter is thus an error and doesn't widen the answer to all
        // types.
        typeId = call.id(QStringLiteral("apartmentid"));
        SQLite::Statement type(call.db, "SELECT 1 FROM unit_types WHERE id = ? AND hid = ?");
        type.bind(1, static_cast<int64_t>(typeId.value_or(0)));
        type.bind(2, static_cast<int64_t>(hid));
        if (!typeId || !type.executeStep())
            return ApiOutcome::refuse(QStringLiteral("户型不存在"));
    }
    // The plain ? becomes parameter 1, and ?2 is used twice with one bound value. When it is NULL
    // the first half of the condition holds and the type isn't looked at. The order puts the top
    // floor first and sorts rooms by position within it.
    SQLite::Statement s(
        call.db,
        "SELECT floor, number, sold, id, unittypeid, area, totalprice_cents FROM rooms WHERE unitid = ? "
        "AND (?2 IS NULL OR unittypeid = ?2) ORDER BY floor DESC, position");
    s.bind(1, static_cast<int64_t>(*unitId));
    if (typeId)
        s.bind(2, static_cast<int64_t>(*typeId));
    else
        s.bind(2);
    Value floors = Value::array();
    Value rooms;
    int currentFloor = -1;
    while (s.executeStep()) {
        const int floor = s.getColumn(0).getInt();
        // The absent test opens the first floor whatever its number, so a floor of -1, equal to
        // the starting value of currentFloor, still gets its entry. The rooms array is placed in
        // the floor before it is filled, so later appends must act on that same array.
        if (rooms.isAbsent() || floor != currentFloor) {
            currentFloor = floor;
            rooms = Value::array();
            floors.append(Value::dictionary(
                {{QStringLiteral("FloorName"), QString::number(floor)}, {QStringLiteral("RoomsList"), rooms}}));
        }
        rooms.append(Value::dictionary({{QStringLiteral("RoomNumber"), Sql::text(s.getColumn(1))},
                                        {QStringLiteral("RentalStatus"), s.getColumn(2).getInt() != 0},
                                        {QStringLiteral("HouseSourceId"), idText(s, 3)},
                                        {QStringLiteral("ApartmentId"), idText(s, 4)},
                                        {QStringLiteral("area"), s.getColumn(5).getDouble()},
                                        {QStringLiteral("totalprice"), Sql::money(s.getColumn(6)).toValue()}}));
    }
    return ApiOutcome::ok(floors);
}

}  // namespace

// The handlers are in the unnamed namespace, so other source files can't call them by name and
// reach them through these registrations. The paths are the keys clients ask for; renaming a
// function is harmless, changing a path isn't.
void RoomRoutes::install(Router& router)
{
    router.add(QStringLiteral("newhouse/housetype/list"), unitTypeList);
    router.add(QStringLiteral("newhouse/housetype/show"), unitTypeDetail);
    router.add(QStringLiteral("newhouse/housetype/distribute"), unitTypeDistribution);
    router.add(QStringLiteral("newhouse/housetype/bydong"), unitTypesOfBuilding);
    router.add(QStringLiteral("newhouse/room/show"), roomDetail);
    router.add(QStringLiteral("newhouse/room/distribute"), roomDistribution);
    router.add(QStringLiteral("newhouse/dynamic/buildingdistributioncontrol"), buildingDistribution);
    router.add(QStringLiteral("newhouse/dynamic/housesforsource"), floorsOfUnit);
}

}  // namespace quvan::server
