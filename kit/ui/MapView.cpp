/*
 * Shows a map that pans and zooms: tiles at the bottom, then overlays, the user's location and the
 * annotation views. What is in sight follows from center_ (in map points), zoomLevel_ and the
 * bounds; a change of region ends in refresh(), which places annotation views, asks for tiles and
 * schedules a paint. Code and gestures alike tell the delegate before the region moves and after
 * it has settled. Annotation views exist for points near the bounds and are recycled beyond them.
 * Tiles come from a loader shared by the maps and are painted through a cached layer, shifted
 * while the map pans.
 */
#include "MapView.h"

#include "Font.h"
#include "TextMeasurer.h"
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
#include <unordered_map>
#include <unordered_set>

namespace kit {

namespace {

// Zoom levels per wheel notch (120 units) of a Ctrl + wheel pinch.
constexpr double kZoomPerNotch = 0.5;
// How long the wheel rests before a pinch counts as ended, in seconds.
constexpr double kPinchRestSeconds = 0.3;
// Annotation views keep their view while their point is at least this close outside the bounds.
constexpr double kAnnotationMargin = 48;
// The standard pin's reuse identifier, for maps whose delegate gives no view of its own.
const QString kPinIdentifier = QStringLiteral("kit.map.pin");
const QColor kGridColour(220, 216, 208);

// The string lives inside the function, so it is built at first use and does not depend on the
// order in which static objects are initialised. The reference lets setDefaultTileUrlTemplate()
// assign through it.
QString& defaultTemplate()
{
    static QString urlTemplate;
    return urlTemplate;
}

}  // namespace

AnnotationView::AnnotationView(const QString& reuseIdentifier) : reuseIdentifier_(reuseIdentifier) {}

void AnnotationView::setImage(const QImage& image)
{
    image_ = image;
    // The size follows the picture in points, not pixels: 96 by 96 pixels at a ratio of 2 make a
    // view of 48 by 48. A null image keeps the size the view had.
    if (!image.isNull())
        setSize(image.deviceIndependentSize());
    setNeedsDisplay();
}

// Stores the flag and nothing more: neither the animation nor a repaint is started here.
void AnnotationView::setSelected(bool selected, bool animated)
{
    Q_UNUSED(animated);
    selected_ = selected;
}

// The map's own pass calls drawRect() alone, so it can stand in only for a view with no
// background, border, shadow, transparency or child widgets. The answer is asked again at each
// paint of the map, so a view that gains a border goes back to painting itself.
bool AnnotationView::paintedByMap() const
{
    const Layer& look = layer();
    return backgroundColor().alpha() == 0 && alpha() >= 1 && look.borderWidth <= 0 && look.shadowOpacity <= 0 &&
        findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).isEmpty();
}

void AnnotationView::paintEvent(QPaintEvent* event)
{
    // The map drew it already, in its own pass.
    if (drawnByMap_)
        return;
    View::paintEvent(event);
}

void AnnotationView::drawRect(QPainter& painter, const QRectF& rect)
{
    Q_UNUSED(rect);
    if (!image_.isNull())
        painter.drawImage(bounds(), image_);
}

PinAnnotationView::PinAnnotationView(const QString& reuseIdentifier) : AnnotationView(reuseIdentifier)
{
    // The offset lifts the centre by half the height: for a point at y = 100 the centre lies at 84
    // and the frame runs from 68 to 100, which puts the tip on the point. Size and offset have to
    // change together.
    setFrame(QRectF(0, 0, 24, 32));
    setCenterOffset(QPointF(0, -16));
}

void PinAnnotationView::setPinColor(PinColor colour)
{
    pinColor_ = colour;
    setNeedsDisplay();
}

void PinAnnotationView::drawRect(QPainter& painter, const QRectF& rect)
{
    // An image set on the pin replaces the drop and its colour altogether.
    if (!image().isNull()) {
        AnnotationView::drawRect(painter, rect);
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath drop;
    // The outline is fixed for a frame of 24 by 32 and does not scale with the view. It runs from
    // the tip at (12, 32) up the left side to (2, 11), clockwise over the top by the negative
    // sweep to (22, 11), and back down to the tip.
    drop.moveTo(12, 32);
    drop.cubicTo(4, 20, 2, 16, 2, 11);
    drop.arcTo(QRectF(2, 1, 20, 20), 180, -180);
    drop.cubicTo(22, 16, 20, 20, 12, 32);
    QColor colour(230, 60, 50);
    if (pinColor_ == PinColor::Green)
        colour = QColor(60, 170, 80);
    else if (pinColor_ == PinColor::Purple)
        colour = QColor(150, 80, 200);
    painter.fillPath(drop, colour);
    painter.setBrush(Qt::white);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(12, 11), 4, 4);
}

namespace {

constexpr double kCalloutPadding = 10;
constexpr double kCalloutMaxWidth = 240;

QFont calloutFont(double size, bool bold)
{
    return bold ? Font::boldSystem(size) : Font::system(size);
}

}  // namespace

CalloutView::CalloutView()
{
    setUserInteractionEnabled(true);
    setHidden(true);
}

// Sets the texts and the size but leaves the callout hidden or shown as it was; placeCallout()
// gives it its place and shows it afterwards, since the place depends on the size found here.
void CalloutView::show(const QString& title, const QString& subtitle)
{
    // One line each, never wider than the callout: a longer text is cut before it is measured.
    title_ = TextMeasurer::shownPart(title, calloutFont(15, true), kCalloutMaxWidth, 1);
    subtitle_ = TextMeasurer::shownPart(subtitle, calloutFont(12, false), kCalloutMaxWidth, 1);
    const QFontMetricsF titleMetrics(calloutFont(15, true));
    const QFontMetricsF subtitleMetrics(calloutFont(12, false));
    double width = titleMetrics.horizontalAdvance(title_);
    double height = titleMetrics.height();
    // An empty subtitle adds no second line, and drawRect() leaves it out by the same rule. The 2
    // points are the gap between the lines, repeated there.
    if (!subtitle.isEmpty()) {
        width = std::max(width, subtitleMetrics.horizontalAdvance(subtitle_));
        height += subtitleMetrics.height() + 2;
    }
    // A few points beyond the text: the bubble's edge takes one on each side.
    width = std::min(std::ceil(width) + 2 * kCalloutPadding + 4, kCalloutMaxWidth);
    // A title 100.3 points wide gives 101 + 20 + 4 = 125; the result stays between 60 and
    // kCalloutMaxWidth. The height has 6 points above and below the text and the arrow under them,
    // numbers that drawRect() uses again and that must stay equal in both.
    setSize(QSizeF(std::max(width, 60.0), height + 2 * 6 + kArrowHeight));
    setNeedsDisplay();
}

void CalloutView::drawRect(QPainter& painter, const QRectF& rect)
{
    Q_UNUSED(rect);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a point inside the bounds, so that the outline, one point wide and centred on the path,
    // is not cut at the edges.
    const QRectF box(0.5, 0.5, bounds().width() - 1, bounds().height() - kArrowHeight - 1);
    QPainterPath bubble;
    bubble.addRoundedRect(box, 6, 6);
    QPolygonF arrow;
    const double middle = bounds().width() / 2;
    // The arrow's base reaches one point into the box. The overlap lets united() make one outline
    // of the two, with no line drawn between bubble and arrow.
    arrow << QPointF(middle - kArrowHeight, box.bottom() - 1) << QPointF(middle, bounds().height() - 0.5)
          << QPointF(middle + kArrowHeight, box.bottom() - 1);
    QPainterPath tip;
    tip.addPolygon(arrow);
    bubble = bubble.united(tip);
    painter.fillPath(bubble, Qt::white);
    painter.strokePath(bubble, QPen(QColor(190, 190, 190), 1));
    const QRectF textBox = box.adjusted(kCalloutPadding, 6, -kCalloutPadding, -6);
    painter.setPen(QColor(40, 40, 40));
    painter.setFont(calloutFont(15, true));
    const QFontMetricsF titleMetrics(painter.font());
    // Cut once more here: at the full width of 240 the text box has 240 - 1 - 20 = 219 points,
    // less than the width show() cut the text for.
    painter.drawText(QRectF(textBox.left(), textBox.top(), textBox.width(), titleMetrics.height()),
                     Qt::AlignHCenter | Qt::AlignVCenter,
                     titleMetrics.elidedText(title_, Qt::ElideRight, textBox.width()));
    if (!subtitle_.isEmpty()) {
        painter.setPen(QColor(110, 110, 110));
        painter.setFont(calloutFont(12, false));
        const QFontMetricsF subtitleMetrics(painter.font());
        painter.drawText(QRectF(textBox.left(), textBox.top() + titleMetrics.height() + 2, textBox.width(),
                                subtitleMetrics.height()),
                         Qt::AlignHCenter | Qt::AlignVCenter,
                         subtitleMetrics.elidedText(subtitle_, Qt::ElideRight, textBox.width()));
    }
}

