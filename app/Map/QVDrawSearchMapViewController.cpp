/*
 * Runs a map on which a drawn stroke decides which sample places are pinned. The draw button puts
 * a MapPathView over the map; when its stroke ends, mapPathView() keeps the closed path, adds it
 * as an overlay and has the pins rebuilt. dataSource_ and pathOverPathRef_ are the shared state
 * from which getDataWithRegion() chooses pins, so both must be up to date before it is called. The
 * selected state of the draw button tells a first tap from a repeated one. The discovery page
 * reuses all of this and overrides the bar, the positions and the slide distance.
 */
#include "Map/QVDrawSearchMapViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "Map/DrawSearchModel.h"
#include "kit/foundation/Guarded.h"
#include "kit/ui/Animation.h"
#include "kit/ui/Image.h"
#include "kit/ui/Tap.h"
#include "kit/ui/Window.h"

QVDrawSearchMapViewController::QVDrawSearchMapViewController() = default;

QVDrawSearchMapViewController::~QVDrawSearchMapViewController() = default;

void QVDrawSearchMapViewController::loadView()
{
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::mapGround, AppStyle::Page::Stretch::No);
    setView(root);
}

QRectF QVDrawSearchMapViewController::mapFrame()
{
    return view()->bounds();
}

QPointF QVDrawSearchMapViewController::drawButtonOrigin()
{
    return {14, 200};
}

QPointF QVDrawSearchMapViewController::cancelButtonOrigin()
{
    // The navigation bar lies over the top of the screen: the button sits under it.
    return {12, AppStyle::Metric::navigationBarBottom + 22};
}

double QVDrawSearchMapViewController::slideOutX() const
{
    return -320;
}

void QVDrawSearchMapViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    dressBar();
    // The frame and origins come from virtual methods, so a subclass moves the views without
    // repeating this set-up. The outlets used below are null until this call has filled them.
    buildDrawSearchMapViews(this, mapFrame(), drawButtonOrigin(), cancelButtonOrigin());
    mainMapView->setDelegate(this);
    mainMapView->setRegion(DrawSearchModel::initialRegion(), true);
    kit::onTap(pathButton, this, &QVDrawSearchMapViewController::drawMapPath);
    kit::onTap(btnCancelPath, this, &QVDrawSearchMapViewController::btnClearShapePressed);
    pathOverlay_.reset();
    pathOverPathRef_.reset();
    // The places are loaded before the pins are asked for, since getDataWithRegion() adds nothing
    // while dataSource_ is empty.
    dataSource_ = DrawSearchModel::samplePoints();
    getDataWithRegion(DrawSearchModel::initialRegion());
}

void QVDrawSearchMapViewController::dressBar()
{
    AppStyle::dressPushedScreen(this, QString());
}

void QVDrawSearchMapViewController::startDrawing()
{
    // A layer still waiting for its stroke is replaced, so two drawing layers are not stacked over
    // the map. drawingLayer_ is a QPointer and reads as null if the layer has been destroyed
    // elsewhere.
    if (drawingLayer_) {
        drawingLayer_->removeFromSuperview();
        drawingLayer_->deleteLater();
    }
    drawingLayer_ = new MapPathView(view()->bounds(), mainMapView);
    drawingLayer_->setDelegate(this);
    // The old pins go as drawing begins; the places inside the new shape are pinned again when the
    // stroke ends.
    clearEventPoints();
    view()->addSubview(drawingLayer_);
}

void QVDrawSearchMapViewController::drawMapPath(kit::Button*)
{
    // The first tap enters drawing mode and reveals the cancel button. A further tap finds the
    // button selected, so it removes the previous shape and starts over without leaving that mode.
    if (!pathButton->isSelected()) {
        startDrawing();
        pathButton->setSelected(true);
        btnCancelPath->setHidden(false);
        return;
    }
    clearEventPoints();
    removeShape();
    startDrawing();
}

void QVDrawSearchMapViewController::mapPathView(MapPathView& layer, const QPainterPath& StopDraw)
{
    const std::vector<kit::Coordinate>& positions = layer.locationArray();
    // Fewer than three positions enclose no area, so such a stroke sets no path and adds no
    // overlay. The layer is still taken away below.
    if (positions.size() >= 3) {
        // The path is stored before getDataWithRegion() runs, because that method filters the
        // places by it.
        pathOverPathRef_ = StopDraw;
        std::vector<kit::MapPoint> points;
        points.reserve(positions.size());
        for (const kit::Coordinate& position : positions)
            points.push_back(kit::mapPointForCoordinate(position));
        pathOverlay_ = DrawOverlay::customWithPoints(points.data(), static_cast<int>(points.size()));
        mainMapView->addOverlay(pathOverlay_);
        const QRectF box = StopDraw.boundingRect();
        getDataWithRegion(kit::regionForMapRect({{box.x(), box.y()}, {box.width(), box.height()}}));
    }
    // The layer is inside its own touch handling: it goes once that is over.
    layer.removeFromSuperview();
    layer.deleteLater();
    // deleteLater() leaves the object alive for now, so the QPointer would go on pointing at it
    // and is cleared by hand. The comparison keeps a newer layer from being forgotten.
    if (drawingLayer_.data() == &layer)
        drawingLayer_.clear();
}

