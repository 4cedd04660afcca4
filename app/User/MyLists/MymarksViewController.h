#pragma once

#include "User/MyLists/MymarksModel.h"
#include "AppShell/Paging/PagedListTable.h"
#include "AppShell/Widgets/TabStrip.h"
#include "kit/ui/Button.h"
#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"

#include <QPointer>

// The signed-in user's favourites in three tabs: projects, rooms and unit types. Each tab asks
// for its first ten favourites; a row opens the project page, the room page or the unit-type
// page. Favourites are added and removed on those pages; this screen only lists them.
class MymarksViewController : public kit::ViewController,
                              public kit::TableViewDataSource,
                              public kit::TableViewDelegate {
    Q_OBJECT

public:
    static const QString kTitle;  // "我的收藏"
    static const QString kLoadingText;  // "加载中..."
    static const QString kFailureText;  // "加载失败！"
    static constexpr double kRowHeight = 113;

    MymarksViewController();

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void housesAction(kit::Button* sender);
    void homesAction(kit::Button* sender);
    void apartmentAction(kit::Button* sender);
    void headerRereshing();

    // The reply to the page request `ticket` of `tab`.
    void getMyMarks(quint64 ticket, bool status, const kit::Value& result);

    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeaderInSection(kit::TableView& tableView, int section) override;
    double heightForFooterInSection(kit::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    // State, for tests.
    const MymarksModel& model() const { return model_; }
    const kit::Value& marksArr() const { return pager_.rows(); }
    const PagedListTable& pager() const { return pager_; }

    // Outlets of the layout.
    QPointer<kit::TableView> mainTable;
    QPointer<TabStrip> menuView;  // projects, rooms, unit types

private:
    void showTab(MymarksModel::Tab tab);
    void load(const PagedList::Request& request);

    MymarksModel model_;
    // Every tab asks for page 1 only, so the footer stays hidden and a pull-down asks again.
    PagedListTable pager_{MymarksModel::kPageSize};
};

// The layout "MymarksViewController": the tab bar with its three buttons under the navigation
// bar and the table under it.
void buildMymarksViewController(MymarksViewController* controller);
