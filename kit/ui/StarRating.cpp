/*
 * Draws a rating as a row of stars and turns presses and drags into a new rating. The mouse
 * handlers let Control track the touch first, then hand its x to touched(), which asks ratingAtX()
 * for the value and reports only a real change. Drawing and touch both divide the width into equal
 * slots, one for each star, so the two must change together.
 */
#include "StarRating.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <cmath>

namespace kit {

// At least one star, so the slot width never divides by zero.
StarRating::StarRating(const QRectF& frame, int numberOfStars)
    : Control(frame), stars_(std::max(1, numberOfStars)), empty_(Image::named(QStringLiteral("xing_n.png"))),
      full_(Image::named(QStringLiteral("xing_p.png")))
{
}

void StarRating::setRating(double rating)
{
    // NaN and both infinities become 0; other values are held between 0 and the star count.
    // minimumRating binds touches only.
    rating_ = std::isfinite(rating) ? std::clamp(rating, 0.0, static_cast<double>(stars_)) : 0.0;
    update();
}

void StarRating::setAllowsHalfStars(bool allows)
{
    halves_ = allows;
    update();
}

void StarRating::setEditable(bool editable)
{
    editable_ = editable;
}

void StarRating::setEmptyStarImage(const Image& image)
{
    empty_ = image;
    update();
}

void StarRating::setFullStarImage(const Image& image)
{
    full_ = image;
    update();
}

QRectF StarRating::rectForStarAtIndex(int index) const
{
    // The star is the largest square that fits its slot, centred in it. Five stars in 100 x 12
    // have slots of 20 and sides of 12, so star 1 starts at x = 20 + 4 = 24.
    const double slot = frame().width() / stars_;
    const double side = std::min(slot, frame().height());
    return QRectF(index * slot + (slot - side) / 2, (frame().height() - side) / 2, side, side);
}

double StarRating::ratingAtX(double x) const
{
    const double slot = frame().width() / stars_;
    if (slot <= 0)
        return rating_;
    const double position = std::clamp(x / slot, 0.0, static_cast<double>(stars_));
    // Rounds up to the star under the finger. With slots of 20, x = 47 is position 2.35: 3 in
    // whole stars, or ceil(4.7) / 2 = 2.5 with halves.
    const double chosen = halves_ ? std::ceil(position * 2) / 2 : std::ceil(position);
    // The minimum is capped at the star count because clamp() needs its lower bound not above the
    // upper one.
    return std::clamp(chosen, std::min(minimumRating, static_cast<double>(stars_)), static_cast<double>(stars_));
}

void StarRating::touched(double x)
{
    const double chosen = ratingAtX(x);
    if (chosen == rating_)
        return;
    rating_ = chosen;
    update();
    // The callback may delete this control, and then no event can be sent from it.
    QPointer<StarRating> alive(this);
    if (onRatingChanged)
        onRatingChanged(*this, chosen);
    if (alive)
        sendActionsForControlEvents(ValueChanged);
}

void StarRating::mousePressEvent(QMouseEvent* event)
{
    if (!editable_) {
        event->ignore();
        return;
    }
    QPointer<StarRating> alive(this);
    Control::mousePressEvent(event);
    if (alive && isTracking())
        touched(event->position().x());
}

void StarRating::mouseMoveEvent(QMouseEvent* event)
{
    const bool tracking = isTracking();
    QPointer<StarRating> alive(this);
    Control::mouseMoveEvent(event);
    // Editing may have been switched off in the middle of a drag.
    if (alive && tracking && editable_)
        touched(event->position().x());
}

QSizeF StarRating::sizeThatFits(const QSizeF&) const
{
    const QSizeF star = full_.isNull() ? QSizeF(15, 15) : full_.size();
    const double gap = 4;
    return QSizeF(stars_ * (star.width() + gap), star.height());
}

void StarRating::drawRect(QPainter& painter, const QRectF&)
{
    for (int i = 0; i < stars_; ++i) {
        const QRectF star = rectForStarAtIndex(i);
        // Pictures keep their own size when they fit; a bigger control draws them bigger.
        QRectF target = star;
        const QSizeF natural = full_.isNull() ? empty_.size() : full_.size();
        if (!natural.isEmpty() && natural.width() <= star.width() && natural.height() <= star.height()) {
            target = QRectF(QPointF(0, 0), natural);
            target.moveCenter(star.center());
        }
        // A rating of 3.5 gives stars 0 to 2 a fill of 1, star 3 a half and star 4 nothing.
        const double fill = std::clamp(rating_ - i, 0.0, 1.0);
        if (fill < 1)
            empty_.draw(painter, target);
        if (fill > 0) {
            painter.save();
            painter.setClipRect(QRectF(target.left(), target.top(), target.width() * fill, target.height()));
            full_.draw(painter, target);
            painter.restore();
        }
    }
}

}  // namespace kit
