#include "MapView.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kit {

namespace {

// Web Mercator stops short of the poles.
constexpr double kMaxLatitude = 85.05112878;

QString& defaultTemplate()
{
    static QString urlTemplate;
    return urlTemplate;
}

}  // namespace

bool Coordinate::isValid() const
{
    return std::isfinite(latitude) && std::isfinite(longitude) && latitude >= -90 && latitude <= 90 &&
        longitude >= -180 && longitude <= 180;
}

AnnotationView::AnnotationView(const QString& reuseIdentifier) : reuseIdentifier_(reuseIdentifier) {}

PinAnnotationView::PinAnnotationView(const QString& reuseIdentifier) : AnnotationView(reuseIdentifier)
{
    setFrame(QRectF(0, 0, 24, 32));
    setCenterOffset(QPointF(0, -16));
}

void PinAnnotationView::drawRect(QPainter& painter, const QRectF& rect)
{
    Q_UNUSED(rect);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath drop;
    drop.moveTo(12, 32);
    drop.cubicTo(4, 20, 2, 16, 2, 11);
    drop.arcTo(QRectF(2, 1, 20, 20), 180, -180);
    drop.cubicTo(22, 16, 20, 20, 12, 32);
    painter.fillPath(drop, QColor(230, 60, 50));
    painter.setBrush(Qt::white);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(12, 11), 4, 4);
}

AnnotationView* MapViewDelegate::viewForAnnotation(MapView*, const std::shared_ptr<Annotation>&)
{
    return nullptr;
}
void MapViewDelegate::regionDidChange(MapView*, bool) {}
void MapViewDelegate::didSelectAnnotationView(MapView*, AnnotationView*) {}
void MapViewDelegate::onClickedMapBlank(MapView*, const Coordinate&) {}

MapView::MapView(const QRectF& frame) : View(frame), tileUrlTemplate_(defaultTemplate())
{
    setClipsToBounds(true);
    setBackgroundColor(QColor(242, 239, 233));
    setUserInteractionEnabled(true);
}

MapView::~MapView() = default;

void MapView::setTileUrlTemplate(const QString& urlTemplate)
{
    tileUrlTemplate_ = urlTemplate;
    setNeedsDisplay();
}

void MapView::setDefaultTileUrlTemplate(const QString& urlTemplate)
{
    defaultTemplate() = urlTemplate;
}

QString MapView::defaultTileUrlTemplate()
{
    return defaultTemplate();
}

MapPoint MapView::mapPointForCoordinate(const Coordinate& coordinate)
{
    const double latitude = std::clamp(coordinate.latitude, -kMaxLatitude, kMaxLatitude);
    const double longitude = std::clamp(coordinate.longitude, -180.0, 180.0);
    const double phi = latitude * std::numbers::pi / 180;
    const double x = (longitude + 180) / 360 * kWorldSize;
    const double y = (1 - std::log(std::tan(phi) + 1 / std::cos(phi)) / std::numbers::pi) / 2 * kWorldSize;
    return {x, y};
}

Coordinate MapView::coordinateForMapPoint(const MapPoint& point)
{
    const double longitude = point.x / kWorldSize * 360 - 180;
    const double n = std::numbers::pi * (1 - 2 * point.y / kWorldSize);
    const double latitude = std::atan(std::sinh(n)) * 180 / std::numbers::pi;
    return {latitude, longitude};
}

double MapView::pointsPerMapPoint() const
{
    return std::pow(2.0, zoomLevel_ - kMaxZoomLevel);
}

Coordinate MapView::centerCoordinate() const
{
    return coordinateForMapPoint(center_);
}

void MapView::setCenterCoordinate(const Coordinate& center, bool animated)
{
    if (!center.isValid())
        return;
    center_ = mapPointForCoordinate(center);
    regionChanged(animated);
}

