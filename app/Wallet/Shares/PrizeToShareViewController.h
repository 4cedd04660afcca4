/*
 * Joins a paged table to one controller that answers the table, the rows' share buttons and the
 * pager alike. What it holds between calls is the pager, with the rows and the page number, and
 * two session values sent with each request. loadView() has the layout run first; viewDidLoad()
 * then works with the outlets and starts the loading.
 */
#pragma once

#include "AppShell/Paging/PagedListTable.h"
#include "Wallet/Shares/PrizeShareCell.h"
#include "kit/foundation/Value.h"
#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"

#include <QPointer>

// The screen "有奖分享": the operator's share-for-a-prize activities, five to a page. A row, or
// its share button, opens the activity's page; "我的分享" the user's own shares.
class PrizeToShareViewController : public kit::ViewController,
                                   public kit::TableViewDataSource,
                                   public kit::TableViewDelegate,
                                   public PrizeShareCellDelegate {
    Q_OBJECT

public:
    // Sizes `pager_`, whose requests carry the page size that initdata() passes on.
    static constexpr int kPageSize = 5;
    static inline const QString kLoadingText = QStringLiteral("加载中...");

    PrizeToShareViewController();
    void loadView() override;
    void viewDidLoad() override;

    // This and footerRereshing() only pass the pull on to the pager; neither touches the rows
    // itself.
    void headerRereshing();
    void footerRereshing();
    void rightButtonPressed(kit::Button* sender);
    void prizeShareCellShare(PrizeShareCell* cell, kit::Button* sender) override;

    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    // State, for tests.
    const kit::Value& shareData() const { return pager_.rows(); }
    int pageindex() const { return pager_.page(); }

    // Outlets of the layout.
    QPointer<kit::TableView> mainTable;
    QPointer<kit::Button> myShareBtn;

private:
    void initdata(const PagedList::Request& request);
    // `ticket` must be the one of the request being answered, as the pager receives it together
    // with the result.
    void getprizeshare(quint64 ticket, bool status, const kit::Value& result);
    // Accepts a row out of range and ignores it, so callers need not check.
    void openActivity(int row);

    PagedListTable pager_{kPageSize};
    // Read once in viewDidLoad(), so it must be filled before the pager asks for its first page.
    kit::Value pwd_;
    kit::Value usercode_;
};

void buildPrizeToShareViewController(PrizeToShareViewController* screen);
