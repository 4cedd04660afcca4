#include "MapView.h"

#include "kit/foundation/Dispatch.h"
#include "kit/foundation/Paths.h"
#include "kit/net/TileLoader.h"

#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QSaveFile>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace kit {

namespace {

// Web Mercator stops short of the poles.
constexpr double kMaxLatitude = 85.05112878;
// How far a press may move and still be a tap, in points.
constexpr double kTapSlop = 6;
// Zoom levels per wheel notch (120 units) of a Ctrl + wheel pinch.
constexpr double kZoomPerNotch = 0.5;
// How long the wheel rests before a pinch counts as ended, in seconds.
constexpr double kPinchRestSeconds = 0.3;
// Annotation views keep their view while their point is this close outside the bounds.
constexpr double kAnnotationMargin = 48;
// The standard pin's reuse identifier, for maps whose delegate gives no view of its own.
const QString kPinIdentifier = QStringLiteral("kit.map.pin");
const QColor kGridColour(220, 216, 208);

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

MapView::MapView(const QRectF& frame)
    : View(frame), tileUrlTemplate_(defaultTemplate()), tileClient_(TileLoader::shared().newClient())
{
    setClipsToBounds(true);
    setBackgroundColor(QColor(242, 239, 233));
    setUserInteractionEnabled(true);
    center_ = mapPointForCoordinate({0, 0});
}

MapView::~MapView()
{
    TileLoader::shared().release(tileClient_);
}

void MapView::setTileUrlTemplate(const QString& urlTemplate)
{
    tileUrlTemplate_ = urlTemplate;
    updateTiles();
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
    if (!std::isfinite(coordinate.latitude) || !std::isfinite(coordinate.longitude))
        return {std::nan(""), std::nan("")};
    const double latitude = std::clamp(coordinate.latitude, -kMaxLatitude, kMaxLatitude);
    const double longitude = std::clamp(coordinate.longitude, -180.0, 180.0);
    const double phi = latitude * std::numbers::pi / 180;
    const double x = (longitude + 180) / 360 * kWorldSize;
    const double y = (1 - std::log(std::tan(phi) + 1 / std::cos(phi)) / std::numbers::pi) / 2 * kWorldSize;
    return {x, std::clamp(y, 0.0, kWorldSize)};
}

Coordinate MapView::coordinateForMapPoint(const MapPoint& point)
{
    if (!std::isfinite(point.x) || !std::isfinite(point.y))
        return {std::nan(""), std::nan("")};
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
    setCenterPoint(mapPointForCoordinate(center));
    regionChanged(animated);
}

void MapView::setCenterPoint(const MapPoint& point)
{
    // East and west go round the world; north and south stop at its edges.
    double x = std::fmod(point.x, kWorldSize);
    if (x < 0)
        x += kWorldSize;
    center_ = {x, std::clamp(point.y, 0.0, kWorldSize)};
}

void MapView::setZoomLevel(double level)
{
    if (!std::isfinite(level))
        return;
    zoomLevel_ = std::clamp(level, kMinZoomLevel, kMaxZoomLevel);
    regionChanged(false);
}

namespace {

// The deepest whole zoom level at which `region` fits `size`, or nothing for a region that
// cannot be shown (no valid centre, a span that is not a positive number).
std::optional<double> fittingZoom(const CoordinateRegion& region, const QSizeF& size)
{
    const CoordinateSpan& span = region.span;
    if (!region.center.isValid() || size.isEmpty() || !std::isfinite(span.latitudeDelta) ||
        !std::isfinite(span.longitudeDelta) || span.latitudeDelta <= 0 || span.longitudeDelta <= 0)
        return std::nullopt;
    const Coordinate northWest{region.center.latitude + span.latitudeDelta / 2,
                               region.center.longitude - span.longitudeDelta / 2};
    const Coordinate southEast{region.center.latitude - span.latitudeDelta / 2,
                               region.center.longitude + span.longitudeDelta / 2};
    // Corners past the poles or the date line are taken at the edge of the world.
    const MapPoint a = MapView::mapPointForCoordinate(northWest);
    const MapPoint b = MapView::mapPointForCoordinate(southEast);
    const double width = std::max(std::min(span.longitudeDelta, 360.0) / 360 * MapView::kWorldSize, 1.0);
    const double height = std::max(std::abs(b.y - a.y), 1.0);
    const double scale = std::min(size.width() / width, size.height() / height);
    return std::clamp(std::floor(MapView::kMaxZoomLevel + std::log2(scale) + 1e-9), MapView::kMinZoomLevel,
                      MapView::kMaxZoomLevel);
}

// The region a view of `size` shows around `centre` at `zoom`.
CoordinateRegion regionAround(const MapPoint& centre, double zoom, const QSizeF& size)
{
    const double scale = std::pow(2.0, zoom - MapView::kMaxZoomLevel);
    const double halfWidth = size.width() / 2 / scale;
    const double halfHeight = size.height() / 2 / scale;
    const Coordinate topLeft = MapView::coordinateForMapPoint(
        {centre.x - halfWidth, std::clamp(centre.y - halfHeight, 0.0, MapView::kWorldSize)});
    const Coordinate bottomRight = MapView::coordinateForMapPoint(
        {centre.x + halfWidth, std::clamp(centre.y + halfHeight, 0.0, MapView::kWorldSize)});
    CoordinateRegion shown;
    shown.center = MapView::coordinateForMapPoint(centre);
    shown.span.latitudeDelta = topLeft.latitude - bottomRight.latitude;
    shown.span.longitudeDelta = std::min(2 * halfWidth / MapView::kWorldSize * 360, 360.0);
    return shown;
}

}  // namespace

CoordinateRegion MapView::region() const
{
    return regionAround(center_, zoomLevel_, bounds().size());
}

CoordinateRegion MapView::regionThatFits(const CoordinateRegion& wanted) const
{
    const std::optional<double> zoom = fittingZoom(wanted, bounds().size());
    if (!zoom)
        return wanted;
    return regionAround(mapPointForCoordinate(wanted.center), *zoom, bounds().size());
}

void MapView::setRegion(const CoordinateRegion& wanted, bool animated)
{
    if (!wanted.center.isValid())
        return;
    setCenterPoint(mapPointForCoordinate(wanted.center));
    if (const std::optional<double> zoom = fittingZoom(wanted, bounds().size()))
        zoomLevel_ = *zoom;
    regionChanged(animated);
}

QPointF MapView::convertCoordinate(const Coordinate& coordinate, const View* toView) const
{
    if (!coordinate.isValid())
        return {std::nan(""), std::nan("")};
    const MapPoint point = mapPointForCoordinate(coordinate);
    const double scale = pointsPerMapPoint();
    // The nearer copy of the point when the view shows the date line.
    double dx = point.x - center_.x;
    if (dx > kWorldSize / 2)
        dx -= kWorldSize;
    else if (dx < -kWorldSize / 2)
        dx += kWorldSize;
    const QPointF local(dx * scale + bounds().width() / 2, (point.y - center_.y) * scale + bounds().height() / 2);
    return toView ? convertPointToView(local, toView) : local;
}

Coordinate MapView::convertPoint(const QPointF& point, const View* fromView) const
{
    if (!std::isfinite(point.x()) || !std::isfinite(point.y()))
        return {std::nan(""), std::nan("")};
    const QPointF local = fromView ? fromView->convertPointToView(point, this) : point;
    const double scale = pointsPerMapPoint();
    double x = std::fmod(center_.x + (local.x() - bounds().width() / 2) / scale, kWorldSize);
    if (x < 0)
        x += kWorldSize;
    const double y = std::clamp(center_.y + (local.y() - bounds().height() / 2) / scale, 0.0, kWorldSize);
    return coordinateForMapPoint({x, y});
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
    if (reuseIdentifier.isEmpty())
        return nullptr;
    const auto found = std::find_if(reusable_.begin(), reusable_.end(),
                                    [&](AnnotationView* view) { return view->reuseIdentifier() == reuseIdentifier; });
    if (found == reusable_.end())
        return nullptr;
    AnnotationView* view = *found;
    reusable_.erase(found);
    view->prepareForReuse();
    return view;
}

void MapView::recycle(const Placed& placed)
{
    if (pressedView_ == placed.view)
        pressedView_ = nullptr;
    placed.view->setHidden(true);
    placed.view->setAnnotation(nullptr);
    if (!placed.view->reuseIdentifier().isEmpty())
        reusable_.push_back(placed.view);
    else
        placed.view->deleteLater();
}

void MapView::placeAnnotations()
{
    const QRectF near = bounds().adjusted(-kAnnotationMargin, -kAnnotationMargin, kAnnotationMargin, kAnnotationMargin);
    auto shows = [&](const std::shared_ptr<Annotation>& annotation) {
        if (!annotation->coordinate().isValid())
            return false;
        return near.contains(convertCoordinate(annotation->coordinate()));
    };
    // Views of annotations that went away or out of sight return to the queue.
    for (auto it = placed_.begin(); it != placed_.end();) {
        const bool kept = std::find(annotations_.begin(), annotations_.end(), it->annotation) != annotations_.end();
        if (!kept || !shows(it->annotation)) {
            recycle(*it);
            it = placed_.erase(it);
        } else {
            ++it;
        }
    }
    // A copy: a delegate asked for a view may add or remove annotations.
    const auto annotations = annotations_;
    for (const auto& annotation : annotations) {
        if (!shows(annotation))
            continue;
        AnnotationView* view = viewForAnnotation(annotation);
        if (!view) {
            view = delegate_ ? delegate_->viewForAnnotation(this, annotation) : nullptr;
            // A view already showing another annotation cannot show this one too.
            const bool taken =
                view && std::any_of(placed_.begin(), placed_.end(), [&](const Placed& p) { return p.view == view; });
            if (!view || taken) {
                view = dequeueReusableAnnotationView(kPinIdentifier);
                if (!view)
                    view = new PinAnnotationView(kPinIdentifier);
            }
            std::erase(reusable_, view);
            view->setAnnotation(annotation);
            if (view->superview() != this)
                addSubview(view);
            view->setHidden(false);
            placed_.push_back({annotation, view});
        }
        const QPointF at = convertCoordinate(annotation->coordinate());
        view->setCenter(at + view->centerOffset());
    }
}

void MapView::refresh()
{
    placeAnnotations();
    updateTiles();
    setNeedsDisplay();
}

void MapView::regionChanged(bool animated)
{
    refresh();
    if (delegate_)
        delegate_->regionDidChange(this, animated);
}

void MapView::layoutSubviews()
{
    placeAnnotations();
    updateTiles();
}

void MapView::showEvent(QShowEvent* event)
{
    View::showEvent(event);
    updateTiles();
}

QImage MapView::snapshot()
{
    return renderToImage();
}

void MapView::saveSnapshot(const QImage& image, const QString& path, std::function<void(bool ok)> done)
{
    dispatch::background([image, path, done = std::move(done)] {
        QSaveFile file(path);
        const bool ok = !image.isNull() && Paths::ensureDirectory(QFileInfo(path).absolutePath()) &&
            file.open(QIODevice::WriteOnly) && image.save(&file, "PNG") && file.commit();
        if (done)
            dispatch::main([done, ok] { done(ok); });
    });
}

void MapView::loadSnapshot(const QString& path, std::function<void(const QImage& image)> done)
{
    dispatch::background([path, done = std::move(done)] {
        QImage image;
        if (QFileInfo(path).isFile())
            image.load(path, "PNG");
        if (done)
            dispatch::main([done, image] { done(image); });
    });
}

// ---- Tiles ------------------------------------------------------------------------------------

int MapView::tileZoom() const
{
    return static_cast<int>(std::clamp(std::round(zoomLevel_), kMinZoomLevel, kMaxZoomLevel));
}

std::vector<MapView::TileSquare> MapView::visibleTiles() const
{
    std::vector<TileSquare> squares;
    if (bounds().isEmpty())
        return squares;
    const int z = tileZoom();
    const qint64 count = qint64(1) << z;
    // One tile's side in map points, and in view points.
    const double tileSpan = kWorldSize / static_cast<double>(count);
    const double scale = pointsPerMapPoint();
    const double left = center_.x - bounds().width() / 2 / scale;
    const double top = center_.y - bounds().height() / 2 / scale;
    const double right = center_.x + bounds().width() / 2 / scale;
    const double bottom = center_.y + bounds().height() / 2 / scale;
    const qint64 x0 = static_cast<qint64>(std::floor(left / tileSpan));
    const qint64 x1 = static_cast<qint64>(std::floor(right / tileSpan));
    const qint64 y0 = std::max<qint64>(0, static_cast<qint64>(std::floor(top / tileSpan)));
    const qint64 y1 = std::min<qint64>(count - 1, static_cast<qint64>(std::floor(bottom / tileSpan)));
    for (qint64 ty = y0; ty <= y1; ++ty) {
        for (qint64 tx = x0; tx <= x1; ++tx) {
            // Whole view points on both edges, so neighbouring tiles meet without a seam.
            const double viewLeft = std::round((tx * tileSpan - center_.x) * scale + bounds().width() / 2);
            const double viewRight = std::round(((tx + 1) * tileSpan - center_.x) * scale + bounds().width() / 2);
            const double viewTop = std::round((ty * tileSpan - center_.y) * scale + bounds().height() / 2);
            const double viewBottom = std::round(((ty + 1) * tileSpan - center_.y) * scale + bounds().height() / 2);
            TileSquare square;
            square.z = z;
            square.x = static_cast<int>(((tx % count) + count) % count);
            square.y = static_cast<int>(ty);
            square.rect = QRectF(viewLeft, viewTop, viewRight - viewLeft, viewBottom - viewTop);
            squares.push_back(square);
        }
    }
    return squares;
}

QUrl MapView::tileUrl(int z, int x, int y) const
{
    if (tileUrlTemplate_.isEmpty())
        return {};
    QString address = tileUrlTemplate_;
    address.replace(QStringLiteral("{z}"), QString::number(z));
    address.replace(QStringLiteral("{x}"), QString::number(x));
    address.replace(QStringLiteral("{y}"), QString::number(y));
    return QUrl(address);
}

void MapView::updateTiles()
{
    TileLoader& loader = TileLoader::shared();
    if (tileUrlTemplate_.isEmpty()) {
        loader.release(tileClient_);
        return;
    }
    QSet<QString> wanted;
    std::vector<QUrl> missing;
    for (const TileSquare& square : visibleTiles()) {
        const QUrl url = tileUrl(square.z, square.x, square.y);
        wanted.insert(url.toString(QUrl::FullyEncoded));
        if (loader.cached(url).isNull() && !loader.failedLately(url))
            missing.push_back(url);
    }
    loader.keepOnly(tileClient_, wanted);
    for (const QUrl& url : missing) {
        loader.request(tileClient_, url, [self = QPointer<MapView>(this)](const QUrl&, const QImage&) {
            if (self)
                self->setNeedsDisplay();
        });
    }
}

bool MapView::tilesLoaded() const
{
    if (tileUrlTemplate_.isEmpty())
        return false;
    TileLoader& loader = TileLoader::shared();
    for (const TileSquare& square : visibleTiles()) {
        if (loader.cached(tileUrl(square.z, square.x, square.y)).isNull())
            return false;
    }
    return true;
}

void MapView::drawRect(QPainter& painter, const QRectF& rect)
{
    Q_UNUSED(rect);
    const std::vector<TileSquare> squares = visibleTiles();
    // The grid first: a line on every tile edge, left wherever no tile covers it.
    painter.setPen(QPen(kGridColour, 1));
    for (const TileSquare& square : squares) {
        painter.drawLine(square.rect.topLeft(), square.rect.topRight());
        painter.drawLine(square.rect.topLeft(), square.rect.bottomLeft());
    }
    if (tileUrlTemplate_.isEmpty())
        return;
    TileLoader& loader = TileLoader::shared();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const TileSquare& square : squares) {
        const QImage tile = loader.cached(tileUrl(square.z, square.x, square.y));
        if (!tile.isNull()) {
            painter.drawImage(square.rect, tile);
            continue;
        }
        // Meanwhile the part of a coarser tile in memory, when there is one.
        for (int up = 1; up <= 3 && square.z - up >= kMinZoomLevel; ++up) {
            const QImage parent = loader.cached(tileUrl(square.z - up, square.x >> up, square.y >> up));
            if (parent.isNull())
                continue;
            const double part = parent.width() / static_cast<double>(1 << up);
            const QRectF source((square.x & ((1 << up) - 1)) * part, (square.y & ((1 << up) - 1)) * part, part, part);
            painter.drawImage(square.rect, parent, source);
            break;
        }
    }
}

