/*
 * Draws the adviser's bubble as a filled outline with a label laid inside it. The height comes
 * from AssistantMeasures, together with the font and line spacing the label uses, so measured and
 * drawn text agree. Setting the text does not resize the view: the owner has to give it a new
 * frame.
 */
#include "Assistant/Cells/HABubbleV.h"

#include "AppShell/Helpers/CellText.h"
#include "AppShell/Style/AppStyle.h"
#include "Assistant/Cells/AssistantMeasures.h"

#include <QPainter>

QFont HABubbleV::textFont()
{
    return AssistantMeasures::adviserBubbleFont();
}

HABubbleV::HABubbleV(const QRectF& frame, const kit::Value& contentString) : kit::View(frame)
{
    setBackgroundColor(AppStyle::Colour::clear);
    setUserInteractionEnabled(false);
    textLabel = AppStyle::label(this, QRectF(), AppStyle::TextStyle{HABubbleV::textFont(), AppStyle::Colour::detail});
    textLabel->setNumberOfLines(0);
    textLabel->setLineSpacing(AssistantMeasures::kAdviserBubbleLineSpacing);
    textLabel->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
    setContentStr(contentString);
}

void HABubbleV::setContentStr(const kit::Value& text)
{
    // Cut before it is stored, so the height is measured on the same text that is shown.
    contentStr_ =
        CellText::isEmpty(text) ? QString() : CellText::cut(CellText::textOf(text), CellText::kLongestShownText);
    textLabel->setText(contentStr_);
    setNeedsLayout();
    update();
}

double HABubbleV::bubbleVHeightWithString(const QString& text, double lineWidth)
{
    return AssistantMeasures::adviserBubbleHeight(text, lineWidth);
}

QSizeF HABubbleV::sizeThatFits(const QSizeF& size) const
{
    return {size.width(), bubbleVHeightWithString(contentStr_, frame().width())};
}

QSizeF HABubbleV::intrinsicContentSize() const
{
    // Needs the preferred width set beforehand; it starts at 0.
    return {preferredMaxLayoutWidth_, bubbleVHeightWithString(contentStr_, preferredMaxLayoutWidth_)};
}

QPainterPath HABubbleV::outline(double w, double h)
{
    // The box's top edge is at 5, and the notch rises from it to 0 between x 15 and 25, so h
    // includes the notch.
    QPainterPath path(QPointF(0, 5));
    path.lineTo(15, 5);
    path.lineTo(20, 0);
    path.lineTo(25, 5);
    path.lineTo(w, 5);
    path.lineTo(w, h);
    path.lineTo(0, h);
    path.closeSubpath();
    return path;
}

QRectF HABubbleV::textRect(double w, double h)
{
    // 10 in from the sides and below the top edge at 5, with 8 left at the bottom: a bubble of 300
    // by 63 gives a text of 280 by 40.
    return {10, 15, w - 20, h - 23};
}

void HABubbleV::layoutSubviews()
{
    textLabel->setFrame(textRect(frame().width(), frame().height()));
}

void HABubbleV::drawRect(QPainter& painter, const QRectF&)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(outline(frame().width(), frame().height()), AppStyle::Colour::noteGround);
}
