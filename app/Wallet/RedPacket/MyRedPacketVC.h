#pragma once

#include "AppShell/Paging/PagedListTable.h"
#include "Wallet/RedPacket/MyRedPacketCells.h"
#include "kit/foundation/Value.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"

#include <QPointer>

// The screen "我的红包": the signed-in user's own red packets, ten to a page, each row drawn by
// its use state; a cash red packet that can be used is exchanged for phone credit from its row,
// after which the list is read again from page 1. Opened with nothing set.
class MyRedPacketVC : public kit::ViewController,
                      public kit::TableViewDataSource,
                      public kit::TableViewDelegate,
                      public RedPacketUseDelegate {
    Q_OBJECT

public:
    static constexpr int kPageSize = 10;
    static inline const QString kFailureText = QStringLiteral("加载失败");
    static inline const QString kEmptyText = QStringLiteral("暂无红包");

    MyRedPacketVC();
    void loadView() override;
    void viewDidLoad() override;

    void refreshList();
    void loadMoreList();
    // A row's exchange was answered: the list is read again from page 1.
    void applyUseRedPacket(const kit::Value& packet) override;

    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    // State, for tests.
    const kit::Value& itemArr() const { return pager_.rows(); }
    int page() const { return pager_.page(); }
    qint64 total() const { return total_; }
    // What the list says while it holds none, once page 1 came back empty.
    kit::Label* emptyNotice() const { return pager_.emptyNotice(); }

    // Outlet of the layout.
    QPointer<kit::TableView> itemTableView;

private:
    void requestData(const PagedList::Request& request);
    void getMyRedPacketResult(quint64 ticket, bool status, const kit::Value& result);

    PagedListTable pager_{kPageSize};
    qint64 total_ = 0;
};

void buildMyRedPacketVC(MyRedPacketVC* screen);