// ---- Touches ----------------------------------------------------------------------------------

void MapView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    pressed_ = true;
    dragging_ = false;
    pressAt_ = event->position();
    pressCenter_ = center_;
    pressedView_ = nullptr;
    // The annotation view under the finger, if any (its own subviews count as it).
    for (QWidget* hit = childAt(event->position().toPoint()); hit && hit != this; hit = hit->parentWidget()) {
        auto* view = qobject_cast<AnnotationView*>(hit);
        if (view && std::any_of(placed_.begin(), placed_.end(), [&](const Placed& p) { return p.view == view; })) {
            pressedView_ = view;
            break;
        }
    }
    event->accept();
}

void MapView::mouseMoveEvent(QMouseEvent* event)
{
    if (!pressed_) {
        event->ignore();
        return;
    }
    const QPointF moved = event->position() - pressAt_;
    if (!dragging_ && std::hypot(moved.x(), moved.y()) > kTapSlop)
        dragging_ = true;
    if (dragging_) {
        const double scale = pointsPerMapPoint();
        setCenterPoint({pressCenter_.x - moved.x() / scale, pressCenter_.y - moved.y() / scale});
        refresh();
    }
    event->accept();
}

void MapView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!pressed_ || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    pressed_ = false;
    event->accept();
    if (dragging_) {
        dragging_ = false;
        if (delegate_)
            delegate_->regionDidChange(this, false);
        return;
    }
    AnnotationView* selected = pressedView_;
    pressedView_ = nullptr;
    if (!delegate_)
        return;
    if (selected)
        delegate_->didSelectAnnotationView(this, selected);
    else
        delegate_->onClickedMapBlank(this, convertPoint(event->position()));
}

