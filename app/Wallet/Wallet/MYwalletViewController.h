#pragma once

#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"

#include <QPointer>

// The wallet menu: under a red header with the user's name, three rows open the bill, the share
// rewards and the pay account and security settings. The navigation bar hides while it shows;
// the header has its own back control.
class MYwalletViewController : public kit::ViewController,
                               public kit::TableViewDataSource,
                               public kit::TableViewDelegate {
    Q_OBJECT

public:
    static constexpr double kHeaderHeight = 220;
    static constexpr double kRowHeight = 60;

    MYwalletViewController();

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void leftBarBtnAction(kit::Button* sender);

    // The rows: their texts and pictures.
    static QString rowTitle(int section);
    static QString rowPicture(int section);

    int numberOfSections(kit::TableView& tableView) override;
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeaderInSection(kit::TableView& tableView, int section) override;
    double heightForFooterInSection(kit::TableView& tableView, int section) override;
    kit::View* viewForHeaderInSection(kit::TableView& tableView, int section) override;
    bool headerSticksInSection(kit::TableView&, int) override { return false; }
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    // Outlets of the layout.
    QPointer<kit::TableView> mainTable;
    QPointer<kit::View> heardView;
    QPointer<kit::Label> userNameLab;
    QPointer<kit::Button> backBtn;
};

// The layout "MYwalletViewController": the table over the whole screen and its header (the back
// control, the title and the name).
void buildMYwalletViewController(MYwalletViewController* controller);
