/*
 * Draws a row of segments, each with a title or an image, and lets a person pick one with the
 * mouse. The segment list holds no positions: drawing and hit testing both work them out from the
 * current width through rectForSegmentAtIndex, so they agree. A press marks a segment as pressed,
 * a move may shift the mark, and the release turns it into the selection and sends ValueChanged.
 * Changes made through the setters only repaint; they send no event and leave the frame as it is.
 */
#include "SegmentedControl.h"

#include "Font.h"
#include "TextMeasurer.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace kit {

SegmentedControl::SegmentedControl(const QRectF& frame) : Control(frame), font_(Font::system(13)) {}

SegmentedControl::SegmentedControl(const QStringList& titles, const QRectF& frame) : SegmentedControl(frame)
{
    for (const QString& title : titles)
        segments_.push_back(Segment{title, Image(), true, 0});
    // Runs after the segments are in, because the fitting size is measured from them. A frame with
    // no width or no height counts as empty.
    if (frame.isEmpty())
        setSize(sizeThatFits(QSizeF()));
}

void SegmentedControl::insertSegmentWithTitle(const QString& title, int index)
{
    const int at = std::clamp(index, 0, numberOfSegments());
    segments_.insert(segments_.begin() + at, Segment{title, Image(), true, 0});
    // Keeps the selection on the same segment. With 1 selected, inserting at 0 or 1 moves it to 2,
    // while inserting at 2 leaves it at 1.
    if (selected_ >= at)
        ++selected_;
    update();
}

void SegmentedControl::insertSegmentWithImage(const Image& image, int index)
{
    const int at = std::clamp(index, 0, numberOfSegments());
    segments_.insert(segments_.begin() + at, Segment{QString(), image, true, 0});
    if (selected_ >= at)
        ++selected_;
    update();
}

QString SegmentedControl::titleForSegmentAtIndex(int index) const
{
    return valid(index) ? segments_[static_cast<size_t>(index)].title : QString();
}

void SegmentedControl::setTitle(const QString& title, int index)
{
    if (!valid(index))
        return;
    segments_[static_cast<size_t>(index)].title = title;
    // A segment shows either an image or a title, and drawing prefers the image, so an old one
    // would hide the new title.
    segments_[static_cast<size_t>(index)].image = Image();
    update();
}

void SegmentedControl::setImage(const Image& image, int index)
{
    if (!valid(index))
        return;
    segments_[static_cast<size_t>(index)].image = image;
    segments_[static_cast<size_t>(index)].title.clear();
    update();
}

bool SegmentedControl::isEnabledForSegmentAtIndex(int index) const
{
    return valid(index) && segments_[static_cast<size_t>(index)].enabled;
}

void SegmentedControl::setEnabled(bool enabled, int index)
{
    if (!valid(index))
        return;
    segments_[static_cast<size_t>(index)].enabled = enabled;
    update();
}

void SegmentedControl::setWidth(double width, int index)
{
    if (!valid(index))
        return;
    // Zero, which negative widths also become, makes the segment flexible: it shares the room the
    // fixed ones leave.
    segments_[static_cast<size_t>(index)].width = std::max(0.0, width);
    update();
}

void SegmentedControl::setSelectedSegmentIndex(int index)
{
    // An index out of range clears the selection.
    selected_ = valid(index) ? index : NoSegment;
    update();
}

void SegmentedControl::setMomentary(bool momentary)
{
    momentary_ = momentary;
    update();
}

void SegmentedControl::setTintColor(const QColor& color)
{
    tint_ = color;
    update();
}

void SegmentedControl::setFont(const QFont& font)
{
    font_ = font;
    update();
}

QRectF SegmentedControl::rectForSegmentAtIndex(int index) const
{
    if (!valid(index))
        return QRectF();
    double fixed = 0;
    int flexible = 0;
    for (const Segment& s : segments_) {
        if (s.width > 0)
            fixed += s.width;
        else
            ++flexible;
    }
    // In a control 320 wide with widths 80, 0 and 0, each flexible segment gets (320 - 80) / 2 =
    // 120, so the last one starts at 200. If the fixed widths use up all the room, the share is 0
    // rather than negative.
    const double share = flexible > 0 ? std::max(0.0, width() - fixed) / flexible : 0;
    double x = 0;
    for (int i = 0; i < index; ++i) {
        const Segment& s = segments_[static_cast<size_t>(i)];
        x += s.width > 0 ? s.width : share;
    }
    const Segment& s = segments_[static_cast<size_t>(index)];
    return QRectF(x, 0, s.width > 0 ? s.width : share, frame().height());
}

