/*
 * Turns one left-button drag into a stroke held in three forms: ink in view points for painting, a
 * path in map points, and a list of coordinates. Press, move and release drive it through drawing_
 * and finished_, and record() extends the three forms together. Release closes the map path and
 * passes it to the delegate. finished_ is never reset, so another stroke needs a new layer.
 */
#include "Map/MapPathView.h"

#include "AppShell/Style/AppStyle.h"
#include "kit/ui/Image.h"

#include <QMouseEvent>
#include <QPainter>

// The map is held as a plain pointer and used unchecked in record(), so it must outlive the
// drawing.
MapPathView::MapPathView(const QRectF& frame, kit::MapView* mapView) : kit::View(frame), mapView_(mapView)
{
    setUserInteractionEnabled(true);
    background_ = kit::Image::named(QStringLiteral("edit_bg.png")).pixels();
}

void MapPathView::drawRect(QPainter& painter, const QRectF&)
{
    if (!background_.isNull())
        painter.drawImage(bounds(), background_);
    if (ink_.isEmpty())
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(AppStyle::Colour::drawnShape, kInkWidth);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.strokePath(ink_, pen);
    // A stroke of one position is a dot.
    if (ink_.elementCount() == 1) {
        // A lone moveTo has no length to stroke, so the dot is filled with radii of half the ink
        // width: 10 / 2 = 5.
        painter.setBrush(AppStyle::Colour::drawnShape);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(ink_.currentPosition(), kInkWidth / 2, kInkWidth / 2);
    }
}

void MapPathView::record(const QPointF& point, bool first)
{
    const kit::Coordinate at = mapView_->convertPoint(point, this);
    // A position the map cannot convert is dropped before anything is stored, so it enters neither
    // path nor the list.
    if (!at.isValid())
        return;
    locationArray_.push_back(at);
    const kit::MapPoint mapPoint = kit::mapPointForCoordinate(at);
    if (first) {
        pathRef_ = QPainterPath();
        pathRef_.setFillRule(Qt::WindingFill);
        pathRef_.moveTo(mapPoint.x, mapPoint.y);
        ink_.moveTo(point);
    } else {
        pathRef_.lineTo(mapPoint.x, mapPoint.y);
        ink_.lineTo(point);
    }
    setNeedsDisplay();
}

void MapPathView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || drawing_ || finished_) {
        event->ignore();
        return;
    }
    drawing_ = true;
    record(event->position(), true);
    event->accept();
}

void MapPathView::mouseMoveEvent(QMouseEvent* event)
{
    if (!drawing_) {
        event->ignore();
        return;
    }
    record(event->position(), false);
    event->accept();
}

void MapPathView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!drawing_ || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    finish();
}

void MapPathView::finish()
{
    // Both flags change before the delegate is called, so it meets a layer that already refuses
    // further presses.
    drawing_ = false;
    finished_ = true;
    pathRef_.closeSubpath();
    // The delegate usually removes this layer; what it needs is handed over first.
    if (auto delegate = delegate_.lock())
        delegate->mapPathView(*this, pathRef_);
}