namespace {

// Room on the scale bar's plate around its line and text.
constexpr double kScaleBarPadding = 4;
// Distance from the line up to the text's baseline. It has to stay above the 4 points the end
// ticks rise, or they would touch the text.
constexpr double kScaleBarTextGap = 6;

QFont scaleBarFont()
{
    return Font::system(10);
}

}  // namespace

ScaleBarView::ScaleBarView()
{
    setUserInteractionEnabled(false);
    setHidden(true);
}

void ScaleBarView::show(const QString& text, double length, const QPointF& origin)
{
    const QFontMetricsF metrics(scaleBarFont());
    const double textWidth = std::ceil(metrics.horizontalAdvance(text)) + 2;
    const double width = std::max(length, textWidth) + 2 * kScaleBarPadding;
    const double height = metrics.height() + kScaleBarTextGap + 2 * kScaleBarPadding;
    // The line's left end sits at `origin`, its ticks and the text above it.
    setFrame(QRectF(origin.x() - kScaleBarPadding, origin.y() + kScaleBarPadding + 1 - height, width, height));
    // The frame is set at every call, as the map may have been resized, but a repaint is asked for
    // only when text or length differ; panning calls this at each step.
    if (text != text_ || length != length_) {
        text_ = text;
        length_ = length;
        setNeedsDisplay();
    }
    setHidden(false);
}

void ScaleBarView::drawRect(QPainter& painter, const QRectF& rect)
{
    Q_UNUSED(rect);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 230));
    painter.drawRoundedRect(bounds(), 3, 3);
    const QPointF start(kScaleBarPadding, bounds().height() - kScaleBarPadding - 1);
    // The plate's round corners need antialiasing; the straight line and ticks are drawn without
    // it so they stay sharp.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor(60, 60, 60), 2));
    painter.drawLine(start, start + QPointF(length_, 0));
    painter.drawLine(start, start - QPointF(0, 4));
    painter.drawLine(start + QPointF(length_, 0), start + QPointF(length_, -4));
    painter.setFont(scaleBarFont());
    painter.drawText(QPointF(start.x() + 2, start.y() - kScaleBarTextGap), text_);
}

// Null makes the map use its standard pin for the annotation.
AnnotationView* MapViewDelegate::viewForAnnotation(MapView*, const std::shared_ptr<Annotation>&)
{
    return nullptr;
}
// Null leaves the overlay on the map without a view, and drawOverlays() passes over it.
std::shared_ptr<OverlayView> MapViewDelegate::viewForOverlay(MapView*, const std::shared_ptr<Overlay>&)
{
    return nullptr;
}
void MapViewDelegate::regionWillChange(MapView*, bool) {}
void MapViewDelegate::regionDidChange(MapView*, bool) {}
void MapViewDelegate::didSelectAnnotationView(MapView*, AnnotationView*) {}
void MapViewDelegate::didDeselectAnnotationView(MapView*, AnnotationView*) {}
void MapViewDelegate::calloutTapped(MapView*, AnnotationView*) {}
void MapViewDelegate::onClickedMapBlank(MapView*, const Coordinate&) {}
void MapViewDelegate::didUpdateUserLocation(MapView*, const Coordinate&) {}

// The default template is copied at construction: a later setDefaultTileUrlTemplate() reaches new
// maps, not this one. The tile client made here names this map in its calls to the loader until
// the destructor releases it.
MapView::MapView(const QRectF& frame)
    : View(frame), tileUrlTemplate_(defaultTemplate()), tileClient_(TileLoader::shared().newClient())
{
    setClipsToBounds(true);
    setBackgroundColor(QColor(242, 239, 233));
    setUserInteractionEnabled(true);
    center_ = mapPointForCoordinate({0, 0});
    // Both helper views live as long as the map and are hidden and shown, not made anew, so the
    // rest of the code uses them without a null test.
    callout_ = new CalloutView;
    addSubview(callout_);
    scaleBar_ = new ScaleBarView;
    addSubview(scaleBar_);
}

MapView::~MapView()
{
    delegate_.reset();  // going, it calls nothing
    TileLoader::shared().release(tileClient_);
}

void MapView::setTileUrlTemplate(const QString& urlTemplate)
{
    // The cached tile layer needs no clearing here: it remembers the template it was drawn for,
    // and drawTileLayer() starts afresh when that differs.
    tileUrlTemplate_ = urlTemplate;
    updateTiles();
    setNeedsDisplay();
}

void MapView::setDefaultTileUrlTemplate(const QString& urlTemplate)
{
    defaultTemplate() = urlTemplate;
}

MapPoint MapView::mapPointForCoordinate(const Coordinate& coordinate)
{
    return kit::mapPointForCoordinate(coordinate);
}

Coordinate MapView::coordinateForMapPoint(const MapPoint& point)
{
    return kit::coordinateForMapPoint(point);
}

// At kMaxZoomLevel one map point is one view point, and each level below halves that: three levels
// down it is 0.125, so 8 map points share one view point. Multiplying by it leads to view points,
// dividing leads back.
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
    // The delegate hears of the change while the old region still stands, so it can read it; the
    // state is touched only after this call.
    regionWillChangeInCode(animated);
    setCenterPoint(mapPointForCoordinate(center));
    regionChanged(animated);
}

// Every change of center_ after construction goes through here, which keeps x in [0, kWorldSize)
// and y in [0, kWorldSize]. The distance code in convertMapPoint() counts on that range.
void MapView::setCenterPoint(const MapPoint& point)
{
    // East and west go round the world; north and south stop at its edges.
    double x = std::fmod(point.x, kWorldSize);
    // fmod keeps the sign of its input, so a point at -10 stays -10 and needs the world's width
    // added: kWorldSize - 10.
    if (x < 0)
        x += kWorldSize;
    center_ = {x, std::clamp(point.y, 0.0, kWorldSize)};
}

void MapView::setZoomLevel(double level)
{
    // NaN has to be stopped here because std::clamp would let it through. Unlike setRegion(),
    // levels between whole ones are kept.
    if (!std::isfinite(level))
        return;
    regionWillChangeInCode(false);
    zoomLevel_ = std::clamp(level, kMinZoomLevel, kMaxZoomLevel);
    regionChanged(false);
}