int SegmentedControl::segmentAtPoint(const QPointF& point) const
{
    for (int i = 0; i < numberOfSegments(); ++i) {
        // QRectF::contains counts the edges as inside, so a point on a shared border goes to the
        // left segment.
        if (rectForSegmentAtIndex(i).contains(point))
            return i;
    }
    return NoSegment;
}

QSizeF SegmentedControl::sizeThatFits(const QSizeF&) const
{
    double widest = 0;
    for (const Segment& s : segments_) {
        const double w = s.image.isNull() ? TextMeasurer::width(s.title, font_) : s.image.size().width();
        // The widest segment sets the width for all: texts 40 and 62 wide give 2 * (62 + 20) =
        // 164.
        widest = std::max(widest, s.width > 0 ? s.width : w + 20);
    }
    return QSizeF(widest * numberOfSegments(), 29);
}

void SegmentedControl::mousePressEvent(QMouseEvent* event)
{
    const int at = segmentAtPoint(event->position());
    // A point on no segment ends up here too. The base class does not see the press, so no
    // tracking starts.
    if (!isEnabledForSegmentAtIndex(at)) {
        event->accept();  // a disabled segment still takes the touch, and does nothing
        return;
    }
    Control::mousePressEvent(event);
    if (isTracking()) {
        pressed_ = at;
        update();
    }
}

void SegmentedControl::mouseMoveEvent(QMouseEvent* event)
{
    Control::mouseMoveEvent(event);
    if (pressed_ == NoSegment)
        return;
    const int at = segmentAtPoint(event->position());
    // Over a disabled segment or outside them all, the mark stays on the last enabled segment, and
    // that is the one a release inside the control picks.
    if (isEnabledForSegmentAtIndex(at) && at != pressed_) {
        pressed_ = at;
        update();
    }
}

void SegmentedControl::mouseReleaseEvent(QMouseEvent* event)
{
    const int tapped = pressed_;
    pressed_ = NoSegment;
    // The control may be destroyed during the base class's handling, so its members are touched
    // afterwards only if it still lives.
    QPointer<SegmentedControl> alive(this);
    Control::mouseReleaseEvent(event);
    if (!alive || tapped == NoSegment)
        return;
    update();
    if (!rect().contains(event->position().toPoint()))
        return;
    // A momentary control reports every tap; otherwise only a change of selection counts.
    if (tapped == selected_ && !momentary_)
        return;
    // Set before the event goes out, so that handlers read the new index. A momentary control
    // stores it too, but does not draw it as selected.
    selected_ = tapped;
    sendActionsForControlEvents(ValueChanged);
}

void SegmentedControl::drawRect(QPainter& painter, const QRectF& rect)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = 4;
    // Moved in by half a unit so that the outline's stroke, 1 wide, stays within the rect.
    const QRectF outline = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(outline, radius, radius);
    const QColor tint = isEnabled() ? tint_ : QColor(tint_.red(), tint_.green(), tint_.blue(), 110);
    painter.save();
    // Keeps the fills of the end segments inside the rounded corners. The outline is drawn after
    // the restore, so the clip does not cut its stroke.
    painter.setClipPath(shape);
    for (int i = 0; i < numberOfSegments(); ++i) {
        const Segment& s = segments_[static_cast<size_t>(i)];
        const QRectF r = rectForSegmentAtIndex(i);
        const bool selected = i == selected_ && !momentary_;
        const bool pressed = i == pressed_;
        if (selected)
            painter.fillRect(r, tint);
        else if (pressed)
            painter.fillRect(r, QColor(tint.red(), tint.green(), tint.blue(), 40));
        QColor ink = selected ? QColor(255, 255, 255) : tint;
        if (!s.enabled)
            ink.setAlpha(90);
        if (!s.image.isNull()) {
            QRectF target(QPointF(0, 0), s.image.size());
            target.moveCenter(r.center());
            s.image.tinted(ink).draw(painter, target);
        } else {
            painter.setPen(ink);
            painter.setFont(font_);
            // The elided width is the segment's less 8, matching the margin of 4 on each side.
            painter.drawText(r.adjusted(4, 0, -4, 0), Qt::AlignCenter,
                             TextMeasurer::elided(s.title, font_, Qt::ElideRight, static_cast<int>(r.width() - 8)));
        }
        if (i > 0) {
            painter.setPen(QPen(tint, 1));
            painter.drawLine(QPointF(r.left(), rect.top()), QPointF(r.left(), rect.bottom()));
        }
    }
    painter.restore();
    painter.setPen(QPen(tint, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);
}

}  // namespace kit
