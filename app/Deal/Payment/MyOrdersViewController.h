#pragma once

#include "AppShell/Paging/PagedListTable.h"
#include "AppShell/Widgets/TabStrip.h"
#include "kit/foundation/Value.h"
#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"

#include <array>
#include <memory>

namespace kit {
class Button;
class View;
}  // namespace kit

// "我的订单": the signed-in user's orders in three tabs, all, paid and unpaid, ten a page with
// pull-down refresh and load-more; a row opens its order detail. Each tab keeps its own list (and
// table) for the life of the page, so coming back to a tab shows what it held without asking.
// A failed load keeps the rows and the page; only a page that arrived moves it.
class MyOrdersViewController : public kit::ViewController,
                               public kit::TableViewDataSource,
                               public kit::TableViewDelegate {
    Q_OBJECT

public:
    static constexpr int kPageSize = 10;

    MyOrdersViewController();
    ~MyOrdersViewController() override;

    void loadView() override;
    void viewDidLoad() override;

    void allOrdersAction(kit::Button* sender);
    void payOrdersAction(kit::Button* sender);
    void noPayOrdersAction(kit::Button* sender);
    void headerRereshing();
    void footerRereshing();
    void getMyOdersWithStatus(int tab, quint64 ticket, bool status, const kit::Value& result);

    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    // 1 all, 2 paid, 3 unpaid.
    int typeFlag() const { return typeFlag_; }
    const kit::Value& currentOrders() const;
    PagedListTable& pager(int tab) { return *pagers_[static_cast<size_t>(tab - 1)]; }

    // All on the left, unpaid in the middle, paid on the right.
    TabStrip* tabs = nullptr;
    // One table per tab; mainTable is the one shown.
    std::array<kit::TableView*, 3> tables{};
    kit::TableView* mainTable = nullptr;

private:
    void chooseTab(int tab);
    void load(int tab, const PagedList::Request& request);
    int tabOf(const kit::TableView& table) const;

    int typeFlag_ = 1;
    std::array<std::unique_ptr<PagedListTable>, 3> pagers_;
};