namespace {

// The deepest whole zoom level at which `region` fits `size`, or nothing for a region that
// cannot be shown (no valid centre, a span that is not a positive number).
std::optional<double> fittingZoom(const CoordinateRegion& region, const QSizeF& size)
{
    const CoordinateSpan& span = region.span;
    // An empty size is refused along with bad regions: before the first layout there is nothing to
    // fit into, and the scale below would be 0 with no usable logarithm.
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
    // The width comes from the span and not from the corners. For a centre at 170° and a span of
    // 40° the east corner is at 190°, past the date line, so the corners would measure too little;
    // the span gives 40/360 of the world. The floor of 1 keeps the divisions finite.
    const double width = std::max(std::min(span.longitudeDelta, 360.0) / 360 * MapView::kWorldSize, 1.0);
    const double height = std::max(std::abs(b.y - a.y), 1.0);
    const double scale = std::min(size.width() / width, size.height() / height);
    // Rounded down so the region still fits: 1000 map points in 320 view points give a scale of
    // 0.32, a logarithm of about -1.64 and thus two levels below the deepest, where they take 250
    // points. The 1e-9 keeps an exact fit from losing a level to rounding error.
    return std::clamp(std::floor(MapView::kMaxZoomLevel + std::log2(scale) + 1e-9), MapView::kMinZoomLevel,
                      MapView::kMaxZoomLevel);
}

// The region a view of `size` shows around `centre` at `zoom`.
CoordinateRegion regionAround(const MapPoint& centre, double zoom, const QSizeF& size)
{
    const double scale = std::pow(2.0, zoom - MapView::kMaxZoomLevel);
    const double halfWidth = size.width() / 2 / scale;
    const double halfHeight = size.height() / 2 / scale;
    // The vertical edges are held inside the world, so a view that shows ground beyond the top or
    // bottom answers only the latitudes that exist.
    const Coordinate topLeft = MapView::coordinateForMapPoint(
        {centre.x - halfWidth, std::clamp(centre.y - halfHeight, 0.0, MapView::kWorldSize)});
    const Coordinate bottomRight = MapView::coordinateForMapPoint(
        {centre.x + halfWidth, std::clamp(centre.y + halfHeight, 0.0, MapView::kWorldSize)});
    CoordinateRegion shown;
    shown.center = MapView::coordinateForMapPoint(centre);
    shown.span.latitudeDelta = topLeft.latitude - bottomRight.latitude;
    // Longitude runs evenly with x, so the span is taken from the width itself. That stays right
    // when the view lies across the date line; a view wider than the world answers 360.
    shown.span.longitudeDelta = std::min(2 * halfWidth / MapView::kWorldSize * 360, 360.0);
    return shown;
}

}  // namespace

CoordinateRegion MapView::region() const
{
    return regionAround(center_, zoomLevel_, bounds().size());
}

// Answers what setRegion() would show, without moving the map. A region that cannot be fitted, or
// any region while the map has no size, comes back unchanged.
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
    regionWillChangeInCode(animated);
    setCenterPoint(mapPointForCoordinate(wanted.center));
    // A valid centre with an unusable span still moves the map and keeps its zoom level. The same
    // happens while the bounds are empty.
    if (const std::optional<double> zoom = fittingZoom(wanted, bounds().size()))
        zoomLevel_ = *zoom;
    regionChanged(animated);
}

// Not held inside the world: near an edge or at a shallow zoom the origin may be negative or the
// rectangle larger than the world.
MapRect MapView::visibleMapRect() const
{
    const double scale = pointsPerMapPoint();
    const double width = bounds().width() / scale;
    const double height = bounds().height() / scale;
    return {{center_.x - width / 2, center_.y - height / 2}, {width, height}};
}

void MapView::setVisibleMapRect(const MapRect& rect, const QMarginsF& edgePadding, bool animated)
{
    if (!std::isfinite(rect.origin.x) || !std::isfinite(rect.origin.y) || !std::isfinite(rect.size.width) ||
        !std::isfinite(rect.size.height))
        return;
    const QSizeF room(bounds().width() - edgePadding.left() - edgePadding.right(),
                      bounds().height() - edgePadding.top() - edgePadding.bottom());
    regionWillChangeInCode(animated);
    // Padding that leaves no room changes the centre alone. A rectangle of no size counts as one
    // map point wide and high, so a single point ends at the deepest level in a view of ordinary
    // size.
    if (room.width() > 0 && room.height() > 0) {
        const double scale =
            std::min(room.width() / std::max(rect.size.width, 1.0), room.height() / std::max(rect.size.height, 1.0));
        zoomLevel_ = std::clamp(std::floor(kMaxZoomLevel + std::log2(scale) + 1e-9), kMinZoomLevel, kMaxZoomLevel);
    }
    // The rectangle's middle sits in the middle of the room the padding leaves.
    const double s = pointsPerMapPoint();
    // With 100 points of padding on the left and none on the right the room's middle lies 50
    // points right of the view's, so the centre has to move 50 / s map points to the left of the
    // rectangle's middle. The scale s is read after zoomLevel_ was set, as the shift is in points
    // of the new level.
    const QPointF shift((edgePadding.left() - edgePadding.right()) / 2, (edgePadding.top() - edgePadding.bottom()) / 2);
    setCenterPoint(
        {rect.origin.x + rect.size.width / 2 - shift.x() / s, rect.origin.y + rect.size.height / 2 - shift.y() / s});
    regionChanged(animated);
}

void MapView::showAnnotations(const std::vector<std::shared_ptr<Annotation>>& annotations, bool animated)
{
    // Stays empty until a valid point is found, so null or invalid annotations neither stretch the
    // rectangle nor move the map. One point alone makes a rectangle of no size.
    std::optional<MapRect> around;
    for (const auto& annotation : annotations) {
        if (!annotation || !annotation->coordinate().isValid())
            continue;
        const MapPoint point = mapPointForCoordinate(annotation->coordinate());
        around = around ? mapRectUnion(*around, point) : MapRect{point, {0, 0}};
    }
    if (!around)
        return;
    // Room for the views themselves around their points: a pin stands above its point.
    setVisibleMapRect(*around,
                      QMarginsF(kAnnotationMargin, kAnnotationMargin * 1.5, kAnnotationMargin, kAnnotationMargin / 2),
                      animated);
}

void MapView::setShowsScaleBar(bool shows)
{
    showsScaleBar_ = shows;
    updateScaleBar();
}

void MapView::viewWillAppear()
{
    // Set before updateTiles(), which asks for no tiles and releases the client while appeared_ is
    // false.
    appeared_ = true;
    updateTiles();
}

// Gives up the map's claim on its tiles while it is out of sight; viewWillAppear() asks again for
// what is missing then.
void MapView::viewWillDisappear()
{
    appeared_ = false;
    TileLoader::shared().release(tileClient_);
}

QPointF MapView::convertMapPoint(const MapPoint& point) const
{
    if (!std::isfinite(point.x) || !std::isfinite(point.y))
        return {std::nan(""), std::nan("")};
    const double scale = pointsPerMapPoint();
    // Takes the shorter way round the world. With the centre at 0.9 of the world's width and the
    // point at 0.1, dx is -0.8 and becomes 0.2, so the point is placed just right of the centre
    // and not far to the left.
    double dx = point.x - center_.x;
    if (dx > kWorldSize / 2)
        dx -= kWorldSize;
    else if (dx < -kWorldSize / 2)
        dx += kWorldSize;
    return {dx * scale + bounds().width() / 2, (point.y - center_.y) * scale + bounds().height() / 2};
}

// The plain inverse of the scaling: x may lie outside the world and y past its edges, unlike
// convertPoint(), which brings both back into it.
MapPoint MapView::mapPointForViewPoint(const QPointF& point) const
{
    if (!std::isfinite(point.x()) || !std::isfinite(point.y()))
        return {std::nan(""), std::nan("")};
    const double scale = pointsPerMapPoint();
    return {center_.x + (point.x() - bounds().width() / 2) / scale,
            center_.y + (point.y() - bounds().height() / 2) / scale};
}

QPointF MapView::convertCoordinate(const Coordinate& coordinate, const View* toView) const
{
    if (!coordinate.isValid())
        return {std::nan(""), std::nan("")};
    // The nearer copy of the point when the view shows the date line (convertMapPoint).
    const QPointF local = convertMapPoint(mapPointForCoordinate(coordinate));
    return toView ? convertPointToView(local, toView) : local;
}

