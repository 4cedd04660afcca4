#pragma once

#include "SeedModule.h"

namespace quvan::server {

// The rooms showcase: one residential project (kHid) whose room choice shows every case the
// grid and the dynamics list meet, on top of what the project seed gave it.
//   - a unit type announced for the second phase (id kHid * 10 + 9) that has no rooms yet, so no
//     building lists it;
//   - a building "9" (id kHid * 100 + 9) planned without units or rooms, which the room choice
//     lists under every unit type that has rooms;
//   - dynamics of three kinds, newest first: with text and a picture, with text and without a
//     picture, and without either.
// The seed's rooms, sold and for sale, buildings of one and of two units stay as they are.
class RoomShowcaseSeed final : public SeedModule {
public:
    static constexpr qint64 kHid = 1009;
    static constexpr qint64 kPlannedType = kHid * 10 + 9;
    static constexpr qint64 kPlannedBuilding = kHid * 100 + 9;

    QString name() const override { return QStringLiteral("roomshowcase"); }
    void seed(SeedContext& context) const override;
    std::vector<TimeColumn> timeColumns() const override;
};

}  // namespace quvan::server
