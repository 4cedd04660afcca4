#pragma once

#include "Map/RadarFindHousesViewControllerModel.h"
#include "kit/foundation/Value.h"
#include "kit/services/PositionSource.h"
#include "kit/services/MapSearch.h"
#include "kit/ui/Button.h"
#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"

#include <memory>

class LocationCell;
class ZoneCell;

// The screen "雷达找房", the house-hunting wish form: where (the located place or a district of
// the current city), which unit type and which price band; "radar/add" hands the wish to the
// consultants near that place. Sending needs an account and a located place with its address.
class RadarFindHousesViewController : public kit::ViewController,
                                      public kit::TableViewDataSource,
                                      public kit::TableViewDelegate,
                                      public kit::PositionSourceDelegate {
    Q_OBJECT

public:
    static const QString kSentText;  // "已将您的找房需求发送给位置业顾问"

    RadarFindHousesViewController();
    ~RadarFindHousesViewController() override;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void commit();
    void locationAction();
    void openSearch();
    void initZoneAndPrice(int section, int index);
    void chooseHouseType(kit::Button* sender);

    int numberOfSections(kit::TableView& tableView) override;
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    QString titleForHeaderInSection(kit::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    void locationManagerDidUpdateToLocation(kit::PositionSource& manager, const kit::Location& newLocation,
                                            const kit::Location& oldLocation) override;

    const RadarFindHousesViewControllerModel& model() const { return model_; }
    const kit::Value& zoneArr() const { return zoneArr_; }
    kit::PositionSource* locationManager() const { return locationManager_.get(); }

    // Outlets, filled by the layout (RadarFindHousesViewControllerLayout.cpp).
    kit::TableView* radarTableView = nullptr;
    kit::Button* commitButton = nullptr;
    kit::Button* searchBox = nullptr;

private:
    void startGeoCode(const kit::Location& fix);
    void getRadarFindHouse(bool status, const kit::Value& result);
    void showLocationRow();
    void showZones(const kit::Value& zones);

    RadarFindHousesViewControllerModel model_;
    kit::Value zoneArr_ = kit::Value::array();
    std::shared_ptr<kit::PositionSource> locationManager_;
    std::shared_ptr<kit::MapSearch> geocodesearch_;
    bool sending_ = false;
};
