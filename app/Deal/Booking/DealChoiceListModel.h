#pragma once

#include <QRectF>
#include <QSizeF>

// Where the order forms' choice list stands, apart from its widgets: centred on the screen, 20
// points in from each side, 50 points a row and at most 300 (more rows scroll), under a 40-point
// title bar.
class DealChoiceListModel {
public:
    static constexpr double kRowHeight = 50;
    static constexpr double kMaxHeight = 300;
    static constexpr double kTitleHeight = 40;
    static constexpr double kInset = 20;

    DealChoiceListModel(QSizeF screen, int rows) : screen_(screen), rows_(rows < 0 ? 0 : rows) {}

    // The visible list, the title bar over it, and the height of all its rows.
    QRectF listFrame() const;
    QRectF titleFrame() const;
    double contentHeight() const { return kRowHeight * rows_; }
    // A row's place in the list, and the line above it (none above the first).
    QRectF rowFrame(int row) const;
    bool hasLineAbove(int row) const { return row > 0; }

private:
    QSizeF screen_;
    int rows_;
};