void MapView::setZoomLevel(double level)
{
    if (!std::isfinite(level))
        return;
    zoomLevel_ = std::clamp(level, kMinZoomLevel, kMaxZoomLevel);
    regionChanged(false);
}

CoordinateRegion MapView::region() const
{
    const double scale = pointsPerMapPoint();
    const double halfWidth = bounds().width() / 2 / scale;
    const double halfHeight = bounds().height() / 2 / scale;
    const Coordinate topLeft = coordinateForMapPoint({center_.x - halfWidth, center_.y - halfHeight});
    const Coordinate bottomRight = coordinateForMapPoint({center_.x + halfWidth, center_.y + halfHeight});
    CoordinateRegion shown;
    shown.center = centerCoordinate();
    shown.span.latitudeDelta = topLeft.latitude - bottomRight.latitude;
    shown.span.longitudeDelta = bottomRight.longitude - topLeft.longitude;
    return shown;
}

CoordinateRegion MapView::regionThatFits(const CoordinateRegion& wanted) const
{
    CoordinateRegion fitted = wanted;
    if (!wanted.center.isValid() || bounds().isEmpty())
        return fitted;
    const Coordinate north{wanted.center.latitude + wanted.span.latitudeDelta / 2,
                           wanted.center.longitude - wanted.span.longitudeDelta / 2};
    const Coordinate south{wanted.center.latitude - wanted.span.latitudeDelta / 2,
                           wanted.center.longitude + wanted.span.longitudeDelta / 2};
    const MapPoint a = mapPointForCoordinate(north);
    const MapPoint b = mapPointForCoordinate(south);
    const double width = std::max(std::abs(b.x - a.x), 1.0);
    const double height = std::max(std::abs(b.y - a.y), 1.0);
    const double scale = std::min(bounds().width() / width, bounds().height() / height);
    const double zoom = std::clamp(std::floor(kMaxZoomLevel + std::log2(scale)), kMinZoomLevel, kMaxZoomLevel);
    const double shownScale = std::pow(2.0, zoom - kMaxZoomLevel);
    const MapPoint centre = mapPointForCoordinate(wanted.center);
    const Coordinate topLeft = coordinateForMapPoint(
        {centre.x - bounds().width() / 2 / shownScale, centre.y - bounds().height() / 2 / shownScale});
    const Coordinate bottomRight = coordinateForMapPoint(
        {centre.x + bounds().width() / 2 / shownScale, centre.y + bounds().height() / 2 / shownScale});
    fitted.span.latitudeDelta = topLeft.latitude - bottomRight.latitude;
    fitted.span.longitudeDelta = bottomRight.longitude - topLeft.longitude;
    return fitted;
}

void MapView::setRegion(const CoordinateRegion& wanted, bool animated)
{
    if (!wanted.center.isValid())
        return;
    center_ = mapPointForCoordinate(wanted.center);
    if (!bounds().isEmpty() && wanted.span.latitudeDelta > 0 && wanted.span.longitudeDelta > 0) {
        const CoordinateRegion fitted = regionThatFits(wanted);
        const MapPoint a =
            mapPointForCoordinate({fitted.center.latitude + fitted.span.latitudeDelta / 2, fitted.center.longitude});
        const MapPoint b =
            mapPointForCoordinate({fitted.center.latitude - fitted.span.latitudeDelta / 2, fitted.center.longitude});
        const double scale = bounds().height() / std::max(std::abs(b.y - a.y), 1.0);
        zoomLevel_ = std::clamp(std::round(kMaxZoomLevel + std::log2(scale)), kMinZoomLevel, kMaxZoomLevel);
    }
    regionChanged(animated);
}

QPointF MapView::convertCoordinate(const Coordinate& coordinate, const View* toView) const
{
    const MapPoint point = mapPointForCoordinate(coordinate);
    const double scale = pointsPerMapPoint();
    const QPointF local((point.x - center_.x) * scale + bounds().width() / 2,
                        (point.y - center_.y) * scale + bounds().height() / 2);
    return toView ? convertPointToView(local, toView) : local;
}

