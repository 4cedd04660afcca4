#pragma once

#include <QColor>
#include <QPointF>
#include <QString>

#include <vector>

namespace SQLite {
class Database;
}

namespace quvan::server {

// A point on the earth in degrees.
struct GeoPoint {
    double lat = 0;
    double lng = 0;
};

// What the map tiles show of one seeded city: its districts, roads, river, parks and metro. The
// geometry is made up around the seeded centres (the seed knows where a city and its districts
// are, not their streets): the same city always gets the same shapes, whatever the data folder.
struct CityMap {
    struct District {
        QString name;  // "锦江区"
        GeoPoint centre;
    };
    enum class RoadKind { Ring, Main, Minor };
    struct Line {
        QString name;  // empty: no label
        std::vector<GeoPoint> points;
        bool closed = false;
    };
    struct Road : Line {
        RoadKind kind = RoadKind::Main;
    };
    struct Metro : Line {
        QColor colour;
        std::vector<GeoPoint> stations;
    };
    struct Park {
        QString name;
        std::vector<GeoPoint> outline;
        GeoPoint centre;
    };

    qint64 cityId = 0;
    QString name;  // "成都"
    GeoPoint centre;
    double radiusKm = 0;  // how far out its districts reach
    std::vector<District> districts;
    std::vector<Road> roads;
    Line river;
    std::vector<Park> parks;
    std::vector<Metro> metro;

    // A point `eastKm` east and `northKm` north of the centre (a flat approximation, good at a
    // city's scale).
    GeoPoint offset(double eastKm, double northKm) const;
    // The other way round: how far east and north of the centre a point lies, in km.
    QPointF kmFrom(const GeoPoint& point) const;
    // The km a degree of longitude spans at the centre's latitude, as kmFrom takes it.
    double kmPerDegreeLongitude() const;

    // Every seeded city with a point, with its districts that have one, in the seed's order.
    static std::vector<CityMap> load(SQLite::Database& db);
};

}  // namespace quvan::server
