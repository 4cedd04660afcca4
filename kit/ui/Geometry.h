#pragma once

#include <QMarginsF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <cmath>

namespace kit {

// Points, as the screens give them; a widget's geometry is the frame rounded to whole points.
inline QRect alignedRect(const QRectF& r)
{
    const int left = static_cast<int>(std::lround(r.left()));
    const int top = static_cast<int>(std::lround(r.top()));
    const int right = static_cast<int>(std::lround(r.left() + r.width()));
    const int bottom = static_cast<int>(std::lround(r.top() + r.height()));
    return QRect(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

// How far a finger may wander and still tap: a press that moves further is a drag (in a scroll
// view, a scroll), never a tap.
inline constexpr double kTouchSlop = 10;

struct EdgeInsets {
    double top = 0, left = 0, bottom = 0, right = 0;
    bool operator==(const EdgeInsets&) const = default;
};

}  // namespace kit
