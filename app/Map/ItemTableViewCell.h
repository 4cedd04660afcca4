#pragma once

#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TableViewCell.h"

// One step of the route's step list: a marker on a vertical line (the pieces above and below
// it join the rows into a timeline) beside the step's instruction.
class ItemTableViewCell : public kit::TableViewCell {
    Q_OBJECT

public:
    static constexpr double kHeight = 64;

    explicit ItemTableViewCell(const QString& reuseIdentifier);

    // The row `row` of `count`: the first red without the piece above, the last (when not the
    // first) green without the piece below, the others grey; the text as given.
    void configure(int row, int count, const QString& text);

    kit::ImageView* img_lineTop = nullptr;
    kit::ImageView* img_arrow = nullptr;
    kit::ImageView* img_lineBottom = nullptr;
    kit::Label* label_title = nullptr;
};
