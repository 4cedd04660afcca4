#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TableViewCell.h"

#include <vector>

// A grid of choices three to a row, 40 points a row: districts (kind 1, their `aname`) or plain
// texts (kind 2), each button tagged with its index, divided by thin lines.
class ZoneCell : public kit::TableViewCell {
    Q_OBJECT

public:
    static constexpr int kDistricts = 1;
    static constexpr int kTexts = 2;

    ZoneCell();
    kit::Value dataArr = kit::Value::array();
    // Lays the grid out anew for the current list (nothing for an empty one).
    void initZoneCell(int kind);
    static double getHeightCell(const kit::Value& list);

    const std::vector<kit::Button*>& itemButtons() const { return buttons_; }
    int horizontalDividers() const { return horizontalDividers_; }

private:
    std::vector<kit::Button*> buttons_;
    std::vector<kit::View*> grid_;
    int horizontalDividers_ = 0;
};
