#pragma once

#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TableViewCell.h"

// The wish form's price row: the chosen band ("不限" until one is chosen) and the arrow (tag 100)
// of its grid.
class PriceCell : public kit::TableViewCell {
    Q_OBJECT

public:
    static constexpr int kArrowTag = 100;
    PriceCell();

    kit::Label* label_price = nullptr;
    kit::ImageView* arrow = nullptr;
};
