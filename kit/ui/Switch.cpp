/*
 * Draws an on/off switch and keeps two things apart: on_, the logical value, and position_, the
 * place of the knob between 0 and 1. setOn() changes the value at once and lets slideTo() move the
 * knob after it. A drag moves only the knob; the value is settled on release, which alone sends
 * ValueChanged. Colours, white inset and knob are all computed from position_, so a running slide
 * needs nothing but repaints.
 */
#include "Switch.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <cmath>

namespace kit {

namespace {

QColor mix(const QColor& a, const QColor& b, double t)
{
    const auto lerp = [t](double x, double y) { return x + (y - x) * t; };
    return QColor::fromRgbF(
        static_cast<float>(lerp(a.redF(), b.redF())), static_cast<float>(lerp(a.greenF(), b.greenF())),
        static_cast<float>(lerp(a.blueF(), b.blueF())), static_cast<float>(lerp(a.alphaF(), b.alphaF())));
}

}  // namespace

Switch::Switch(const QRectF& frame) : Control(QRectF(frame.topLeft(), QSizeF(kWidth, kHeight))) {}

Switch::~Switch() = default;

void Switch::setFrame(const QRectF& frame)
{
    Control::setFrame(QRectF(frame.topLeft(), QSizeF(kWidth, kHeight)));
}

QSizeF Switch::sizeThatFits(const QSizeF&) const
{
    return QSizeF(kWidth, kHeight);
}

void Switch::setOn(bool on, bool animated)
{
    on_ = on;
    slideTo(on ? 1.0 : 0.0, animated);
}

void Switch::setOnTintColor(const QColor& color)
{
    onTint_ = color;
    update();
}

void Switch::setTintColor(const QColor& color)
{
    tint_ = color;
    update();
}

void Switch::slideTo(double target, bool animated)
{
    // A slide still running would go on writing position_ against the new target.
    slide_.stop();
    if (!animated || std::abs(position_ - target) < 1e-6) {
        position_ = target;
        update();
        return;
    }
    // Eases out from wherever the knob is now, so a slide under way is taken over smoothly.
    const double from = position_;
    QPointer<Switch> self(this);
    slide_.start(kAnimationDuration, [self, from, target](double t) {
        if (!self)
            return;
        // 1 - (1 - t)² starts fast and slows down: halfway in time, the knob has covered 0.75 of
        // the distance.
        self->position_ = from + (target - from) * (1 - (1 - t) * (1 - t));
        self->update();
    });
}

void Switch::mousePressEvent(QMouseEvent* event)
{
    Control::mousePressEvent(event);
    // A press that Control did not take leaves pressed_ false, and the move and release handlers
    // then do no switch work.
    if (!isTracking())
        return;
    pressed_ = true;
    dragged_ = false;
    pressX_ = event->position().x();
    update();
}

void Switch::mouseMoveEvent(QMouseEvent* event)
{
    Control::mouseMoveEvent(event);
    if (!pressed_)
        return;
    const double x = event->position().x();
    // Up to 4 units of wobble still count as a tap. Once passed, the press stays a drag even if
    // the finger returns.
    if (std::abs(x - pressX_) > 4)
        dragged_ = true;
    if (dragged_)
        slideTo(x > width() / 2.0 ? 1.0 : 0.0, true);
}

void Switch::mouseReleaseEvent(QMouseEvent* event)
{
    if (!pressed_) {
        Control::mouseReleaseEvent(event);
        return;
    }
    pressed_ = false;
    const bool before = on_;
    // A drag goes by the side of the middle (25.5), a tap flips the value. Both values are fixed
    // before Control's handler runs, so nothing done inside it changes the outcome.
    const bool after = dragged_ ? event->position().x() > width() / 2.0 : !on_;
    QPointer<Switch> alive(this);
    Control::mouseReleaseEvent(event);
    if (!alive)
        return;
    // Set before the event is sent, so listeners read the new value from isOn(). A drag that ends
    // on its old side just slides the knob home.
    setOn(after, true);
    if (after != before)
        sendActionsForControlEvents(ValueChanged);
}

void Switch::drawRect(QPainter& target, const QRectF& rect)
{
    // A disabled switch fades as a whole: drawn complete first, then at half strength.
    QImage layer;
    // Declared after the image so that it is destroyed first; a painter must not outlive what it
    // paints on.
    QPainter layerPainter;
    const bool enabled = isEnabled();
    if (!enabled) {
        layer = QImage((rect.size() * 2).toSize(), QImage::Format_ARGB32_Premultiplied);
        layer.setDevicePixelRatio(2);
        layer.fill(Qt::transparent);
        layerPainter.begin(&layer);
    }
    QPainter& painter = enabled ? target : layerPainter;
    painter.setRenderHint(QPainter::Antialiasing);
    const double h = rect.height(), w = rect.width();
    const double p = position_;

    // Track: an outline while off that fills with the on colour as the knob travels.
    QPainterPath track;
    track.addRoundedRect(rect, h / 2, h / 2);
    painter.fillPath(track, mix(tint_, onTint_, p));
    // The white part shrinks as the knob travels and vanishes while an off switch is pressed,
    // leaving a plain filled track.
    const double inner = pressed_ && !on_ ? 0 : (1 - p);
    if (inner > 0.001) {
        const double border = 1.5;
        const QRectF full = rect.adjusted(border, border, -border, -border);
        QRectF white(0, 0, full.width() * inner, full.height() * inner);
        // The white shrinks towards the right end. At 51 x 31, full is 48 x 28, so the centre
        // moves up to 24 - 14 = 10 to the right; at position 0.5 it is 24 x 14, moved by 5.
        white.moveCenter(
            QPointF(full.center().x() + (full.width() / 2 - full.height() / 2) * (1 - inner), full.center().y()));
        QPainterPath fill;
        fill.addRoundedRect(white, white.height() / 2, white.height() / 2);
        painter.fillPath(fill, QColor(255, 255, 255));
    }

    // Knob: wider while a finger is on it.
    const double knobH = h - 2;
    const double knobW = knobH + (pressed_ ? 7 : 0);
    // The knob keeps 1 unit clear at both ends: 29 wide, it runs from x = 1 to 21; pressed and 36
    // wide, from 1 to 14.
    const double x = 1 + (w - 2 - knobW) * p;
    const QRectF knob(x, 1, knobW, knobH);
    QPainterPath knobPath;
    knobPath.addRoundedRect(knob, knobH / 2, knobH / 2);
    // Three faint shapes, largest first, overlap into a shadow that darkens towards the knob and
    // reaches further down than up.
    for (int i = 3; i >= 1; --i) {
        QPainterPath shadow;
        shadow.addRoundedRect(knob.adjusted(-i * 0.5, -i * 0.3, i * 0.5, i * 0.9), knobH / 2 + i * 0.5,
                              knobH / 2 + i * 0.5);
        painter.fillPath(shadow, QColor(0, 0, 0, 14));
    }
    painter.fillPath(knobPath, thumbTint_);
    painter.setPen(QPen(QColor(0, 0, 0, 30), 0.5));
    painter.drawPath(knobPath);
    if (!enabled) {
        // Painting on the layer must end before it is drawn. Fading the shapes one by one would
        // let the track show through the knob.
        layerPainter.end();
        target.setOpacity(0.5);
        target.drawImage(rect.topLeft(), layer);
    }
}

}  // namespace kit
