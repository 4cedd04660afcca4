#pragma once

#include "Assistant/Cells/BABubbleV.h"
#include "kit/foundation/Value.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"

#include <QPointer>

// A question (type 8, the user's, on the right) or an answer (type 9, the analyst's, on the left)
// in the assistant threads: the time, the sender's picture and a speech bubble pointing at it.
class BuyAssistantBubbleCell : public kit::TableViewCell {
    Q_OBJECT

public:
    void setModel(const kit::Value& message);
    static double getCellHeightWithModel(const kit::Value& message);
    // The analyst's picture opens the adviser's page unless the sender is the default assistant;
    // the user's own does nothing.
    void headImgTouched();
    qint64 arrow() const { return arrow_; }

    QPointer<BABubbleV> bubbleV;
    QPointer<kit::ImageView> headImgV;
    QPointer<kit::Label> timeLabel;

protected:
    BuyAssistantBubbleCell(qint64 arrow, const QString& reuseIdentifier);

private:
    qint64 arrow_;
    kit::Value model_;
};

class BuyAssistantSendCell : public BuyAssistantBubbleCell {
    Q_OBJECT

public:
    static const QString kReuseIdentifier;
    static BuyAssistantSendCell* loadFromNib();
    BuyAssistantSendCell();
};

class BuyAssistantReceiveCell : public BuyAssistantBubbleCell {
    Q_OBJECT

public:
    static const QString kReuseIdentifier;
    static BuyAssistantReceiveCell* loadFromNib();
    BuyAssistantReceiveCell();
};

// The layout of both: the picture at the side the bubble points to.
void buildBuyAssistantBubbleCell(BuyAssistantBubbleCell* cell);
