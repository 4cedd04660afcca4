#pragma once

#include "House/ProjectRooms/RoomInfoCell.h"
#include "kit/ui/Button.h"
#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"

#include <QPointer>

// A static room page of five sections (the room, its pictures, where it is, the loan, the
// subscription notes); its buy button leads to the order step.
class RoomDetailViewController : public kit::ViewController,
                                 public kit::TableViewDataSource,
                                 public kit::TableViewDelegate,
                                 public RoomInfoCellDelegate {
    Q_OBJECT

public:
    // The height of the room's picture over the first section.
    static constexpr double kMenuHeight = 208;

    RoomDetailViewController();

    void loadView() override;
    void viewDidLoad() override;
    void buyHouse() override;

    int numberOfSections(kit::TableView& tableView) override;
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeaderInSection(kit::TableView& tableView, int section) override;
    double heightForFooterInSection(kit::TableView& tableView, int section) override;
    kit::View* viewForHeaderInSection(kit::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    QPointer<kit::TableView> mainTable;
    QPointer<kit::View> menuView;
    QPointer<kit::Button> callSaleBtn;
};

// The layout "RoomDetailViewController": the grouped table under the bar and the room's picture,
// kept hidden until the first section's header takes it.
void buildRoomDetailViewController(RoomDetailViewController* controller);
