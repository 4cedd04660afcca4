#pragma once

#include "House/ProjectListFilters.h"
#include "AppShell/Stores/ProjectSummary.h"
#include "House/QVPickerViewController.h"
#include "AppShell/Style/CustomBarButtonItem.h"
#include "AppShell/Paging/PagedListTable.h"
#include "kit/foundation/Error.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TextField.h"
#include "kit/ui/ViewController.h"

#include <QPointer>

#include <optional>

// The residential projects of the current city, new ones or those with remaining units, page by
// page (10 a page) through the block-based request layer. Three filter tabs open the filter
// panel; its choices come back as notifications and reload the list from its first page. The
// search box opens the search page, the map button the map search, and a tapped row the project
// page after recording the project as the newest entry of the browsing history.
class ScreenHouesViewController : public kit::ViewController,
                                  public kit::TableViewDataSource,
                                  public kit::TableViewDelegate,
                                  public kit::TextFieldDelegate,
                                  public QVPickerDelegate {
    Q_OBJECT

public:
    static const QString kLoadingTitle;  // "努力加载中..."
    static constexpr int kPageSize = 10;

    ScreenHouesViewController();
    ~ScreenHouesViewController() override;

    // 1 new projects, 2 projects with remaining units.
    int ispoop() const { return ispoop_; }
    void setIspoop(int value) { ispoop_ = value; }

    void loadView() override;
    void viewDidLoad() override;

    // The filter tabs.
    void addressChooseAction(kit::Button* sender);
    void priceChooseAction(kit::Button* sender);
    void featureChooseAction(kit::Button* sender);
    void touchRemoveQVCityPicker() override;

    // Pull-down, load-more and the page request.
    void headerRereshing();
    void footerRereshing();
    void initTestData(const PagedList::Request& request);

    void mapAction();
    bool textFieldShouldBeginEditing(kit::TextField& textField) override;

    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeaderInSection(kit::TableView& tableView, int section) override;
    double heightForFooterInSection(kit::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    // State, for the screen's tests.
    const kit::Value& houseArrays() const { return pager_.rows(); }
    int pageindex() const { return pager_.page(); }
    const PagedListTable& pager() const { return pager_; }
    bool isLoading() const { return pager_.isLoading(); }
    std::optional<QString> areakey() const { return filters_.areakey(); }
    std::optional<QString> pricekey() const { return filters_.pricekey(); }
    std::optional<QString> featurekey() const { return filters_.featurekey(); }
    // A reload of page 1 (pull-down or filter) is under way.
    bool loadHead() const
    {
        return pager_.list().pending() && pager_.list().pending()->load == PagedList::Load::Refresh;
    }
    QVPickerViewController* qvPickerViewCtrl() const { return filters_.panel(); }
    kit::TextField* searchField() const { return searchField_; }
    kit::Button* mapButton() const;

    // Outlets of the layout.
    QPointer<kit::TableView> mainTable;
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
    void requestFinished(quint64 ticket, const kit::Value& reply, const std::optional<kit::Error>& error);

    int ispoop_ = 0;
    PagedListTable pager_{kPageSize};
    ProjectListFilters filters_;
    QPointer<kit::TextField> searchField_;
    std::shared_ptr<CustomBarButtonItem> mapItem_;
};

// The layout "ScreenHouesViewController": the three filter tabs under the bar and the table.
void buildScreenHouesViewController(ScreenHouesViewController* controller);
