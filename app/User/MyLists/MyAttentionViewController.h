#pragma once

#include "User/MyLists/RecomHouseCell.h"
#include "User/MyLists/MyAttentionModel.h"
#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"

#include <QPointer>

// The projects the signed-in user follows ("我的关注"), under a header with the most a user may
// follow and how many are followed now. Loaded once. A row opens the project page; its own button
// unfollows the project, and the row then leaves this list.
class MyAttentionViewController : public kit::ViewController,
                                  public kit::TableViewDataSource,
                                  public kit::TableViewDelegate,
                                  public RecomHouseHost {
    Q_OBJECT

public:
    static const QString kTitle;  // "我的关注"
    static const QString kLoadingTitle;  // "努力加载中..."
    static const QString kFailureText;  // "加载失败！"
    static constexpr double kHeaderHeight = 30;

    MyAttentionViewController();

    void loadView() override;
    void viewDidLoad() override;

    void loadHousesDatas();
    void getMyAttentionBuildHouseListResult(bool status, const kit::Value& result);
    // What a row does after the user unfollowed its project: the first item of `hid` goes.
    void removeFollowed(const QString& hid);
    // A row's unfollow was accepted: that project leaves the list (the list is shown again).
    void recomHouseFollowChanged(const kit::Value& project, bool following) override;

    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeaderInSection(kit::TableView& tableView, int section) override;
    double heightForFooterInSection(kit::TableView& tableView, int section) override;
    kit::View* viewForHeaderInSection(kit::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    // State, for tests.
    const MyAttentionModel& model() const { return model_; }
    const kit::Value& itemArr() const { return model_.itemArr(); }
    bool isAnswered() const { return answered_; }

    // Outlet of the layout.
    QPointer<kit::TableView> itemTableView;

private:
    MyAttentionModel model_;
    bool answered_ = false;
};

// The layout "MyAttentionViewController": the table under the bar.
void buildMyAttentionViewController(MyAttentionViewController* controller);
// The header over the rows: a grey strip of `width` with the text in muted 14.
kit::View* makeMyAttentionHeader(double width, const QString& text);
