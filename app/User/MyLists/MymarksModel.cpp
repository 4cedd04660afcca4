/*
 * Keeps the chosen favourites tab and turns a tapped row into the screen to open and its data. It
 * touches no widgets or network, so the screen asks it first and then acts on the answer.
 */
#include "User/MyLists/MymarksModel.h"

#include "AppShell/Helpers/CellText.h"

// The numbers differ from the enum's values: `UnitTypes` is 1 there but gives 3 here, so a cast
// won't do.
int MymarksModel::refreshTypeOf(Tab tab)
{
    switch (tab) {
    case Projects: return 1;
    case Rooms: return 2;
    case UnitTypes: return 3;
    }
    return 1;
}

bool MymarksModel::choose(Tab tab)
{
    if (tab == markType_)
        return false;
    markType_ = tab;
    return true;
}

MymarksModel::Destination MymarksModel::destination(Tab tab, const kit::Value& row)
{
    // A row that isn't a dictionary is treated as an empty one, so the lookups below still have a
    // dictionary to work on.
    const kit::Value dic = row.isDictionary() ? row : kit::Value::dictionary();
    Destination d;
    d.htype = dic["htype"].intValue();
    switch (tab) {
    case Projects:
        d.screen = Destination::Screen::Project;
        d.hid = CellText::changeString(dic["hid"]);
        d.dic = dic;
        break;
    case Rooms:
        // The row carries the room id as `rid`, which the room page asks for.
        d.screen = Destination::Screen::Room;
        d.hid = CellText::changeString(dic["hid"]);
        d.dic = dic;
        break;
    case UnitTypes: {
        d.screen = Destination::Screen::UnitType;
        d.hid = CellText::changeString(dic["tid"]);
        // `name` is replaced on a copy, so the list's own row keeps the name it came with.
        kit::Value house = dic.copy();
        house.set(QStringLiteral("name"), dic["hname"]);
        d.dic = house;
        kit::Value name = kit::Value::dictionary();
        name.set(QStringLiteral("name"), dic["hname"]);
        d.getDic = name;
        break;
    }
    }
    return d;
}
