#pragma once

#include "kit/ui/MapView.h"
#include "kit/ui/View.h"
#include "kit/ui/WeakDelegate.h"

#include <QImage>
#include <QPainterPath>

#include <utility>
#include <vector>

class MapPathView;

// Told when the finger lifts: the drawing layer and the stroke as a closed path in map points.
class MapPathViewDelegate {
public:
    virtual ~MapPathViewDelegate() = default;
    virtual void mapPathView(MapPathView& view, const QPainterPath& StopDraw) = 0;
};

// A drawing layer over a map for one stroke of the finger: it shows the stroke as blue ink and
// records every sampled position, as coordinates (locationArray) and as a path in map points,
// which it hands to its delegate, closed, when the finger lifts. It serves one stroke.
class MapPathView : public kit::View {
    Q_OBJECT

public:
    static constexpr double kInkWidth = 10;

    MapPathView(const QRectF& frame, kit::MapView* mapView);

    void setDelegate(kit::WeakDelegate<MapPathViewDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::vector<kit::Coordinate>& locationArray() const { return locationArray_; }
    const QPainterPath& path() const { return pathRef_; }

    void drawRect(QPainter& painter, const QRectF& rect) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void record(const QPointF& point, bool first);
    void finish();

    kit::WeakDelegate<MapPathViewDelegate> delegate_;
    kit::MapView* mapView_;
    QImage background_;
    QPainterPath ink_;  // in this view's points
    QPainterPath pathRef_;  // in map points
    std::vector<kit::Coordinate> locationArray_;
    bool drawing_ = false;
    bool finished_ = false;
};
