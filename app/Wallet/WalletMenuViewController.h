#pragma once

#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"

#include <QPointer>

// A menu whose navigation bar hides while it shows (the wallet, the marketing menu): under a red
// header with its own back control and the user's name, three rows of one section each, a
// picture, a title and a disclosure indicator. A menu says what its rows are and where they lead.
class WalletMenuViewController : public kit::ViewController,
                                 public kit::TableViewDataSource,
                                 public kit::TableViewDelegate {
    Q_OBJECT

public:
    static constexpr double kRowHeight = 60;
    static constexpr int kRows = 3;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void leftBarBtnAction(kit::Button* sender);

    // The rows' texts and pictures, a row to a section.
    virtual QString rowTitle(int section) const = 0;
    virtual QString rowPicture(int section) const = 0;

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
    QPointer<kit::Label> userNameLab;
    QPointer<kit::Button> backBtn;

protected:
    // The header above the first row and its height.
    virtual kit::View* menuHeaderView() = 0;
    virtual double menuHeaderHeight() const = 0;
    // Pushes the screen the row of `section` opens.
    virtual void openRow(kit::NavigationController& navigation, int section) = 0;
};
