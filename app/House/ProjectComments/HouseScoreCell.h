#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"

#include <QPointer>

// The rating summary of a project: the overall score, the four aspects' scores and the number of
// raters. An aspect whose score has no whole part shows "--".
class HouseScoreCell : public kit::TableViewCell {
    Q_OBJECT

public:
    static const QString kReuseIdentifier;  // "houseScoreCellIdentifier"
    static const QString kNoScore;  // "--"
    static const QString kNobodyRated;  // "暂无网友参与打分"
    static constexpr double kRowHeight = 105;

    // A cell from the layout "HouseScoreCell" under `reuseIdentifier`.
    static HouseScoreCell* loadFromNib(const QString& reuseIdentifier = kReuseIdentifier);

    explicit HouseScoreCell(const QString& reuseIdentifier);

    // Shows the summary {total, housetype, mating, traffic, environment, number}.
    void loadDatas(const kit::Value& data);
    // One score in its label: the value as it came, in the score colour, when its whole part is
    // not 0; otherwise "--" in the plain colour.
    static void setupContentOfLabel(kit::Label* label, const kit::Value& value);

    // Outlets of the layout.
    QPointer<kit::Label> number;
    QPointer<kit::Label> total;
    QPointer<kit::Label> housetype;
    QPointer<kit::Label> mating;
    QPointer<kit::Label> traffic;
    QPointer<kit::Label> environment;
};

// The layout "HouseScoreCell": the overall score and the raters on top, the four aspects in two
// rows under them, with their captions.
void buildHouseScoreCell(HouseScoreCell* cell);
