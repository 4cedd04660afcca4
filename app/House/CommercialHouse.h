#pragma once

#include "House/CommercialHouseModel.h"
#include "House/ProjectListFilters.h"
#include "AppShell/Stores/ProjectSummary.h"
#include "House/QVPickerViewController.h"
#include "AppShell/Paging/PagedListTable.h"
#include "AppShell/Widgets/TabStrip.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TextField.h"
#include "kit/ui/ViewController.h"

#include <QPointer>

#include <memory>
#include <optional>

// The commercial projects of the current city in two tabs, offices and shops, 10 a page through
// the delegate-style screening request. Three filter buttons open the filter panel; its choices
// come back as notifications (while this list sent the last screening request) and reload the
// list from page 1. A tapped row opens the project page and goes into the browsing history when
// the history does not hold it yet.
class CommercialHouse : public kit::ViewController,
                        public kit::TableViewDataSource,
                        public kit::TableViewDelegate,
                        public kit::TextFieldDelegate,
                        public QVPickerDelegate {
    Q_OBJECT

public:
    static const QString kLoadingTitle;  // "努力加载中..."
    static const QString kFailureText;  // "请求超时"
    static constexpr int kPageSize = 10;

    CommercialHouse();
    ~CommercialHouse() override;

    // The opener's kind: kept, not read (the list opens on the offices tab).
    int htype() const { return htype_; }
    void setHtype(int value) { htype_ = value; }
    const kit::Value& houseArray() const { return pager_.rows(); }
    void setHouseArray(const kit::Value& value) { pager_.list().setRows(value); }

    void loadView() override;
    void viewDidLoad() override;

    void officebuildingsBtnTouch(kit::Button* sender);
    void shopsBtnTouch(kit::Button* sender);
    void RegionBtn(kit::Button* sender);
    void priceBtn_(kit::Button* sender);
    void featuresBtn_(kit::Button* sender);
    void leftBarBtnAction(kit::Button* sender);
    void touchRemoveQVCityPicker() override;

    void headerRereshing();
    void footerRereshing();
    void loadDataFromHttp(const PagedList::Request& request);
    // The reply to the page request `ticket`.
    void getGetBuildingScreening(quint64 ticket, bool status, const kit::Value& result);

    bool textFieldShouldBeginEditing(kit::TextField& textField) override;
    static bool isBlankString(const kit::Value& value);

    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForFooterInSection(kit::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    // State, for the screen's tests.
    QString htypes() const { return htypes_; }
    int featureType() const { return filters_.featureType(); }
    int pageIndex() const { return pager_.page(); }
    const PagedListTable& pager() const { return pager_; }
    std::optional<QString> areakey() const { return filters_.areakey(); }
    std::optional<QString> pricekey() const { return filters_.pricekey(); }
    std::optional<QString> featurekey() const { return filters_.featurekey(); }
    QVPickerViewController* qvPickerViewCtrl() const { return filters_.panel(); }
    kit::TextField* searchField() const { return searchField_; }

    // Outlets of the layout.
    QPointer<kit::TableView> mainTable;
    QPointer<TabStrip> businessView;  // offices, then shops
    QPointer<kit::Button> regionBtn;
    QPointer<kit::Button> priceBtn;
    QPointer<kit::Button> featuresBtn;
    QPointer<kit::Label> regionlabel;
    QPointer<kit::Label> pricelanel;
    QPointer<kit::Label> featureslabel;
    QPointer<kit::ImageView> addressSelectImg;
    QPointer<kit::ImageView> priceSelectImg;
    QPointer<kit::ImageView> featureSelectImg;

private:
    void buildNavigationBar();
    void switchTab(CommercialHouseModel::Tab tab);

    QString htypes_ = QStringLiteral("3");
    PagedListTable pager_{kPageSize};
    int htype_ = 0;
    ProjectListFilters filters_;
    QPointer<kit::TextField> searchField_;
};

// The layout "CommercialHouse": the office and shop tabs, the filter buttons and the table.
void buildCommercialHouse(CommercialHouse* controller);
