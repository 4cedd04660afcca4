#pragma once

#include "kit/services/MapGeometry.h"
#include "MapOverlay.h"
#include "View.h"
#include "WeakDelegate.h"

#include <QImage>
#include <QString>
#include <QUrl>

#include <QMarginsF>

#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace kit {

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
//
// A view with an image draws it (and takes its size); a selected view that canShowCallout
// gets the map's callout above it with its annotation's title and subtitle.
class AnnotationView : public View {
    Q_OBJECT

public:
    explicit AnnotationView(const QString& reuseIdentifier = QString());
    QString reuseIdentifier() const { return reuseIdentifier_; }
    std::shared_ptr<Annotation> annotation() const { return annotation_; }
    void setAnnotation(std::shared_ptr<Annotation> annotation) { annotation_ = std::move(annotation); }
    QPointF centerOffset() const { return centerOffset_; }
    void setCenterOffset(const QPointF& offset) { centerOffset_ = offset; }
    // The picture drawn for the annotation; its size in points becomes the view's size.
    QImage image() const { return image_; }
    void setImage(const QImage& image);
    bool canShowCallout() const { return canShowCallout_; }
    void setCanShowCallout(bool shows) { canShowCallout_ = shows; }
    bool isDraggable() const { return draggable_; }
    void setDraggable(bool draggable) { draggable_ = draggable; }
    // Whether the view gives way where it overlaps another view that collides, as a map's labels
    // do: of two such views whose frames overlap in sight, the selected one, else the one whose
    // annotation was added to the map first, stays, and the other is hidden (and takes no touch)
    // until a pan or zoom gives it room. Off by default; a view that does not collide is never
    // hidden for it and hides none.
    bool collides() const { return collides_; }
    void setCollides(bool collides) { collides_ = collides; }
    // Whether the view moves aside where it would overlap another view that nudges, as a map sets
    // its place names where they stand close: the one whose annotation was added first keeps its
    // place, and each later one takes the nearest place beside those where it covers none, inside
    // the map when it can (spreadApart). Every such view stays shown. Off by default.
    bool nudges() const { return nudges_; }
    void setNudges(bool nudges) { nudges_ = nudges; }
    // Whether the map hides the view now, giving way to another.
    bool isGivingWay() const { return givingWay_; }
    bool isSelected() const { return selected_; }
    // Called by the map as the view is selected or deselected.
    virtual void setSelected(bool selected, bool animated);
    // Called before the view is handed out again.
    virtual void prepareForReuse() {}
    void drawRect(QPainter& painter, const QRectF& rect) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    friend class MapView;
    // Whether the map paints this view in its own pass (a plain view: no subviews, no ground, no
    // border, fully opaque), so that the widget itself paints nothing. Its touches stay its own.
    bool paintedByMap() const;
    bool drawnByMap_ = false;
    QString reuseIdentifier_;
    std::shared_ptr<Annotation> annotation_;
    QPointF centerOffset_;
    QImage image_;
    bool canShowCallout_ = false;
    bool draggable_ = false;
    bool collides_ = false;
    bool nudges_ = false;
    bool givingWay_ = false;
    bool selected_ = false;
};

// The map component's standard pin: a drop with its point at the coordinate, or the image
// when one is set.
class PinAnnotationView : public AnnotationView {
    Q_OBJECT

public:
    enum class PinColor { Red, Green, Purple };
    explicit PinAnnotationView(const QString& reuseIdentifier = QString());
    PinColor pinColor() const { return pinColor_; }
    void setPinColor(PinColor colour);
    // Whether the pin drops in as it appears. Kept for the screens that ask; the map places pins
    // at once.
    bool animatesDrop() const { return animatesDrop_; }
    void setAnimatesDrop(bool drops) { animatesDrop_ = drops; }
    void drawRect(QPainter& painter, const QRectF& rect) override;

private:
    PinColor pinColor_ = PinColor::Red;
    bool animatesDrop_ = false;
};

// The bubble above a selected annotation view: its annotation's title and subtitle. A tap on it
// reaches the delegate's calloutTapped.
class CalloutView : public View {
    Q_OBJECT

public:
    CalloutView();
    void show(const QString& title, const QString& subtitle);
    QString title() const { return title_; }
    QString subtitle() const { return subtitle_; }
    void drawRect(QPainter& painter, const QRectF& rect) override;
    static constexpr double kArrowHeight = 8;

private:
    QString title_;
    QString subtitle_;
};

