#pragma once

#include "AppShell/Paging/PagedListTable.h"
#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"
#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"

#include <QPointer>

// "全部客户": the customers the user referred, ten a page, each with the phone, the project, the
// commission and the state; a row opens the customer's progress, "我的佣金" the commission bill.
// Paging keeps PagedList's rules (the page moves only when one arrives; a pull-down asks for
// page 1 again and replaces the rows).
class MyCreconnendViewController : public kit::ViewController,
                                   public kit::TableViewDataSource,
                                   public kit::TableViewDelegate {
    Q_OBJECT

public:
    static const QString kTitle;  // "全部客户"
    static constexpr int kPageSize = 10;
    static constexpr double kRowHeight = 80;

    MyCreconnendViewController();

    void loadView() override;
    void viewDidLoad() override;

    void headerRereshing();
    void footerRereshing();
    void rightButtonPressed(kit::Button* sender);

    const PagedListTable& pager() const { return pager_; }

    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeaderInSection(kit::TableView& tableView, int section) override;
    double heightForFooterInSection(kit::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    // Outlets of the layout.
    QPointer<kit::TableView> mainTable;
    QPointer<kit::Button> commissionBtn;  // the bar's "我的佣金"

private:
    void load(const PagedList::Request& request);
    void getMyrecommended(quint64 ticket, bool status, const kit::Value& result);

    PagedListTable pager_{kPageSize};
    kit::Value usercode_;
    kit::Value password_;
};

// The layout "MyCreconnendViewController": the table under the bar and the bar's button.
void buildMyCreconnendViewController(MyCreconnendViewController* controller);
// A customer's row drawn into a fresh cell: name, phone, project, commission; the state on the right.
void fillReferredCustomerRow(kit::TableViewCell* cell, const kit::Value& row);
