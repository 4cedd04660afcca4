/*
 * Converts between degrees and a flat Web Mercator world, measures distances on the ground and
 * moves overlapping rectangles apart. Region and rectangle conversions are built on the two point
 * projections, so they share their limits: input is clamped to the world on the way in, while map
 * points are not clamped on the way back. Input that is not finite comes out as NaN rather than as
 * a plausible place. The functions keep no state between calls.
 */
#include "MapGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace kit {

namespace {

// Web Mercator stops short of the poles.
constexpr double kMercatorMaxLatitude = 85.05112878;
constexpr double kEarthRadiusMeters = 6378137.0;

double radiansOf(double degrees)
{
    return degrees * std::numbers::pi / 180;
}

}  // namespace

bool Coordinate::isValid() const
{
    return std::isfinite(latitude) && std::isfinite(longitude) && latitude >= -90 && latitude <= 90 &&
        longitude >= -180 && longitude <= 180;
}

bool MapRect::contains(const MapPoint& point) const
{
    // All four edges count as inside, so a point on the border of two neighbouring rectangles is
    // in both.
    return point.x >= minX() && point.x <= maxX() && point.y >= minY() && point.y <= maxY();
}

bool MapRect::intersects(const MapRect& other) const
{
    // Touching edges count as intersecting here, unlike in spreadApart(), where rectangles may
    // share an edge.
    return minX() <= other.maxX() && other.minX() <= maxX() && minY() <= other.maxY() && other.minY() <= maxY();
}

MapPoint mapPointForCoordinate(const Coordinate& coordinate)
{
    // Tested before clamping, which would turn an infinite value into the edge of the world.
    if (!std::isfinite(coordinate.latitude) || !std::isfinite(coordinate.longitude))
        return {std::nan(""), std::nan("")};
    const double latitude = std::clamp(coordinate.latitude, -kMercatorMaxLatitude, kMercatorMaxLatitude);
    const double longitude = std::clamp(coordinate.longitude, -180.0, 180.0);
    const double phi = radiansOf(latitude);
    const double x = (longitude + 180) / 360 * kMapWorldSize;
    // The logarithm is 0 at the equator, giving half the world size, and grows northwards;
    // subtracting it from 1 makes y shrink towards the north.
    const double y = (1 - std::log(std::tan(phi) + 1 / std::cos(phi)) / std::numbers::pi) / 2 * kMapWorldSize;
    // Rounding at the limiting latitude can land a hair outside the world, so y is pulled back in.
    return {x, std::clamp(y, 0.0, kMapWorldSize)};
}

Coordinate coordinateForMapPoint(const MapPoint& point)
{
    if (!std::isfinite(point.x) || !std::isfinite(point.y))
        return {std::nan(""), std::nan("")};
    // A point outside the world is carried on, not wrapped: x at 1.5 times the world size gives
    // longitude 360.
    const double longitude = point.x / kMapWorldSize * 360 - 180;
    const double n = std::numbers::pi * (1 - 2 * point.y / kMapWorldSize);
    const double latitude = std::atan(std::sinh(n)) * 180 / std::numbers::pi;
    return {latitude, longitude};
}

double metersPerMapPointAtLatitude(double latitude)
{
    // The equator's 40,075 km over 134,217,728 points is about 0.299 m each; the cosine halves
    // that at 60 degrees.
    const double equator = 2 * std::numbers::pi * kEarthRadiusMeters / kMapWorldSize;
    return equator * std::cos(radiansOf(std::clamp(latitude, -kMercatorMaxLatitude, kMercatorMaxLatitude)));
}

double metersBetweenCoordinates(const Coordinate& a, const Coordinate& b)
{
    if (!a.isValid() || !b.isValid())
        return std::nan("");
    const double dLat = radiansOf(b.latitude - a.latitude);
    const double dLng = radiansOf(b.longitude - a.longitude);
    // The haversine formula. Squared sines make the direction irrelevant and take the short way
    // round: longitudes -179.5 and 179.5 on the equator are one degree apart, about 111.3 km.
    const double h = std::sin(dLat / 2) * std::sin(dLat / 2) +
        std::cos(radiansOf(a.latitude)) * std::cos(radiansOf(b.latitude)) * std::sin(dLng / 2) * std::sin(dLng / 2);
    // For nearly opposite points rounding can push the root above 1, where asin would return NaN.
    return 2 * kEarthRadiusMeters * std::asin(std::min(1.0, std::sqrt(h)));
}

