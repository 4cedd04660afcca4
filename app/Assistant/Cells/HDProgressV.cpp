/*
 * Lays out and paints a horizontal progress bar of titled circles joined by line segments. steps()
 * turns a width, a title count and a zero-based current step into plain geometry and colours, and
 * drawRect() paints that list in order, so the layout can be worked out without a painter. The
 * view itself keeps only the titles and the current step.
 */
#include "Assistant/Cells/HDProgressV.h"

#include "AppShell/Style/AppStyle.h"
#include "Assistant/Cells/CellsStyle.h"

#include <QPainter>

namespace {
constexpr double kCentreLine = 30;
constexpr double kEdge = 30;
}  // namespace

QStringList HDProgressV::defaultTitles()
{
    return {QStringLiteral("安排顾问"), QStringLiteral("撰写报告"), QStringLiteral("发送报告")};
}

HDProgressV::HDProgressV(const QRectF& frame) : HDProgressV(frame, defaultTitles(), 2)
{
    setBackgroundColor(AppStyle::Colour::white);
}

// With no titles, titleCount() is 0 and steps() returns nothing, so a bar made this way paints no
// circles.
HDProgressV::HDProgressV(const QRectF& frame, qint64 step) : HDProgressV(frame, QStringList(), step) {}

HDProgressV::HDProgressV(const QRectF& frame, const QStringList& titleArray, qint64 step)
    : kit::View(frame), titleArray_(titleArray), stepNum_(step)
{
    setUserInteractionEnabled(false);
}

void HDProgressV::setStepNum(qint64 step)
{
    stepNum_ = step;
    update();
}

std::vector<HDProgressV::Step> HDProgressV::steps(double width, qint64 titleCount, qint64 stepNum)
{
    std::vector<Step> out;
    if (titleCount < 2)
        return out;
    // The outer circles sit kEdge in from each side: a width of 345 with three titles gives (345 -
    // 60) / 2 = 142.5, so centres at 30, 172.5 and 315.
    const double spacing = (width - 2 * kEdge) / static_cast<double>(titleCount - 1);
    for (qint64 i = 0; i < titleCount; ++i) {
        Step step;
        step.centre = QPointF(kEdge + static_cast<double>(i) * spacing, kCentreLine);
        // The step is not clamped: a negative one leaves every circle unreached, one past the end
        // colours them all as reached, and in both cases no circle is drawn large.
        const bool reached = i <= stepNum;
        step.colour = reached ? AppStyle::Colour::stepDone : AppStyle::Colour::stepToCome;
        step.titleColour = reached ? AppStyle::Colour::black : AppStyle::Colour::stepToCome;
        step.outerRadius = i == stepNum ? 11 : 9;
        step.innerRadius = i == stepNum ? 7 : 6;
        // The 11 is the largest outer radius, so titles keep one baseline whichever step is
        // current.
        step.titleRect = QRectF(step.centre.x() - spacing / 2, kCentreLine + 11 + 5, spacing, 15);
        if (i + 1 < titleCount) {
            step.segment = QLineF(step.centre, QPointF(step.centre.x() + spacing, kCentreLine));
            // The comparison is strict, unlike the one for the circle: the segment leaving the
            // current step is still to come.
            step.segmentColour = i < stepNum ? AppStyle::Colour::stepDone : AppStyle::Colour::stepToCome;
        }
        out.push_back(step);
    }
    return out;
}

void HDProgressV::drawRect(QPainter& painter, const QRectF&)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const auto all = steps(frame().width(), titleCount(), stepNum_);
    const QFont font = CellsStyle::progressStep().font;
    for (size_t i = 0; i < all.size(); ++i) {
        const Step& step = all[i];
        // Each circle is drawn after the segment that leaves it, so it covers the segment's end.
        if (!step.segment.isNull()) {
            painter.setPen(QPen(step.segmentColour, 2));
            painter.drawLine(step.segment);
        }
        painter.setPen(QPen(step.colour, 1));
        // The white disc hides the segment beneath it and leaves a white gap between the thin ring
        // and the filled inner disc.
        painter.setBrush(AppStyle::Colour::white);
        painter.drawEllipse(step.centre, step.outerRadius, step.outerRadius);
        painter.setPen(Qt::NoPen);
        painter.setBrush(step.colour);
        painter.drawEllipse(step.centre, step.innerRadius, step.innerRadius);
        painter.setPen(step.titleColour);
        painter.setFont(font);
        painter.drawText(step.titleRect, Qt::AlignCenter, titleArray_.value(static_cast<int>(i)));
    }
}
