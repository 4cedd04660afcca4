/*
 * Lays out the rating summary: the overall score and the rater count on the top line, then a grid
 * of two by two aspects. The aspect helper works out each grid place, adds the fixed caption and
 * returns the score label, which buildHouseScoreCell stores in the matching outlet. The score
 * labels get no text here; HouseScoreCell::loadDatas writes it.
 */
#include "House/ProjectComments/HouseScoreCell.h"

#include "AppShell/Style/AppStyle.h"
#include "House/ProjectComments/ProjectCommentsStyle.h"

namespace {

constexpr double kWidth = 320;
constexpr double kScoreMargin = 10;
constexpr double kAspectRowY = 48;
constexpr double kAspectRowStep = 26;
constexpr double kAspectCaptionWidth = 40;
constexpr double kAspectValueWidth = 100;

// An aspect's caption and its score label, in column `column` (0 or 1) of aspect row `row`.
kit::Label* aspect(kit::View* parent, int row, int column, const QString& caption)
{
    // Columns are half the row apart, so captions start at x 10 or 170, and rows start at y 48 or
    // 74. The lower row ends at 94, within the height of 105.
    const double x = kScoreMargin + column * (kWidth / 2);
    const double y = kAspectRowY + row * kAspectRowStep;
    AppStyle::label(parent, QRectF(x, y, kAspectCaptionWidth, 20), ProjectCommentsStyle::aspectCaption(), caption);
    // Starts where the caption ends, so the scores span 50 to 150 and 210 to 310.
    return AppStyle::label(parent, QRectF(x + kAspectCaptionWidth, y, kAspectValueWidth, 20),
                           {AppStyle::Font::strong(), AppStyle::Colour::ink});
}

}  // namespace

void buildHouseScoreCell(HouseScoreCell* cell)
{
    cell->setFrame(QRectF(0, 0, kWidth, HouseScoreCell::kRowHeight));
    cell->setBackgroundColor(AppStyle::Colour::white);
    kit::View* content = cell->contentView();

    AppStyle::label(content, QRectF(kScoreMargin, 10, 70, 28), ProjectCommentsStyle::overallCaption(),
                    QStringLiteral("综合评分"));
    cell->total = AppStyle::label(content, QRectF(kScoreMargin + 72, 8, 60, 30), ProjectCommentsStyle::overallScore());
    // The width of 160 (320 - 150 - 10) ends at the right margin, and x 150 clears the overall
    // score, which ends at 142.
    cell->number = AppStyle::label(content, QRectF(150, 12, kWidth - 150 - kScoreMargin, 24),
                                   {AppStyle::Font::caption(), AppStyle::Colour::muted});
    cell->number->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // The two numbers are row and column, so the last call, (1, 1), lands at x 170, y 74.
    cell->housetype = aspect(content, 0, 0, QStringLiteral("户型"));
    cell->mating = aspect(content, 0, 1, QStringLiteral("配套"));
    cell->traffic = aspect(content, 1, 0, QStringLiteral("交通"));
    cell->environment = aspect(content, 1, 1, QStringLiteral("环境"));
}
