#pragma once

#include "Tools/CallSaleViewControllerModel.h"
#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TableViewCell.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/WeakDelegate.h"

#include <QPointer>

// What a consultant's row asks of its screen.
class CallSaleCellDelegate {
public:
    virtual ~CallSaleCellDelegate() = default;
    virtual void selectCallPhone(const kit::Value& tel) = 0;
    virtual void selectUserChat(const kit::Value& username) = 0;
};

// One online consultant: avatar, name, and the call and chat buttons.
class CallSaleCell : public kit::TableViewCell {
    Q_OBJECT

public:
    static const QString kReuseIdentifier;  // "callSaleCellCellIdentifier"

    static CallSaleCell* loadFromNib();

    // Shows the record: its name, and its avatar from the API server's site (the placeholder when
    // it has none).
    void loadDatas(const kit::Value& data);

    void callPhone();
    void toChat();

    const kit::Value& data() const { return data_; }
    void setDelegate(kit::WeakDelegate<CallSaleCellDelegate> delegate) { delegate_ = std::move(delegate); }

    // Outlets, filled by the layout (CallSaleViewControllerLayout.cpp).
    QPointer<kit::ImageView> headimg;
    QPointer<kit::Label> username;
    QPointer<kit::Button> callButton;
    QPointer<kit::Button> chatButton;

private:
    CallSaleCell();

    kit::Value data_;
    kit::WeakDelegate<CallSaleCellDelegate> delegate_;
    bool bound_ = false;
};

// The screen "置业顾问列表": the online consultants of a unit type, which its page hands over
// whole, each to call or to chat with. It sends no request. What it shows and where a tap leads
// are its model's.
class CallSaleViewController : public kit::ViewController,
                               public kit::TableViewDataSource,
                               public kit::TableViewDelegate,
                               public CallSaleCellDelegate {
    Q_OBJECT

public:
    static constexpr double kRowHeight = 65;
    static constexpr double kHeaderHeight = 31;

    CallSaleViewController();

    void setDatas(const kit::Value& value) { model_.setDatas(value); }
    const CallSaleViewControllerModel& model() const { return model_; }

    void loadView() override;
    void viewDidLoad() override;

    void selectCallPhone(const kit::Value& tel) override;
    void selectUserChat(const kit::Value& username) override;

    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeaderInSection(kit::TableView& tableView, int section) override;
    kit::View* viewForHeaderInSection(kit::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    // Outlet, filled by the layout.
    QPointer<kit::TableView> mainTable;

private:
    CallSaleViewControllerModel model_;
};

// The layouts "CallSaleViewController" (the table) and "CallSaleCell" (the row).
void buildCallSaleViewController(CallSaleViewController* controller);
void buildCallSaleCell(CallSaleCell* cell);
