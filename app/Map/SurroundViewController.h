#pragma once

#include "Map/CustomPointAnnotation.h"
#include "Map/SurroundViewControllerModel.h"
#include "kit/foundation/Value.h"
#include "kit/services/MapSearch.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/MapView.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"

#include <QPointer>

#include <memory>
#include <vector>

// The screen "%@位置及周边": one project on the map with the places of one category around it
// (transport, hospitals, schools, banks, restaurants, supermarkets, parks, entertainment), as pins
// and as a list under the map (markers are CustomPointAnnotations: `tag` -1 the project, 1 a
// place). The bar at the bottom marks a category; the marked category is searched on every
// appearance and on every tap, and each answer replaces the places shown.
class SurroundViewController : public kit::ViewController,
                               public kit::MapViewDelegate,
                               public kit::TableViewDataSource,
                               public kit::TableViewDelegate {
    Q_OBJECT

public:
    static constexpr double kBarHeight = 49;
    static constexpr double kButtonWidth = 50;
    static constexpr double kListHeight = 132;
    static constexpr double kRowHeight = 44;
    static constexpr double kZoomLevel = 17;

    SurroundViewController();
    ~SurroundViewController() override;

    // The caller sets the project's name as the screen's title; the bar shows "%@位置及周边".
    QString projectName() const { return projectName_; }
    void setX(double value) { x_ = value; }
    double x() const { return x_; }
    void setY(double value) { y_ = value; }
    double y() const { return y_; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void settingsClick(kit::Button* sender);

    kit::AnnotationView* viewForAnnotation(kit::MapView* mapView,
                                           const std::shared_ptr<kit::Annotation>& annotation) override;

    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    const SurroundViewControllerModel& model() const { return model_; }
    // The place markers now on the map, in the answer's order.
    const std::vector<std::shared_ptr<CustomPointAnnotation>>& placeMarkers() const { return placeMarkers_; }
    std::shared_ptr<CustomPointAnnotation> projectMarker() const { return projectMarker_; }

    // Outlets, filled by the layout (SurroundViewControllerLayout.cpp).
    QPointer<kit::MapView> mapView;  // the map may go with the window before the screen
    kit::ScrollView* scrollView = nullptr;
    kit::Label* selectLabel = nullptr;
    kit::TableView* placeTable = nullptr;
    kit::Label* emptyLabel = nullptr;
    std::vector<kit::Button*> categoryButtons;

private:
    void search();
    void showPlaces(const kit::NearbySearchResult& result, int errorCode);
    void markSelected();

    QString projectName_;
    double x_ = 0;
    double y_ = 0;
    SurroundViewControllerModel model_;
    std::shared_ptr<kit::MapSearch> poiSearch_;
    std::shared_ptr<CustomPointAnnotation> projectMarker_;
    std::vector<std::shared_ptr<CustomPointAnnotation>> placeMarkers_;
};