Coordinate MapView::convertPoint(const QPointF& point, const View* fromView) const
{
    const QPointF local = fromView ? fromView->convertPointToView(point, this) : point;
    const double scale = pointsPerMapPoint();
    return coordinateForMapPoint({center_.x + (local.x() - bounds().width() / 2) / scale,
                                  center_.y + (local.y() - bounds().height() / 2) / scale});
}

void MapView::addAnnotation(const std::shared_ptr<Annotation>& annotation)
{
    if (!annotation || std::find(annotations_.begin(), annotations_.end(), annotation) != annotations_.end())
        return;
    annotations_.push_back(annotation);
    placeAnnotations();
}

void MapView::removeAnnotation(const std::shared_ptr<Annotation>& annotation)
{
    annotations_.erase(std::remove(annotations_.begin(), annotations_.end(), annotation), annotations_.end());
    placeAnnotations();
}

void MapView::removeAnnotations()
{
    annotations_.clear();
    placeAnnotations();
}

AnnotationView* MapView::viewForAnnotation(const std::shared_ptr<Annotation>& annotation) const
{
    for (const Placed& placed : placed_)
        if (placed.annotation == annotation)
            return placed.view;
    return nullptr;
}

AnnotationView* MapView::dequeueReusableAnnotationView(const QString& reuseIdentifier)
{
    const auto found = std::find_if(reusable_.begin(), reusable_.end(),
                                    [&](AnnotationView* view) { return view->reuseIdentifier() == reuseIdentifier; });
    if (found == reusable_.end())
        return nullptr;
    AnnotationView* view = *found;
    reusable_.erase(found);
    view->prepareForReuse();
    return view;
}

void MapView::placeAnnotations()
{
    // Views of annotations that went away return to the queue.
    for (auto it = placed_.begin(); it != placed_.end();) {
        if (std::find(annotations_.begin(), annotations_.end(), it->annotation) == annotations_.end()) {
            it->view->setHidden(true);
            it->view->setAnnotation(nullptr);
            if (!it->view->reuseIdentifier().isEmpty())
                reusable_.push_back(it->view);
            else
                it->view->deleteLater();
            it = placed_.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& annotation : annotations_) {
        AnnotationView* view = viewForAnnotation(annotation);
        if (!view) {
            view = delegate_ ? delegate_->viewForAnnotation(this, annotation) : nullptr;
            if (!view)
                view = new PinAnnotationView();
            view->setAnnotation(annotation);
            if (view->parentWidget() != this)
                addSubview(view);
            view->setHidden(false);
            placed_.push_back({annotation, view});
        }
        const QPointF at = convertCoordinate(annotation->coordinate());
        view->setCenter(at + view->centerOffset());
    }
}

void MapView::regionChanged(bool animated)
{
    placeAnnotations();
    setNeedsDisplay();
    if (delegate_)
        delegate_->regionDidChange(this, animated);
}

void MapView::layoutSubviews()
{
    placeAnnotations();
}

void MapView::drawRect(QPainter& painter, const QRectF& rect)
{
    Q_UNUSED(rect);
    // The plain grid: a line every tile of the current zoom level.
    const double scale = pointsPerMapPoint();
    const double tile = kTileSize * std::pow(2.0, zoomLevel_ - std::floor(zoomLevel_));
    const double originX = bounds().width() / 2 - center_.x * scale;
    const double originY = bounds().height() / 2 - center_.y * scale;
    painter.setPen(QPen(QColor(220, 216, 208), 1));
    for (double x = std::fmod(originX, tile); x < bounds().width(); x += tile)
        painter.drawLine(QPointF(x, 0), QPointF(x, bounds().height()));
    for (double y = std::fmod(originY, tile); y < bounds().height(); y += tile)
        painter.drawLine(QPointF(0, y), QPointF(bounds().width(), y));
}

}  // namespace kit
