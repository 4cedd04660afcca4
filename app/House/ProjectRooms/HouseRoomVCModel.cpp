/*
 * Keeps the chosen type, building and unit of a project and works out the lists, titles, heights
 * and messages that follow from them. setTypes takes the project's data and starts a chain in
 * which chooseType picks a building and chooseBuilding picks a unit, so a change higher up resets
 * what is below. askFloors then describes the request for the current choice and numbers it, and
 * floorsArrived stores the answer. Type index 0 stands for all types together, so type n of the
 * reply is at n - 1.
 */
#include "House/ProjectRooms/HouseRoomVCModel.h"

#include "AppShell/Helpers/CellText.h"
#include "AppShell/Helpers/GlobalMethods.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

using kit::Value;

const QString HouseRoomVCModel::kAllTypesTitle = QStringLiteral("全部户型");
const QString HouseRoomVCModel::kNoRoomsText = QStringLiteral("暂无可选房源");
const QString HouseRoomVCModel::kNoBuildingsText = QStringLiteral("该户型暂无楼栋");
const QString HouseRoomVCModel::kNoUnitsText = QStringLiteral("该楼栋暂无单元");
const QString HouseRoomVCModel::kNoPhoneText = QStringLiteral("暂无电话");
const QString HouseRoomVCModel::kConsultantOfflineText = QStringLiteral("当前置业顾问不在线！");

namespace {

const QString kBuildingsId = QStringLiteral("BuildingsId");
const QString kBuildingName = QStringLiteral("BuildingName");
const QString kBuildingsList = QStringLiteral("BuildingsList");
const QString kUnitsList = QStringLiteral("UnitsList");
const QString kUnitName = QStringLiteral("UnitName");

Value sortedByNumber(std::vector<Value> rows, const QString& key)
{
    // Compares by number, so "2" comes before "10", which text order would reverse. The sort is
    // stable: rows with equal numbers keep the order they came in.
    std::stable_sort(rows.begin(), rows.end(), [&key](const Value& a, const Value& b) {
        return HouseRoomVCModel::leadingNumber(a[key]) < HouseRoomVCModel::leadingNumber(b[key]);
    });
    Value list = Value::array();
    for (const Value& row : rows)
        list.append(row);
    return list;
}

Value listOrEmpty(const Value& value)
{
    return value.isArray() ? value : Value::array();
}

bool holds(const Value& list, int index)
{
    return index >= 0 && index < list.count();
}

QString firstPresent(const Value& dictionary, std::initializer_list<const char*> keys)
{
    for (const char* key : keys) {
        // An absent key alone passes the search on; a key present with an empty string still ends
        // it.
        const Value value = dictionary[QString::fromLatin1(key)];
        if (!value.isAbsent())
            return CellText::changeString(value);
    }
    return QString();
}

}  // namespace

QString HouseRoomVCModel::screenTitle() const
{
    // The title leads here and the name in projectName, so a project with both shows one on the
    // screen and passes the other to the room page.
    return firstPresent(houseDic_, {"title", "name", "hname"});
}

QString HouseRoomVCModel::projectName() const
{
    return firstPresent(houseDic_, {"name", "title", "hname"});
}

QString HouseRoomVCModel::salesPhone() const
{
    const QString phone = phoneNum_.isString() ? phoneNum_.toString()
        : phoneNum_.isNothing()                ? QString()
                                               : phoneNum_.description();
    // Blank text and the text "<null>" both become the empty string, which the screen reads as
    // having no number to dial. Other text is returned untrimmed.
    return phone.trimmed().isEmpty() || phone == u"<null>" ? QString() : phone;
}

QString HouseRoomVCModel::consultantPhone(const Value& stored)
{
    return GlobalMethods::changgeStr(stored).description();
}

void HouseRoomVCModel::setTypes(const Value& types)
{
    houseTypeArr_ = listOrEmpty(types);
    std::vector<Value> buildings;
    for (qsizetype t = 0; t < houseTypeArr_.count(); ++t) {
        const Value list = listOrEmpty(houseTypeArr_.at(t)[kBuildingsList]);
        for (qsizetype b = 0; b < list.count(); ++b) {
            const Value building = list.at(b);
            // Reduced to id and name, so a building listed under two types with different units
            // compares equal and is kept once.
            const Value pair =
                Value::dictionary({{kBuildingsId, building[kBuildingsId]}, {kBuildingName, building[kBuildingName]}});
            if (std::none_of(buildings.begin(), buildings.end(), [&pair](const Value& v) { return v == pair; }))
                buildings.push_back(pair);
        }
    }
    houseBuildingArr_ = sortedByNumber(std::move(buildings), kBuildingName);
    // Has to follow the merged list above, because type 0 takes its buildings from it.
    chooseType(0);
}

