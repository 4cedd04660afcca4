#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/TableView.h"

// The rating summary of a project: the scores and the number of raters.
class HouseScoreCell : public kit::TableViewCell {
    Q_OBJECT

public:
    static const QString kReuseIdentifier;  // "houseScoreCellIdentifier"

    // A cell from the layout "HouseScoreCell" under `reuseIdentifier`.
    static HouseScoreCell* loadFromNib(const QString& reuseIdentifier = kReuseIdentifier);

    explicit HouseScoreCell(const QString& reuseIdentifier);

    // Shows the summary {total, housetype, mating, traffic, environment, number}.
    void loadDatas(const kit::Value& data);
};
