#pragma once

#include "Assistant/Threads/MyHuntAdviserModel.h"
#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"
#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"

#include <QPointer>

// "我的楼盘分析师": the buyer's analyst as the server reports it (picture, name, signature,
// explanation), a row to delegate a search and one to manage the followed projects (how many of
// the allowed number are used), and two buttons: ask the analyst online, call the analyst. The
// adviser fetched last time shows at once; a failed fetch keeps what shows.
class MyHuntAdviserTVC : public kit::ViewController, public kit::TableViewDataSource, public kit::TableViewDelegate {
    Q_OBJECT

public:
    static const QString kTitle;  // "我的楼盘分析师"
    static const QString kFailureText;  // "网络出错"

    MyHuntAdviserTVC();

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Fetches the adviser again (a push about the adviser).
    void refreshAdviser();
    void getMyHuntHouseAdviserResult(bool status, const kit::Value& result);

    void consultBtnTouched(kit::Button* sender);
    void callBtnTouched(kit::Button* sender);

    const MyHuntAdviserModel& model() const { return model_; }

    int numberOfSections(kit::TableView& tableView) override;
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeaderInSection(kit::TableView& tableView, int section) override;
    double heightForFooterInSection(kit::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    // Outlets of the layout.
    QPointer<kit::TableView> tableView;
    QPointer<kit::Button> consultButton;
    QPointer<kit::Button> callButton;

private:
    void requestAdviser();

    MyHuntAdviserModel model_;
};

// The layout "MyHuntAdviserTVC": the table, and the two buttons over its bottom.
void buildMyHuntAdviserTVC(MyHuntAdviserTVC* controller);
