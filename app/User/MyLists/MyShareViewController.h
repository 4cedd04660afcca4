#pragma once

#include "Wallet/Shares/PrizeShareCell.h"
#include "AppShell/Paging/PagedListTable.h"
#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"
#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"

#include <QPointer>

// The projects the signed-in user shared for a prize ("我的分享"): picture, name, prize and how
// often each share was viewed, five at a time. A pull-down asks for the first page again and a
// pull-up for the page after the last that arrived; a page that fails is asked for again.
class MyShareViewController : public kit::ViewController,
                              public kit::TableViewDataSource,
                              public kit::TableViewDelegate,
                              public PrizeShareCellDelegate {
    Q_OBJECT

public:
    static const QString kTitle;  // "我的分享"
    static const QString kRewardsTitle;  // "我的奖励"
    static const QString kLoadingText;  // "加载中..."
    static const QString kFailureText;  // "加载失败！"
    static constexpr int kPageSize = 5;
    static constexpr double kRowHeight = 113;

    MyShareViewController();

    void loadView() override;
    void viewDidLoad() override;

    void headerRereshing();
    void footerRereshing();
    void rightButtonPressed(kit::Button* sender);
    // The reply to the page request `ticket`.
    void getMyshare(quint64 ticket, bool status, const kit::Value& result);

    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeaderInSection(kit::TableView& tableView, int section) override;
    double heightForFooterInSection(kit::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    // The rows' share buttons are hidden, so nothing reaches here.
    void prizeShareCellShare(PrizeShareCell*, kit::Button*) override {}

    // State, for tests.
    const kit::Value& shareData() const { return pager_.rows(); }
    int pageindex() const { return pager_.page(); }
    const PagedListTable& pager() const { return pager_; }

    // Outlets of the layout.
    QPointer<kit::TableView> mainTable;
    QPointer<kit::Button> rewardsBtn;  // the bar's "我的奖励"

private:
    void load(const PagedList::Request& request);

    PagedListTable pager_{kPageSize};
    // The session code and password hash as stored when the screen loaded.
    kit::Value usercode_;
    kit::Value pwd_;
};

// The layout "MyShareViewController": the table under the bar and the bar's rewards button.
void buildMyShareViewController(MyShareViewController* controller);
