#pragma once

#include "Map/LIXAnnotation.h"
#include "kit/foundation/Value.h"
#include "kit/ui/Label.h"
#include "kit/ui/MapView.h"
#include "kit/ui/ViewController.h"

#include <QPointer>

// A sample map, "路线地图": a fixed list of 24 points as pins in a fixed region of 成都.
class LineMapViewController : public kit::ViewController, public kit::MapViewDelegate {
    Q_OBJECT

public:
    static const kit::CoordinateRegion kRegion;  // centre 30.655007, 104.089717, span 0.012 each way

    LineMapViewController();

    void loadView() override;
    void viewDidLoad() override;

    // The points, each {latitude, longitude} as texts.
    static kit::Value dataSource();
    // Puts the points with both numbers non-zero on the map (the region is not used).
    void getDataWithRegion(const kit::CoordinateRegion& region);

    kit::AnnotationView* viewForAnnotation(kit::MapView* mapView,
                                           const std::shared_ptr<kit::Annotation>& annotation) override;
    void calloutTapped(kit::MapView* mapView, kit::AnnotationView* view) override;

    kit::Label* lineNmae = nullptr;
    QPointer<kit::MapView> lineMapView;
};

// A sample map that cannot be moved or zoomed, showing the same fixed region, which it can hand
// over as a picture.
class CellMapViewController : public kit::ViewController, public kit::MapViewDelegate {
    Q_OBJECT

public:
    CellMapViewController();

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    QImage snapshotMapView();

    QPointer<kit::MapView> mapView;

private:
    bool isSetMapSpan_ = false;
};
