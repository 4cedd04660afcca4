#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"

#include <QPointer>

#include <array>
#include <functional>
#include <optional>

// The comparison's rows. Every row has the title column on the left and two project columns
// split by lines; each kind of row is a cell class of its own, built once and reused by the
// table, its `configure()` setting what the row shows (a column with nothing to show hides).
class ContrastRowCell : public kit::TableViewCell {
    Q_OBJECT

public:
    explicit ContrastRowCell(const QString& reuseIdentifier);

    static constexpr double kTitleWidth = 75;
    static constexpr double kFirstSeparatorX = 80;
    static constexpr double kLeftColumnX = 86;
    // The x of a side's column (0 left, 1 right) for columns `columnWidth` wide.
    static double columnX(int side, double columnWidth);

    QPointer<kit::Label> titleLabel;
    QPointer<kit::View> firstLine, middleLine;

protected:
    // The title and the lines for a row `height` tall (the chart row has no middle line).
    void configureRow(const QString& title, double height, bool middleLine);
    // A clear label of the rows' font in the content view.
    kit::Label* valueLabel();
};

// A row of two texts: facts (several lines) or a unit type's figures (one line).
class ContrastTextCell : public ContrastRowCell {
    Q_OBJECT

public:
    static const QString kReuseIdentifier;  // "contrast_text_cell"
    explicit ContrastTextCell(const QString& reuseIdentifier = kReuseIdentifier);

    void configure(const QString& title, double height, double columnWidth,
                   const std::array<std::optional<QString>, 2>& texts, bool multiline);

    std::array<QPointer<kit::Label>, 2> values;
};

// A row of the scores: each side's score and its count of ratings.
class ContrastScoreCell : public ContrastRowCell {
    Q_OBJECT

public:
    static const QString kReuseIdentifier;  // "contrast_score_cell"
    static constexpr double kScoreLabelHeight = 40;
    explicit ContrastScoreCell(const QString& reuseIdentifier = kReuseIdentifier);

    void configure(const QString& title, double height, double columnWidth, const std::array<QString, 2>& scoreTexts,
                   const std::array<QString, 2>& countTexts);

    std::array<QPointer<kit::Label>, 2> scores, counts;
};

// A unit type's first row: each side's picture with its count of pictures; a tap on a picture
// calls `onPicture(side, section)`.
class ContrastPictureCell : public ContrastRowCell {
    Q_OBJECT

public:
    static const QString kReuseIdentifier;  // "contrast_picture_cell"
    explicit ContrastPictureCell(const QString& reuseIdentifier = kReuseIdentifier);

    struct Side {
        QString picture;  // the address, empty for the placeholder
        QString count;  // "共n张"
    };
    void configure(const QString& title, double height, double columnWidth, int section,
                   const std::array<std::optional<Side>, 2>& sides);

    std::function<void(int side, int section)> onPicture;
    std::array<QPointer<kit::ImageView>, 2> pictures;
    std::array<QPointer<kit::View>, 2> shades;
    std::array<QPointer<kit::Label>, 2> badges;

private:
    int section_ = 0;
};

// The price chart's row: the shared chart page is moved into `holder`.
class ContrastChartCell : public ContrastRowCell {
    Q_OBJECT

public:
    static const QString kReuseIdentifier;  // "contrast_chart_cell"
    explicit ContrastChartCell(const QString& reuseIdentifier = kReuseIdentifier);

    void configure(const QString& title, double height, kit::View* chart);

    QPointer<kit::View> holder;
};
