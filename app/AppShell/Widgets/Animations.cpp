/*
 * Plays frame animations by chaining one completion into the next. A bubble first grows past full
 * size, then settle calls itself through each step's completion until the table runs out. Views
 * are held in QPointers across these gaps, because a view may be destroyed while an animation is
 * still running.
 */
#include "AppShell/Widgets/Animations.h"

#include "kit/ui/Animation.h"
#include "kit/ui/View.h"

#include <QPointer>

#include <vector>

namespace {

// The steps after the first grow: the scale each settles to and how long it takes.
struct BubbleStep {
    double scale;
    double duration;
};
const std::vector<BubbleStep>& settleSteps()
{
    static const std::vector<BubbleStep> steps{{0.9, 0.075}, {1.05, 0.075}, {0.95, 0.075}, {1, 0.075}};
    return steps;
}

void settle(const QPointer<kit::View>& view, const QRectF& identity, std::size_t step)
{
    // Ends the chain after the last step, or early if the view has been destroyed meanwhile.
    if (!view || step >= settleSteps().size())
        return;
    const BubbleStep& next = settleSteps().at(step);
    kit::animate(
        next.duration, [&] { view->setFrame(Animations::scaled(identity, next.scale)); },
        [view, identity, step](bool) { settle(view, identity, step + 1); });
}

}  // namespace

namespace Animations {

// Shrinks or grows around a fixed centre: a 100 by 40 frame at (0, 0) scaled by 0.9 becomes 90 by
// 36 at (5, 2).
QRectF scaled(const QRectF& identity, double scale)
{
    const QSizeF size = identity.size() * scale;
    return QRectF(identity.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

void showBubble(kit::View* view, bool show)
{
    if (!view)
        return;
    QPointer<kit::View> guard(view);
    if (!show) {
        kit::animate(0.15, [&] { view->setHidden(true); });
        return;
    }
    // The frame at scale 1, kept across bubbles that overlap.
    QRectF identity = view->property("bubbleIdentity").toRectF();
    // A bubble started while another is running would otherwise measure a half-scaled frame and
    // settle at that wrong size.
    if (identity.isNull()) {
        identity = view->frame();
        view->setProperty("bubbleIdentity", identity);
    }
    view->setFrame(scaled(identity, 0.001));
    kit::animate(
        0.15,
        [&] {
            view->setFrame(scaled(identity, 1.1));
            view->setHidden(false);
        },
        [guard, identity](bool) { settle(guard, identity, 0); });
}

void moveToView(kit::View* view, const QRectF& destRect, const QRectF& originRect, double duration, bool isRemove)
{
    if (!view)
        return;
    QPointer<kit::View> guard(view);
    view->setFrame(originRect);
    kit::animate(
        duration, [&] { view->setFrame(destRect); },
        [guard, isRemove](bool finished) {
            // A move that reports it did not finish leaves the view in its superview, even with
            // isRemove set.
            if (guard && isRemove && finished) {
                guard->removeFromSuperview();
                guard->deleteLater();  // nothing holds a view out of the tree
            }
        });
}

}  // namespace Animations
