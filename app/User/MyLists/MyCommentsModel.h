#pragma once

#include "kit/foundation/Value.h"

#include <QString>

// The user's own comments in two tabs (1 on projects, 2 on unit types) apart from the widgets:
// each tab keeps its own list, and a reply fills the list of the tab it was asked for, whichever
// tab shows when it arrives. Of several requests for one tab only the newest one's reply counts.
class MyCommentsModel {
public:
    enum Type : int {
        Projects = 1,
        UnitTypes = 2,
    };
    static constexpr int kPageSize = 10;

    Type type() const { return type_; }
    void setType(Type type) { type_ = type; }

    // A request for the tab `type`: its ticket.
    quint64 begin(Type type);
    // The list answered to the request `ticket` for `type`; false (and nothing changes) when a
    // newer request for that tab was made since.
    bool arrived(quint64 ticket, Type type, const kit::Value& list);
    // Whether `ticket` is the newest request of its tab.
    bool isNewest(quint64 ticket, Type type) const;

    const kit::Value& houseArray() const { return houseArray_; }
    const kit::Value& houseTypeArray() const { return houseTypeArray_; }
    // The shown tab's comments, one section each.
    const kit::Value& shown() const { return type_ == Projects ? houseArray_ : houseTypeArray_; }
    int count() const { return static_cast<int>(shown().count()); }

    // The comment row's dictionary of an entry: its `username`, `publishtime` and `content` (those
    // it has) and an empty `headimg`.
    static kit::Value commentOf(const kit::Value& entry);

    // The page a section opens: the project page (projects tab) or the unit-type page.
    struct Destination {
        QString hid;  // the project's `hid`, or the unit type's `id`
        int htype = 1;
        kit::Value dic;  // the entry's `house` or `apartment`
    };
    Destination destination(int section) const;

private:
    Type type_ = Projects;
    kit::Value houseArray_ = kit::Value::array();
    kit::Value houseTypeArray_ = kit::Value::array();
    quint64 lastTicket_ = 0;
    quint64 newestProjects_ = 0;
    quint64 newestUnitTypes_ = 0;
};