MapRect mapRectUnion(const MapRect& rect, const MapPoint& point)
{
    MapRect joined;
    joined.origin.x = std::min(rect.origin.x, point.x);
    joined.origin.y = std::min(rect.origin.y, point.y);
    // Measured from the new origin, which must be set first: x from 10 to 15 joined with a point
    // at 4 gives origin 4 and width 11.
    joined.size.width = std::max(rect.maxX(), point.x) - joined.origin.x;
    joined.size.height = std::max(rect.maxY(), point.y) - joined.origin.y;
    return joined;
}

CoordinateRegion regionForMapRect(const MapRect& rect)
{
    const Coordinate northWest = coordinateForMapPoint(rect.origin);
    const Coordinate southEast = coordinateForMapPoint({rect.maxX(), rect.maxY()});
    CoordinateRegion region;
    // The middle is taken on the flat map. Mercator stretches towards the poles, so in a tall
    // rectangle this is not the average of the north and south latitudes.
    region.center = coordinateForMapPoint({rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2});
    region.span.latitudeDelta = northWest.latitude - southEast.latitude;
    region.span.longitudeDelta = southEast.longitude - northWest.longitude;
    return region;
}

MapRect mapRectForRegion(const CoordinateRegion& region)
{
    // The corners are clamped by the projection, so a region across the 180 degree line is cut
    // there: centre 179 with a span of 4 ends at 180, not 181.
    const MapPoint a = mapPointForCoordinate({region.center.latitude + region.span.latitudeDelta / 2,
                                              region.center.longitude - region.span.longitudeDelta / 2});
    const MapPoint b = mapPointForCoordinate({region.center.latitude - region.span.latitudeDelta / 2,
                                              region.center.longitude + region.span.longitudeDelta / 2});
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::abs(b.x - a.x), std::abs(b.y - a.y)}};
}

// Places the rectangles one by one, testing each only against those already placed, so earlier
// ones have priority and the result keeps the input's order.
std::vector<QRectF> spreadApart(const std::vector<QRectF>& rects, const QRectF& within)
{
    // Rectangles that only touch do not overlap; a hair of slack keeps sums of edges that round
    // apart from counting as an overlap.
    constexpr double kSlack = 1e-6;
    std::vector<QRectF> placed;
    placed.reserve(rects.size());
    auto free = [&](const QRectF& rect) {
        const QRectF inner = rect.adjusted(kSlack, kSlack, -kSlack, -kSlack);
        return std::none_of(placed.begin(), placed.end(), [&](const QRectF& p) { return p.intersects(inner); });
    };
    for (const QRectF& rect : rects) {
        if (free(rect)) {
            placed.push_back(rect);
            continue;
        }
        // The nearest free place has each edge where it was or against an edge of one placed.
        std::vector<double> xs{rect.x()};
        // With one placed from 0 to 10 and a rectangle of width 10 at x 4, the choices for x are
        // 4, -10 and 10; at an unchanged y, 10 wins with a move of 6 against 14. Each placed
        // rectangle adds two values per axis, so three of them make 7 by 7 candidates.
        std::vector<double> ys{rect.y()};
        for (const QRectF& p : placed) {
            xs.insert(xs.end(), {p.left() - rect.width(), p.right()});
            ys.insert(ys.end(), {p.top() - rect.height(), p.bottom()});
        }
        // One that already starts partly outside pays no penalty for staying out.
        const bool startsInside = within.contains(rect);
        std::optional<QRectF> best;
        double bestCost = 0;
        for (const double x : xs) {
            for (const double y : ys) {
                const QRectF candidate(x, y, rect.width(), rect.height());
                // Leaving the view costs more than any move inside it.
                const double cost =
                    std::hypot(x - rect.x(), y - rect.y()) + (startsInside && !within.contains(candidate) ? 1e9 : 0);
                // The cheap cost test comes first to spare the overlap scan, and on a tie the
                // candidate found earlier stays.
                if ((!best || cost < bestCost) && free(candidate)) {
                    best = candidate;
                    bestCost = cost;
                }
            }
        }
        // If no candidate tests free, the rectangle stays where it was, so there is one result for
        // each input.
        placed.push_back(best.value_or(rect));
    }
    return placed;
}

}  // namespace kit
