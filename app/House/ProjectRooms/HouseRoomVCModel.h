#pragma once

#include "kit/foundation/Value.h"

#include <QString>
#include <QStringList>

// What the room grid shows for a choice of unit type, building and unit, apart from its
// widgets: the unit types of the building reply, every building once (ordered by its number),
// the buildings a type holds and the units of a building. Indexes past a list's end give empty
// lists, so a type without buildings or a building without units shows empty rows.
//
// - The toggles read "全部户型" then each type's `Summary`; "<name>栋" for a building, "<name>单元"
//   for a unit.
// - The building row first shows the building chosen on the site plan (`bid`) when the list
//   holds it, and the first building otherwise; once the row has been shown, every new list of
//   buildings starts at its first.
class HouseRoomVCModel {
public:
    static const QString kAllTypesTitle;  // "全部户型"

    // The building chosen on the site plan (none: empty).
    void setBid(const QString& bid) { bid_ = bid; }
    const QString& bid() const { return bid_; }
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

    // The titles of the type row: all types first, then each type's summary.
    QStringList typeTitles() const;
    static QStringList buildingTitles(const kit::Value& buildings);
    static QStringList unitTitles(const kit::Value& units);
    // The index `buildings` (a row just built) starts at: the site plan's building the first time
    // a row is built, the first building after that.
    int takeOpeningBuilding(const kit::Value& buildings);

    // The integer a building or unit name starts with (0 when it starts otherwise).
    static qint64 leadingNumber(const kit::Value& name);
    // Rooms on one line of a floor row, and the row's height for `rooms` rooms.
    static int roomsPerLine(double screenWidth);
    static double floorRowHeight(int rooms, double screenWidth);

private:
    QString bid_;
    bool openingTaken_ = false;
    kit::Value houseTypeArr_ = kit::Value::array();
    kit::Value houseTypeBuildingDic_ = kit::Value::dictionary();
    kit::Value houseBuildingArr_ = kit::Value::array();
};
