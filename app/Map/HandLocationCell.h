#pragma once

#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TableViewCell.h"

// The wish form's chosen-district row: its tick, the district ("不限" until one is chosen) and
// the arrow (tag 100) of its grid.
class HandLocationCell : public kit::TableViewCell {
    Q_OBJECT

public:
    static constexpr int kArrowTag = 100;
    HandLocationCell();

    kit::Label* label_zone = nullptr;
    kit::Button* btn_select = nullptr;
    kit::ImageView* arrow = nullptr;
};
