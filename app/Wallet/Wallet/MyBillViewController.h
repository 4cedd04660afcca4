#pragma once

#include "Wallet/Wallet/MyWithdrawalViewController.h"
#include "kit/foundation/Money.h"
#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"

#include <QPointer>

#include <optional>

// "我的账单": the balance of the commission account and its items (the first ten), the way to a
// withdrawal of them and, from the bar, to the withdrawal records. A withdrawal that succeeds
// loads the bill again.
class MyBillViewController : public kit::ViewController,
                             public kit::TableViewDataSource,
                             public kit::TableViewDelegate,
                             public myWithDrawalDelegate {
    Q_OBJECT

public:
    static const QString kTitle;  // "我的账单"
    static const QString kNoBalanceText;  // "余额为0，无法提现"
    static const QString kFailureText;  // "加载失败"

    MyBillViewController();

    void loadView() override;
    void viewDidLoad() override;

    void withdrawalBtnPressed(kit::Button* sender);
    void rightButtonPressed(kit::Button* sender);
    void withdrawSuccess() override;

    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeaderInSection(kit::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    // State, for tests.
    const kit::Value& billList() const { return billList_; }
    // The balance shown, once a bill arrived with one ("--" shows a balance not known).
    std::optional<kit::Money> shownBalance() const { return balance_; }
    bool billArrived() const { return billArrived_; }

    // Outlets of the layout.
    QPointer<kit::View> bulanceBackView;
    QPointer<kit::Label> balance;
    QPointer<kit::TableView> mainTable;
    QPointer<kit::Button> withdrawalBtn;
    QPointer<kit::Button> recordBtn;  // the bar's "提现记录"

private:
    void requestBill();
    void getBillList(bool status, const kit::Value& result);

    kit::Value billList_ = kit::Value::dictionary();
    std::optional<kit::Money> balance_;
    bool billArrived_ = false;
};

// The layout "MyBillViewController": the balance panel under the bar, the list's caption, the
// table and the withdraw button at the bottom, and the bar's records button.
void buildMyBillViewController(MyBillViewController* controller);
