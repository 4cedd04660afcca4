#pragma once

#include "User/MyLists/RecomHouseCell.h"
#include "Assistant/Delegation/DelegationListModel.h"
#include "AppShell/Paging/PagedListTable.h"
#include "Wallet/RedPacket/RedPacketDetailVC.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"

#include <QPointer>

#include <memory>

// Told nothing by the list; kept for the openers that hand themselves over.
class searchHouseDelegate {
public:
    virtual ~searchHouseDelegate() = default;
};

// "找房委托": the messages of the buyer's house-hunting delegation, five to a page, newest first,
// from the first page of last time until the server answers. A sent report's rows open the report
// page and its projects; the adviser button (while the buyer has an analyst) the adviser page; the
// consult bar the question thread, or the assistant thread while the buyer has no analyst. A first
// page that arrives zeroes the delegation's unread count and tells the housekeeper tab. The banner of a
// running red-packet activity opens its page, and coming back from it reads page 1 again. A project
// followed or unfollowed in a sent report is written into the list's messages, so that every report
// that recommends it shows the new state when its row is next filled. News of the delegation (a
// delegation push opened, a delegation message counted as unread) has the list read page 1 again,
// at once while it shows, else when it shows next: a list left in another tab's stack catches up.
//
// Where the list was opened from: another screen (its back returns there) or the delegation form
// that just sent a delegation (its back goes to the root of the stack).
enum class DelegationListFrom : int { Screen = 0, DelegationForm = 1 };

class SearchHouseDelegationVC : public kit::ViewController,
                                public kit::TableViewDataSource,
                                public kit::TableViewDelegate,
                                public RecomHouseHost,
                                public RedPacketDetailDelegate,
                                public RedPacketDetailBackListener {
    Q_OBJECT

public:
    static const QString kTitle;  // "找房委托"
    static const QString kFailureText;  // "网络出错"
    static constexpr int kPageSize = 5;

    SearchHouseDelegationVC();

    void setFromFlag(DelegationListFrom from) { fromFlag_ = from; }
    DelegationListFrom fromFlag() const { return fromFlag_; }
    // Not retained.
    void setDelegate(const std::weak_ptr<searchHouseDelegate>& delegate) { delegate_ = delegate; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Loads the first page again, as a pull-down does (a delegation push, the red-packet page).
    void notificationRefreshList() override;
    void getHuntHouseDelegateListResult(quint64 ticket, bool status, const kit::Value& result);
    void routerEventWithName(const QString& name, const kit::Value& userInfo) override;

    void personbtnAction(kit::Button* sender);
    void consultBtnTouched(kit::Button* sender);
    void labelRedPacketTouched(kit::Button* sender);
    void recomHouseFollowChanged(const kit::Value& project, bool following) override;

    const PagedListTable& pager() const { return pager_; }
    const DelegationListModel& model() const { return model_; }
    kit::Button* adviserButton();

    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    // Outlets of the layout.
    QPointer<kit::TableView> tableView;
    QPointer<kit::Label> label_redPacket;
    QPointer<kit::Button> btn_redPacket;  // the whole banner
    QPointer<kit::View> bottomBar;
    QPointer<kit::Button> consultButton;

private:
    void fetch(const PagedList::Request& request);
    void showCachedFirstPage();
    void applyData();
    void slideBanner();
    void push(const std::shared_ptr<kit::ViewController>& screen);
    void delegationNews(const kit::Notification& notification);

    DelegationListFrom fromFlag_ = DelegationListFrom::Screen;
    std::weak_ptr<searchHouseDelegate> delegate_;
    PagedListTable pager_{kPageSize};
    DelegationListModel model_;
    // Delegation news came while the list was covered: page 1 again when it shows.
    bool stale_ = false;
};

// The layout "SearchHouseDelegationVC": the table over the consult bar, and the banner (hidden).
void buildSearchHouseDelegationVC(SearchHouseDelegationVC* controller);
