#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"

#include <QPointer>

#include <memory>

// Told when an item's choice button is pressed: the item's new choice, its id and its row.
class WithdrawalCellDelegate {
public:
    virtual ~WithdrawalCellDelegate() = default;
    virtual void addMemoney(bool isselected, const QString& itemId, int tag) = 0;
};

// A withdrawable item, 44 points high: the choice button, the project, "佣金" and the amount.
class WithdrawalCell : public kit::TableViewCell {
    Q_OBJECT

public:
    static constexpr double kRowHeight = 44;

    static WithdrawalCell* loadFromNib(const QString& reuseIdentifier);
    explicit WithdrawalCell(const QString& reuseIdentifier);

    void setDelegate(const std::weak_ptr<WithdrawalCellDelegate>& delegate) { delegate_ = delegate; }
    void loadDatas(const kit::Value& item, bool select, int tag);
    void selectClick(kit::Button* sender);

    // Outlets of the layout.
    QPointer<kit::Label> business;
    QPointer<kit::Label> incometype;
    QPointer<kit::Label> incomemoney;
    QPointer<kit::Label> idlabel;
    QPointer<kit::Button> btn_select;

private:
    std::weak_ptr<WithdrawalCellDelegate> delegate_;
};

// The layout "WithdrawalCell".
void buildWithdrawalCell(WithdrawalCell* cell);
