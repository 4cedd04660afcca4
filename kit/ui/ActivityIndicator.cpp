/*
 * Draws a ring of twelve spokes whose bright head moves on by one at each tick of a repeating
 * timer. The timer only advances `step_` and asks for a repaint; drawRect() works out the whole
 * picture from that number, the style and the colour.
 */
#include "ActivityIndicator.h"

#include <QPainter>
#include <QPointer>

#include <cmath>

namespace kit {

namespace {

QColor colourFor(ActivityIndicator::Style style)
{
    return style == ActivityIndicator::Style::Gray ? QColor(128, 128, 128) : QColor(255, 255, 255);
}

}  // namespace

ActivityIndicator::ActivityIndicator(Style style)
    : View(QRectF(QPointF(0, 0), sizeForStyle(style))), style_(style), color_(colourFor(style))
{
    setUserInteractionEnabled(false);
    setHidden(true);
}

ActivityIndicator::~ActivityIndicator()
{
    if (timer_)
        timer_->invalidate();
}

QSizeF ActivityIndicator::sizeForStyle(Style style)
{
    return style == Style::WhiteLarge ? QSizeF(37, 37) : QSizeF(20, 20);
}

QSizeF ActivityIndicator::sizeThatFits(const QSizeF&) const
{
    return sizeForStyle(style_);
}

void ActivityIndicator::setStyle(Style style)
{
    style_ = style;
    // The style's own colour replaces one given earlier, so setColor() has to come after
    // setStyle().
    color_ = colourFor(style);
    const QRectF f = frame();
    const QSizeF s = sizeForStyle(style);
    // Grows or shrinks about the centre: a 20-point spinner at (10, 10) becomes a 37-point one at
    // (1.5, 1.5).
    setFrame(QRectF(f.center().x() - s.width() / 2, f.center().y() - s.height() / 2, s.width(), s.height()));
    update();
}

void ActivityIndicator::setColor(const QColor& color)
{
    color_ = color;
    update();
}

void ActivityIndicator::setHidesWhenStopped(bool hides)
{
    hidesWhenStopped_ = hides;
    // While it turns, the choice is only stored, and stopAnimating() applies it.
    if (!animating_)
        setHidden(hides);
}

void ActivityIndicator::startAnimating()
{
    if (animating_)
        return;
    animating_ = true;
    setHidden(false);
    QPointer<ActivityIndicator> self(this);
    timer_ = Timer::scheduled(1.0 / 12, true, [self](Timer& timer) {
        if (!self) {
            timer.invalidate();
            return;
        }
        self->step_ = (self->step_ + 1) % 12;
        self->update();
    });
    update();
}

void ActivityIndicator::stopAnimating()
{
    animating_ = false;
    if (timer_)
        timer_->invalidate();
    // `step_` keeps its value, so the next start goes on from the same spoke.
    timer_.reset();
    if (hidesWhenStopped_)
        setHidden(true);
    update();
}

void ActivityIndicator::drawRect(QPainter& painter, const QRectF& rect)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const double side = std::min(rect.width(), rect.height());
    const double outer = side / 2, inner = outer * 0.48;
    const double thickness = side * (style_ == Style::WhiteLarge ? 0.085 : 0.1);
    painter.translate(rect.center());
    for (int i = 0; i < 12; ++i) {
        // The spoke at `step_` is the head; those behind it fade.
        const int behind = (step_ - i + 12) % 12;
        QColor c = color_;
        // The head is drawn at full strength and the last spoke at 0.23 of it. With `step_` 2,
        // spoke 5 is 9 behind and gets 0.37.
        c.setAlphaF(static_cast<float>(color_.alphaF() * (1.0 - behind * 0.07)));
        const double angle = (i * 30.0 - 90.0) * M_PI / 180.0;
        QPen pen(c, thickness, Qt::SolidLine, Qt::RoundCap);
        painter.setPen(pen);
        // The round cap adds half the thickness, so the line stops that much short: at 20 points
        // it ends at 9 and the cap reaches 10.
        painter.drawLine(QPointF(std::cos(angle) * inner, std::sin(angle) * inner),
                         QPointF(std::cos(angle) * (outer - thickness / 2), std::sin(angle) * (outer - thickness / 2)));
    }
}

}  // namespace kit