void MapView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A second tap in quick succession is just another tap.
    mousePressEvent(event);
}

void MapView::wheelEvent(QWheelEvent* event)
{
    const double notches = event->angleDelta().y() / 120.0;
    if (!(event->modifiers() & Qt::ControlModifier) || notches == 0) {
        // A plain wheel scrolls whatever holds the map.
        event->ignore();
        return;
    }
    event->accept();
    const double zoom = std::clamp(zoomLevel_ + notches * kZoomPerNotch, kMinZoomLevel, kMaxZoomLevel);
    if (zoom != zoomLevel_) {
        // The map point under the pointer stays under it.
        const QPointF from = event->position() - QPointF(bounds().width() / 2, bounds().height() / 2);
        const double before = pointsPerMapPoint();
        const MapPoint under{center_.x + from.x() / before, center_.y + from.y() / before};
        zoomLevel_ = zoom;
        const double after = pointsPerMapPoint();
        setCenterPoint({under.x - from.x() / after, under.y - from.y() / after});
        pinching_ = true;
        refresh();
    }
    if (!pinching_)
        return;
    const quint64 generation = ++pinchGeneration_;
    dispatch::after(kPinchRestSeconds, [self = QPointer<MapView>(this), generation] {
        if (self && self->pinchGeneration_ == generation)
            self->gestureEnded();
    });
}

void MapView::gestureEnded()
{
    pinching_ = false;
    if (delegate_)
        delegate_->regionDidChange(this, false);
}

}  // namespace kit
