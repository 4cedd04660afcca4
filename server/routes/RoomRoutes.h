#pragma once

namespace quvan::server {

class Router;

// Unit types, buildings and rooms of a project (server/data/ProjectSeed.h). Ids travel as texts.
//
// "newhouse/housetype/list"       `hid`; data: [{tname, data: [{aid, name, apartmenttype, area, img, totalprice}]}]
// "newhouse/housetype/show"       `id` of a unit type; data: the unit-type page's fields, with the
//                                 project's `hid`, `title`, `hname` for the room grid
// "newhouse/housetype/distribute" `id` of a unit type; data: {aid, name, total, salenum, BuildingsList:
//                                 [{BuildingsId, BuildingName, total, salenum, UnitsList: [{UnitId, UnitName}]}]}
// "newhouse/housetype/bydong"     `id` of a building (and `hid`, which must be its project);
//                                 data: the unit types in it, each with its rooms for sale
// "newhouse/room/show"            `id` of a room; data: the room page's fields
// "newhouse/room/distribute"      `hid`; data: [{BuildingsId, BuildingName, floors, total, sold, salenum}]
// "newhouse/dynamic/buildingdistributioncontrol"
//                                 `hid`; data: [{ApartmentId, Summary, BuildingsList: [{BuildingsId,
//                                 BuildingName, UnitsList: [{UnitId, UnitName}]}]}], one entry per unit
//                                 type, a building under every type it holds; a building without
//                                 units is listed (with no units) under every type that has rooms,
//                                 a unit type without rooms comes last with no buildings
// "newhouse/dynamic/housesforsource"
//                                 `floorbuildingsid`, `floorunitid` (a unit of that building), optional
//                                 `apartmentid` (a unit type of the same project); data: the unit's
//                                 floors from the top: [{FloorName, RoomsList: [{RoomNumber,
//                                 RentalStatus (true: sold), HouseSourceId, ApartmentId, area, totalprice}]}]
class RoomRoutes {
public:
    static void install(Router& router);
};

}  // namespace quvan::server
