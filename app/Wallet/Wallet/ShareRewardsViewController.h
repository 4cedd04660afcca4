#pragma once

#include "AppShell/Widgets/TabStrip.h"
#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"

#include <QPointer>

// "分享奖励": the rewards of the buyer's shares in two tabs, received (kind 1) and not yet
// received (kind 2), the first ten of each. A tab asks for its rewards again; the rows of the
// other tab stay until they are replaced, and only the reply to the latest request counts, so a
// slow reply of the tab left never lands in the tab chosen.
class ShareRewardsViewController : public kit::ViewController,
                                   public kit::TableViewDataSource,
                                   public kit::TableViewDelegate {
    Q_OBJECT

public:
    static const QString kTitle;  // "分享奖励"
    static const QString kFailureText;  // "加载失败"
    static constexpr double kTabsHeight = 49;

    ShareRewardsViewController();

    void loadView() override;
    void viewDidLoad() override;

    void receiveBtnPressed();
    void noReceiveBtnPressed();

    int type() const { return type_; }
    const kit::Value& datas() const { return datas_; }
    bool isLoading() const { return loading_; }

    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeaderInSection(kit::TableView& tableView, int section) override;
    kit::View* viewForHeaderInSection(kit::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    // Outlets of the layout.
    QPointer<kit::TableView> mainTable;
    QPointer<kit::View> heardView;
    QPointer<TabStrip> tabStrip;  // received, then not received

private:
    void requestRewards();
    void getBillPrizeShare(quint64 ticket, bool status, const kit::Value& result);
    void choose(int type);

    int type_ = 1;
    kit::Value datas_ = kit::Value::array();
    quint64 ticket_ = 0;
    bool loading_ = false;
};

// The layout "ShareRewardsViewController": the table under the bar, and the tabs with their
// marker as its header.
void buildShareRewardsViewController(ShareRewardsViewController* controller);