// The map's scale: a round distance, a line as long as that distance on the map, on a pale plate
// that keeps both readable over whatever lies beneath. The map keeps it above its annotation views
// and takes no touch on it.
class ScaleBarView : public View {
    Q_OBJECT

public:
    ScaleBarView();
    // The distance's text and the line's length in points, at `origin` (the line's left end).
    void show(const QString& text, double length, const QPointF& origin);
    QString text() const { return text_; }
    double length() const { return length_; }
    void drawRect(QPainter& painter, const QRectF& rect) override;

private:
    QString text_;
    double length_ = 0;
};

class MapView;

// What a map tells its delegate and asks of it. Every method has a default.
class MapViewDelegate {
public:
    virtual ~MapViewDelegate() = default;
    // The view for an annotation; nullptr gives the standard pin.
    virtual AnnotationView* viewForAnnotation(MapView* mapView, const std::shared_ptr<Annotation>& annotation);
    // The view that draws an overlay, asked once when the overlay is added; nullptr leaves the
    // overlay undrawn.
    virtual std::shared_ptr<OverlayView> viewForOverlay(MapView* mapView, const std::shared_ptr<Overlay>& overlay);
    // Before the region changes (a change made in code, or a finger starting to pan or pinch).
    virtual void regionWillChange(MapView* mapView, bool animated);
    // After it changed: once when a gesture ends, and after each change made in code.
    virtual void regionDidChange(MapView* mapView, bool animated);
    virtual void didSelectAnnotationView(MapView* mapView, AnnotationView* view);
    virtual void didDeselectAnnotationView(MapView* mapView, AnnotationView* view);
    // A tap on the callout of a selected annotation view.
    virtual void calloutTapped(MapView* mapView, AnnotationView* view);
    // A tap on the map where there is no annotation.
    virtual void onClickedMapBlank(MapView* mapView, const Coordinate& coordinate);
    // The user-location layer took a new position.
    virtual void didUpdateUserLocation(MapView* mapView, const Coordinate& coordinate);
};

// The map widget: Web Mercator map drawn from 256-pixel tiles at whole zoom levels 3 to 19,
// with a centre, a zoom level (fractional levels scale the nearest tiles), annotations and the
// coordinate <-> point conversions. Without a tile source it draws a plain grid, and a tile
// that is missing, failing or slow leaves the grid in its square until it arrives. Tiles come
// through the process's TileLoader; tiles that leave the view are no longer waited for.
//
// Layers, bottom up: tiles, overlays (through their OverlayViews), the user's location, the
// annotation views, the callout of the selected one.
//
// Touches, as a finger's: a drag pans the map (and is no tap, even on a map that does not pan),
// Ctrl + wheel pinches (zooms around the pointer), a tap on an annotation view selects it (and shows its callout), a
// tap on the callout tells calloutTapped, and a tap elsewhere deselects and tells onClickedMapBlank. The delegate hears
// regionWillChange as a gesture starts and regionDidChange once when it ends (and both around
// each change made in code). Changes "animated" take effect at once.
// Coordinates that are not valid (NaN, out of range) are ignored: a centre or region is not
// taken, an annotation there gets no view, and a conversion answers NaN.
class MapView : public View {
    Q_OBJECT

public:
    static constexpr double kMinZoomLevel = 3;
    static constexpr double kMaxZoomLevel = 19;
    static constexpr double kTileSize = 256;
    static constexpr double kWorldSize = kMapWorldSize;

    enum class MapType { Standard, Satellite };
    enum class UserTrackingMode { None, Follow };

    explicit MapView(const QRectF& frame = QRectF());
    ~MapView() override;

    // Held weakly (see WeakDelegate): a delegate that has gone is not called.
    MapViewDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(WeakDelegate<MapViewDelegate> delegate) { delegate_ = std::move(delegate); }
    MapType mapType() const { return mapType_; }
    void setMapType(MapType type) { mapType_ = type; }

    // The tile address with "{z}", "{x}" and "{y}" in it; the empty text draws the grid. New
    // maps take the default, which the application sets once from its server address.
    QString tileUrlTemplate() const { return tileUrlTemplate_; }
    void setTileUrlTemplate(const QString& urlTemplate);
    static void setDefaultTileUrlTemplate(const QString& urlTemplate);

