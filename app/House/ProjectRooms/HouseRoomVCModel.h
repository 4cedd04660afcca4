#pragma once

#include "kit/foundation/Value.h"

#include <QString>
#include <QStringList>

#include <optional>

// The room grid apart from its widgets: the project it is opened for, the unit types of the
// building reply, the choice of type, building and unit with the lists each row shows, the floors
// of the chosen unit and what shows over the table without them, and what a room and the two
// calls are handed. Indexes past a list's end give empty lists.
//
// - The toggles read "全部户型" then each type's `Summary`; "<name>栋" for a building, "<name>单元"
//   for a unit. All types list every building once (ordered by its number) and, for a building,
//   the units of every type that holds it, each once, by number; a type lists its own.
// - The building row first shows the building chosen on the site plan (`bid`) when the list
//   holds it, and the first building otherwise; once the row has been shown, every new list of
//   buildings starts at its first. A new type or building starts the rows below at their first.
// - A choice with a unit asks for its floors, and only the reply to the newest request fills the
//   table; until it comes the floors shown stay. A choice without a unit asks for none and empties
//   the table, saying why.
class HouseRoomVCModel {
public:
    static const QString kAllTypesTitle;  // "全部户型"
    static const QString kNoRoomsText;  // "暂无可选房源": no unit types, or a unit without floors
    static const QString kNoBuildingsText;  // "该户型暂无楼栋"
    static const QString kNoUnitsText;  // "该楼栋暂无单元"
    static const QString kNoPhoneText;  // "暂无电话"
    static const QString kConsultantOfflineText;  // "当前置业顾问不在线！"

    // What the opener hands over: the project (`hid` and its names), its type, the sales office's
    // number and the building chosen on the site plan (none: empty).
    void setHtype(int value) { htype_ = value; }
    int htype() const { return htype_; }
    void setHouseDic(const kit::Value& value) { houseDic_ = value; }
    const kit::Value& houseDic() const { return houseDic_; }
    void setPhoneNum(const kit::Value& value) { phoneNum_ = value; }
    const kit::Value& phoneNum() const { return phoneNum_; }
    void setBid(const QString& bid) { bid_ = bid; }
    const QString& bid() const { return bid_; }

    // The screen's title: the first present of `title`, `name`, `hname`; the project name handed
    // to the room page: the first present of `name`, `title`, `hname`.
    QString screenTitle() const;
    QString projectName() const;
    // The sales office's number to dial; empty when there is none (absent, null, "<null>", blank).
    QString salesPhone() const;
    // The consultant's number to dial from what the settings keep of it; empty when nothing.
    static QString consultantPhone(const kit::Value& stored);

    // The `data` of the building reply: unit types {ApartmentId, Summary, BuildingsList}. The
    // choice starts at all types.
    void setTypes(const kit::Value& types);

    const kit::Value& houseTypeArr() const { return houseTypeArr_; }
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

    // The toggle tapped in a row, by its index there.
    void chooseType(int index);
    void chooseBuilding(int index);
    void chooseUnit(int index);
    int houseTypeIndex() const { return houseTypeIndex_; }
    int houseBuildingIndex() const { return houseBuildingIndex_; }
    int houseUnitIndex() const { return houseUnitIndex_; }
    // What the building and unit rows list for the choice.
    const kit::Value& houseCurrBuildArr() const { return houseCurrBuildArr_; }
    const kit::Value& houseUnitArr() const { return houseUnitArr_; }

    // The floor request for the choice, its ticket newest from now on; none while the choice has
    // no unit.
    struct FloorRequest {
        quint64 ticket = 0;
        kit::Value apartmentId;
        kit::Value buildingId;
        kit::Value unitId;
    };
    std::optional<FloorRequest> askFloors();
    // Whether a reply to `ticket` is for the choice shown (not for an earlier one, nor for a choice
    // left since).
    bool isNewestFloors(quint64 ticket) const { return ticket == floorTicket_; }
    // The `data` of the newest floor reply.
    void floorsArrived(const kit::Value& data);
    const kit::Value& houseFloorArr() const { return houseFloorArr_; }
    // What shows over the table: why it is empty, or nothing while there are floors or they are
    // being asked for.
    QString emptyText() const;
    // The height of the floor row `row` on a screen `screenWidth` wide.
    double floorHeight(int row, double screenWidth) const;

    // What the room page is handed of where its room is: the chosen building's and unit's names
    // and the project's.
    kit::Value roomLocation() const;

    // The integer a building or unit name starts with (0 when it starts otherwise).
    static qint64 leadingNumber(const kit::Value& name);
    // Rooms on one line of a floor row, and the row's height for `rooms` rooms.
    static int roomsPerLine(double screenWidth);
    static double floorRowHeight(int rooms, double screenWidth);

private:
    // The index `buildings` (a row just built) starts at: the site plan's building the first time
    // a row is built, the first building after that.
    int takeOpeningBuilding(const kit::Value& buildings);

    int htype_ = 0;
    kit::Value houseDic_;
    kit::Value phoneNum_;
    QString bid_;
    bool openingTaken_ = false;
    kit::Value houseTypeArr_ = kit::Value::array();
    kit::Value houseBuildingArr_ = kit::Value::array();

    int houseTypeIndex_ = 0;
    int houseBuildingIndex_ = 0;
    int houseUnitIndex_ = 0;
    kit::Value houseCurrBuildArr_ = kit::Value::array();
    kit::Value houseUnitArr_ = kit::Value::array();
    kit::Value houseFloorArr_ = kit::Value::array();
    quint64 floorTicket_ = 0;
    bool floorsAnswered_ = false;  // the newest request's reply has arrived
};