Coordinate MapView::convertPoint(const QPointF& point, const View* fromView) const
{
    if (!std::isfinite(point.x()) || !std::isfinite(point.y()))
        return {std::nan(""), std::nan("")};
    const QPointF local = fromView ? fromView->convertPointToView(point, this) : point;
    const double scale = pointsPerMapPoint();
    // Wrapped before conversion, since a point right of the date line in view has an x beyond
    // kWorldSize. Rows above or below the world answer its edge.
    double x = std::fmod(center_.x + (local.x() - bounds().width() / 2) / scale, kWorldSize);
    if (x < 0)
        x += kWorldSize;
    const double y = std::clamp(center_.y + (local.y() - bounds().height() / 2) / scale, 0.0, kWorldSize);
    return coordinateForMapPoint({x, y});
}

void MapView::addAnnotation(const std::shared_ptr<Annotation>& annotation)
{
    addAnnotations({annotation});
}

void MapView::addAnnotations(const std::vector<std::shared_ptr<Annotation>>& annotations)
{
    bool added = false;
    for (const auto& annotation : annotations) {
        // The same object is taken once, judged by its pointer; two annotations at one coordinate
        // both stay. The order of annotations_ matters later: in giveWay() the earlier annotation
        // keeps its place.
        if (!annotation || std::find(annotations_.begin(), annotations_.end(), annotation) != annotations_.end())
            continue;
        annotations_.push_back(annotation);
        added = true;
    }
    // Placed once after the loop, so adding many costs one pass over them and not one for each.
    if (added)
        placeAnnotations();
}

void MapView::removeAnnotation(const std::shared_ptr<Annotation>& annotation)
{
    removeAnnotations(std::vector<std::shared_ptr<Annotation>>{annotation});
}

void MapView::removeAnnotations(const std::vector<std::shared_ptr<Annotation>>& annotations)
{
    if (annotations.empty())
        return;
    // Compared by address in a set, so removing many from a long list stays a single pass. Null
    // entries are harmless, since addAnnotations() lets none into the list.
    std::unordered_set<const Annotation*> gone;
    for (const auto& annotation : annotations)
        gone.insert(annotation.get());
    // Deselected before the erase: its view is still placed then, so the delegate can be told with
    // it. After the erase placeAnnotations() would already have recycled the view.
    if (selected_ && gone.contains(selected_.get()))
        deselectAnnotation(selected_, false);
    std::erase_if(annotations_, [&](const std::shared_ptr<Annotation>& a) { return gone.contains(a.get()); });
    placeAnnotations();
}

void MapView::removeAnnotations()
{
    if (selected_)
        deselectAnnotation(selected_, false);
    annotations_.clear();
    placeAnnotations();
}

// Annotations not on the map, and the one already selected, are passed over without a word to the
// delegate. The former selection is ended first, so at most one annotation is selected and its end
// is told before the new start.
void MapView::selectAnnotation(const std::shared_ptr<Annotation>& annotation, bool animated)
{
    if (!annotation || std::find(annotations_.begin(), annotations_.end(), annotation) == annotations_.end())
        return;
    if (selected_ == annotation)
        return;
    if (selected_)
        deselectAnnotation(selected_, animated);
    selected_ = annotation;
    // Null when the point is out of sight. The selection then still stands, the delegate is not
    // told, and placeAnnotations() marks the view as selected when it is made.
    AnnotationView* view = viewForAnnotation(annotation);
    if (view)
        view->setSelected(true, animated);
    // The selected view takes its room from the views it overlaps (placing shows the callout).
    placeAnnotations();
    if (!view)
        return;
    if (const auto delegate = delegate_.lock())
        delegate->didSelectAnnotationView(this, view);
}

void MapView::deselectAnnotation(const std::shared_ptr<Annotation>& annotation, bool animated)
{
    // A copy: the caller may pass selected_ itself, which is reset below.
    const std::shared_ptr<Annotation> kept = annotation;  // NOLINT(performance-unnecessary-copy-initialization)
    if (!kept || selected_ != kept)
        return;
    // Cleared before placing, so that placeAnnotations() hides the callout and stops giving this
    // view precedence among those that overlap.
    selected_.reset();
    AnnotationView* view = viewForAnnotation(kept);
    if (view)
        view->setSelected(false, animated);
    placeAnnotations();
    if (!view)
        return;
    if (const auto delegate = delegate_.lock())
        delegate->didDeselectAnnotationView(this, view);
}

std::vector<std::shared_ptr<Annotation>> MapView::selectedAnnotations() const
{
    if (!selected_)
        return {};
    return {selected_};
}

CalloutView* MapView::calloutView() const
{
    return callout_->isHidden() ? nullptr : callout_;
}

// Called at the end of each placing, so the callout follows its view as the map moves. It hides
// with no selection, a view out of sight or hidden, a view that shows no callout, and an
// annotation with neither title nor subtitle.
void MapView::placeCallout()
{
    AnnotationView* view = selected_ ? viewForAnnotation(selected_) : nullptr;
    if (!view || !view->canShowCallout() || view->isHidden() ||
        (selected_->title().isEmpty() && selected_->subtitle().isEmpty())) {
        callout_->setHidden(true);
        return;
    }
    // Measuring and repainting are left out when the visible callout already has these texts;
    // moving it needs only the new origin below.
    if (callout_->isHidden() || callout_->title() != selected_->title() ||
        callout_->subtitle() != selected_->subtitle())
        callout_->show(selected_->title(), selected_->subtitle());
    const QRectF frame = view->frame();
    // Centred over the view, with its bottom 2 points below the view's top edge so the arrow's tip
    // meets the view. Raised after that, because annotation views added later would otherwise
    // cover it.
    callout_->setOrigin(
        QPointF(frame.center().x() - callout_->bounds().width() / 2, frame.top() - callout_->bounds().height() + 2));
    callout_->setHidden(false);
    callout_->raise();
}

void MapView::addOverlay(const std::shared_ptr<Overlay>& overlay)
{
    if (!overlay || std::find(overlays_.begin(), overlays_.end(), overlay) != overlays_.end())
        return;
    // overlays_ and overlayViews_ run side by side, one entry of each per overlay. Both are
    // extended before the delegate is asked, so they match even if it adds or removes overlays
    // within the call.
    overlays_.push_back(overlay);
    overlayViews_.push_back(nullptr);
    std::shared_ptr<OverlayView> view;
    if (const auto delegate = delegate_.lock())
        view = delegate->viewForOverlay(this, overlay);
    // The delegate may have changed the overlays while it was asked.
    const auto at = std::find(overlays_.begin(), overlays_.end(), overlay);
    if (at == overlays_.end())
        return;
    if (view) {
        view->mapView_ = this;
        // The index is worked out from the second search, not remembered: if the delegate removed
        // an earlier overlay, this one has moved down a place.
        overlayViews_[static_cast<size_t>(at - overlays_.begin())] = std::move(view);
    }
    setNeedsDisplay();
}

void MapView::removeOverlay(const std::shared_ptr<Overlay>& overlay)
{
    for (size_t i = 0; i < overlays_.size(); ++i) {
        if (overlays_[i] != overlay)
            continue;
        // The caller may hold on to the view longer than the map lives. Without its map pointer it
        // draws nothing and asks no map to repaint.
        if (overlayViews_[i])
            overlayViews_[i]->mapView_ = nullptr;
        overlays_.erase(overlays_.begin() + static_cast<std::ptrdiff_t>(i));
        overlayViews_.erase(overlayViews_.begin() + static_cast<std::ptrdiff_t>(i));
        setNeedsDisplay();
        return;
    }
}

void MapView::removeOverlays()
{
    for (const auto& view : overlayViews_) {
        if (view)
            view->mapView_ = nullptr;
    }
    overlays_.clear();
    overlayViews_.clear();
    setNeedsDisplay();
}

