#pragma once

#include "kit/foundation/Value.h"

#include <QString>
#include <QStringList>

// The sand map apart from its widgets: the page it loads for the project its opener handed over,
// its title, which addresses are building links, and what the room grid and the unit-type choice
// are given.
class FloorChooseHouseVCModel {
public:
    // The opener's project: {hid, bid (optional), htype, title or name, phone}.
    void setDataDic(const kit::Value& value) { dataDic_ = value; }
    const kit::Value& dataDic() const { return dataDic_; }

    // The page's address for the project and the optional building (empty when not given); the
    // values are escaped, so a building id is the page's to read, not a way to add query keys.
    QString pageAddress() const;
    // The title the opener gave, else the project's name.
    QString screenTitle() const;
    int htype() const;
    QString hid() const;
    // The phone the room grid receives as the opener gave it, "转" made "," and blanks removed: a
    // JSON null reads "<null>", which the grid answers with "暂无电话"; no phone at all stays
    // absent, with nothing to dial.
    kit::Value gridPhone() const;

    // The parts of a building link ("testapp", the building id, ...), or nothing when the address
    // is not one.
    static QStringList buildingLinkParts(const QString& url);

private:
    kit::Value dataDic_;
};
