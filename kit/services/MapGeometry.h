#pragma once

#include <QRectF>

#include <vector>

namespace kit {

// A point on the earth in degrees (WGS-84 as the seeded city's geometry uses it).
struct Coordinate {
    double latitude = 0;
    double longitude = 0;
    bool isValid() const;
};

struct CoordinateSpan {
    double latitudeDelta = 0;
    double longitudeDelta = 0;
};

struct CoordinateRegion {
    Coordinate center;
    CoordinateSpan span;
};

// A point of the flat Web Mercator world, measured in pixels at the deepest zoom level: the
// whole world is kMapWorldSize wide and high, x grows east and y grows south.
struct MapPoint {
    double x = 0;
    double y = 0;
};

struct MapSize {
    double width = 0;
    double height = 0;
};

// A rectangle of map points: its origin is the north-west corner.
struct MapRect {
    MapPoint origin;
    MapSize size;

    double minX() const { return origin.x; }
    double minY() const { return origin.y; }
    double maxX() const { return origin.x + size.width; }
    double maxY() const { return origin.y + size.height; }
    bool contains(const MapPoint& point) const;
    bool intersects(const MapRect& other) const;
    QRectF toQRectF() const { return {origin.x, origin.y, size.width, size.height}; }
};

inline constexpr double kMapWorldSize = 256.0 * (1 << 19);

// The projection, both ways. A coordinate that is not a number gives NaN; latitudes past
// Web Mercator's edge (85.05°) are taken at the edge.
MapPoint mapPointForCoordinate(const Coordinate& coordinate);
Coordinate coordinateForMapPoint(const MapPoint& point);
// How many metres one map point spans on the ground at a latitude.
double metersPerMapPointAtLatitude(double latitude);
// The great-circle distance between two coordinates, in metres.
double metersBetweenCoordinates(const Coordinate& a, const Coordinate& b);
// The smallest rectangle holding both.
MapRect mapRectUnion(const MapRect& rect, const MapPoint& point);
// The coordinate region a rectangle of map points covers, and back.
CoordinateRegion regionForMapRect(const MapRect& rect);
MapRect mapRectForRegion(const CoordinateRegion& region);

// Rectangles moved apart so that no two overlap, each as little as it can, as a map sets its place
// names where they stand close: the first keeps its place, and each later one stays where it is
// when it covers none placed before it, else takes the nearest place beside them where it covers
// none (a place inside `within` before one that leaves it, for a rectangle that starts inside).
std::vector<QRectF> spreadApart(const std::vector<QRectF>& rects, const QRectF& within);

}  // namespace kit