// Null stands both for an overlay not on the map and for one that got no view.
std::shared_ptr<OverlayView> MapView::viewForOverlay(const std::shared_ptr<Overlay>& overlay) const
{
    for (size_t i = 0; i < overlays_.size(); ++i) {
        if (overlays_[i] == overlay)
            return overlayViews_[i];
    }
    return nullptr;
}

void MapView::drawOverlays(QPainter& painter) const
{
    if (overlays_.empty())
        return;
    const MapRect shown = visibleMapRect();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (size_t i = 0; i < overlays_.size(); ++i) {
        if (!overlayViews_[i])
            continue;
        // A shape far off screen is not drawn (a line thicker than the view may still reach in).
        const double reach = overlayViews_[i]->lineWidth() / pointsPerMapPoint();
        MapRect near = overlays_[i]->boundingMapRect();
        near = {{near.origin.x - reach, near.origin.y - reach},
                {near.size.width + 2 * reach, near.size.height + 2 * reach}};
        if (!near.intersects(shown))
            continue;
        overlayViews_[i]->draw(painter);
    }
    painter.restore();
}

void MapView::setShowsUserLocation(bool shows)
{
    showsUserLocation_ = shows;
    setNeedsDisplay();
}

void MapView::setUserTrackingMode(UserTrackingMode mode)
{
    trackingMode_ = mode;
    // Switching to following moves the map at once when a location is known; otherwise the next
    // updateLocationData() does it.
    if (mode == UserTrackingMode::Follow && showsUserLocation_ && userLocation_.isValid())
        setCenterCoordinate(userLocation_, true);
}

void MapView::updateLocationData(const Coordinate& coordinate, double horizontalAccuracy)
{
    if (!coordinate.isValid())
        return;
    userLocation_ = coordinate;
    // An unusable accuracy becomes 0, which drawUserLocation() takes as no circle. The location
    // itself is kept.
    userAccuracy_ = std::isfinite(horizontalAccuracy) && horizontalAccuracy > 0 ? horizontalAccuracy : 0;
    // Following fires the region callbacks first, and the delegate hears of the new location after
    // them, when the map already stands at it.
    if (trackingMode_ == UserTrackingMode::Follow && showsUserLocation_)
        setCenterCoordinate(coordinate, true);
    setNeedsDisplay();
    if (const auto delegate = delegate_.lock())
        delegate->didUpdateUserLocation(this, coordinate);
}

void MapView::setShowsAccuracyCircle(bool shows)
{
    showsAccuracyCircle_ = shows;
    setNeedsDisplay();
}

bool MapView::isUserLocationVisible() const
{
    // Judged by the dot's centre: a dot whose rim alone reaches into the view counts as not
    // visible.
    return showsUserLocation_ && userLocation_.isValid() && bounds().contains(convertCoordinate(userLocation_));
}

void MapView::drawUserLocation(QPainter& painter) const
{
    if (!showsUserLocation_ || !userLocation_.isValid())
        return;
    const QPointF at = convertCoordinate(userLocation_);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (showsAccuracyCircle_ && userAccuracy_ > 0) {
        // Metres over metres per map point, times view points per map point. Where one map point
        // is 0.5 metres and the scale is 0.25, an accuracy of 50 metres gives 100 map points and a
        // radius of 25.
        const double r = userAccuracy_ / metersPerMapPointAtLatitude(userLocation_.latitude) * pointsPerMapPoint();
        painter.setPen(QPen(QColor(60, 130, 230, 120), 1));
        painter.setBrush(QColor(60, 130, 230, 40));
        painter.drawEllipse(at, r, r);
    }
    painter.setPen(QPen(Qt::white, 3));
    painter.setBrush(QColor(30, 120, 240));
    painter.drawEllipse(at, 7, 7);
    painter.restore();
}

ScaleBarView* MapView::scaleBarView() const
{
    return scaleBar_->isHidden() ? nullptr : scaleBar_;
}

void MapView::updateScaleBar()
{
    if (!showsScaleBar_ || bounds().isEmpty()) {
        scaleBar_->setHidden(true);
        return;
    }
    // The longest round distance that fits in 80 points at the centre's latitude.
    const double metersPerPoint =
        metersPerMapPointAtLatitude(coordinateForMapPoint(center_).latitude) / pointsPerMapPoint();
    const double most = metersPerPoint * 80;
    double step = 1;
    for (const double candidate : {1.0, 2.0, 5.0, 10.0, 20.0, 50.0, 100.0, 200.0, 500.0, 1000.0, 2000.0, 5000.0,
                                   10000.0, 20000.0, 50000.0, 100000.0, 200000.0, 500000.0, 1000000.0}) {
        // The candidates rise, so the last one that fits stays. At 3 metres per point 240 metres
        // fit, 200 is chosen, and the bar is 200 / 3, about 67 points long. When not even 1 metre
        // fits, step stays 1.
        if (candidate <= most)
            step = candidate;
    }
    const QString text = step >= 1000 ? QStringLiteral("%1公里").arg(step / 1000) : QStringLiteral("%1米").arg(step);
    scaleBar_->show(text, step / metersPerPoint, QPointF(10, bounds().height() - 14));
    scaleBar_->raise();
}

AnnotationView* MapView::viewForAnnotation(const std::shared_ptr<Annotation>& annotation) const
{
    for (const Placed& placed : placed_)
        if (placed.annotation == annotation)
            return placed.view;
    return nullptr;
}

// Hands out the first waiting view with this identifier and takes it off the queue, so the same
// view is not given twice. An empty identifier finds nothing, in keeping with recycle(), which
// does not queue such views.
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
    // A finger may still be on the view. Clearing the pointer keeps mouseReleaseEvent() from using
    // a view that is deleted or shows another annotation by then.
    if (pressedView_ == placed.view)
        pressedView_ = nullptr;
    if (placed.view->isSelected())
        placed.view->setSelected(false, false);
    // Resets what belongs to the former annotation, so a reused view does not start out as one
    // that gave way.
    placed.view->givingWay_ = false;
    placed.view->setHidden(true);
    placed.view->setAnnotation(nullptr);
    // Without an identifier nobody could ask for the view again. deleteLater() waits for the event
    // loop, so a call still running on the view can finish.
    if (!placed.view->reuseIdentifier().isEmpty())
        reusable_.push_back(placed.view);
    else
        placed.view->deleteLater();
}

