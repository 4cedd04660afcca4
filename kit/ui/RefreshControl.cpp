/*
 * Shows a spinner in the strip above a scroll view's content and fires ValueChanged once a drag
 * pulls far enough. The scroll view reports movement and the end of a drag; refreshing_ records
 * the state, and addedInset_ the height this control has put into the scroll view's top inset to
 * keep the strip open. RefreshSpinner only triggers repaints, as the picture itself follows from
 * the clock.
 */
#include "RefreshControl.h"

#include "Font.h"
#include "kit/foundation/Clock.h"

#include <QPainter>
#include <QPointer>

#include <cmath>

namespace kit {

void RefreshSpinner::start(QWidget* view)
{
    // Ends an earlier timer first, so a repeated start never leaves two running.
    stop();
    QPointer<QWidget> target(view);
    timer_ = Timer::scheduled(kInterval, true, [target](Timer& timer) {
        if (!target) {
            timer.invalidate();
            return;
        }
        if (target->isVisible())
            target->update();
    });
}

void RefreshSpinner::stop()
{
    if (timer_)
        timer_->invalidate();
    timer_.reset();
}

int RefreshSpinner::phase()
{
    // Taken from the clock, so all spinners turn in step and no counter is stored. Step 30 gives
    // phase 6; fmod comes before the cast to keep a large step count within int.
    return static_cast<int>(std::fmod(std::floor(Clock::now() / kInterval), 12.0));
}

RefreshControl::RefreshControl() : Control(QRectF(0, -kHeight, 320, kHeight))
{
    // Touches on it go to the scroll view under it, so a drag there moves the content.
    setUserInteractionEnabled(false);
}

ScrollView* RefreshControl::scrollView() const
{
    return dynamic_cast<ScrollView*>(parentWidget());
}

void RefreshControl::setTintColor(const QColor& colour)
{
    tintColor_ = colour;
    update();
}

void RefreshControl::setAttributedTitle(const QString& title)
{
    title_ = title;
    update();
}

QRectF RefreshControl::frameInContent(const ScrollView& scrollView) const
{
    return QRectF(0, -kHeight, scrollView.frame().width(), kHeight);
}

void RefreshControl::beginRefreshing()
{
    if (refreshing_)
        return;
    refreshing_ = true;
    ScrollView* sv = scrollView();
    // During a drag the inset waits for scrollViewWillEndDragging().
    if (sv && !sv->isDragging())
        applyInset();
    spinner_.start(this);
    update();
}

void RefreshControl::endRefreshing()
{
    if (!refreshing_)
        return;
    refreshing_ = false;
    spinner_.stop();
    update();
    ScrollView* sv = scrollView();
    // Nothing to give back if the refresh ended before the inset was applied.
    if (!sv || addedInset_ == 0)
        return;
    EdgeInsets inset = sv->contentInset();
    // Takes off only this control's share, so other changes made to the inset meanwhile survive.
    inset.top -= addedInset_;
    addedInset_ = 0;
    sv->setContentInset(inset);
    // Scrolls back only if the content rests beyond its new top and no drag holds it there.
    if (!sv->isDragging() && sv->contentOffset().y() < -inset.top)
        sv->setContentOffset(QPointF(sv->contentOffset().x(), -inset.top), true);
}

void RefreshControl::applyInset()
{
    ScrollView* sv = scrollView();
    // Guards against adding the height twice.
    if (!sv || addedInset_ != 0)
        return;
    EdgeInsets inset = sv->contentInset();
    inset.top += kHeight;
    addedInset_ = kHeight;
    sv->setContentInset(inset);
}

void RefreshControl::scrollViewDidScroll(ScrollView& sv)
{
    if (isHidden() || !isEnabled())
        return;
    // Distance pulled beyond the resting top, without this control's own inset: a top inset of 64
    // and an offset of -100 give 36. Negative once the content is scrolled on.
    pull_ = -(sv.contentOffset().y() + sv.contentInset().top - addedInset_);
    update();
    if (!refreshing_ && sv.isDragging() && pull_ >= kTriggerDistance) {
        // Starts while the finger is still down; the content settles below it when it lifts.
        refreshing_ = true;
        spinner_.start(this);
        QPointer<RefreshControl> self(this);
        sendActionsForControlEvents(ValueChanged);
    }
}

void RefreshControl::scrollViewWillEndDragging(ScrollView&)
{
    if (refreshing_)
        applyInset();
}

void RefreshControl::drawSpinner(QPainter& painter, const QPointF& centre, double radius, const QColor& colour,
                                 int phase, int spokes)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < std::clamp(spokes, 0, 12); ++i) {
        // Spoke 0 points straight up and the rest follow clockwise, 30 degrees apart.
        const double angle = (i * 30.0 - 90.0) * M_PI / 180.0;
        // The remainder of a negative number is negative in C++, hence the added 12: phase 2 and
        // spoke 11 give age 3, drawn at 0.75 opacity.
        const int age = ((phase - i) % 12 + 12) % 12;  // 0 for the newest spoke
        QColor c = colour;
        c.setAlphaF(static_cast<float>(std::max(0.25, 1.0 - age / 12.0)));
        QPen pen(c, std::max(1.5, radius / 4.0), Qt::SolidLine, Qt::RoundCap);
        painter.setPen(pen);
        const QPointF dir(std::cos(angle), std::sin(angle));
        painter.drawLine(centre + dir * radius * 0.5, centre + dir * radius);
    }
    painter.restore();
}

void RefreshControl::drawRect(QPainter& painter, const QRectF& rect)
{
    const double visible = refreshing_ ? kHeight : std::clamp(pull_, 0.0, kHeight);
    if (visible <= 0)
        return;
    const bool titled = !title_.isEmpty();
    const QPointF centre(rect.center().x(), rect.bottom() - visible / 2.0 - (titled ? 8 : 0));
    // Pulling adds spokes in proportion: half the trigger distance shows 6, with the last one
    // brightest.
    const int spokes = refreshing_ ? 12 : static_cast<int>(std::clamp(pull_ / kTriggerDistance, 0.0, 1.0) * 12.0);
    drawSpinner(painter, centre, 10, tintColor_, refreshing_ ? RefreshSpinner::phase() : spokes - 1, spokes);
    if (titled) {
        painter.setPen(tintColor_);
        painter.setFont(Font::system(12));
        painter.drawText(QRectF(rect.left(), centre.y() + 14, rect.width(), 16), Qt::AlignCenter, title_);
    }
}

}  // namespace kit
