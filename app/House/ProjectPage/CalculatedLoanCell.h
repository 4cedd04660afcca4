#pragma once

#include "kit/ui/TableView.h"

// The loan row of the room page: a fixed estimate laid out by its layout, with nothing of its own.
class CalculatedLoanCell : public kit::TableViewCell {
    Q_OBJECT

public:
    static const QString kReuseIdentifier;  // "calculatedLoanCellIdentifier"
    static CalculatedLoanCell* loadFromNib();
    explicit CalculatedLoanCell(const QString& reuseIdentifier);
};

void buildCalculatedLoanCell(CalculatedLoanCell* cell);
