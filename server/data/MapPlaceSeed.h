#pragma once

#include "SeedModule.h"

#include <QString>
#include <QStringList>

namespace quvan::server {

// The places the map service's nearby search finds (table `map_places`): around every project,
// a few of each category within a few kilometres, named and addressed as the project's city and
// district would have them (its own hospital, school, banks and supermarkets among them, as its
// facts name them), plus each city's metro stations and parks where the tiles draw them.
//
//   map_places(id, cityid, category, name, address, lat, lng, hid)
//     category: one of MapPlaceSeed::categories(); hid: the project it was placed around, or
//     null for a city's own (stations, the parks of the map)
class MapPlaceSeed final : public SeedModule {
public:
    QString name() const override { return QStringLiteral("map-places"); }
    void seed(SeedContext& context) const override;
    std::vector<TimeColumn> timeColumns() const override;

    // Makes the table (it may exist already); its indexes come with its rows (seed).
    static void createTables(SQLite::Database& db);
    // "metro", "school", "hospital", "bank", "restaurant", "shop", "park", "entertainment".
    static const QStringList& categories();
};

}  // namespace quvan::server
