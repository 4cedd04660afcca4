#pragma once

#include "Map/CustomPointAnnotation.h"
#include "Map/LocationManager.h"
#include "Map/MapFindHouseModel.h"
#include "kit/foundation/Value.h"
#include "kit/services/PositionSource.h"
#include "kit/ui/Button.h"
#include "kit/ui/MapView.h"
#include "kit/ui/ViewController.h"

#include <map>
#include <memory>

// The screen "地图找房": the projects of the city on a full-screen map. It asks the server once
// for the city's projects by district, centres on the city (or the device), and shows markers by
// zoom: one bubble for the city, a bubble per district with its count, a price tag per project,
// and closest a tag with the name and price. A tap on a bubble zooms in a band; a tap on a tag
// opens the project page. The nearby button centres on the device with a 500 m circle and tags
// every project inside it; the search field opens the keyword search.
class MapFindHouseViewController : public kit::ViewController,
                                   public kit::MapViewDelegate,
                                   public ::LocationManagerDelegate,
                                   public kit::PositionSourceDelegate {
    Q_OBJECT

public:
    static constexpr double kDistrictDelaySeconds = 0.5;
    static constexpr double kInitialZoom = 13;
    static const QString kLoadingText;  // "数据加载中"
    static const QString kSearchPlaceholder;  // "请输入楼盘关键字查找"
    static const QString kDefaultCity;  // "成都市"

    MapFindHouseViewController();
    ~MapFindHouseViewController() override;

    void setIsNew(int value);
    int isNew() const { return isNew_; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // Actions.
    void back(kit::Button* sender);
    void search(kit::Button* sender);
    void nearBy(kit::Button* sender);

    // The shared location manager: the city's centre or the device's position.
    void locationManager_updateWithLatitude_andLongitude(LocationManager& manager, float latitude,
                                                         float longitude) override;
    // The screen's own location service: the nearby fix.
    void locationManagerDidUpdateToLocation(kit::PositionSource& manager, const kit::Location& newLocation,
                                            const kit::Location& oldLocation) override;
    void locationManagerDidFailWithError(kit::PositionSource& manager, const QString& error) override;

    void getMapFinderWithStatus(bool status, const kit::Value& result);

    // The map.
    kit::AnnotationView* viewForAnnotation(kit::MapView* mapView,
                                           const std::shared_ptr<kit::Annotation>& annotation) override;
    std::shared_ptr<kit::OverlayView> viewForOverlay(kit::MapView* mapView,
                                                     const std::shared_ptr<kit::Overlay>& overlay) override;
    void didSelectAnnotationView(kit::MapView* mapView, kit::AnnotationView* view) override;
    void regionDidChange(kit::MapView* mapView, bool animated) override;

    void addAnnotation(const kit::Coordinate& coordinate, const QString& title, const QString& subTitle,
                       const kit::Value& object, int pinType);
    void removeAllAnnotation();
    void addOverlayView(const kit::Coordinate& coordinate);
    void removeOverlayView();
    // A view drawn into a picture of its own size, transparent where it draws nothing.
    static QImage convertToImage(kit::View* view);
    void updateAnnotationWithMapView(kit::MapView* mapView);

    // Outlets (MapFindHouseViewControllerLayout.cpp).
    kit::MapView* mapView = nullptr;
    kit::Button* nearByBtn = nullptr;
    kit::View* searchTitleView = nullptr;
    kit::Button* searchButton = nullptr;

    // State, for tests.
    const MapFindHouseModel& model() const { return model_; }
    int currentPinType() const { return currentPinType_; }
    kit::Coordinate currentPoint() const { return {currentLatitude_, currentLongitude_}; }
    std::shared_ptr<CustomPointAnnotation> currentAnnotation() const { return currentAnnotation_; }
    std::shared_ptr<kit::PositionSource> ownLocationService() const { return locationService_; }
    bool requestFinished() const { return requestFinished_; }
    // The markers of the screen now on the map.
    std::vector<std::shared_ptr<CustomPointAnnotation>> markers() const;

private:
    void requestMap();
    // Whether a coordinate, as a point of the map view, lies inside the map view's frame.
    bool onScreen(const kit::Coordinate& coordinate) const;
    void addMarker(const MapFindHouseModel::Marker& marker);
    void addDistrictsOnScreen();
    kit::View* markerLook(int pinType, const QString& title, const QString& subtitle) const;
    QImage markerImage(int pinType, const QString& title, const QString& subtitle);

    int isNew_ = 0;
    MapFindHouseModel model_;
    std::shared_ptr<LocationManager> lm_;
    std::shared_ptr<kit::PositionSource> locationService_;
    bool isLocate_ = false;
    int currentPinType_ = 0;
    float currentLatitude_ = 0;
    float currentLongitude_ = 0;
    std::shared_ptr<CustomPointAnnotation> currentAnnotation_;
    std::shared_ptr<kit::CircleOverlay> nearbyCircle_;
    bool appearedBefore_ = false;
    bool requestFinished_ = false;
    // The markers' pictures by kind and texts.
    static constexpr std::size_t kMarkerImagesKept = 400;
    std::map<QString, QImage> markerImages_;
};

// Builds the screen's views: the map filling it, the nearby button and the search field of its
// bar (MapFindHouseViewControllerLayout.cpp).
void buildMapFindHouseViewController(MapFindHouseViewController* controller);
// The temporary views the markers are drawn from, by kind: the round bubble of a city or district,
// the price tag, the name-and-price tag.
kit::View* makeMapBubbleLook(const QString& title, const QString& subtitle);
kit::View* makeMapPriceTagLook(const QString& title);
// The name tag's room between its edges and its texts, and the widest it grows for a long name.
inline constexpr double kMapNameTagPadding = 10;
inline constexpr double kMapNameTagMost = 220;
inline constexpr double kMapNameTagMostWide = 280;
kit::View* makeMapNameTagLook(const QString& title, const QString& subtitle);
