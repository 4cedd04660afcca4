#pragma once

#include "kit/ui/MapOverlay.h"
#include "kit/ui/MapView.h"

#include <memory>
#include <vector>

// A drawn shape on the map: its own copy of a list of map points. Its bounding rectangle holds
// every point and is never thinner than one map point either way.
class DrawOverlay : public kit::Overlay {
public:
    DrawOverlay() = default;
    // A copy of `count` points; none when `points` is null or `count` below 1.
    DrawOverlay(const kit::MapPoint* points, int count);
    // No points; its coordinate is the one given.
    explicit DrawOverlay(const kit::Coordinate& centerCoordinate);
    static std::shared_ptr<DrawOverlay> customWithPoints(const kit::MapPoint* points, int count);
    static kit::MapRect MapRectUnionWithPoint(const kit::MapRect& rect, const kit::MapPoint& point);

    const std::vector<kit::MapPoint>& points() const { return points_; }
    int pointCount() const { return static_cast<int>(points_.size()); }
    kit::Coordinate coordinate() const override { return coordinate_; }
    kit::MapRect boundingMapRect() const override;

private:
    std::vector<kit::MapPoint> points_;
    kit::Coordinate coordinate_;
    mutable kit::MapRect bounding_{{0, 0}, {1, 1}};
};

// Draws a DrawOverlay: a line through its points while it has fewer than three, else the area
// they enclose, filled by the non-zero winding rule (the rule the pins inside are chosen by).
class DrawOverlayView : public kit::OverlayView {
public:
    explicit DrawOverlayView(const std::shared_ptr<DrawOverlay>& overlay);
    std::shared_ptr<DrawOverlay> customOverlay() const;
    QPainterPath path() const override;
    void draw(QPainter& painter) const override;
};

// A pin of draw-to-search: a place and nothing more.
class EventPoint : public kit::Annotation {
public:
    float latitude = 0;
    float longitude = 0;
    kit::Coordinate coordinate() const override { return {latitude, longitude}; }
};
