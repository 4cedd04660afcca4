#pragma once

#include "AppShell/Paging/PagedListTable.h"
#include "House/QVPickerViewController.h"
#include "Wallet/Referral/RecommendCell.h"
#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"
#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"

#include <QPointer>

#include <memory>

// The projects open to referral, of one kind (`type`: 2 "客户推荐", 1 "老带新"), ten a page, with a
// filter bar for the district and the project kind. A row opens the project page (with the
// referral's activity, for its rules), its "推荐" the referral form; "我的推荐" the customers
// referred. Paging keeps PagedList's rules: the page counter moves only when a page arrives, a
// pull-down and a filter choice ask for page 1 again, and without a network nothing is asked.
class RecommendViewController : public kit::ViewController,
                                public kit::TableViewDataSource,
                                public kit::TableViewDelegate,
                                public RecommendCellDelegate,
                                public QVPickerDelegate {
    Q_OBJECT

public:
    static const QString kNoNetworkText;  // "网络不佳"
    static constexpr int kPageSize = 10;

    RecommendViewController();

    void setType(int value) { type_ = value; }
    int type() const { return type_; }

    void loadView() override;
    void viewDidLoad() override;

    void headerRereshing();
    void footerRereshing();
    void regionBtntype(kit::Button* sender);
    void touchtype(kit::Button* sender);
    void selectRegion(const kit::Value& chosen);
    void selectType(const kit::Value& chosen);
    void rightButtonPressed(kit::Button* sender);
    void selectRow(int row) override;

    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeaderInSection(kit::TableView& tableView, int section) override;
    double heightForFooterInSection(kit::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    // State, for tests.
    const PagedListTable& pager() const { return pager_; }
    QString kindKey() const { return kindKey_; }
    QVPickerViewController* panel() const { return qvPickerViewCtrl.get(); }

    // Outlets of the layout.
    QPointer<kit::TableView> mainTable;
    QPointer<kit::View> filterBar;
    QPointer<kit::Button> regionBtn;
    QPointer<kit::Button> typeBtn;
    QPointer<kit::Button> myRecommendBtn;  // the bar's "我的推荐"

private:
    void load(const PagedList::Request& request);
    void getCustrecommend(quint64 ticket, bool status, const kit::Value& result);
    // Opens the panel on a list, or closes it when it shows that list already.
    void togglePanel(unsigned pickerType);
    void closePanel();

    int type_ = 2;
    PagedListTable pager_{kPageSize};
    kit::Value usercode_;
    QString areaKey_;
    QString kindKey_;
    std::shared_ptr<QVPickerViewController> qvPickerViewCtrl;
};

// The layout "RecommendViewController": the filter bar under the navigation bar, the table under
// it, and the bar's "我的推荐".
void buildRecommendViewController(RecommendViewController* controller);
