#pragma once

#include "User/MyLists/MyBrowserHistoryModel.h"
#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"

#include <QPointer>

// The projects the user opened lately, as the device keeps them ("浏览历史"): read once when the
// screen loads, newest first, at most twenty. A row opens the project page again. It needs no
// account and asks the server nothing.
class MyBrowserHistoryViewController : public kit::ViewController,
                                       public kit::TableViewDataSource,
                                       public kit::TableViewDelegate {
    Q_OBJECT

public:
    static const QString kTitle;  // "浏览历史"
    static constexpr double kRowHeight = 113;

    MyBrowserHistoryViewController();
    ~MyBrowserHistoryViewController() override;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeaderInSection(kit::TableView& tableView, int section) override;
    double heightForFooterInSection(kit::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    // State, for tests: the rows once read (`isRead`).
    const MyBrowserHistoryModel& model() const { return model_; }
    bool isRead() const { return read_; }

    // Outlet of the layout.
    QPointer<kit::TableView> mainTable;

private:
    MyBrowserHistoryModel model_;
    bool read_ = false;
};

// The layout "MyBrowserHistoryViewController": the table under the bar.
void buildMyBrowserHistoryViewController(MyBrowserHistoryViewController* controller);
