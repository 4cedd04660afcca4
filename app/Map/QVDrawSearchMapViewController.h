#pragma once

#include "Map/DrawOverlay.h"
#include "Map/MapPathView.h"
#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"
#include "kit/ui/MapView.h"
#include "kit/ui/ViewController.h"

#include <QPainterPath>
#include <QPointer>

#include <memory>
#include <optional>

// Draw-to-search: a map with 24 sample places pinned. The draw button lays a drawing layer over
// the map; the finger's stroke becomes a shape on the map and only the places inside it keep their
// pins. The cancel button takes the shape away and pins every place again. A stroke of fewer than
// three positions leaves no shape and no pins until the next stroke or the cancel button.
class QVDrawSearchMapViewController : public kit::ViewController,
                                      public kit::MapViewDelegate,
                                      public MapPathViewDelegate {
    Q_OBJECT

public:
    static constexpr double kSlideSeconds = 0.5;

    QVDrawSearchMapViewController();
    ~QVDrawSearchMapViewController() override;

    void loadView() override;
    void viewDidLoad() override;

    void drawMapPath(kit::Button* sender);
    void btnClearShapePressed(kit::Button* sender);
    void clearShape();
    void getDataWithRegion(const kit::CoordinateRegion& region);
    void clearEventPoints();
    void mapPathView(MapPathView& layer, const QPainterPath& StopDraw) override;
    std::shared_ptr<kit::OverlayView> viewForOverlay(kit::MapView* mapView,
                                                     const std::shared_ptr<kit::Overlay>& overlay) override;
    void mapPathViewAnimateIn(MapPathView* layer);
    void mapPathViewAnimateOut(MapPathView* layer);

    // Outlets (QVDrawSearchMapViewControllerLayout.cpp).
    kit::MapView* mainMapView = nullptr;
    kit::Button* pathButton = nullptr;
    kit::Button* btnCancelPath = nullptr;

    // State, for tests.
    std::shared_ptr<DrawOverlay> pathOverlay() const { return pathOverlay_; }
    const std::optional<QPainterPath>& pathOverPathRef() const { return pathOverPathRef_; }
    const kit::Value& dataSource() const { return dataSource_; }
    MapPathView* drawingLayer() const { return drawingLayer_.data(); }
    // The coordinates of the pins on the map, in the order they were added.
    std::vector<kit::Coordinate> pins() const;

protected:
    // The bar: a pushed screen's back button; the discovery tab's title.
    virtual void dressBar();
    // Where the views go; the discovery tab's screen places them from its view's frame.
    virtual QRectF mapFrame();
    virtual QPointF drawButtonOrigin();
    virtual QPointF cancelButtonOrigin();
    virtual double slideOutX() const;

private:
    void startDrawing();
    void removeShape();

    std::shared_ptr<DrawOverlay> pathOverlay_;
    std::optional<QPainterPath> pathOverPathRef_;
    kit::Value dataSource_ = kit::Value::array();
    QPointer<MapPathView> drawingLayer_;
};

// The discovery tab's page ("发现", tab item "更多"): draw-to-search with its own bar title.
class FoundViewController : public QVDrawSearchMapViewController {
    Q_OBJECT

public:
    FoundViewController();
    void initCustomNavgationBar();

protected:
    void dressBar() override;
    QRectF mapFrame() override;
    QPointF drawButtonOrigin() override;
    QPointF cancelButtonOrigin() override;
    double slideOutX() const override;
};

// Builds the map and the two buttons (QVDrawSearchMapViewControllerLayout.cpp).
void buildDrawSearchMapViews(QVDrawSearchMapViewController* controller, const QRectF& mapFrame,
                             const QPointF& drawButtonOrigin, const QPointF& cancelButtonOrigin);
