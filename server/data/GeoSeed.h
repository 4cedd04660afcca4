#pragma once

#include "SeedModule.h"

namespace quvan::server {

// Where the seeded places are, for the map service: the provinces the cities belong to, and a
// centre point for every city and district of the city seed (a main street for some districts).
// Its tables sit beside the city tables and refer to their area ids, so the city rows stay as
// the city seed wrote them; a place without a point is simply not found on the map.
class GeoSeed final : public SeedModule {
public:
    QString name() const override { return QStringLiteral("geo"); }
    void seed(SeedContext& context) const override;
    std::vector<TimeColumn> timeColumns() const override;
};

}  // namespace quvan::server
