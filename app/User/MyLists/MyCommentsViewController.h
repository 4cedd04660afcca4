#pragma once

#include "User/MyLists/MyCommentsModel.h"
#include "AppShell/Widgets/TabStrip.h"
#include "kit/ui/Button.h"
#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"

#include <QPointer>

// The comments the signed-in user wrote ("我的点评"), in two tabs: on projects and on unit types.
// Each comment is a section of two rows, the project or unit type above the comment; a tap opens
// the project page or the unit-type page. A tab asks for its first ten comments each time it is
// tapped; there is no refresh and no further page.
class MyCommentsViewController : public kit::ViewController,
                                 public kit::TableViewDataSource,
                                 public kit::TableViewDelegate {
    Q_OBJECT

public:
    static const QString kTitle;  // "我的点评"
    static const QString kLoadingText;  // "加载中..."
    static const QString kFailureText;  // "加载失败"
    static constexpr double kUnitTypeRowHeight = 96;  // a commented unit type's row

    MyCommentsViewController();

    void loadView() override;
    void viewDidLoad() override;

    void houseClick(kit::Button* sender);
    void houseTypeClick(kit::Button* sender);
    void loadHttpDatas();
    // The reply to the request `ticket`, which asked for the tab `type`.
    void getMyComentsWithStatus(quint64 ticket, MyCommentsModel::Type type, bool status, const kit::Value& result);

    int numberOfSections(kit::TableView& tableView) override;
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeaderInSection(kit::TableView& tableView, int section) override;
    double heightForFooterInSection(kit::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    // State, for tests.
    const MyCommentsModel& model() const { return model_; }

    // Outlets of the layout.
    QPointer<kit::TableView> mainTable;
    QPointer<TabStrip> heardView;  // the two tabs, projects then unit types

private:
    MyCommentsModel model_;
};

// The layout "MyCommentsViewController": the table under the bar and, as its header, the two tab
// buttons with their underline.
void buildMyCommentsViewController(MyCommentsViewController* controller);