void QVDrawSearchMapViewController::getDataWithRegion(const kit::CoordinateRegion&)
{
    // The old pins are removed first, so calling this again does not pin a place twice.
    clearEventPoints();
    if (dataSource_.isEmpty())
        return;
    std::vector<std::shared_ptr<kit::Annotation>> pins;
    for (const kit::Coordinate& at : DrawSearchModel::pinned(dataSource_, pathOverPathRef_)) {
        auto pin = std::make_shared<EventPoint>();
        // A float keeps about seven significant digits. Between 64 and 128 degrees neighbouring
        // values lie about 0.0000076 degrees apart, which is under a metre on the ground, so a pin
        // can differ slightly from its source coordinate.
        pin->latitude = static_cast<float>(at.latitude);
        pin->longitude = static_cast<float>(at.longitude);
        pins.push_back(pin);
    }
    mainMapView->addAnnotations(pins);
}

void QVDrawSearchMapViewController::clearEventPoints()
{
    // The pins are gathered first and removed in one call, so the loop does not walk a list that
    // is being changed. Annotations of other types stay on the map.
    std::vector<std::shared_ptr<kit::Annotation>> pins;
    for (const auto& annotation : mainMapView->annotations()) {
        if (std::dynamic_pointer_cast<EventPoint>(annotation))
            pins.push_back(annotation);
    }
    mainMapView->removeAnnotations(pins);
}

std::vector<kit::Coordinate> QVDrawSearchMapViewController::pins() const
{
    std::vector<kit::Coordinate> found;
    for (const auto& annotation : mainMapView->annotations()) {
        if (std::dynamic_pointer_cast<EventPoint>(annotation))
            found.push_back(annotation->coordinate());
    }
    return found;
}

void QVDrawSearchMapViewController::btnClearShapePressed(kit::Button*)
{
    // The shape is cleared before the pins are rebuilt; with the path still set, the places would
    // be filtered by it again.
    clearShape();
    getDataWithRegion(mainMapView->region());
}

void QVDrawSearchMapViewController::removeShape()
{
    // The overlay is taken off the map while pathOverlay_ still names it; after the reset there
    // would be nothing left to pass to removeOverlay().
    if (pathOverlay_)
        mainMapView->removeOverlay(pathOverlay_);
    pathOverlay_.reset();
    pathOverPathRef_.reset();
}

void QVDrawSearchMapViewController::clearShape()
{
    btnCancelPath->setHidden(true);
    pathButton->setSelected(false);
    removeShape();
}

std::shared_ptr<kit::OverlayView> QVDrawSearchMapViewController::viewForOverlay(
    kit::MapView*, const std::shared_ptr<kit::Overlay>& overlay)
{
    auto drawn = std::dynamic_pointer_cast<DrawOverlay>(overlay);
    // Overlays of other types get no view from this screen.
    if (!drawn)
        return nullptr;
    auto shape = std::make_shared<DrawOverlayView>(drawn);
    shape->setStrokeColor(AppStyle::Colour::drawnShape);
    shape->setFillColor(AppStyle::Colour::drawnShapeFill);
    shape->setLineWidth(20);
    shape->setLineJoin(Qt::RoundJoin);
    shape->setLineCap(Qt::RoundCap);
    return shape;
}

void QVDrawSearchMapViewController::mapPathViewAnimateIn(MapPathView* layer)
{
    // The screen adds the layer once it is in, if both are still there.
    kit::animate(
        kSlideSeconds, [this, layer] { layer->setFrame(QRectF(QPointF(0, 0), view()->bounds().size())); },
        kit::guarded(this, kit::guarded(layer, [this, layer](bool) { view()->addSubview(layer); })));
}

void QVDrawSearchMapViewController::mapPathViewAnimateOut(MapPathView* layer)
{
    // The layer slides left to slideOutX() and leaves its parent when the animation ends. It is
    // removed, not deleted, and the guard skips the removal if the layer is already gone.
    kit::animate(
        kSlideSeconds, [this, layer] { layer->setFrame(QRectF(QPointF(slideOutX(), 0), view()->bounds().size())); },
        kit::guarded(layer, [layer](bool) { layer->removeFromSuperview(); }));
}

// The discovery tab's page.

FoundViewController::FoundViewController()
{
    // The tab item is set on construction, so it is there before the page's view is loaded.
    kit::TabBarItem item;
    item.title = QStringLiteral("更多");
    item.image = kit::Image::named(QStringLiteral("home_tab4_n.png"));
    item.selectedImage = kit::Image::named(QStringLiteral("home_tab4_p.png"));
    item.tag = 4;
    setTabBarItem(item);
}

void FoundViewController::dressBar()
{
    initCustomNavgationBar();
}

void FoundViewController::initCustomNavgationBar()
{
    AppStyle::dressTabRoot(this, QStringLiteral("发现"));
}

QRectF FoundViewController::mapFrame()
{
    return view()->frame();
}

QPointF FoundViewController::drawButtonOrigin()
{
    // The offset is added to the view's own frame origin: with a frame starting at (0, 64) the
    // button would go to (14, 264).
    return view()->frame().topLeft() + QPointF(14, 200);
}

QPointF FoundViewController::cancelButtonOrigin()
{
    return view()->frame().topLeft() + QPointF(12, 100);
}

double FoundViewController::slideOutX() const
{
    // One screen width to the left, so a layer no wider than the screen ends wholly outside it.
    return -kit::Window::screenSize().width();
}
