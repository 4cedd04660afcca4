#pragma once

#include "kit/foundation/Value.h"

#include <QString>
#include <QStringList>

// The unit-type choice apart from its widgets: the project's unit types in the server's groups,
// the group shown, what each plan's caption says, what a tap opens and the number the call button
// dials.
//
// - The groups are the detail reply's `housetype` (or those the opener hands over); a reply
//   without them leaves the screen without tabs.
// - The building choice takes the project's phone and title from the loaded detail, else from the
//   opener's project.
class HouseRoomsubscribeVCModel {
public:
    void setHid(const QString& value) { hid_ = value; }
    const QString& hid() const { return hid_; }
    void setHtype(int value) { htype_ = value; }
    int htype() const { return htype_; }
    void setHouseDic(const kit::Value& value) { houseDic_ = value; }
    const kit::Value& houseDic() const { return houseDic_; }
    void setHousetypeData(const kit::Value& value) { housetypeData_ = value; }
    const kit::Value& housetypeData() const { return housetypeData_; }
    bool hasGroups() const { return housetypeData_.isArray(); }

    // The screen opens on the first group, nothing loaded.
    void start();
    // The `data` of the accepted detail reply; answers whether it brought the groups.
    bool detailArrived(const kit::Value& data);

    QStringList groupTitles() const;
    // The group shown; an index outside the groups shows none.
    void setIndex(int index) { index_ = index; }
    int index() const { return index_; }
    // The unit types of the group shown.
    kit::Value types() const;
    int typeCount() const { return static_cast<int>(types().count()); }
    // The unit type at `row` of the group shown; nothing outside it.
    kit::Value type(int row) const;
    // The unit type a plan's tap opens (its `aid`); empty when it names none.
    QString unitTypeHid(int row) const;
    // A plan's caption: "name apartmenttype area㎡".
    QString typeCaption(int row) const;
    // A plan's picture under the server's root `serverRoot`.
    QString typeImageUrl(int row, const QString& serverRoot) const;

    // What the building choice is handed: the kind, the project and its phone and title.
    kit::Value buildingChoice() const;

    // The number the call button dials: "转" as ",", blanks out; empty for none.
    static QString dialledNumber(const kit::Value& phone);

private:
    QString hid_;
    int htype_ = 0;
    kit::Value houseDic_;
    kit::Value housetypeData_;
    kit::Value houseInfoDic_ = kit::Value::dictionary();
    int index_ = 0;
};
