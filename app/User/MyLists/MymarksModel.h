#pragma once

#include "kit/foundation/Value.h"

#include <QString>

// The favourites screen apart from its widgets: which tab shows, what each tab asks for, and
// which screen a row of a tab opens with what.
class MymarksModel {
public:
    // The tabs by their `markType`.
    enum Tab : int {
        Projects = 0,
        UnitTypes = 1,
        Rooms = 2,
    };
    static constexpr int kPageSize = 10;

    Tab markType() const { return markType_; }
    // The tab of the last request: 1 projects, 2 rooms, 3 unit types.
    int refreshType() const { return refreshTypeOf(markType_); }
    static int refreshTypeOf(Tab tab);

    // Shows `tab`; true when it was not shown (its favourites are to be asked for), false for a
    // tap on the tab already shown.
    bool choose(Tab tab);

    // What a row opens.
    struct Destination {
        enum class Screen { Project, Room, UnitType };
        Screen screen = Screen::Project;
        QString hid;  // the project's id, or the unit type's `tid`
        int htype = 0;
        // The project page's summary, the room page's room, the unit-type page's project
        // dictionary (the row with `name` set to the project name).
        kit::Value dic;
        // The unit-type page's own dictionary: the project name alone.
        kit::Value getDic;
    };
    static Destination destination(Tab tab, const kit::Value& row);

private:
    Tab markType_ = Projects;
};
