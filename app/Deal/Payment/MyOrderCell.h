#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TableViewCell.h"

namespace kit {
class Button;
class Label;
}  // namespace kit

// A row of my orders: project, goods, count, unit price, total and the order's state on its
// button (only "待付款" stays enabled). 150 points high.
class MyOrderCell : public kit::TableViewCell {
    Q_OBJECT

public:
    static inline const QString kIdentifier = QStringLiteral("MyOrderCellIdentifier");
    static constexpr double kHeight = 150;

    MyOrderCell();
    void configure(const kit::Value& order);

    kit::Label* builtNameLab = nullptr;
    kit::Label* goodsNameLab = nullptr;
    kit::Label* goodsNumLab = nullptr;
    kit::Label* goodsPriceLab = nullptr;
    kit::Label* totalPriceLab = nullptr;
    kit::Button* payBtn = nullptr;
};
