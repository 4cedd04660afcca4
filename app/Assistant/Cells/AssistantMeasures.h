#pragma once

#include "kit/foundation/Value.h"

#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QStringList>

#include <optional>
#include <vector>

// The sizes of the housekeeper's bubbles and tag boxes, without their views: what the bubbles
// and the tag grid lay themselves out by and what the models measure rows with.
namespace AssistantMeasures {

// The adviser's bubble (HABubbleV): its text's one font, and the height of a bubble `lineWidth`
// wide holding `text` (0 for an empty text).
QFont adviserBubbleFont();
double adviserBubbleHeight(const QString& text, double lineWidth);
inline constexpr double kAdviserBubbleLineSpacing = 5;

// A thread's bubble (BABubbleV): its text's one font, and the bubble of `text` no wider than
// `lineWidth` (10 by 40 for an empty text).
QFont bubbleFont();
QSizeF bubbleSize(const QString& text, double lineWidth);
inline constexpr double kBubbleLineSpacing = 5;

// A tag's box (ProgressCell): its text's one font, and the size of the box of `text` and of the
// text inside it, on a screen `screenWidth` wide. A text of more than one line fills the row.
QFont tagFont();
struct TagBoxSize {
    QSizeF box;
    QSizeF text;
};
TagBoxSize tagBoxSize(const QString& text, double screenWidth);

// Where the boxes go in a tag grid (HDGridView) `width` wide, and the grid's height after them.
struct TagPlacement {
    std::vector<QRectF> boxes;
    double height = 0;
};
// A box for each text of `titles` that is not empty.
TagPlacement placeTags(const QStringList& titles, double width, double startHeight, double screenWidth);
TagPlacement placeTagSizes(const std::vector<QSizeF>& sizes, double width, double startHeight);
// The box after `last` (the first at 10, 10): beside it, or on a new line when it passes the
// grid's width less 20.
QRectF nextTagBox(const std::optional<QRectF>& last, const QSizeF& size, double width);
// The parts of a delegation's `tags` ("东三环,地铁房"); nothing for a missing or null value.
QStringList tagsOf(const kit::Value& tags);

}  // namespace AssistantMeasures
