#pragma once

#include "kit/ui/Button.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TableViewCell.h"

#include <array>

// The wish form's unit-type row: four buttons tagged 10 to 13; the chosen one's title is red.
class HouseTypeSizeCell : public kit::TableViewCell {
    Q_OBJECT

public:
    HouseTypeSizeCell();
    // Tags 10 to 13 mark that button red and the others black; any other tag changes nothing.
    void btnSelectWithTag(int tag);
    std::array<kit::Button*, 4> buttons() const { return {btn_one, btn_two, btn_three, btn_four}; }

    kit::Button* btn_one = nullptr;
    kit::Button* btn_two = nullptr;
    kit::Button* btn_three = nullptr;
    kit::Button* btn_four = nullptr;
};
