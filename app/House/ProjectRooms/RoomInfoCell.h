#pragma once

#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"
#include "kit/ui/WeakDelegate.h"

#include <QPointer>

// Told when the buy button of a room row is tapped.
class RoomInfoCellDelegate {
public:
    virtual ~RoomInfoCellDelegate() = default;
    virtual void buyHouse() = 0;
};

// The room row of the room page: what the room is and a buy button.
class RoomInfoCell : public kit::TableViewCell {
    Q_OBJECT

public:
    static const QString kReuseIdentifier;  // "roomInfoCellIdentifier"
    static RoomInfoCell* loadFromNib();
    explicit RoomInfoCell(const QString& reuseIdentifier);

    void buyAction(kit::Button* sender);

    // Held weakly: a page that has gone hears nothing.
    kit::WeakDelegate<RoomInfoCellDelegate> delegate;
    QPointer<kit::Button> buyButton;
};

void buildRoomInfoCell(RoomInfoCell* cell);
