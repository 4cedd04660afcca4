/*
 * Places the head picture on the left of a comment row, the name and time on one line beside it,
 * and the text below them. The time's width is measured first because the name's width depends on
 * it. The outlets are set here for CommentaryCell::loadDatas to fill.
 */
#include "House/ProjectComments/CommentaryCell.h"

#include "AppShell/Style/AppStyle.h"
#include "House/ProjectComments/ProjectCommentsStyle.h"

#include <cmath>

namespace {

constexpr double kMargin = 10;
// 10 + 40 + 10 puts the text column at x 60.
constexpr double kTextX = kMargin + CommentaryCell::kHeadSize + 10;

}  // namespace

void buildCommentaryCell(CommentaryCell* cell)
{
    const double width = 320;
    cell->setFrame(QRectF(0, 0, width, CommentaryCell::kRowHeight));
    cell->setBackgroundColor(AppStyle::Colour::white);
    kit::View* contentView = cell->contentView();

    cell->headimg = new kit::ImageView(QRectF(kMargin, kMargin, CommentaryCell::kHeadSize, CommentaryCell::kHeadSize));
    cell->headimg->setContentMode(kit::View::ContentMode::ScaleAspectFill);
    cell->headimg->setClipsToBounds(true);
    // Half of the 40 point side rounds the square into a circle; clipping keeps an aspect-filled
    // picture inside it.
    cell->headimg->setCornerRadius(CommentaryCell::kHeadSize / 2);
    contentView->addSubview(cell->headimg);

    // The time takes what its longest form needs ("2015-06-12 02:31:45"); the name the rest.
    cell->publishtime = AppStyle::label(contentView, QRectF(0, kMargin, width, 20),
                                        {AppStyle::Font::caption(), AppStyle::Colour::muted});
    // A sample text of full length is set just for measuring and cleared again before the row is
    // shown.
    cell->publishtime->setText(QStringLiteral("0000-00-00 00:00:00"));
    // Rounded up with 2 points to spare: a measured 112.4 gives 115, so the time starts at 195 and
    // the name gets 135 points, from 60 to 195.
    const double timeWidth = std::ceil(cell->publishtime->sizeThatFits(QSizeF(width, 20)).width()) + 2;
    cell->publishtime->setText(QString());
    cell->publishtime->setFrame(QRectF(width - kMargin - timeWidth, kMargin, timeWidth, 20));
    cell->publishtime->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cell->username = AppStyle::label(contentView, QRectF(kTextX, kMargin, width - kTextX - timeWidth - kMargin, 20),
                                     ProjectCommentsStyle::commenter());
    // Two lines fit the row; a longer comment ends in "...".
    cell->content = AppStyle::label(contentView, QRectF(kTextX, 32, width - kTextX - kMargin, 44),
                                    ProjectCommentsStyle::commentText());
    // The frame runs from y 32 to 76, inside the row's 80 points.
    cell->content->setNumberOfLines(2);
    cell->content->setLineBreakMode(kit::Label::LineBreakMode::TruncateTail);
}
