#pragma once

#include "Wallet/Wallet/MyWithdrawalModel.h"
#include "Wallet/Wallet/SetWithdrawalViewController.h"
#include "Wallet/Wallet/WithdrawalCell.h"
#include "kit/foundation/Value.h"
#include "kit/ui/Alert.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"

#include <QPointer>

#include <memory>
#include <optional>

// Told by the withdrawal when an application was accepted.
class myWithDrawalDelegate {
public:
    virtual ~myWithDrawalDelegate() = default;
    virtual void withdrawSuccess() = 0;
};

// "提现": the bill items that may be taken out (the first ten), chosen one by one with their exact
// total. "提现" asks for the pay password (or offers to set one), checks it with the server, makes
// sure a cash account is set (else opens the account form) and applies for the chosen items; the
// account form and the application carry the pay password that passed.
//
// Cancelling the password only closes its alert. An accepted application takes its items off the
// list and tells the bill at once; closing its alert returns to the bill.
class MyWithdrawalViewController : public kit::ViewController,
                                   public kit::TableViewDataSource,
                                   public kit::TableViewDelegate,
                                   public WithdrawalCellDelegate,
                                   public SetWithdrawalDelegate {
    Q_OBJECT

public:
    static const QString kTitle;  // "提现"
    static constexpr int kNoPasswordTag = -1001;
    static constexpr int kPasswordTag = 1001;
    static constexpr int kSuccessTag = 1000;

    MyWithdrawalViewController();

    void setDelegate(const std::weak_ptr<myWithDrawalDelegate>& delegate) { delegate_ = delegate; }

    void loadView() override;
    void viewDidLoad() override;

    void withdrawalBtnPressed(kit::Button* sender);
    void rightButtonPressed(kit::Button* sender);
    void alertViewClickedButtonAtIndex(int tag, int buttonIndex, const QString& text);
    void addMemoney(bool isselected, const QString& itemId, int tag) override;
    void getSetPayAccountResult(const kit::Value& reply) override;

    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeaderInSection(kit::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    // State, for tests.
    const MyWithdrawalModel& model() const { return model_; }
    const std::optional<kit::Value>& pendingApplication() const { return model_.pendingApplication(); }

    // Outlets of the layout.
    QPointer<kit::ScrollView> mainScroll;
    QPointer<kit::View> userView;
    QPointer<kit::TableView> mainTable;
    QPointer<kit::View> totalLine;
    QPointer<kit::Label> withdrawalMoney;
    QPointer<kit::Button> withdrawalBtn;
    QPointer<kit::Button> recordBtn;  // the bar's "提现记录"

private:
    void requestItems();
    void getBillApply(bool status, const kit::Value& result);
    kit::Alert* showAlert(int tag, const QString& title, const QString& message, const QString& cancel,
                          const QStringList& others);
    void verifyPassword(const QString& text);
    void getSafePassword(bool status, const kit::Value& result, const QString& payPassword);
    void checkAccountAndApply();
    void sendApplication();
    void getApplyForAsingle(bool status, const kit::Value& result);
    void showChoices();

    MyWithdrawalModel model_;
    std::weak_ptr<myWithDrawalDelegate> delegate_;
};

// The layout "MyWithdrawalViewController": a scroll view holding the list, the total line and the
// withdraw button, and the bar's records button; the list as high as its rows, the total and the
// button right under it.
void buildMyWithdrawalViewController(MyWithdrawalViewController* controller);
void placeMyWithdrawalRows(MyWithdrawalViewController* controller, int rows);
