#pragma once

#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"

// A table row with one label.
class SelectionCell : public kit::TableViewCell {
    Q_OBJECT

public:
    static const QString kReuseIdentifier;

    explicit SelectionCell(Style style = Style::Default, const QString& reuseIdentifier = QString());

    // The row as its layout resource "SelectionCell" makes it: the label across the row, reused
    // under "SelectionCell".
    static SelectionCell* loadFromNib();

    kit::Label* lb() const { return lb_; }
    void setLb(kit::Label* label) { lb_ = label; }

private:
    kit::Label* lb_ = nullptr;
};
