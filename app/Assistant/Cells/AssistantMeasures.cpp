/*
 * Computes bubble and tag sizes from text alone, so that a row can be measured before any view
 * exists. The bubble functions cut the text, measure it in a narrowed line and add padding. For
 * tags, placeTags sizes each title with tagBoxSize, and placeTagSizes chains the boxes through
 * nextTagBox, each placed relative to the one before. Views and models must use these same
 * numbers, or rows and their contents stop matching.
 */
#include "Assistant/Cells/AssistantMeasures.h"

#include "AppShell/Helpers/CellText.h"
#include "AppShell/Style/AppStyle.h"
#include "Assistant/Cells/CellsStyle.h"
#include "kit/ui/TextMeasurer.h"

namespace AssistantMeasures {

namespace {
// A measured text taller than this counts as more than one line.
constexpr double kOneTagLine = 30;
}  // namespace

QFont adviserBubbleFont()
{
    return CellsStyle::adviserBubble().font;
}

double adviserBubbleHeight(const QString& text, double lineWidth)
{
    if (text.isEmpty())
        return 0;
    // The text is cut before measuring, so the height is that of the shortened text. A text
    // measuring 40 high gives a bubble of 65.
    return kit::TextMeasurer::boundingSize(CellText::cut(text, CellText::kLongestShownText), adviserBubbleFont(),
                                           lineWidth - 20, kAdviserBubbleLineSpacing)
               .height() +
        25;
}

QFont bubbleFont()
{
    return AppStyle::Font::body();
}

QSizeF bubbleSize(const QString& text, double lineWidth)
{
    if (text.isEmpty())
        return {10, 40};
    const QSizeF measured = kit::TextMeasurer::boundingSize(CellText::cut(text, CellText::kLongestShownText),
                                                            bubbleFont(), lineWidth - 20, kBubbleLineSpacing);
    // The padding goes on after measuring: a text of 100 by 18 makes a bubble of 125 by 38.
    return {measured.width() + 25, measured.height() + 20};
}

QFont tagFont()
{
    return CellsStyle::tag().font;
}

TagBoxSize tagBoxSize(const QString& text, double screenWidth)
{
    const QSizeF measured = kit::TextMeasurer::boundingSize(text, tagFont(), screenWidth - 50);
    // A text of 80 by 17 gets a box of 90 by 27. One measuring over 30 high on a 375-wide screen
    // gets a box 335 wide, however short its longest line is.
    const double width = measured.height() > kOneTagLine ? screenWidth - 40 : measured.width() + 10;
    return {QSizeF(width, measured.height() + 10), measured};
}

TagPlacement placeTags(const QStringList& titles, double width, double startHeight, double screenWidth)
{
    std::vector<QSizeF> sizes;
    for (const QString& title : titles) {
        // Empty titles get no box, so the boxes' positions in the result need not match those in
        // `titles`.
        if (!title.isEmpty())
            sizes.push_back(tagBoxSize(title, screenWidth).box);
    }
    return placeTagSizes(sizes, width, startHeight);
}

TagPlacement placeTagSizes(const std::vector<QSizeF>& sizes, double width, double startHeight)
{
    TagPlacement placement;
    // Without boxes the start height stands; otherwise the last box's bottom plus 10 replaces it
    // rather than adding to it.
    placement.height = startHeight;
    std::optional<QRectF> last;
    for (const QSizeF& size : sizes) {
        const QRectF box = nextTagBox(last, size, width);
        placement.boxes.push_back(box);
        placement.height = box.bottom() + 10;
        last = box;
    }
    return placement;
}

QRectF nextTagBox(const std::optional<QRectF>& last, const QSizeF& size, double width)
{
    if (!last)
        return QRectF(QPointF(10, 10), size);
    // The test leaves out the gap of 10, so a box that just fits ends 10 from the right edge, like
    // the left margin. In a grid 320 wide, boxes of 100 by 27 go to x 10 and 120; the third would
    // make 320, over 300, and starts a new line at 10, 42.
    if (last->right() + size.width() > width - 20)
        return QRectF(QPointF(10, last->bottom() + 5), size);
    return QRectF(QPointF(last->right() + 10, last->top()), size);
}

QStringList tagsOf(const kit::Value& tags)
{
    // A null is no tags, as a missing value is.
    if (CellText::isEmpty(tags))
        return {};
    // Empty parts are kept, so "a,,b" gives three entries; placeTags drops the empty one.
    return CellText::textOf(tags).split(QLatin1Char(','));
}

}  // namespace AssistantMeasures
