#pragma once

#include <QRectF>

namespace kit {
class View;
}

// Animations any view can play.
namespace Animations {

// Showing: the view pops up from nothing, overshoots and settles (scales 1.1, 0.9, 1.05, 0.95,
// 1 about its centre, 0.15 s then 0.075 s each). Hiding: it is hidden within 0.15 s.
void showBubble(kit::View* view, bool show);
// Places `view` at `originRect` and moves it to `destRect` in `duration` seconds; with
// `isRemove` it leaves its superview once there.
void moveToView(kit::View* view, const QRectF& destRect, const QRectF& originRect, double duration, bool isRemove);

// The frame of a view of `identity` frame scaled by `scale` about its centre.
QRectF scaled(const QRectF& identity, double scale);

}  // namespace Animations