int HouseRoomVCModel::typeCount() const
{
    return static_cast<int>(houseTypeArr_.count());
}

Value HouseRoomVCModel::buildingsFor(int typeIndex) const
{
    if (typeIndex <= 0)
        return houseBuildingArr_;
    // Valid types run from 1 to the count: with three types, 3 is the last one and 4 yields an
    // empty list.
    if (typeIndex > typeCount())
        return Value::array();
    return listOrEmpty(houseTypeArr_.at(typeIndex - 1)[kBuildingsList]);
}

Value HouseRoomVCModel::unitsFor(int typeIndex, int buildingIndex) const
{
    const Value buildings = buildingsFor(typeIndex);
    if (!holds(buildings, buildingIndex))
        return Value::array();
    const Value building = buildings.at(buildingIndex);
    // A building under one type carries its own units. Those in the merged list hold just id and
    // name, so for all types the units are gathered below by matching the id.
    if (typeIndex > 0)
        return listOrEmpty(building[kUnitsList]);
    // Every type that holds the building adds its units, each unit once.
    const QString id = building[kBuildingsId].description();
    std::vector<Value> units;
    for (qsizetype t = 0; t < houseTypeArr_.count(); ++t) {
        const Value list = listOrEmpty(houseTypeArr_.at(t)[kBuildingsList]);
        for (qsizetype b = 0; b < list.count(); ++b) {
            if (list.at(b)[kBuildingsId].description() != id)
                continue;
            const Value unitList = listOrEmpty(list.at(b)[kUnitsList]);
            for (qsizetype u = 0; u < unitList.count(); ++u) {
                const Value unit = unitList.at(u);
                // Whole units are compared: types holding units 1, 2 and 2, 3 of a building give
                // 1, 2, 3 if both describe unit 2 identically.
                if (std::none_of(units.begin(), units.end(), [&unit](const Value& v) { return v == unit; }))
                    units.push_back(unit);
            }
        }
    }
    return sortedByNumber(std::move(units), kUnitName);
}

QString HouseRoomVCModel::apartmentIdFor(int typeIndex) const
{
    // All types, and an index past the last type, are asked for as "0".
    if (typeIndex <= 0 || typeIndex > typeCount())
        return QStringLiteral("0");
    return houseTypeArr_.at(typeIndex - 1)[QStringLiteral("ApartmentId")].description();
}

qint64 HouseRoomVCModel::leadingNumber(const Value& name)
{
    // A name that is neither text nor a number counts as 0 and so sorts ahead of positive ones.
    return name.isString() || name.isNumber() ? name.integerValue() : 0;
}

int HouseRoomVCModel::roomsPerLine(double screenWidth)
{
    // 65 and 50 repeat the cell's kFloorWidth and kRoomStep and have to change with them. A width
    // of 375 gives 310 / 50 = 6.2, so 6; a width of 100 gives 0, raised to 1 because callers
    // divide by it.
    return std::max(1, static_cast<int>(std::floor((screenWidth - 65) / 50)));
}

double HouseRoomVCModel::floorRowHeight(int rooms, double screenWidth)
{
    const int perLine = roomsPerLine(screenWidth);
    // Rounds up to whole lines: 13 rooms at 6 a line need 2 + 1 = 3 lines, a height of 155.
    const int lines = rooms / perLine + (rooms % perLine != 0 ? 1 : 0);
    return lines * 50 + 5;
}

QStringList HouseRoomVCModel::typeTitles() const
{
    // The extra first title shifts the types by one, matching the type indexes used by
    // buildingsFor and apartmentIdFor.
    QStringList titles{kAllTypesTitle};
    for (const Value& type : houseTypeArr_.elements())
        titles << CellText::changeString(type[QStringLiteral("Summary")]);
    return titles;
}