// Brings views in line with annotations and region in three steps: views no longer needed are
// recycled, each annotation near the bounds gets a view and its place, then overlaps are settled.
// Recycling comes first so that its views can serve the annotations just coming into sight. The
// callout and scale bar follow last, as they depend on the final places.
void MapView::placeAnnotations()
{
    // A point this close outside may still have part of its view in sight: as far as the
    // largest view reaches from its point.
    const double reach = std::max(kAnnotationMargin, viewReach_);
    const QRectF near = bounds().adjusted(-reach, -reach, reach, reach);
    auto shows = [&](const std::shared_ptr<Annotation>& annotation, QPointF* at) {
        const Coordinate coordinate = annotation->coordinate();
        if (!coordinate.isValid())
            return false;
        *at = convertCoordinate(coordinate);
        return near.contains(*at);
    };
    // Sets and maps by address keep the pass linear; searching the lists for each annotation would
    // grow with the square of their number while the map is dragged.
    std::unordered_set<const Annotation*> present;
    present.reserve(annotations_.size());
    for (const auto& annotation : annotations_)
        present.insert(annotation.get());
    // Views of annotations that went away or out of sight return to the queue.
    std::unordered_map<const Annotation*, AnnotationView*> shown;
    shown.reserve(placed_.size());
    for (auto it = placed_.begin(); it != placed_.end();) {
        QPointF at;
        if (!present.contains(it->annotation.get()) || !shows(it->annotation, &at)) {
            recycle(*it);
            it = placed_.erase(it);
        } else {
            shown.emplace(it->annotation.get(), it->view);
            ++it;
        }
    }
    // A copy: a delegate asked for a view may add or remove annotations.
    const auto annotations = annotations_;
    std::vector<AnnotationView*> colliding;
    std::vector<AnnotationView*> nudging;
    for (const auto& annotation : annotations) {
        QPointF at;
        if (!shows(annotation, &at))
            continue;
        const auto found = shown.find(annotation.get());
        AnnotationView* view = found == shown.end() ? nullptr : found->second;
        if (!view) {
            if (const auto delegate = delegate_.lock())
                view = delegate->viewForAnnotation(this, annotation);
            // A view already showing another annotation cannot show this one too.
            const bool taken =
                view && std::any_of(placed_.begin(), placed_.end(), [&](const Placed& p) { return p.view == view; });
            if (!view || taken) {
                view = dequeueReusableAnnotationView(kPinIdentifier);
                if (!view)
                    view = new PinAnnotationView(kPinIdentifier);
            }
            // The delegate may answer a view it kept itself, still waiting in the queue. Left
            // there, it could be handed out again while it is on show.
            std::erase(reusable_, view);
            view->setAnnotation(annotation);
            if (view->superview() != this)
                addSubview(view);
            // A colliding view is shown or hidden below, once its place is known.
            if (!view->collides())
                view->setHidden(false);
            // Brings back the selected look when a selected annotation scrolls into sight again.
            // It is not told to the delegate, since the selection did not change.
            view->setSelected(annotation == selected_, false);
            placed_.push_back({annotation, view});
            shown.emplace(annotation.get(), view);
        }
        // Set from the coordinate at each pass, which undoes the last nudge, so nudges do not add
        // up while the map moves.
        view->setCenter(at + view->centerOffset());
        const QPointF offset = view->centerOffset();
        // Half the longer side plus the larger offset bounds how far the view lies from its point:
        // for the standard pin 32 / 2 + 16 = 32, less than kAnnotationMargin.
        viewReach_ = std::max(viewReach_,
                              std::max(view->bounds().width(), view->bounds().height()) / 2 +
                                  std::max(std::abs(offset.x()), std::abs(offset.y())));
        if (view->nudges())
            nudging.push_back(view);
        if (view->collides()) {
            colliding.push_back(view);
        } else if (view->givingWay_) {
            // It stopped colliding since it last gave way.
            view->givingWay_ = false;
            view->setHidden(false);
        }
    }
    // Nudging goes before giving way, so overlaps are judged by the frames the views end up with.
    // A view that does both may escape being hidden by being moved.
    nudgeApart(nudging);
    giveWay(colliding);
    placeCallout();
    updateScaleBar();
}

void MapView::nudgeApart(const std::vector<AnnotationView*>& nudging) const
{
    if (nudging.size() < 2)
        return;
    std::vector<QRectF> frames;
    frames.reserve(nudging.size());
    for (const AnnotationView* view : nudging)
        frames.push_back(view->frame());
    // spreadApart() has to answer one frame for each given, in the same order, because the results
    // are matched by index. Only the origin is taken, so the views keep their size.
    const std::vector<QRectF> spread = spreadApart(frames, bounds());
    for (size_t i = 0; i < nudging.size(); ++i)
        nudging[i]->setOrigin(spread[i].topLeft());
}

// Goes through the views in order and hides each one that meets a view already kept. If A overlaps
// B and B overlaps C, but A and C are apart, A and C stay and B goes: a hidden view takes no room.
void MapView::giveWay(std::vector<AnnotationView*>& colliding) const
{
    if (colliding.empty())
        return;
    if (AnnotationView* chosen = selected_ ? viewForAnnotation(selected_) : nullptr) {
        const auto at = std::find(colliding.begin(), colliding.end(), chosen);
        // Moves the selected view to the front and keeps the order of the rest: A, B, C with C
        // selected become C, A, B. It is tested first and so is not hidden.
        if (at != colliding.end())
            std::rotate(colliding.begin(), at, at + 1);
    }
    // Only views in sight take room: one out of sight hides nothing. Few views fit on a screen
    // without overlapping, so each is held against the short list of those kept.
    const QRectF shown = bounds();
    std::vector<QRectF> kept;
    for (AnnotationView* view : colliding) {
        const QRectF frame = view->frame();
        bool blocked = false;
        if (frame.intersects(shown)) {
            blocked = std::any_of(kept.begin(), kept.end(), [&](const QRectF& k) { return k.intersects(frame); });
            if (!blocked)
                kept.push_back(frame);
        }
        // The flag lets placeAnnotations() show the view again should it stop colliding, and tells
        // this hiding from one made elsewhere. setHidden() is called only on a change, to save
        // work while the map moves.
        view->givingWay_ = blocked;
        if (view->isHidden() != blocked)
            view->setHidden(blocked);
    }
}

// What each change of the region needs. Unlike regionChanged() it tells the delegate nothing, so
// drags and pinches can call it at every step and report once at their end.
void MapView::refresh()
{
    placeAnnotations();
    updateTiles();
    setNeedsDisplay();
}

void MapView::regionWillChangeInCode(bool animated)
{
    if (const auto delegate = delegate_.lock())
        delegate->regionWillChange(this, animated);
}

void MapView::regionChanged(bool animated)
{
    // Placed before the delegate is told, so the views it looks up already match the new region.
    refresh();
    if (const auto delegate = delegate_.lock())
        delegate->regionDidChange(this, animated);
}

// A new size keeps centre and zoom level, so more or less ground shows around the same middle;
// only places and the set of tiles change.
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
    // Encoding and writing take place off the main thread, with the image and path captured by
    // value. `done` may be empty; otherwise it runs on the main queue, after success and failure
    // alike.
    dispatch::background([image, path, done = std::move(done)] {
        QSaveFile file(path);
        // The steps stop at the first failure. QSaveFile writes beside the target and replaces it
        // only at commit(), so a failed save leaves an earlier snapshot as it was.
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
        // A file that is missing or cannot be read leaves the image null, and `done` is still
        // called with it.
        if (QFileInfo(path).isFile())
            image.load(path, "PNG");
        if (done)
            dispatch::main([done, image] { done(image); });
    });
}

// ---- Tiles ------------------------------------------------------------------------------------

int MapView::tileZoom() const
{
    // Tiles exist for whole levels, so the nearest is taken and scaled: level 12.4 uses tiles of
    // 12 drawn about 1.32 times as large, 12.5 uses those of 13 at about 0.71.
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
    // Columns are not limited to the world, so a view over the date line gets numbers below 0 or
    // from `count` on. Rows are, since nothing lies north or south of it; ty can then be used as
    // it is.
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
            // The place uses the unwrapped column, the address the wrapped one. With 4 columns, tx
            // = -1 becomes (-1 + 4) % 4 = 3, the easternmost tile drawn left of the first. The
            // added count is needed because % keeps a negative sign.
            square.x = static_cast<int>(((tx % count) + count) % count);
            square.y = static_cast<int>(ty);
            square.rect = QRectF(viewLeft, viewTop, viewRight - viewLeft, viewBottom - viewTop);
            squares.push_back(square);
        }
    }
    return squares;
}

// Fills the template's {z}, {x} and {y}. Without a template the answer is an empty URL, though
// callers test for that case first.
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

// Runs at each step of a pan. It first works out the whole set in sight, then lets go of loads
// outside it, and last asks for what is missing.
void MapView::updateTiles()
{
    TileLoader& loader = TileLoader::shared();
    if (tileUrlTemplate_.isEmpty() || !appeared_) {
        loader.release(tileClient_);
        return;
    }
    QSet<QString> wanted;
    std::vector<QUrl> missing;
    for (const TileSquare& square : visibleTiles()) {
        const QUrl url = tileUrl(square.z, square.x, square.y);
        // Tiles already cached are listed too: the set names everything in sight, not just what
        // has to be loaded.
        wanted.insert(url.toString(QUrl::FullyEncoded));
        // Tiles that failed a short while ago are left out, or each step of a drag would ask for
        // them again.
        if (loader.cached(url).isNull() && !loader.failedLately(url))
            missing.push_back(url);
    }
    loader.keepOnly(tileClient_, wanted);
    for (const QUrl& url : missing) {
        // The answer may come after the map is gone, hence the QPointer. Marking the layer
        // incomplete makes the next paint draw it anew with the tile; setNeedsDisplay() alone
        // would bring back the cached picture.
        loader.request(tileClient_, url, [self = QPointer<MapView>(this)](const QUrl&, const QImage&) {
            if (self) {
                self->tileLayer_.complete = false;
                self->setNeedsDisplay();
            }
        });
    }
}

