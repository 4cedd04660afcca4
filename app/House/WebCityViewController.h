#pragma once

#include "House/WebCityViewControllerModel.h"
#include "kit/services/Geocoder.h"
#include "kit/services/PositionSource.h"
#include "kit/ui/Button.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TextField.h"
#include "kit/ui/ViewController.h"

#include <QPointer>
#include <QStringList>

#include <memory>
#include <vector>

// Told of the city the user chose on the city page.
class chooseWebCityDelegate {
public:
    virtual ~chooseWebCityDelegate() = default;
    virtual void chooseWebCityWithCityname(const QString& /*cityname*/, const QString& /*websitecode*/) {}
};

// The page "选择城市": the city where the device is, the hot cities and every city with a site,
// by letter with an index, and a search over the names. A choice becomes the current region:
// its region id is bound, its districts and business circles are fetched into the city
// database and the opener is told.
class WebCityViewController : public kit::ViewController,
                              public kit::TableViewDataSource,
                              public kit::TableViewDelegate,
                              public kit::TextFieldDelegate,
                              public kit::PositionSourceDelegate {
    Q_OBJECT

public:
    static inline const QString& kLocating = WebCityViewControllerModel::kLocating;
    static inline const QString& kGeocodeFailed = WebCityViewControllerModel::kGeocodeFailed;
    static inline const QString& kLocationOff = WebCityViewControllerModel::kLocationOff;

    WebCityViewController();

    // Not retained.
    void setDelegate(const std::weak_ptr<chooseWebCityDelegate>& delegate) { delegate_ = delegate; }

    void loadView() override;
    void viewDidLoad() override;

    // Locates again (the locate button).
    void positioning(kit::Control* sender);
    // A search result was tapped.
    void selectedQryView(kit::Button* sender);

    // True once the city lists have been read from the city database (the table fills then).
    bool hasLoadedCities() const { return model_.hasLoadedCities(); }
    const std::vector<Websitemanagement>& cityArr() const { return model_.cityArr(); }
    const std::vector<Websitemanagement>& hotcityArr() const { return model_.hotcityArr(); }
    const QStringList& letterArr() const { return model_.letterArr(); }
    QString positioningText() const { return model_.positioningText(); }
    // The located-city row's text as shown (the failure text replaces it while location is off).
    QString locatedRowText() const { return model_.locatedRowText(); }
    kit::ScrollView* qryView() const { return qryView_; }
    kit::TextField* searchField() const { return searchBox; }
    kit::Button* locateButton() const { return locateButton_; }
    std::shared_ptr<kit::PositionSource> locationService() const { return locService_; }
    // True while the district or business-circle request of a choice, or the writing of its
    // reply, is under way.
    bool isBinding() const { return pendingBinding_ > 0 || pendingWrites_ > 0; }

    // kit::PositionSourceDelegate
    void locationManagerDidUpdateToLocation(kit::PositionSource& manager, const kit::Location& newLocation,
                                            const kit::Location& oldLocation) override;
    void locationManagerDidFailWithError(kit::PositionSource& manager, const QString& error) override;

    // The replies to the districts and business circles of the chosen city.
    void getGetRegion(bool status, const kit::Value& result);
    void getBusinessListWithStatus(bool status, const kit::Value& result);

    // kit::TextFieldDelegate
    bool shouldChangeCharactersInRange(kit::TextField& textField, kit::TextRange range,
                                       const QString& replacementString) override;
    bool textFieldShouldReturn(kit::TextField& textField) override;

    // The city table.
    int numberOfSections(kit::TableView& tableView) override;
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    QStringList sectionIndexTitles(kit::TableView& tableView) override;
    int sectionForSectionIndexTitle(kit::TableView& tableView, const QString& title, int index) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeaderInSection(kit::TableView& tableView, int section) override;
    double heightForFooterInSection(kit::TableView& tableView, int section) override;
    kit::View* viewForHeaderInSection(kit::TableView& tableView, int section) override;
    bool headerSticksInSection(kit::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void scrollViewWillBeginDragging(kit::ScrollView& scrollView) override;

    // Outlets of the layout.
    QPointer<kit::TableView> mainTable;
    QPointer<kit::TextField> searchBox;

private:
    void loadDataFromDB();
    void startLocating();
    kit::TableViewCell* locatedCityCell();
    // Stores the name as the region and binds it; the page then closes.
    void choose(const QString& name);
    void bindRegionID();
    void initReionData();
    void initBusinessCircleData();
    // Replaces the districts (or the circles) with a reply's rows on the city database's worker.
    void storeInBackground(bool circles, std::vector<Websitemanagement> rows);
    void close();

    WebCityViewControllerModel model_;
    QPointer<kit::ScrollView> qryView_;
    QPointer<kit::Button> locateButton_;
    std::shared_ptr<kit::PositionSource> locService_;
    std::shared_ptr<kit::Geocoder> geocoder_;
    std::weak_ptr<chooseWebCityDelegate> delegate_;
    int pendingBinding_ = 0;
    int pendingWrites_ = 0;
};

// The layout "WebCityViewController": the search box over the city table; fills the outlets.
void buildWebCityViewController(WebCityViewController* controller);
