#pragma once

#include "AppShell/Paging/PagedList.h"
#include "House/HouseListViewControllerModel.h"

#include "AppShell/Stores/ProjectSummary.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TextField.h"
#include "kit/ui/ViewController.h"

#include <QPointer>

#include <memory>

// The recommended projects as short text rows over the screened projects of the city (10 a
// page). A menu bar under the navigation bar leads to the residential list, the house-hunting
// wish form and the map search, and slides up behind the bar while the table is scrolled down.
// The table is first drawn once two replies have arrived.
class HouseListViewController : public kit::ViewController,
                                public kit::TableViewDataSource,
                                public kit::TableViewDelegate,
                                public kit::TextFieldDelegate {
    Q_OBJECT

public:
    static constexpr int kPageSize = HouseListViewControllerModel::kPageSize;
    static const QString kFailureText;  // "请求超时"

    HouseListViewController();

    // Which screened list: 1 new projects, 2 remaining units; others send no screening request.
    int htype() const { return model_.htype(); }
    void setHtype(int value) { model_.setHtype(value); }
    const kit::Value& newsArray() const { return model_.news(); }
    const kit::Value& houseArray() const { return model_.pages().rows(); }
    const PagedList& pages() const { return model_.pages(); }
    int finishBothRequest() const { return model_.repliesCounted(); }

    void loadView() override;
    void viewDidLoad() override;

    void screenHousesAction(kit::Button* sender);
    void radarFindHousesAction(kit::Button* sender);
    void mapFindHousesAction(kit::Button* sender);
    void leftBarBtnAction();
    void skipToHouseDetail(const QString& hid, const ProjectSummary& building);
    void loadDataFromHttp();
    void footerRereshing();
    static bool isBlankString(const kit::Value& value) { return HouseListViewControllerModel::isBlankString(value); }

    bool textFieldShouldBeginEditing(kit::TextField& textField) override;
    // The replies: the recommendations, and the page request `ticket` of the screened list.
    void getNewHouseRecommendsWithStatus(bool status, const kit::Value& result);
    void getGetBuildingScreening(quint64 ticket, bool status, const kit::Value& result);

    int numberOfSections(kit::TableView& tableView) override;
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeaderInSection(kit::TableView& tableView, int section) override;
    double heightForFooterInSection(kit::TableView& tableView, int section) override;
    kit::View* viewForHeaderInSection(kit::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void scrollViewDidScroll(kit::ScrollView& scrollView) override;

    // Outlets of the layout.
    QPointer<kit::TableView> mainTable;
    QPointer<kit::View> menuView;
    QPointer<kit::Label> lin_x;
    QPointer<kit::Label> lin_x2;
    QPointer<kit::Label> lin_y;
    QPointer<kit::Button> screenHousesBtn;
    QPointer<kit::Button> radarFindHousesBtn;
    QPointer<kit::Button> mapFindHousesBtn;

private:
    void replyArrived();
    void applyPicturePolicy(class HouseCell* cell, const ProjectSummary& row);

    HouseListViewControllerModel model_;
    QPointer<kit::TextField> searchField_;
};

// The layout "HouseListViewController": the menu bar with its hairlines, and the table.
void buildHouseListViewController(HouseListViewController* controller);
// A recommendation row: the badge with its text (tag `badgeTag`) and the title (tag `titleTag`).
kit::TableViewCell* makeRecommendationCell(const QString& identifier, int badgeTag, int titleTag);
// The heading over the screened projects.
kit::View* makeHotProjectsHeading(double width);
// Where the menu bar and the table are: under the bar, or with the menu behind the bar while
// the table is scrolled down.
QRectF houseListMenuFrame(bool scrolledAway);
QRectF houseListTableFrame(bool scrolledAway);
