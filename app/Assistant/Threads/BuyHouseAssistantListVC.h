#pragma once

#include "Assistant/Threads/AssistantThreadScreen.h"
#include "Assistant/Threads/BAHeaderView.h"
#include "kit/ui/Button.h"

#include <QPointer>

// "买房助手": the buyer's assistant thread, the messages the analysts and the system address to
// the buyer, newest at the bottom. While no adviser is chosen the header offers the advisers, and
// the consult button brings it into view; once one is chosen the person button opens the adviser
// page and the consult button the question thread. A first page that arrives zeroes the
// assistant's unread count and tells the housekeeper tab. A question sent from the question
// thread brings page 1 again.
class BuyHouseAssistantListVC : public AssistantThreadScreen {
    Q_OBJECT

public:
    static const QString kTitle;  // "买房助手"

    BuyHouseAssistantListVC();

    // Kept for the openers; the thread does not act on it.
    void setShouldScrollToTop(bool value) { shouldScrollToTop_ = value; }
    bool shouldScrollToTop() const { return shouldScrollToTop_; }

    void loadView() override;
    void viewDidLoad() override;
    void routerEventWithName(const QString& name, const kit::Value& userInfo) override;

    void consultBtnTouched(kit::Button* sender);
    // The adviser header while it shows.
    BAHeaderView* headerView() const { return headerView_; }
    kit::Button* personButton();

    // Outlets of the layout.
    QPointer<kit::View> bottomToolBar;
    QPointer<kit::Button> consultButton;

protected:
    void pageShown(bool firstPage) override;
    bool scrollsToBottom() const override { return !thread_.choosesAdviser(); }
    bool readsBuildingFlag() const override { return true; }

private:
    void selectAdviser(const kit::Value& adviserId);

    bool shouldScrollToTop_ = false;
    QPointer<BAHeaderView> headerView_;
};

// The layout "BuyHouseAssistantListVC": the table with its refresh control over the consult bar.
void buildBuyHouseAssistantListVC(BuyHouseAssistantListVC* controller);
