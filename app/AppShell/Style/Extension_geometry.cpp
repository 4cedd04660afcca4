/*
 * Draws a dashed rounded outline over a view by adding a child view that does nothing but paint
 * it. The child takes its size and corner radius from the parent when it is added; later size
 * changes reach it through its autoresizing mask.
 */
#include "Extension_geometry.h"

#include "AppStyle.h"
#include "kit/ui/Font.h"
#include "kit/ui/View.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

// The shape layer stand-in: a view that only strokes its path and never takes a touch.
class DashedBorder final : public kit::View {
public:
    explicit DashedBorder(const QRectF& frame, double radius) : kit::View(frame), radius_(radius)
    {
        // Touches must pass to the content below, since this view covers the whole parent.
        setUserInteractionEnabled(false);
        setBackgroundColor(AppStyle::Colour::clear);
        setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    }

    void drawRect(QPainter& painter, const QRectF& rect) override
    {
        const double w = rect.width();
        const double h = rect.height();
        // Limits the radius to half the shorter side so that opposite arcs cannot overlap: a
        // radius of 30 in a 100 by 40 view becomes 20.
        const double r = std::clamp(radius_, 0.0, std::min(w, h) / 2.0);
        QPainterPath path;
        // Runs clockwise from the lower left. Qt counts angles counter-clockwise from three
        // o'clock, so each corner sweeps by -90, and the last arc ends where the path began.
        path.moveTo(0, h - r);
        path.lineTo(0, r);
        path.arcTo(QRectF(0, 0, 2 * r, 2 * r), 180, -90);
        path.lineTo(w - r, 0);
        path.arcTo(QRectF(w - 2 * r, 0, 2 * r, 2 * r), 90, -90);
        path.lineTo(w, h - r);
        path.arcTo(QRectF(w - 2 * r, h - 2 * r, 2 * r, 2 * r), 0, -90);
        path.lineTo(r, h);
        path.arcTo(QRectF(0, h - 2 * r, 2 * r, 2 * r), 270, -90);
        QPen pen(AppStyle::Colour::sandLine);
        pen.setWidthF(1);
        pen.setCapStyle(Qt::RoundCap);
        // Dash lengths count in pen widths: 2 points on, 2 off.
        pen.setDashPattern({2, 2});
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    }

private:
    double radius_;
};

}  // namespace

namespace Extension_geometry {

void drawDashedBorderWithView(kit::View* view)
{
    if (!view)
        return;
    auto* border = new DashedBorder(view->bounds(), view->layer().cornerRadius);
    view->addSubview(border);
}

}  // namespace Extension_geometry
