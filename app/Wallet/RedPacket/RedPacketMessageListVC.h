#pragma once

#include "AppShell/Paging/PagedListTable.h"
#include "Wallet/RedPacket/RedPacketDetailVC.h"
#include "kit/foundation/Error.h"
#include "kit/foundation/Value.h"
#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"

#include <QPointer>

#include <optional>

// The screen "买房红包": the signed-in user's red-packet messages, ten to a page. It shows the
// list it kept from the last page 1 at once, then asks the server for page 1; a page 1 that
// arrives is kept, clears the red-packet counter and tells the housekeeper tab. A block's grab
// and apply open the activity page; "我的红包" opens my red packets; a packet taken there has
// the list ask for page 1 again. Opened with nothing set and the tab bar hidden.
class RedPacketMessageListVC : public kit::ViewController,
                               public kit::TableViewDataSource,
                               public kit::TableViewDelegate,
                               public RedPacketDetailDelegate {
    Q_OBJECT

public:
    static constexpr int kPageSize = 10;

    RedPacketMessageListVC();
    void loadView() override;
    void viewDidLoad() override;

    // Loads page 1 from the server again (the pull-down's action).
    void refreshList();
    // Loads the page after the last one that arrived.
    void loadMoreList();
    // The activity page calls this before it opens my red packets.
    void redPacketStateExchange() override;
    void MyRedPacket(kit::Button* sender);

    void routerEventWithName(const QString& name, const kit::Value& userInfo) override;

    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    // The cache address of the list: ApiBaseUrl followed by "redpackets/messagelist".
    static QString listUrlStr();

    // State, for tests.
    const kit::Value& dataSource() const { return pager_.rows(); }
    int currentPage() const { return pager_.page(); }
    bool showsCachedList() const { return showsCache_; }

    // Outlet of the layout.
    QPointer<kit::TableView> myTableView;

private:
    void loadLocalData();
    void loadDataWithPageIndex(const PagedList::Request& request);
    void pageArrived(const PagedList::Request& request, const kit::Value& reply,
                     const std::optional<kit::Error>& error);
    void openActivity(const kit::Value& activity);
    static std::optional<qint64> total(const kit::Value& data);

    PagedListTable pager_{kPageSize};
    bool showsCache_ = false;
};

void buildRedPacketMessageListVC(RedPacketMessageListVC* screen);
