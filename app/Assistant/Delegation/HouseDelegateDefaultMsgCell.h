#pragma once

#include "Assistant/Cells/HuntDelegationModel.h"
#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"

#include <QPointer>

// The prompt to delegate a search (a delegation message of type 4), in the delegation list and the
// housekeeper feed: its time on a pill, a card inviting the buyer, and the card's button, which
// opens the delegation form over the screen that shows the row.
class HouseDelegateDefaultMsgCell : public kit::TableViewCell {
    Q_OBJECT

public:
    static inline const QString kReuseIdentifier = QStringLiteral("HouseDelegateDefaultMsgCell");
    static constexpr int kType = 4;  // the delegation message it shows
    static constexpr double kHeight = HuntDelegationModel::kPromptHeight;

    HouseDelegateDefaultMsgCell();
    static HouseDelegateDefaultMsgCell* loadFromNib() { return new HouseDelegateDefaultMsgCell(); }

    void setModel(const kit::Value& message);
    // The feed's look: rounder card, orange prompt.
    void initCustomCell();
    // The delegation list hides the card's top button; kept for whoever asks.
    void setHiddenTopBtn(bool hidden) { hiddenTopBtn_ = hidden; }
    bool hiddenTopBtn() const { return hiddenTopBtn_; }

    void searchHouseDelegation(kit::Button* sender);

    // Outlets of the layout.
    QPointer<kit::View> view_searchHouseContent;
    QPointer<kit::Label> label_houseDelegation;
    QPointer<kit::Label> timeLabel;
    QPointer<kit::Button> topBtn;
    QPointer<kit::Button> btn_delegate;

private:
    bool hiddenTopBtn_ = false;
};

// The layout "HouseDelegateDefaultMsgCell".
void buildHouseDelegateDefaultMsgCell(HouseDelegateDefaultMsgCell* cell);
