#pragma once

#include "House/ProjectRooms/HouseRoomTableViewCell.h"
#include "House/ProjectRooms/HouseRoomVCModel.h"
#include "kit/foundation/Value.h"
#include "kit/ui/ActivityIndicator.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"

#include <QPointer>

#include <memory>

// The rooms of one project as a grid: three rows of toggle buttons choose a unit type (or all
// types), a building and a unit; the table below shows the unit's floors, each room a square
// coloured by whether it is sold. A room opens its room page; two buttons call the sales office
// and the consultant. A type without buildings, or a building without units, empties the rows
// below it, says so, and asks for no floors. What it shows and what a choice asks is
// HouseRoomVCModel's; the screen fills its rows and table from the model and binds taps and replies.
class HouseRoomVC : public kit::ViewController,
                    public kit::TableViewDataSource,
                    public kit::TableViewDelegate,
                    public houseRoomDelegate {
    Q_OBJECT

public:
    static constexpr int kFirstTag = 900;
    static constexpr double kToggleWidth = 82;  // the narrowest toggle
    static constexpr double kToggleHeight = 35;
    static constexpr double kTogglePadding = 10;  // beside a toggle's title, each side
    // A toggle's width: 82, or its title on one line and the padding when that is wider (a unit
    // type's summary "A户型 三室两厅两卫 118.5㎡" would be cut in 82).
    static double toggleWidth(const QString& title);
    static QFont toggleFont();

    HouseRoomVC();

    void setHtype(int value) { model_.setHtype(value); }
    int htype() const { return model_.htype(); }
    void setHouseDic(const kit::Value& value) { model_.setHouseDic(value); }
    kit::Value houseDic() const { return model_.houseDic(); }
    void setPhoneNum(const kit::Value& value) { model_.setPhoneNum(value); }
    kit::Value phoneNum() const { return model_.phoneNum(); }
    void setBid(const QString& value) { model_.setBid(value); }
    QString bid() const { return model_.bid(); }

    void loadView() override;
    void viewDidLoad() override;

    void callPhone(kit::Button* sender);
    void TheCallFloor(kit::Button* sender);
    void houseTypeClick(kit::Button* sender);
    void houseBuildingClick(kit::Button* sender);
    void houseUnitClick(kit::Button* sender);

    void getBuildingDistributionControl(bool status, const kit::Value& result);
    void getBuildingRoomControl(quint64 ticket, bool status, const kit::Value& result);

    void roomDetailWithRoomDic(const kit::Value& floorDic, int roomIndex) override;

    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    // What the grid shows and has chosen, for tests.
    const HouseRoomVCModel& model() const { return model_; }
    // The toggle buttons of a row, in order.
    static std::vector<kit::Button*> toggles(kit::ScrollView* row);

    // Outlets of the layout.
    QPointer<kit::ScrollView> scrollView_houseType;
    QPointer<kit::ScrollView> scrollView_houseNum;
    QPointer<kit::ScrollView> scrollView_houseUnit;
    QPointer<kit::TableView> itemTableView;
    QPointer<kit::View> view_show;
    QPointer<kit::ActivityIndicator> activityIndicator;
    QPointer<kit::Label> label_sale;
    QPointer<kit::Label> label_no_sale;
    QPointer<kit::Button> btn_call_sale_house;
    QPointer<kit::Button> btn_call_floor;
    // Over the table while the choice has no floors to show.
    QPointer<kit::Label> label_empty;

private:
    void requestBuildings();
    void showBuildings();
    void showUnits();
    void showChoice();
    bool requestFloors();
    void showFloors();
    void fillRow(kit::ScrollView* row, const QStringList& titles, int chosen,
                 void (HouseRoomVC::*action)(kit::Button*));
    static void markChosen(kit::ScrollView* row, int index);
    static void call(const QString& number, const QString& noNumberText);

    HouseRoomVCModel model_;
};

// The layout "HouseRoomVC": the three toggle rows, the legend, the floor table and the two call
// buttons, all but the spinner inside `view_show`.
void buildHouseRoomVC(HouseRoomVC* controller);
// Puts a toggle for each title in `row` in place of those it had, side by side, the one at
// `chosen` selected; answers them in order.
std::vector<kit::Button*> fillHouseRoomToggles(kit::ScrollView* row, const QStringList& titles, int chosen);
