#pragma once

#include "kit/services/MapGeometry.h"

#include <QColor>
#include <QPainterPath>

#include <memory>
#include <vector>

class QPainter;

namespace kit {

class MapView;

// A shape laid on the map under the annotations: the map draws it through the OverlayView its
// delegate gives for it (viewForOverlay), in the map's own view points, moving with the map.
class Overlay {
public:
    virtual ~Overlay() = default;
    // A point that stands for the overlay (a circle's centre, a line's first point).
    virtual Coordinate coordinate() const = 0;
    // The map points the overlay covers; the map leaves an overlay out of sight undrawn.
    virtual MapRect boundingMapRect() const = 0;
};

// A circle of a radius in metres on the ground around a centre.
class CircleOverlay : public Overlay {
public:
    static std::shared_ptr<CircleOverlay> circleWithCenterCoordinate(const Coordinate& center, double radiusMeters);
    Coordinate coordinate() const override { return center_; }
    MapRect boundingMapRect() const override;
    double radius() const { return radius_; }
    // The radius in map points at the centre's latitude.
    double radiusInMapPoints() const;

private:
    Coordinate center_;
    double radius_ = 0;
};

// A run of map points: the common ground of polylines and polygons.
class MultiPointOverlay : public Overlay {
public:
    const std::vector<MapPoint>& points() const { return points_; }
    int pointCount() const { return static_cast<int>(points_.size()); }
    Coordinate coordinate() const override;
    MapRect boundingMapRect() const override;

protected:
    void setPoints(std::vector<MapPoint> points) { points_ = std::move(points); }

private:
    std::vector<MapPoint> points_;
};

// An open line through its points, in order.
class PolylineOverlay : public MultiPointOverlay {
public:
    static std::shared_ptr<PolylineOverlay> polylineWithPoints(std::vector<MapPoint> points);
    static std::shared_ptr<PolylineOverlay> polylineWithCoordinates(const std::vector<Coordinate>& coordinates);
};

// A closed area through its points, in order; a point is inside by the non-zero winding rule
// (both loops of a figure eight are inside), the rule its view fills with.
class PolygonOverlay : public MultiPointOverlay {
public:
    static std::shared_ptr<PolygonOverlay> polygonWithPoints(std::vector<MapPoint> points);
    static std::shared_ptr<PolygonOverlay> polygonWithCoordinates(const std::vector<Coordinate>& coordinates);
    bool containsMapPoint(const MapPoint& point) const;
};

// Draws one overlay. The map sets itself on the view while the overlay is on it; the view turns
// map points into drawing points (the map view's own points) with pointForMapPoint. The standard
// views fill and stroke path(); a custom view overrides draw() or path().
class OverlayView {
public:
    explicit OverlayView(std::shared_ptr<Overlay> overlay);
    virtual ~OverlayView() = default;
    OverlayView(const OverlayView&) = delete;
    OverlayView& operator=(const OverlayView&) = delete;

    std::shared_ptr<Overlay> overlay() const { return overlay_; }

    QColor fillColor() const { return fillColor_; }
    void setFillColor(const QColor& colour) { fillColor_ = colour; }
    QColor strokeColor() const { return strokeColor_; }
    void setStrokeColor(const QColor& colour) { strokeColor_ = colour; }
    double lineWidth() const { return lineWidth_; }
    void setLineWidth(double width) { lineWidth_ = width; }
    Qt::PenJoinStyle lineJoin() const { return lineJoin_; }
    void setLineJoin(Qt::PenJoinStyle join) { lineJoin_ = join; }
    Qt::PenCapStyle lineCap() const { return lineCap_; }
    void setLineCap(Qt::PenCapStyle cap) { lineCap_ = cap; }

    // The map this view draws on (null while its overlay is on no map).
    MapView* mapView() const { return mapView_; }
    // A map point as a point of the drawing; NaN while on no map.
    QPointF pointForMapPoint(const MapPoint& point) const;
    // The map's scale: view points per map point (0 while on no map).
    double pointsPerMapPoint() const;

    // The shape in drawing points; the standard views build it from their overlay.
    virtual QPainterPath path() const { return {}; }
    // Fills (when the fill colour is not transparent) and strokes path().
    virtual void draw(QPainter& painter) const;
    // Asks the map to draw again.
    void setNeedsDisplay() const;

protected:
    // The strokes and fills of the standard views, for custom draw() overrides.
    void strokePath(QPainter& painter, const QPainterPath& path) const;
    void fillPath(QPainter& painter, const QPainterPath& path) const;

private:
    friend class MapView;
    std::shared_ptr<Overlay> overlay_;
    MapView* mapView_ = nullptr;
    QColor fillColor_ = Qt::transparent;
    QColor strokeColor_ = QColor(0, 0, 255);
    double lineWidth_ = 1;
    Qt::PenJoinStyle lineJoin_ = Qt::RoundJoin;
    Qt::PenCapStyle lineCap_ = Qt::RoundCap;
};

class CircleView : public OverlayView {
public:
    explicit CircleView(std::shared_ptr<CircleOverlay> circle);
    QPainterPath path() const override;
};

class PolylineView : public OverlayView {
public:
    explicit PolylineView(std::shared_ptr<PolylineOverlay> polyline);
    QPainterPath path() const override;
    void draw(QPainter& painter) const override;  // a line is never filled
};

class PolygonView : public OverlayView {
public:
    explicit PolygonView(std::shared_ptr<PolygonOverlay> polygon);
    QPainterPath path() const override;  // closed, Qt::WindingFill
};

}  // namespace kit
