/*
 * Draws a speech bubble with an arrow on its left or right side and lays one text label inside it.
 * Setting the text or the maximum width measures the bubble again into size_, which the layout,
 * the reported sizes and the painting all read. The arrow side chooses the colours, the outline
 * and the text's offset, but doesn't change the size. With any other arrow value the label is
 * hidden and the outline is empty, so nothing shows.
 */
#include "Assistant/Cells/BABubbleV.h"

#include "AppShell/Helpers/CellText.h"
#include "AppShell/Style/AppStyle.h"
#include "Assistant/Cells/AssistantMeasures.h"

#include <QPainter>

namespace {
constexpr double kCorner = 2;

// A corner of radius 2 around `centre`, turned from `from` to `to` (radians, growing, y down).
void corner(QPainterPath& path, const QPointF& centre, double from, double to)
{
    const QRectF box(centre.x() - kCorner, centre.y() - kCorner, 2 * kCorner, 2 * kCorner);
    // Qt counts angles the other way round on a y-down canvas.
    path.arcTo(box, -qRadiansToDegrees(from), -qRadiansToDegrees(to - from));
}
}  // namespace

QFont BABubbleV::textFont()
{
    return AssistantMeasures::bubbleFont();
}

BABubbleV::BABubbleV(const QRectF& frame, const kit::Value& contentString) : kit::View(frame)
{
    setBackgroundColor(AppStyle::Colour::clear);
    setUserInteractionEnabled(false);
    // The label must exist before setContentStr writes to it. Its font and line spacing come from
    // AssistantMeasures, which also sizes the bubble; changing them only here would make the text
    // misfit.
    textLabel = AppStyle::label(this, QRectF(), AppStyle::TextStyle{BABubbleV::textFont(), AppStyle::Colour::ink});
    textLabel->setNumberOfLines(0);
    textLabel->setLineSpacing(AssistantMeasures::kBubbleLineSpacing);
    textLabel->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
    setContentStr(contentString);
}

void BABubbleV::setContentStr(const kit::Value& text)
{
    // The text is cut before it is stored, so the label and the measurement work on the same
    // string; an empty value still gets a measured bubble.
    contentStr_ =
        CellText::isEmpty(text) ? QString() : CellText::cut(CellText::textOf(text), CellText::kLongestShownText);
    textLabel->setText(contentStr_);
    measure();
    setNeedsLayout();
    layoutIfNeeded();
    update();
}

void BABubbleV::setPreferredMaxLayoutWidth(double width)
{
    preferredMaxLayoutWidth_ = width;
    measure();
    setNeedsLayout();
}

void BABubbleV::measure()
{
    size_ = bubbleVSizeWithString(contentStr_, preferredMaxLayoutWidth_);
}

void BABubbleV::setArrowPostionType(qint64 type)
{
    arrowPostionType_ = type;
    restyle();
}

void BABubbleV::restyle()
{
    textLabel->setTextColor(arrowPostionType_ == Right ? AppStyle::Colour::white : AppStyle::Colour::ink);
    textLabel->setHidden(arrowPostionType_ != Left && arrowPostionType_ != Right);
    setNeedsLayout();
    update();
}

QSizeF BABubbleV::bubbleVSizeWithString(const QString& text, double lineWidth)
{
    return AssistantMeasures::bubbleSize(text, lineWidth);
}

QSizeF BABubbleV::sizeThatFits(const QSizeF&) const
{
    // The offered size is ignored: the limit on width is preferredMaxLayoutWidth_, already applied
    // in measure().
    return size_;
}

QSizeF BABubbleV::intrinsicContentSize() const
{
    return size_;
}

QPainterPath BABubbleV::outline(qint64 arrow, double width, double height)
{
    const double c = width;
    const double h = height;
    QPainterPath path;
    if (arrow == Right) {
        // Clockwise from the top left. The body ends at c - 5 and the arrow's tip reaches c at y =
        // 20: a bubble 100 wide has its body to 95. The arrow's base is fixed at 15 to 25, so the
        // outline needs a height of at least 27 to keep its lower corner below it.
        path.moveTo(0, 2);
        corner(path, {2, 2}, M_PI, 3 * M_PI / 2);
        path.lineTo(c - 7, 0);
        corner(path, {c - 7, 2}, -M_PI / 2, 0);
        path.lineTo(c - 5, 15);
        path.lineTo(c, 20);
        path.lineTo(c - 5, 25);
        path.lineTo(c - 5, h - 2);
        corner(path, {c - 7, h - 2}, 0, M_PI / 2);
        path.lineTo(2, h);
        corner(path, {2, h - 2}, M_PI / 2, M_PI);
        path.closeSubpath();
    } else if (arrow == Left) {
        path.moveTo(5, 2);
        corner(path, {7, 2}, M_PI, 3 * M_PI / 2);
        path.lineTo(c - 2, 0);
        corner(path, {c - 2, 2}, -M_PI / 2, 0);
        path.lineTo(c, h - 2);
        corner(path, {c - 2, h - 2}, 0, M_PI / 2);
        path.lineTo(7, h);
        corner(path, {7, h - 2}, M_PI / 2, M_PI);
        path.lineTo(5, 25);
        path.lineTo(0, 20);
        path.lineTo(5, 15);
        path.closeSubpath();
    }
    return path;
}

QRectF BABubbleV::textRect(qint64 arrow, const QSizeF& bubble)
{
    // The text starts 10 inside the body, which on the left side begins 5 further in, behind the
    // arrow. A bubble 123 wide leaves 100 for text on either side, with 8 to the body's far edge.
    return {arrow == Left ? 15.0 : 10.0, 10, bubble.width() - 23, bubble.height() - 20};
}

void BABubbleV::layoutSubviews()
{
    textLabel->setFrame(textRect(arrowPostionType_, intrinsicContentSize()));
}

void BABubbleV::drawRect(QPainter& painter, const QRectF&)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor fill = arrowPostionType_ == Right ? AppStyle::Colour::sentBubble : AppStyle::Colour::white;
    // The width is the measured one but the height is the frame's, so a taller frame stretches the
    // bubble while a wider one doesn't.
    painter.fillPath(outline(arrowPostionType_, size_.width(), frame().height()), fill);
}
