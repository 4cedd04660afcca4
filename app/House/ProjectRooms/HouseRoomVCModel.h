#pragma once

#include "kit/foundation/Value.h"

#include <QString>

// What the room grid shows for a choice of unit type, building and unit, apart from its
// widgets: the unit types of the building reply, every building once (ordered by its number),
// the buildings a type holds and the units of a building. Indexes past a list's end give empty
// lists, so a type without buildings or a building without units shows empty rows.
class HouseRoomVCModel {
public:
    // The `data` of the building reply: unit types {ApartmentId, Summary, BuildingsList}.
    void setTypes(const kit::Value& types);

    const kit::Value& houseTypeArr() const { return houseTypeArr_; }
    const kit::Value& houseTypeBuildingDic() const { return houseTypeBuildingDic_; }
    const kit::Value& houseBuildingArr() const { return houseBuildingArr_; }
    int typeCount() const;

    // The buildings of the row for the type index (0: all types, k: the k-th type).
    kit::Value buildingsFor(int typeIndex) const;
    // The units of the row for the type index and the building shown at `buildingIndex`.
    kit::Value unitsFor(int typeIndex, int buildingIndex) const;
    // The unit-type id the floor request sends: "0" for all types.
    QString apartmentIdFor(int typeIndex) const;

    // The integer a building or unit name starts with (0 when it starts otherwise).
    static qint64 leadingNumber(const kit::Value& name);
    // Rooms on one line of a floor row, and the row's height for `rooms` rooms.
    static int roomsPerLine(double screenWidth);
    static double floorRowHeight(int rooms, double screenWidth);

private:
    kit::Value houseTypeArr_ = kit::Value::array();
    kit::Value houseTypeBuildingDic_ = kit::Value::dictionary();
    kit::Value houseBuildingArr_ = kit::Value::array();
};
