/*
 * Keeps a drawn shape as map points and supplies its bounding rectangle and its painted outline.
 * The overlay holds only map coordinates; its view converts them each time a path is requested, so
 * the outline follows the view's current conversion.
 */
#include "Map/DrawOverlay.h"

#include <QPainter>

DrawOverlay::DrawOverlay(const kit::MapPoint* points, int count)
{
    if (!points || count < 1)
        return;
    points_.assign(points, points + count);
    // The shape's coordinate is its first point, not its centre.
    coordinate_ = kit::coordinateForMapPoint(points_.front());
}

DrawOverlay::DrawOverlay(const kit::Coordinate& centerCoordinate) : coordinate_(centerCoordinate) {}

std::shared_ptr<DrawOverlay> DrawOverlay::customWithPoints(const kit::MapPoint* points, int count)
{
    return std::make_shared<DrawOverlay>(points, count);
}

kit::MapRect DrawOverlay::MapRectUnionWithPoint(const kit::MapRect& rect, const kit::MapPoint& point)
{
    return kit::mapRectUnion(rect, point);
}

kit::MapRect DrawOverlay::boundingMapRect() const
{
    if (!points_.empty()) {
        // Starting from the first point, not the default rectangle, keeps the map's origin out of
        // the bounds.
        bounding_ = {points_.front(), {0, 0}};
        for (const kit::MapPoint& point : points_)
            bounding_ = MapRectUnionWithPoint(bounding_, point);
    }
    // Points (5, 2) and (5, 9) span 0 by 7, which becomes 1 by 7.
    if (bounding_.size.width == 0)
        bounding_.size.width = 1;
    if (bounding_.size.height == 0)
        bounding_.size.height = 1;
    return bounding_;
}

DrawOverlayView::DrawOverlayView(const std::shared_ptr<DrawOverlay>& overlay) : kit::OverlayView(overlay) {}

std::shared_ptr<DrawOverlay> DrawOverlayView::customOverlay() const
{
    // The cast holds because the constructor accepts only a DrawOverlay.
    return std::static_pointer_cast<DrawOverlay>(overlay());
}

QPainterPath DrawOverlayView::path() const
{
    QPainterPath shape;
    shape.setFillRule(Qt::WindingFill);
    const auto drawn = customOverlay();
    if (!mapView() || !drawn || drawn->points().empty())
        return shape;
    shape.moveTo(pointForMapPoint(drawn->points().front()));
    for (size_t i = 1; i < drawn->points().size(); ++i)
        shape.lineTo(pointForMapPoint(drawn->points()[i]));
    // Two points stay an open line.
    if (drawn->pointCount() >= 3)
        shape.closeSubpath();
    return shape;
}

void DrawOverlayView::draw(QPainter& painter) const
{
    const auto drawn = customOverlay();
    if (!drawn)
        return;
    const QPainterPath shape = path();
    if (drawn->pointCount() < 3)
        strokePath(painter, shape);
    else
        fillPath(painter, shape);
}