// Coarser tiles standing in do not count. Without a template the answer is false, and with an
// empty size, where no tile is in sight, it is true.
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
    // Tiles and grid lie on whole points: without antialiasing they are copied, not blended
    // through a path at every frame.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(kGridColour, 1));
    // The cached layer is tried first; when this painter or zoom level does not suit it, the same
    // squares are drawn directly. Everything after that is drawn at each paint and is not part of
    // the layer.
    if (!drawTileLayer(painter, squares))
        drawTiles(painter, squares);
    drawOverlays(painter);
    drawUserLocation(painter);
    drawAnnotationViews(painter);
}

namespace {

// Positions come out of divisions and large products, so a whole number may be off in its last
// digits; an exact comparison would throw the layer away for nothing.
bool isWhole(double value)
{
    return std::abs(value - std::round(value)) < 1e-6;
}

}  // namespace

// Answers false, with nothing drawn, when the layer cannot be used. Otherwise the layer is reused
// as it is, shifted with its new edges filled in, or drawn afresh, and then copied to the painter.
bool MapView::drawTileLayer(QPainter& painter, const std::vector<TileSquare>& squares) const
{
    // Only a painter that scales alike on both axes and moves by whole pixels takes the layer
    // one pixel for one, and only at a whole zoom level: tiles scaled between levels are sampled
    // by where they land, so moved pixels would differ from drawn ones. The layer starts from the
    // map's own opaque ground, so it is copied over what the view painted beneath, not blended.
    const QTransform device = painter.deviceTransform();
    const qreal scale = device.m11();
    const QColor ground = backgroundColor();
    if (tileUrlTemplate_.isEmpty() || zoomLevel_ != tileZoom() || ground.alpha() != 255 || layer().cornerRadius > 0 ||
        painter.opacity() < 1 || device.isRotating() || device.type() > QTransform::TxScale || scale <= 0 ||
        device.m22() != scale || !isWhole(device.dx()) || !isWhole(device.dy()) || !isWhole(bounds().width() * scale) ||
        !isWhole(bounds().height() * scale))
        return false;
    const QSize pixels(static_cast<int>(std::round(bounds().width() * scale)),
                       static_cast<int>(std::round(bounds().height() * scale)));
    if (pixels.isEmpty())
        return false;
    const double perPoint = pointsPerMapPoint();
    // Where map point (0, 0) lies in view points. It sums up the centre in one offset: dragging
    // the map 3 points to the right raises x by 3.
    const QPointF origin(bounds().width() / 2 - center_.x * perPoint, bounds().height() / 2 - center_.y * perPoint);
    TileLayer& cache = tileLayer_;
    // The move since the layer was drawn, in points; the tile edges round alike when it is whole.
    const QPointF moved = origin - cache.origin;
    const QPointF step(std::round(moved.x()), std::round(moved.y()));
    // An incomplete layer is drawn afresh each time, so tiles that arrived get in. The move must
    // be whole in points and in pixels: at a scale of 1.5 a step of 2 points is 3 pixels and can
    // be shifted, a step of 1 is not. A move as large as the layer leaves nothing to keep.
    const bool keeps = cache.complete && cache.image.size() == pixels && cache.ground == ground.rgb() &&
        cache.scale == scale && cache.zoomLevel == zoomLevel_ && cache.urlTemplate == tileUrlTemplate_ &&
        isWhole(moved.x()) && isWhole(moved.y()) && isWhole(step.x() * scale) && isWhole(step.y() * scale) &&
        std::abs(step.x() * scale) < pixels.width() && std::abs(step.y() * scale) < pixels.height();
    if (!keeps) {
        if (cache.image.size() != pixels)
            cache.image = QImage(pixels, QImage::Format_RGB32);
        cache.image.setDevicePixelRatio(scale);
        cache.image.fill(ground);
        QPainter into(&cache.image);
        cache.complete = drawTiles(into, squares);
    } else if (!step.isNull()) {
        // The shift goes into a second image, as one cannot be drawn onto itself. The two trade
        // places afterwards, so a steady pan allocates nothing.
        if (cache.spare.size() != pixels)
            cache.spare = QImage(pixels, QImage::Format_RGB32);
        cache.spare.setDevicePixelRatio(scale);
        QPainter into(&cache.spare);
        // Source mode copies the pixels instead of blending them, and overwrites whatever the
        // spare held from an earlier frame.
        into.setCompositionMode(QPainter::CompositionMode_Source);
        into.drawImage(step, cache.image);
        // The strips the move uncovered, in whole points.
        const QRect shown = bounds().toAlignedRect();
        // For a view of 320 by 480 moved by (3, -2) this is a strip 3 wide on the left and one 2
        // high at the bottom.
        const QRegion uncovered = QRegion(shown) - shown.translated(step.toPoint());
        // The clip is what protects the shifted pixels: the bounding rectangle filled next can
        // span the whole view, and the entering tiles reach beyond the strips.
        into.setClipRegion(uncovered);
        into.fillRect(uncovered.boundingRect(), ground);
        into.setCompositionMode(QPainter::CompositionMode_SourceOver);
        std::vector<TileSquare> entering;
        for (const TileSquare& square : squares) {
            if (uncovered.intersects(square.rect.toAlignedRect()))
                entering.push_back(square);
        }
        // Looking at the entering tiles is enough, because a shift happens only from a complete
        // layer.
        cache.complete = drawTiles(into, entering);
        // The painter has to be finished with the image before the swap, since it would otherwise
        // still be active on it.
        into.end();
        std::swap(cache.image, cache.spare);
    }
    cache.origin = origin;
    cache.zoomLevel = zoomLevel_;
    cache.scale = scale;
    cache.urlTemplate = tileUrlTemplate_;
    cache.ground = ground.rgb();
    painter.drawImage(QPointF(0, 0), cache.image);
    return true;
}

void MapView::drawAnnotationViews(QPainter& painter) const
{
    // The plain annotation views, in the order of the map's subviews (their stacking order):
    // one pass of one painter costs far less than a paint event for each view.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QRectF shown = bounds();
    for (QObject* child : children()) {
        auto* view = qobject_cast<AnnotationView*>(child);
        if (!view)
            continue;
        // Set before the tests for hidden or out of sight, so the flag is right for each
        // annotation view. Qt paints a parent before its children, so the view's own paintEvent()
        // finds the answer of this pass and does not draw twice.
        view->drawnByMap_ = view->paintedByMap();
        if (!view->drawnByMap_ || view->isHidden() || !view->frame().intersects(shown))
            continue;
        // On whole device pixels, where the widget would have drawn it.
        const QPointF at(std::round(view->frame().x() * ratio) / ratio, std::round(view->frame().y() * ratio) / ratio);
        painter.save();
        // As a view's own paint starts: pictures on whole pixels are copied; a view that draws
        // shapes turns antialiasing on itself.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.translate(at);
        // Added to the clip in force, so a view neither draws outside its bounds nor outside the
        // part being painted.
        painter.setClipRect(view->bounds(), Qt::IntersectClip);
        view->drawRect(painter, view->bounds());
        painter.restore();
    }
}