namespace {

QStringList titlesOf(const Value& list, const QString& key, const QString& suffix)
{
    QStringList titles;
    for (const Value& row : listOrEmpty(list).elements())
        titles << CellText::changeString(row[key]) + suffix;
    return titles;
}

}  // namespace

QStringList HouseRoomVCModel::buildingTitles(const Value& buildings)
{
    return titlesOf(buildings, kBuildingName, QStringLiteral("栋"));
}

QStringList HouseRoomVCModel::unitTitles(const Value& units)
{
    return titlesOf(units, kUnitName, QStringLiteral("单元"));
}

int HouseRoomVCModel::takeOpeningBuilding(const Value& buildings)
{
    // The exchange comes first, so the opening is used up by the first call even without a
    // building id. The id therefore has to be set before setTypes; after that the answer is 0.
    if (std::exchange(openingTaken_, true) || bid_.isEmpty())
        return 0;
    const Value list = listOrEmpty(buildings);
    for (qsizetype b = 0; b < list.count(); ++b) {
        if (list.at(b)[kBuildingsId].description() == bid_)
            return static_cast<int>(b);
    }
    return 0;
}

// The choice.

void HouseRoomVCModel::chooseType(int index)
{
    houseTypeIndex_ = index;
    houseCurrBuildArr_ = buildingsFor(index);
    chooseBuilding(takeOpeningBuilding(houseCurrBuildArr_));
}

void HouseRoomVCModel::chooseBuilding(int index)
{
    houseBuildingIndex_ = index;
    // Reads the type index and the current buildings, which chooseType has to have set by now.
    houseUnitArr_ = unitsFor(houseTypeIndex_, index);
    chooseUnit(0);
}

void HouseRoomVCModel::chooseUnit(int index)
{
    houseUnitIndex_ = index;
    if (holds(houseUnitArr_, index))
        return;
    // Floors of an earlier choice would be taken for this one's, and a late reply to that choice
    // must not bring them back.
    ++floorTicket_;
    houseFloorArr_ = Value::array();
    floorsAnswered_ = false;
}

// Floors.

std::optional<HouseRoomVCModel::FloorRequest> HouseRoomVCModel::askFloors()
{
    if (!holds(houseCurrBuildArr_, houseBuildingIndex_) || !holds(houseUnitArr_, houseUnitIndex_))
        return std::nullopt;
    // Until the reply comes, emptyText must not report that there are no rooms.
    floorsAnswered_ = false;
    return FloorRequest{.ticket = ++floorTicket_,
                        .apartmentId = Value(apartmentIdFor(houseTypeIndex_)),
                        .buildingId = houseCurrBuildArr_.at(houseBuildingIndex_)[kBuildingsId],
                        .unitId = houseUnitArr_.at(houseUnitIndex_)[QStringLiteral("UnitId")]};
}

void HouseRoomVCModel::floorsArrived(const Value& data)
{
    // A reply that is not a list counts as an answer with no floors, which emptyText then reports.
    houseFloorArr_ = listOrEmpty(data);
    floorsAnswered_ = true;
}

QString HouseRoomVCModel::emptyText() const
{
    // Goes from the widest cause to the narrowest: a type without buildings has no units either,
    // and the missing buildings are what gets named.
    if (typeCount() == 0)
        return kNoRoomsText;
    if (houseCurrBuildArr_.isEmpty())
        return kNoBuildingsText;
    if (houseUnitArr_.isEmpty())
        return kNoUnitsText;
    return floorsAnswered_ && houseFloorArr_.isEmpty() ? kNoRoomsText : QString();
}

double HouseRoomVCModel::floorHeight(int row, double screenWidth) const
{
    const Value rooms = houseFloorArr_.at(row)[QStringLiteral("RoomsList")];
    return floorRowHeight(rooms.isArray() ? static_cast<int>(rooms.count()) : 0, screenWidth);
}

Value HouseRoomVCModel::roomLocation() const
{
    // Needs a building and unit that exist at the chosen indexes. Floors on show imply that, since
    // chooseUnit empties them when the unit is not in the list.
    return Value::dictionary({{kBuildingName, houseCurrBuildArr_.at(houseBuildingIndex_)[kBuildingName]},
                              {kUnitName, houseUnitArr_.at(houseUnitIndex_)[kUnitName]},
                              {QStringLiteral("HouseName"), projectName()}});
}
