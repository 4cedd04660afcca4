/*
 * Paints the label's text and, when enabled, a bar 1 high over it in the text's colour.
 */
#include "StrikeThroughLabel.h"

#include "kit/ui/TextMeasurer.h"

#include <QPainter>

StrikeThroughLabel::StrikeThroughLabel(const QRectF& frame) : kit::Label(frame) {}

void StrikeThroughLabel::setStrikeThroughEnabled(bool enabled)
{
    strikeThroughEnabled_ = enabled;
    setNeedsDisplay();
}

QRectF StrikeThroughLabel::strikeThroughRect(const QRectF& rect) const
{
    const double tw = kit::TextMeasurer::width(text(), font());
    const double w = rect.width();
    const Qt::Alignment horizontal = textAlignment() & Qt::AlignHorizontal_Mask;
    // For a width of 100 and text 40 wide, x is 30 when centred, 60 at the right and 0 otherwise.
    // Text wider than the rectangle makes x negative.
    double x = 0;
    if (horizontal & Qt::AlignHCenter)
        x = (w - tw) / 2.0;
    else if (horizontal & Qt::AlignRight)
        x = w - tw;
    return QRectF(rect.left() + x, rect.top() + rect.height() / 2.0, tw, 1);
}

void StrikeThroughLabel::drawRect(QPainter& painter, const QRectF& rect)
{
    // The text goes first so that the line lies on top.
    kit::Label::drawRect(painter, rect);
    if (!strikeThroughEnabled_)
        return;
    painter.fillRect(strikeThroughRect(rect), textColor());
}