// Answers whether each square had its own tile. A coarser tile in its place still counts as
// missing, which makes drawTileLayer() try again at the next paint.
bool MapView::drawTiles(QPainter& painter, const std::vector<TileSquare>& squares) const
{
    // The grid first: a line on every tile edge, left wherever no tile covers it.
    painter.setPen(QPen(kGridColour, 1));
    for (const TileSquare& square : squares) {
        painter.drawLine(square.rect.topLeft(), square.rect.topRight());
        painter.drawLine(square.rect.topLeft(), square.rect.bottomLeft());
    }
    if (tileUrlTemplate_.isEmpty())
        return false;
    TileLoader& loader = TileLoader::shared();
    bool complete = true;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const TileSquare& square : squares) {
        const QImage tile = loader.cached(tileUrl(square.z, square.x, square.y));
        if (!tile.isNull()) {
            painter.drawImage(square.rect, tile);
            continue;
        }
        complete = false;
        // Meanwhile the part of a coarser tile in memory, when there is one.
        for (int up = 1; up <= 3 && square.z - up >= kMinZoomLevel; ++up) {
            const QImage parent = loader.cached(tileUrl(square.z - up, square.x >> up, square.y >> up));
            if (parent.isNull())
                continue;
            const double part = parent.width() / static_cast<double>(1 << up);
            // The low bits say which part of the coarser tile this is. For x = 13, y = 6 two
            // levels up the tile is (3, 1) and the part (1, 2); with 256 pixels a part is 64, so
            // the source starts at (64, 128).
            const QRectF source((square.x & ((1 << up) - 1)) * part, (square.y & ((1 << up) - 1)) * part, part, part);
            painter.drawImage(square.rect, parent, source);
            break;
        }
    }
    painter.restore();
    return complete;
}

// ---- Touches ----------------------------------------------------------------------------------

AnnotationView* MapView::placedViewAt(const QPointF& point) const
{
    // The annotation view under the finger, if any (its own subviews count as it).
    for (QWidget* hit = childAt(point.toPoint()); hit && hit != this; hit = hit->parentWidget()) {
        auto* view = qobject_cast<AnnotationView*>(hit);
        // Views waiting for reuse are annotation views too, so being in placed_ is what counts.
        if (view && std::any_of(placed_.begin(), placed_.end(), [&](const Placed& p) { return p.view == view; }))
            return view;
    }
    return nullptr;
}

void MapView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    pressed_ = true;
    dragging_ = false;
    wandered_ = false;
    pressAt_ = event->position();
    // The drag is measured from here and from pressAt_, not from move to move, so rounding does
    // not build up and the ground stays under the finger.
    pressCenter_ = center_;
    // What was touched is settled at the press, because views and callout may move before the
    // release.
    pressedView_ = placedViewAt(event->position());
    pressedCallout_ = false;
    for (QWidget* hit = childAt(event->position().toPoint()); hit && hit != this; hit = hit->parentWidget()) {
        if (hit == callout_)
            pressedCallout_ = true;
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
    // Stays set until the next press: a finger that leaves and returns to its start is no tap. It
    // is noted even when scrolling is off.
    if (std::hypot(moved.x(), moved.y()) > kTouchSlop)
        wandered_ = true;
    if (!dragging_ && scrollEnabled_ && wandered_) {
        dragging_ = true;
        // Told before the centre moves, once for each drag.
        gestureStarted();
    }
    if (dragging_) {
        const double scale = pointsPerMapPoint();
        // The centre goes against the finger: 10 points to the right at a scale of 0.5 move it 20
        // map points to the left.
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
    // A drag ends with one regionDidChange, matching the regionWillChange at its start, and is not
    // looked at as a tap.
    if (dragging_) {
        dragging_ = false;
        if (const auto delegate = delegate_.lock())
            delegate->regionDidChange(this, false);
        return;
    }
    AnnotationView* pressed = pressedView_;
    pressedView_ = nullptr;
    // A press that wandered off (a drag of the map that does not pan, or of the page around it,
    // which lets it go far away) is no tap.
    const QPointF moved = event->position() - pressAt_;
    // The release is measured too, since the last stretch may have come without a move event.
    if (wandered_ || std::hypot(moved.x(), moved.y()) > kTouchSlop) {
        pressedCallout_ = false;
        return;
    }
    // A tap on the callout goes to the delegate with the selected view and leaves the selection as
    // it is. If that view has meanwhile gone out of sight, nothing is told.
    if (pressedCallout_) {
        pressedCallout_ = false;
        AnnotationView* view = selected_ ? viewForAnnotation(selected_) : nullptr;
        if (!view)
            return;
        if (const auto delegate = delegate_.lock())
            delegate->calloutTapped(this, view);
        return;
    }
    if (pressed) {
        const std::shared_ptr<Annotation> annotation = pressed->annotation();
        if (annotation && annotation == selected_) {
            // A second tap on the selected view tells the delegate again, as a tap on a pin does.
            if (const auto delegate = delegate_.lock())
                delegate->didSelectAnnotationView(this, pressed);
        } else {
            selectAnnotation(annotation, false);
        }
        return;
    }
    // The delegate may drop the map while it hears of the tap.
    const Coordinate at = convertPoint(event->position());
    QPointer<MapView> self(this);
    if (selected_)
        deselectAnnotation(selected_, false);
    if (!self)
        return;
    if (const auto delegate = delegate_.lock())
        delegate->onClickedMapBlank(this, at);
}

// Qt sends the second press as a double click in place of a press. Without passing it on, pressed_
// would be false at the release and the tap would be lost.
void MapView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A second tap in quick succession is just another tap.
    mousePressEvent(event);
}

void MapView::wheelEvent(QWheelEvent* event)
{
    const double notches = event->angleDelta().y() / 120.0;
    if (!(event->modifiers() & Qt::ControlModifier) || notches == 0 || !zoomEnabled_) {
        // A plain wheel scrolls whatever holds the map.
        event->ignore();
        return;
    }
    event->accept();
    // A notch is half a level, so two notches double the scale; devices that send parts of a notch
    // zoom in smaller steps.
    const double zoom = std::clamp(zoomLevel_ + notches * kZoomPerNotch, kMinZoomLevel, kMaxZoomLevel);
    if (zoom != zoomLevel_) {
        // The map point under the pointer stays under it.
        const QPointF from = event->position() - QPointF(bounds().width() / 2, bounds().height() / 2);
        const double before = pointsPerMapPoint();
        const MapPoint under{center_.x + from.x() / before, center_.y + from.y() / before};
        // The start is told once for a run of wheel events, while the old region still stands.
        // pinching_ then holds until gestureEnded().
        if (!pinching_)
            gestureStarted();
        zoomLevel_ = zoom;
        const double after = pointsPerMapPoint();
        // With the pointer 100 points right of the middle and the scale going from 1 to 2, the
        // centre moves by 100 - 50 = 50 map points towards it. At the top and bottom of the world
        // setCenterPoint() may hold it back.
        setCenterPoint({under.x - from.x() / after, under.y - from.y() / after});
        pinching_ = true;
        refresh();
    }
    // At a zoom limit with no pinch running there is no end to report. During a pinch even an
    // event that changes nothing puts off the end.
    if (!pinching_)
        return;
    // The wheel has no release, so its end is a pause. Of three events in quick succession,
    // numbered 1, 2 and 3, the timers of the first two find a newer number and do nothing; the
    // third ends the pinch.
    const quint64 generation = ++pinchGeneration_;
    dispatch::after(kPinchRestSeconds, [self = QPointer<MapView>(this), generation] {
        if (self && self->pinchGeneration_ == generation)
            self->gestureEnded();
    });
}

void MapView::gestureStarted()
{
    if (const auto delegate = delegate_.lock())
        delegate->regionWillChange(this, false);
}

void MapView::gestureEnded()
{
    // Cleared before the delegate is told, so a wheel event after this starts a new gesture with
    // its own pair of calls.
    pinching_ = false;
    if (const auto delegate = delegate_.lock())
        delegate->regionDidChange(this, false);
}

}  // namespace kit
