/*
 * Turns coordinates into shapes measured in map points and draws them as painter paths in the map
 * view's own points. The overlays hold the geometry and answer a bounding rectangle; their views
 * build the path again at each call, so a pan or zoom leaves nothing stale here. Position and
 * scale come from the map through mapView_, and while that is null the standard paths are empty.
 * In the common draw() the path is filled first and stroked second, so the outline lies over the
 * area.
 */
#include "MapOverlay.h"

#include "MapView.h"

#include <QPainter>

#include <cmath>

namespace kit {

namespace {

// Invalid coordinates are dropped, so the result can be shorter than the input: five coordinates
// with one invalid give four points, and the line joins the neighbours of the missing one.
std::vector<MapPoint> mapPointsOf(const std::vector<Coordinate>& coordinates)
{
    std::vector<MapPoint> points;
    points.reserve(coordinates.size());
    for (const Coordinate& coordinate : coordinates) {
        if (coordinate.isValid())
            points.push_back(mapPointForCoordinate(coordinate));
    }
    return points;
}

}  // namespace

std::shared_ptr<CircleOverlay> CircleOverlay::circleWithCenterCoordinate(const Coordinate& center, double radiusMeters)
{
    auto circle = std::make_shared<CircleOverlay>();
    circle->center_ = center;
    // NaN, infinite, zero and negative radii all become 0, which keeps the divisions and
    // rectangles below finite.
    circle->radius_ = std::isfinite(radiusMeters) && radiusMeters > 0 ? radiusMeters : 0;
    return circle;
}

double CircleOverlay::radiusInMapPoints() const
{
    if (!center_.isValid())
        return 0;
    return radius_ / metersPerMapPointAtLatitude(center_.latitude);
}

MapRect CircleOverlay::boundingMapRect() const
{
    if (!center_.isValid())
        return {};
    const MapPoint centre = mapPointForCoordinate(center_);
    const double r = radiusInMapPoints();
    // With a centre at (1000, 500) and a radius of 40 map points this is the rectangle from (960,
    // 460), 80 wide and 80 high.
    return {{centre.x - r, centre.y - r}, {2 * r, 2 * r}};
}

Coordinate MultiPointOverlay::coordinate() const
{
    if (points_.empty())
        return {};
    return coordinateForMapPoint(points_.front());
}

MapRect MultiPointOverlay::boundingMapRect() const
{
    if (points_.empty())
        return {};
    // Starts from the first point and not from an empty rectangle, whose origin would otherwise be
    // joined into the bounds. A single point gives a rectangle of no size.
    MapRect rect{points_.front(), {0, 0}};
    for (const MapPoint& point : points_)
        rect = mapRectUnion(rect, point);
    return rect;
}

std::shared_ptr<PolylineOverlay> PolylineOverlay::polylineWithPoints(std::vector<MapPoint> points)
{
    auto line = std::make_shared<PolylineOverlay>();
    line->setPoints(std::move(points));
    return line;
}

std::shared_ptr<PolylineOverlay> PolylineOverlay::polylineWithCoordinates(const std::vector<Coordinate>& coordinates)
{
    return polylineWithPoints(mapPointsOf(coordinates));
}

std::shared_ptr<PolygonOverlay> PolygonOverlay::polygonWithPoints(std::vector<MapPoint> points)
{
    auto polygon = std::make_shared<PolygonOverlay>();
    polygon->setPoints(std::move(points));
    return polygon;
}

std::shared_ptr<PolygonOverlay> PolygonOverlay::polygonWithCoordinates(const std::vector<Coordinate>& coordinates)
{
    return polygonWithPoints(mapPointsOf(coordinates));
}

bool PolygonOverlay::containsMapPoint(const MapPoint& point) const
{
    if (pointCount() < 3)
        return false;
    // Relative to the first point: map points are large numbers, their differences small ones.
    const MapPoint base = points().front();
    QPainterPath shape;
    shape.setFillRule(Qt::WindingFill);
    shape.moveTo(0, 0);
    // The loop begins with the base point itself, a line of no length that changes nothing in the
    // winding.
    for (const MapPoint& p : points())
        shape.lineTo(p.x - base.x, p.y - base.y);
    shape.closeSubpath();
    return shape.contains(QPointF(point.x - base.x, point.y - base.y));
}

OverlayView::OverlayView(std::shared_ptr<Overlay> overlay) : overlay_(std::move(overlay)) {}

QPointF OverlayView::pointForMapPoint(const MapPoint& point) const
{
    if (!mapView_)
        return {std::nan(""), std::nan("")};
    return mapView_->convertMapPoint(point);
}

double OverlayView::pointsPerMapPoint() const
{
    return mapView_ ? mapView_->pointsPerMapPoint() : 0;
}

void OverlayView::strokePath(QPainter& painter, const QPainterPath& path) const
{
    // The width is tested because a QPen of width 0 is cosmetic and would still draw a line one
    // pixel thick.
    if (lineWidth_ <= 0 || strokeColor_.alpha() == 0)
        return;
    QPen pen(strokeColor_, lineWidth_);
    pen.setJoinStyle(lineJoin_);
    pen.setCapStyle(lineCap_);
    painter.strokePath(path, pen);
}

void OverlayView::fillPath(QPainter& painter, const QPainterPath& path) const
{
    if (fillColor_.alpha() == 0)
        return;
    painter.fillPath(path, fillColor_);
}

void OverlayView::draw(QPainter& painter) const
{
    const QPainterPath shape = path();
    if (shape.isEmpty())
        return;
    fillPath(painter, shape);
    strokePath(painter, shape);
}

void OverlayView::setNeedsDisplay() const
{
    if (mapView_)
        mapView_->setNeedsDisplay();
}

CircleView::CircleView(std::shared_ptr<CircleOverlay> circle) : OverlayView(std::move(circle)) {}

QPainterPath CircleView::path() const
{
    // The cast holds because the constructor takes nothing but a CircleOverlay; a null one passes
    // through it and is caught by the test below.
    auto circle = std::static_pointer_cast<CircleOverlay>(overlay());
    QPainterPath shape;
    if (!mapView() || !circle || !circle->coordinate().isValid())
        return shape;
    const QPointF centre = pointForMapPoint(mapPointForCoordinate(circle->coordinate()));
    // Metres become map points, then view points: 400 map points at 0.25 view points each give a
    // radius of 100.
    const double r = circle->radiusInMapPoints() * pointsPerMapPoint();
    shape.addEllipse(centre, r, r);
    return shape;
}

PolylineView::PolylineView(std::shared_ptr<PolylineOverlay> polyline) : OverlayView(std::move(polyline)) {}

QPainterPath PolylineView::path() const
{
    auto line = std::static_pointer_cast<PolylineOverlay>(overlay());
    QPainterPath shape;
    if (!mapView() || !line || line->points().empty())
        return shape;
    shape.moveTo(pointForMapPoint(line->points().front()));
    for (size_t i = 1; i < line->points().size(); ++i)
        shape.lineTo(pointForMapPoint(line->points()[i]));
    return shape;
}

void PolylineView::draw(QPainter& painter) const
{
    // Calls the stroke directly: the common draw() would fill the area between the line's ends
    // with any fill colour set.
    strokePath(painter, path());
}

PolygonView::PolygonView(std::shared_ptr<PolygonOverlay> polygon) : OverlayView(std::move(polygon)) {}

QPainterPath PolygonView::path() const
{
    auto polygon = std::static_pointer_cast<PolygonOverlay>(overlay());
    QPainterPath shape;
    shape.setFillRule(Qt::WindingFill);
    if (!mapView() || !polygon || polygon->points().empty())
        return shape;
    shape.moveTo(pointForMapPoint(polygon->points().front()));
    for (size_t i = 1; i < polygon->points().size(); ++i)
        shape.lineTo(pointForMapPoint(polygon->points()[i]));
    shape.closeSubpath();
    return shape;
}

}  // namespace kit
