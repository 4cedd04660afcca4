#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"

#include <QFont>
#include <QPointer>

// The analysis of a unit type: a heading and the server's text in as many lines as it takes.
class HouseTypeAnalyzeAndNowChooseTC : public kit::TableViewCell {
    Q_OBJECT

public:
    static const QString kReuseIdentifier;  // "houseTypeAnalyzeIdentifier"
    static constexpr double kMaxTextHeight = 3000;
    // Above and below the text: the heading and a margin. No more room below: the row that
    // follows, "立即选房", shows whole above the bottom bar as the page opens.
    static constexpr double kHeadingRoom = 40;
    static constexpr double kBottomRoom = 10;

    static HouseTypeAnalyzeAndNowChooseTC* loadFromNib(const QString& reuseIdentifier = kReuseIdentifier);
    explicit HouseTypeAnalyzeAndNowChooseTC(const QString& reuseIdentifier);

    // Shows `description` of the detail dictionary; without one both labels hide.
    void initViewWithData(const kit::Value& dic);

    // The text's font: the label draws with it and its height is measured with it.
    static QFont textFont();
    // The text's height within the screen's width less 20 points.
    static double textHeight(const QString& text);
    // The row's height for the text.
    static double rowHeight(const QString& text) { return textHeight(text) + kHeadingRoom + kBottomRoom; }

    QPointer<kit::Label> label_title;
    QPointer<kit::Label> label_content;
};
