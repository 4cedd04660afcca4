#pragma once

#include "Assistant/Cells/MessageCells.h"
#include "User/MyLists/RecomHouseCell.h"
#include "Assistant/Keeper/BuyHouseAddView.h"
#include "Assistant/Keeper/BuyHouseKeeperVCModel.h"
#include "Assistant/Keeper/KeeperHeadViews.h"
#include "User/Account/LoginViewController.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/Button.h"
#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"

#include <QPointer>

// The housekeeper tab, "买房管家": the feed the server builds for the user (red packets, the
// hunt delegation, the buying assistant, the viewing bus and the house test, each under a header
// with its unread count), or, signed out, the sign-in prompt, the red-packet activity, the
// delegation prompt, the recommended projects and the viewing bus. The signed-in feed is shown
// from the reply cache first, then fetched; it is fetched again on a pull-down and on the first
// appearance after a notice marked it stale.
//
// It is the one screen that hears "SEARCH_HOUSE_MESSAGE_NOTIFICATION": a notice marks the feed
// stale, a pushed message the user opened leads to its screen on this tab's stack, and the counts,
// the tab's dot and the push badge are redrawn. The feed's cells report their taps as router
// events, which it turns into screens.
class BuyHouseKeeperVC : public kit::ViewController,
                         public kit::TableViewDataSource,
                         public kit::TableViewDelegate,
                         public SearchHouseDelegationHeadViewDelegate,
                         public BuyHouseAddViewDelegate,
                         public loginViewDelegate,
                         public RecomHouseHost {
    Q_OBJECT

public:
    static inline const QString kLoadingText = QStringLiteral("加载中...");

    BuyHouseKeeperVC();

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The feed.
    void requestDataFromService();
    void updateDataFromService() { requestDataFromService(); }
    void loadLocalData();
    void getSearchHouseUnreadMessageResult(quint64 ticket, bool status, const kit::Value& result);

    // Notices and pushed messages.
    void updateNoticationMessage(const kit::Notification& notification);
    void gotoNewDetail(const kit::Value& payload);

    // Taps.
    void routerEventWithName(const QString& name, const kit::Value& userInfo) override;
    void changeDataSourceWithChildModel(const kit::Value& child);
    // A project row of the shown report followed or unfollowed: the feed keeps its new flag.
    void recomHouseFollowChanged(const kit::Value& project, bool following) override;
    void addSearchHouse(kit::Button* button) override;
    void skipSearchHouse(SearchHouseDelegationHeadView* header) override;
    void BuyHouseAddViewSearchHouseDelegation() override;
    void SkipFreeCar() override;
    void buyHouseAddViewDismissed(kit::Button* sendBtn) override;
    void myHuntAdviser();
    void finishLoginAndBack() override;

    // The table.
    int numberOfSections(kit::TableView& tableView) override;
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    kit::View* viewForHeaderInSection(kit::TableView& tableView, int section) override;
    double heightForHeaderInSection(kit::TableView& tableView, int section) override;
    double heightForFooterInSection(kit::TableView& tableView, int section) override;

    // State, for tests.
    const BuyHouseKeeperVCModel& model() const { return model_; }
    bool isNeedRequest() const { return isNeedRequest_; }
    const QString& tempUrl() const { return tempUrl_; }

    // Outlets of the layout.
    QPointer<kit::TableView> itemTableView;
    QPointer<kit::View> viewMyHuntAdviser;
    QPointer<kit::Button> btn_myHuntAdviser;

private:
    void reloadTable();
    MessageCells::Place assistantPlace() const;
    void route(const kit::Value& payload);
    void open(const QString& className);
    void openProject(const kit::Value& project);
    // The page of a red-packet block's activity; the feed redraws once the user has won one.
    void openRedPacket(const kit::Value& activity);
    kit::View* redPacketHeader(double width);
    QStringList stackClassNames() const;

    BuyHouseKeeperVCModel model_;
    bool isNeedRequest_ = false;
    QString tempUrl_;
    quint64 ticket_ = 0;  // the newest feed request; an older one's reply is dropped
    quint64 shownVersion_ = 0;  // replies taken; a cached feed read after one is not shown
};

// The layout "BuyHouseKeeperVC": the bar with the title, the feed table and the adviser button
// in front of it.
void buildBuyHouseKeeperVC(BuyHouseKeeperVC* controller);
