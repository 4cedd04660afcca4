#pragma once

#include "View.h"

#include <QImage>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <vector>

namespace kit {

// A point on the earth in degrees (WGS-84 as the seeded city's geometry uses it).
struct Coordinate {
    double latitude = 0;
    double longitude = 0;
    bool isValid() const;
};

struct CoordinateSpan {
    double latitudeDelta = 0;
    double longitudeDelta = 0;
};

struct CoordinateRegion {
    Coordinate center;
    CoordinateSpan span;
};

// A point of the flat Web Mercator world, measured in pixels at the deepest zoom level: the
// whole world is MapView::kWorldSize wide and high, x grows east and y grows south.
struct MapPoint {
    double x = 0;
    double y = 0;
};

// Something placed on the map. The map keeps annotations by shared pointer, so the caller may
// keep its own.
class Annotation {
public:
    virtual ~Annotation() = default;
    virtual Coordinate coordinate() const = 0;
    virtual QString title() const { return {}; }
    virtual QString subtitle() const { return {}; }
};

class PointAnnotation : public Annotation {
public:
    Coordinate coordinate() const override { return coordinate_; }
    void setCoordinate(const Coordinate& coordinate) { coordinate_ = coordinate; }
    QString title() const override { return title_; }
    void setTitle(const QString& title) { title_ = title; }
    QString subtitle() const override { return subtitle_; }
    void setSubtitle(const QString& subtitle) { subtitle_ = subtitle; }

private:
    Coordinate coordinate_;
    QString title_;
    QString subtitle_;
};

// The view that shows one annotation. Its centre sits on the annotation's point, moved by
// centerOffset. Views are reused by identifier: a view scrolled out or removed goes back to
// the map's queue and comes out of dequeueReusableAnnotationView for another annotation.
class AnnotationView : public View {
    Q_OBJECT

public:
    explicit AnnotationView(const QString& reuseIdentifier = QString());
    QString reuseIdentifier() const { return reuseIdentifier_; }
    std::shared_ptr<Annotation> annotation() const { return annotation_; }
    void setAnnotation(std::shared_ptr<Annotation> annotation) { annotation_ = std::move(annotation); }
    QPointF centerOffset() const { return centerOffset_; }
    void setCenterOffset(const QPointF& offset) { centerOffset_ = offset; }
    // Called before the view is handed out again.
    virtual void prepareForReuse() {}

private:
    QString reuseIdentifier_;
    std::shared_ptr<Annotation> annotation_;
    QPointF centerOffset_;
};

// The map component's standard pin: a red drop with its point at the coordinate.
class PinAnnotationView : public AnnotationView {
    Q_OBJECT

public:
    explicit PinAnnotationView(const QString& reuseIdentifier = QString());
    void drawRect(QPainter& painter, const QRectF& rect) override;
};

class MapView;

// What a map tells its delegate and asks of it. Every method has a default.
class MapViewDelegate {
public:
    virtual ~MapViewDelegate() = default;
    // The view for an annotation; nullptr gives the standard pin.
    virtual AnnotationView* viewForAnnotation(MapView* mapView, const std::shared_ptr<Annotation>& annotation);
    virtual void regionDidChange(MapView* mapView, bool animated);
    virtual void didSelectAnnotationView(MapView* mapView, AnnotationView* view);
    // A tap on the map where there is no annotation.
    virtual void onClickedMapBlank(MapView* mapView, const Coordinate& coordinate);
};

// The map widget: Web Mercator map drawn from 256-pixel tiles at whole zoom levels 3 to 19,
// with a centre, a zoom level (fractional levels scale the nearest tiles), annotations and the
// coordinate <-> point conversions. Without a tile source it draws a plain grid, and a tile
// that is missing, failing or slow leaves the grid in its square until it arrives. Tiles come
// through the process's TileLoader; tiles that leave the view are no longer waited for.
//
// Touches, as a finger's: a drag pans the map, Ctrl + wheel pinches (zooms around the pointer),
// a tap on an annotation view selects it and a tap elsewhere tells onClickedMapBlank. The
// delegate hears regionDidChange once when a gesture ends (and after each change made in code).
// Coordinates that are not valid (NaN, out of range) are ignored: a centre or region is not
// taken, an annotation there gets no view, and a conversion answers NaN.
class MapView : public View {
    Q_OBJECT

public:
    static constexpr double kMinZoomLevel = 3;
    static constexpr double kMaxZoomLevel = 19;
    static constexpr double kTileSize = 256;
    static constexpr double kWorldSize = kTileSize * (1 << 19);

    enum class MapType { Standard, Satellite };