    Coordinate centerCoordinate() const;
    void setCenterCoordinate(const Coordinate& center, bool animated = false);
    double zoomLevel() const { return zoomLevel_; }
    void setZoomLevel(double level);
    // The region shown now, and showing a region: the centre moves there and the zoom becomes
    // the deepest at which the whole span fits (clamped to the zoom levels).
    CoordinateRegion region() const;
    void setRegion(const CoordinateRegion& wanted, bool animated = false);
    CoordinateRegion regionThatFits(const CoordinateRegion& wanted) const;
    // The map points in view now, and showing a rectangle of them whole (its centre in the
    // middle, at the deepest whole zoom that fits it inside the edge padding).
    MapRect visibleMapRect() const;
    void setVisibleMapRect(const MapRect& rect, const QMarginsF& edgePadding = {}, bool animated = false);
    // Zooms and centres so that every one of the annotations shows with its view.
    void showAnnotations(const std::vector<std::shared_ptr<Annotation>>& annotations, bool animated = false);

    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool enabled) { scrollEnabled_ = enabled; }
    bool isZoomEnabled() const { return zoomEnabled_; }
    void setZoomEnabled(bool enabled) { zoomEnabled_ = enabled; }
    // The scale bar at the bottom left, drawn over the annotation views: a pin never hides it.
    bool showsScaleBar() const { return showsScaleBar_; }
    void setShowsScaleBar(bool shows);
    // The scale bar while it shows, or nullptr.
    ScaleBarView* scaleBarView() const;

    // The screen holding the map comes into view or goes: tiles are asked for only while shown.
    void viewWillAppear();
    void viewWillDisappear();

    static MapPoint mapPointForCoordinate(const Coordinate& coordinate);
    static Coordinate coordinateForMapPoint(const MapPoint& point);
    // A coordinate as a point in `view` (the map itself when null), and back.
    QPointF convertCoordinate(const Coordinate& coordinate, const View* toView = nullptr) const;
    Coordinate convertPoint(const QPointF& point, const View* fromView = nullptr) const;
    // A map point as a point of the map view, and back.
    QPointF convertMapPoint(const MapPoint& point) const;
    MapPoint mapPointForViewPoint(const QPointF& point) const;
    // View points per map point at the current zoom.
    double pointsPerMapPoint() const;

    void addAnnotation(const std::shared_ptr<Annotation>& annotation);
    void addAnnotations(const std::vector<std::shared_ptr<Annotation>>& annotations);
    void removeAnnotation(const std::shared_ptr<Annotation>& annotation);
    void removeAnnotations(const std::vector<std::shared_ptr<Annotation>>& annotations);
    void removeAnnotations();
    const std::vector<std::shared_ptr<Annotation>>& annotations() const { return annotations_; }
    // The view shown for an annotation, or nullptr while it has none.
    AnnotationView* viewForAnnotation(const std::shared_ptr<Annotation>& annotation) const;
    AnnotationView* dequeueReusableAnnotationView(const QString& reuseIdentifier);

    // Selection: one annotation at a time. Selecting tells didSelectAnnotationView and shows the
    // callout when its view canShowCallout; an annotation that leaves the map is deselected.
    void selectAnnotation(const std::shared_ptr<Annotation>& annotation, bool animated = false);
    void deselectAnnotation(const std::shared_ptr<Annotation>& annotation, bool animated = false);
    std::vector<std::shared_ptr<Annotation>> selectedAnnotations() const;
    // The callout shown now, or nullptr.
    CalloutView* calloutView() const;

    // Overlays, drawn in the order added.
    void addOverlay(const std::shared_ptr<Overlay>& overlay);
    void removeOverlay(const std::shared_ptr<Overlay>& overlay);
    void removeOverlays();
    const std::vector<std::shared_ptr<Overlay>>& overlays() const { return overlays_; }
    // The view drawing an overlay, or nullptr when the delegate gave none.
    std::shared_ptr<OverlayView> viewForOverlay(const std::shared_ptr<Overlay>& overlay) const;

    // The user-location layer: a blue dot with its accuracy circle at the position handed over
    // by updateLocationData while showsUserLocation is on. Following moves the map's centre to
    // each new position. It is no annotation: removing annotations leaves it.
    bool showsUserLocation() const { return showsUserLocation_; }
    void setShowsUserLocation(bool shows);
    UserTrackingMode userTrackingMode() const { return trackingMode_; }
    void setUserTrackingMode(UserTrackingMode mode);
    void updateLocationData(const Coordinate& coordinate, double horizontalAccuracy = 0);
    bool showsAccuracyCircle() const { return showsAccuracyCircle_; }
    void setShowsAccuracyCircle(bool shows);
    // The last position handed over (invalid before the first).
    Coordinate userLocation() const { return userLocation_; }
    bool isUserLocationVisible() const;

    // The map as it shows now (tiles, grid, overlays and annotation views), at the screen's scale.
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

    void placeAnnotations();
    // Hides the colliding views (in the order their annotations were added) that overlap one
    // kept before them in sight, the selected view kept first, and shows the others.
    void giveWay(std::vector<AnnotationView*>& colliding) const;
    // Moves the nudging views, each centred on its point so far, apart (AnnotationView::nudges).
    void nudgeApart(const std::vector<AnnotationView*>& nudging) const;
    void placeCallout();
    void recycle(const Placed& placed);
    void regionWillChangeInCode(bool animated);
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
    void gestureStarted();
    void gestureEnded();
    // Draws the grid and the tiles of `squares`; answers whether every square showed its own tile.
    bool drawTiles(QPainter& painter, const std::vector<TileSquare>& squares) const;
    // Draws the grid and tiles through tileLayer_, moving what it holds while the map pans at one
    // zoom; answers false, having drawn nothing, where the layer cannot land pixel for pixel.
    bool drawTileLayer(QPainter& painter, const std::vector<TileSquare>& squares) const;
    void drawOverlays(QPainter& painter) const;
    void drawUserLocation(QPainter& painter) const;
    void drawAnnotationViews(QPainter& painter) const;
    // Sets the scale bar to the zoom and latitude shown now, above every other subview.
    void updateScaleBar();
    AnnotationView* placedViewAt(const QPointF& point) const;

    WeakDelegate<MapViewDelegate> delegate_;
    MapType mapType_ = MapType::Standard;
    QString tileUrlTemplate_;
    MapPoint center_;
    double zoomLevel_ = 12;
    std::vector<std::shared_ptr<Annotation>> annotations_;
    std::vector<Placed> placed_;
    std::vector<AnnotationView*> reusable_;
    // How far the largest view placed so far reaches from its point, in points.
    double viewReach_ = 0;
    std::shared_ptr<Annotation> selected_;
    CalloutView* callout_ = nullptr;
    ScaleBarView* scaleBar_ = nullptr;
    std::vector<std::shared_ptr<Overlay>> overlays_;
    std::vector<std::shared_ptr<OverlayView>> overlayViews_;  // beside overlays_, null where none
    quint64 tileClient_ = 0;
    // The grid and tiles as last drawn, at the painter's pixels. While the map pans at a whole zoom
    // level it is moved by whole points and only the strips the move uncovers are drawn; a new zoom,
    // size, scale, ground or address, an arriving tile, or a layer that lacked a tile draws it all again.
    struct TileLayer {
        QImage image;
        QImage spare;  // the next frame's pixels, swapped with image
        QString urlTemplate;
        double zoomLevel = 0;
        qreal scale = 0;
        QRgb ground = 0;
        QPointF origin;  // where map point (0, 0) lay in the view, in points
        bool complete = false;
    };
    mutable TileLayer tileLayer_;
    bool appeared_ = true;
    bool scrollEnabled_ = true;
    bool zoomEnabled_ = true;
    bool showsScaleBar_ = false;
    bool showsUserLocation_ = false;
    bool showsAccuracyCircle_ = true;
    UserTrackingMode trackingMode_ = UserTrackingMode::None;
    Coordinate userLocation_{std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()};
    double userAccuracy_ = 0;

    // The touch under way.
    bool pressed_ = false;
    bool dragging_ = false;
    bool wandered_ = false;  // moved further than kTouchSlop from pressAt_
    QPointF pressAt_;
    MapPoint pressCenter_;
    AnnotationView* pressedView_ = nullptr;
    bool pressedCallout_ = false;
    // Wheel pinches: one gesture until the wheel rests.
    quint64 pinchGeneration_ = 0;
    bool pinching_ = false;
};

}  // namespace kit
