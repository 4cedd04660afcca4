#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"
#include "kit/ui/WeakDelegate.h"

#include <QPointer>

class HouseRoomTableViewCell;

// Told when a room square of a floor row is tapped.
class houseRoomDelegate {
public:
    virtual ~houseRoomDelegate() = default;
    // The floor dictionary of the row and the room's index in its `RoomsList`.
    virtual void roomDetailWithRoomDic(const kit::Value& floorDic, int roomIndex) = 0;
};

// One floor of the room grid: "<floor>层" on the left, then a square per room, sold rooms grey
// and rooms for sale orange, as many to a line as the screen holds.
class HouseRoomTableViewCell : public kit::TableViewCell {
    Q_OBJECT

public:
    static const QString kReuseIdentifier;  // "identifier"
    static constexpr double kFloorWidth = 65;
    static constexpr double kRoomSize = 45;
    static constexpr double kRoomStep = 50;

    static HouseRoomTableViewCell* loadFromNib();
    explicit HouseRoomTableViewCell(const QString& reuseIdentifier);

    // Lays out the rooms of one floor; the squares of the floor the row showed before go.
    void initCellView(const kit::Value& floorDic);

    // Held weakly: a grid that has gone hears nothing.
    kit::WeakDelegate<houseRoomDelegate> delegate;

    // The room squares in room order, for tests.
    std::vector<kit::Button*> roomButtons() const;

    QPointer<kit::Label> label_floor;
};

// The layout "HouseRoomTableViewCell".
void buildHouseRoomTableViewCell(HouseRoomTableViewCell* cell);