    explicit MapView(const QRectF& frame = QRectF());
    ~MapView() override;

    MapViewDelegate* delegate() const { return delegate_; }
    void setDelegate(MapViewDelegate* delegate) { delegate_ = delegate; }
    MapType mapType() const { return mapType_; }
    void setMapType(MapType type) { mapType_ = type; }

    // The tile address with "{z}", "{x}" and "{y}" in it; the empty text draws the grid. New
    // maps take the default, which the application sets once from its server address.
    QString tileUrlTemplate() const { return tileUrlTemplate_; }
    void setTileUrlTemplate(const QString& urlTemplate);
    static void setDefaultTileUrlTemplate(const QString& urlTemplate);
    static QString defaultTileUrlTemplate();

    Coordinate centerCoordinate() const;
    void setCenterCoordinate(const Coordinate& center, bool animated = false);
    double zoomLevel() const { return zoomLevel_; }
    void setZoomLevel(double level);
    // The region shown now, and showing a region: the centre moves there and the zoom becomes
    // the deepest at which the whole span fits (clamped to the zoom levels).
    CoordinateRegion region() const;
    void setRegion(const CoordinateRegion& wanted, bool animated = false);
    CoordinateRegion regionThatFits(const CoordinateRegion& wanted) const;

    static MapPoint mapPointForCoordinate(const Coordinate& coordinate);
    static Coordinate coordinateForMapPoint(const MapPoint& point);
    // A coordinate as a point in `view` (the map itself when null), and back.
    QPointF convertCoordinate(const Coordinate& coordinate, const View* toView = nullptr) const;
    Coordinate convertPoint(const QPointF& point, const View* fromView = nullptr) const;

    void addAnnotation(const std::shared_ptr<Annotation>& annotation);
    void removeAnnotation(const std::shared_ptr<Annotation>& annotation);
    void removeAnnotations();
    const std::vector<std::shared_ptr<Annotation>>& annotations() const { return annotations_; }
    // The view shown for an annotation, or nullptr while it has none.
    AnnotationView* viewForAnnotation(const std::shared_ptr<Annotation>& annotation) const;
    AnnotationView* dequeueReusableAnnotationView(const QString& reuseIdentifier);

    // The map as it shows now (tiles, grid and annotation views), at the screen's scale.
    QImage snapshot();
    // A snapshot kept as a PNG file: written atomically (its folder made when missing) and read
    // back, each on a worker thread; `done` runs on the main thread with whether it was written,
    // or with the picture (a null image when there is no readable file).
    static void saveSnapshot(const QImage& image, const QString& path, std::function<void(bool ok)> done = {});
    static void loadSnapshot(const QString& path, std::function<void(const QImage& image)> done);
    // Whether every tile square in view shows its tile (none left as grid).
    bool tilesLoaded() const;

    void drawRect(QPainter& painter, const QRectF& rect) override;

protected:
    void layoutSubviews() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Placed {
        std::shared_ptr<Annotation> annotation;
        AnnotationView* view = nullptr;
    };

    // The map point at the top-left corner of the view and the scale of one view point.
    double pointsPerMapPoint() const;
    void placeAnnotations();
    void recycle(const Placed& placed);
    void regionChanged(bool animated);
    // Follows a move of the centre or zoom: annotations, tiles, drawing.
    void refresh();
    // The whole zoom level whose tiles are drawn, and the tiles in view at it.
    int tileZoom() const;
    struct TileSquare {
        int z = 0;
        int x = 0;  // wrapped into the world
        int y = 0;
        QRectF rect;  // in the view
    };
    std::vector<TileSquare> visibleTiles() const;
    QUrl tileUrl(int z, int x, int y) const;
    // Asks for the tiles in view and lets go of the others.
    void updateTiles();
    void setCenterPoint(const MapPoint& point);
    void gestureEnded();

    MapViewDelegate* delegate_ = nullptr;
    MapType mapType_ = MapType::Standard;
    QString tileUrlTemplate_;
    MapPoint center_;
    double zoomLevel_ = 12;
    std::vector<std::shared_ptr<Annotation>> annotations_;
    std::vector<Placed> placed_;
    std::vector<AnnotationView*> reusable_;
    quint64 tileClient_ = 0;

    // The touch under way.
    bool pressed_ = false;
    bool dragging_ = false;
    QPointF pressAt_;
    MapPoint pressCenter_;
    AnnotationView* pressedView_ = nullptr;
    // Wheel pinches: one gesture until the wheel rests.
    quint64 pinchGeneration_ = 0;
    bool pinching_ = false;
};

}  // namespace kit
