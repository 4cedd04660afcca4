#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/ScrollView.h"

#include <QPointer>

#include <functional>

namespace kit {
class Button;
}

// A row of tiles that scrolls sideways (the unit types, the projects nearby, the consultants): each
// fill builds the tiles anew from their rows, in place of the ones before, so no tile of older rows
// stays behind to be tapped. A tile is a view of `tile` size, `gap` apart; over it lies a button,
// tagged the first tag plus the tile's place, and a tap on it hands the owner the tile's row.
class TileStrip : public kit::ScrollView {
    Q_OBJECT

public:
    struct Tiles {
        QSizeF tile;
        double gap = 0;
        // The part of a tile its button covers, from the tile's top left (the whole tile when empty).
        QSizeF button;
        int firstTag = 0;
        // A pressed tile shows the clear glass over it.
        bool glass = false;
        // Each fill starts the strip back at its first tile.
        bool rewind = true;
    };

    TileStrip(const QRectF& frame, const Tiles& tiles);

    // Builds a tile for each row of `rows` (anything but a list is none) with `fillTile`, which puts
    // the row's pieces on the tile given.
    void fill(const kit::Value& rows, const std::function<void(kit::View* tile, const kit::Value& row)>& fillTile);
    // Has a tap on a tile call `action` with its row, for as long as `owner` lives.
    void onTap(const QObject* owner, std::function<void(const kit::Value& row)> action);

    // The tiles the last fill built, as the subviews of one view (null before the first fill).
    kit::View* tiles() const { return content_; }
    const kit::Value& rows() const { return rows_; }

private:
    void tapped(kit::Button* button);

    Tiles look_;
    kit::Value rows_ = kit::Value::array();
    QPointer<kit::View> content_;
    QPointer<const QObject> owner_;
    std::function<void(const kit::Value&)> action_;
};
