/*
 * Each wheel is a Component whose offset, in points, says how far its rows have moved past the
 * band; row positions, fading and hit tests derive from it. Drags write the offset directly, while
 * taps, flicks, wheel turns and selectRow() go through settle(), which moves it to a whole row.
 * After a change placeRowViews() fetches and positions the delegate's row views, and drawRect()
 * paints titles for wheels that have none. Delegate calls can reload or destroy the picker, so
 * component pointers must be looked up again after them.
 */
#include "PickerView.h"

#include "Font.h"
#include "TextMeasurer.h"
#include "kit/foundation/Clock.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QWheelEvent>

#include <cmath>

namespace kit {

namespace {

constexpr double kComponentSpacing = 4;

// How strongly a row is drawn at `distance` points from the band: full in the band, fading
// towards the wheel's edges as a drum turning away would.
double fadeFor(double distance, double halfHeight)
{
    if (halfHeight <= 0)
        return 1;
    const double d = std::min(1.0, std::abs(distance) / halfHeight);
    return std::max(0.12, 1.0 - std::pow(d, 1.4) * 0.9);
}

}  // namespace

// An empty frame keeps its top left corner but takes the standard size, 320 by kHeight.
PickerView::PickerView(const QRectF& frame)
    : View(frame.isEmpty() ? QRectF(frame.topLeft(), QSizeF(320, kHeight)) : frame), font_(Font::system(20))
{
    setBackgroundColor(QColor(255, 255, 255));
    setClipsToBounds(true);
}

PickerView::~PickerView() = default;

// A null source leaves the picker with no components, as rebuild() then counts none.
void PickerView::setDataSource(PickerViewDataSource* dataSource)
{
    dataSource_ = dataSource;
    reloadAllComponents();
}

void PickerView::setDelegate(PickerViewDelegate* delegate)
{
    delegate_ = delegate;
    reloadAllComponents();
}

// Affects only the titles painted by drawRect(); views supplied by the delegate keep their own
// fonts.
void PickerView::setFont(const QFont& font)
{
    font_ = font;
    update();
}

// Null for an index out of range, including the -1 that dragComponent_ and componentAt() use for
// "none", so callers need just the one null check.
PickerView::Component* PickerView::component(int index)
{
    return index >= 0 && index < numberOfComponents() ? &components_[static_cast<size_t>(index)] : nullptr;
}

const PickerView::Component* PickerView::component(int index) const
{
    return index >= 0 && index < numberOfComponents() ? &components_[static_cast<size_t>(index)] : nullptr;
}

int PickerView::numberOfRowsInComponent(int index) const
{
    const Component* c = component(index);
    return c ? c->rows : 0;
}

QSizeF PickerView::rowSizeForComponent(int index) const
{
    const Component* c = component(index);
    return c ? QSizeF(c->width, c->rowHeight) : QSizeF();
}

int PickerView::selectedRowInComponent(int index) const
{
    const Component* c = component(index);
    return c ? c->selected : -1;
}

void PickerView::reloadAllComponents()
{
    rebuild();
}

// Asks again for the row count and height and drops every row view, so rows that stay visible are
// fetched anew too. The picker deletes these views itself; a delegate must not use one it handed
// over after a reload. The delegate is not told of a selection that changes here.
void PickerView::reloadComponent(int index)
{
    Component* c = component(index);
    if (!c)
        return;
    c->rows = dataSource_ ? std::max(0, dataSource_->numberOfRowsInComponent(*this, index)) : 0;
    const double h = delegate_ ? delegate_->rowHeightForComponent(*this, index) : 0;
    c->rowHeight = h > 0 ? h : kDefaultRowHeight;
    for (auto& [row, view] : c->rowViews)
        delete view;
    c->rowViews.clear();
    for (View* view : c->reusable)
        delete view;
    c->reusable.clear();
    // Keeps the selection where it still fits: row 5 of a wheel that now has 3 rows becomes row 2.
    // An empty wheel gets -1, and a wheel that was empty starts at row 0.
    const int row = c->rows == 0 ? -1 : std::clamp(c->selected < 0 ? 0 : c->selected, 0, c->rows - 1);
    settle(index, row, false, false);
}

// Replaces all components but carries the selected rows over by index; components beyond the
// former count start at row 0.
void PickerView::rebuild()
{
    const int count = dataSource_ ? std::max(0, dataSource_->numberOfComponentsInPickerView(*this)) : 0;
    std::vector<int> previous;
    for (Component& c : components_) {
        previous.push_back(c.selected);
        c.glide.stop();
        delete c.column;
    }
    components_.clear();
    components_.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        Component& c = components_[static_cast<size_t>(i)];
        c.column = new View();
        c.column->setUserInteractionEnabled(false);  // the picker itself takes the touches
        c.column->setClipsToBounds(true);
        addSubview(c.column);
        c.selected = static_cast<size_t>(i) < previous.size() ? previous[static_cast<size_t>(i)] : 0;
    }
    // Widths must be known before reloadComponent() places row views. The rows are still 0 at this
    // point, so this pass asks the delegate for no views.
    layoutComponents();
    for (int i = 0; i < count; ++i)
        reloadComponent(i);
    update();
}

// Components with no width of their own share what is left. In a picker 320 wide with three
// components, one of them asking for 100, 304 points remain after four gaps, so the others get 102
// each. The total with the two inner gaps is 312, and the first component starts at x = 4. If the
// fixed widths exceed the space, the share is 0 and the row of wheels overhangs both sides
// equally.
void PickerView::layoutComponents()
{
    const int count = numberOfComponents();
    if (count == 0)
        return;
    double fixed = 0;
    int flexible = 0;
    std::vector<double> widths(static_cast<size_t>(count), 0);
    for (int i = 0; i < count; ++i) {
        const double w = delegate_ ? delegate_->widthForComponent(*this, i) : 0;
        widths[static_cast<size_t>(i)] = w > 0 ? w : 0;
        if (w > 0)
            fixed += w;
        else
            ++flexible;
    }
    const double available = std::max(0.0, frame().width() - kComponentSpacing * (count + 1));
    const double share = flexible > 0 ? std::max(0.0, available - fixed) / flexible : 0;
    double total = kComponentSpacing * (count - 1);
    for (double& w : widths) {
        if (w <= 0)
            w = share;
        total += w;
    }
    double x = (frame().width() - total) / 2;
    for (int i = 0; i < count; ++i) {
        Component& c = components_[static_cast<size_t>(i)];
        c.x = x;
        c.width = widths[static_cast<size_t>(i)];
        c.column->setFrame(QRectF(c.x, 0, c.width, frame().height()));
        x += c.width + kComponentSpacing;
        placeRowViews(i);
    }
}

void PickerView::layoutSubviews()
{
    layoutComponents();
}

QRectF PickerView::rectForRow(int row, int index) const
{
    const Component* c = component(index);
    if (!c || row < 0 || row >= c->rows)
        return QRectF();
    // With the band at 108, rows 32 high and an offset of 32, row 2 is centred at 108 + 64 - 32 =
    // 140.
    const double center = bandCenter() + row * c->rowHeight - c->offset;
    return QRectF(c->x, center - c->rowHeight / 2, c->width, c->rowHeight);
}

View* PickerView::viewForRow(int row, int index) const
{
    const Component* c = component(index);
    if (!c)
        return nullptr;
    const auto it = c->rowViews.find(row);
    return it == c->rowViews.end() ? nullptr : it->second;
}

// Gives every visible row its view from the delegate (reusing views that scrolled away) and puts
// it where the wheel shows the row.
void PickerView::placeRowViews(int index)
{
    Component* c = component(index);
    if (!c || !delegate_)
        return;
    const double half = bandCenter();
    // The rows that can touch the visible height: offset 320, half height 108 and rows of 32 give
    // rows 6 to 14. Rounding outwards keeps partly visible rows at both ends.
    const int first = std::max(0, static_cast<int>(std::floor((c->offset - half) / c->rowHeight)));
    const int last = std::min(c->rows - 1, static_cast<int>(std::ceil((c->offset + half) / c->rowHeight)));
    // Hidden and pooled first, so the loop below can offer these views for the rows that scrolled
    // in.
    for (auto it = c->rowViews.begin(); it != c->rowViews.end();) {
        if (it->first < first || it->first > last) {
            it->second->setHidden(true);
            c->reusable.push_back(it->second);
            it = c->rowViews.erase(it);
        } else {
            ++it;
        }
    }
    QPointer<PickerView> alive(this);
    for (int row = first; row <= last; ++row) {
        View* view = nullptr;
        const auto found = c->rowViews.find(row);
        if (found != c->rowViews.end()) {
            view = found->second;
        } else {
            View* reusing = c->reusable.empty() ? nullptr : c->reusable.back();
            view = delegate_->viewForRow(*this, row, index, reusing);
            // The delegate may have destroyed the picker or reloaded its components, so both are
            // checked before c is used again.
            if (!alive)
                return;
            c = component(index);
            if (!c)
                return;
            if (!view)
                return;  // this delegate draws titles
            // The offered view leaves the pool only if the delegate took it; otherwise it stays
            // there for the next row.
            if (view == reusing)
                c->reusable.pop_back();
            c->column->addSubview(view);
            view->setHidden(false);
            c->rowViews[row] = view;
        }
        const QRectF r = rectForRow(row, index);
        // The column already sits at the component's x, so the view starts at 0 within it.
        view->setFrame(QRectF(0, r.top(), c->width, c->rowHeight));
        view->setAlpha(fadeFor(r.center().y() - bandCenter(), bandCenter()));
    }
}

// An out-of-range row is clamped to the nearest end; an empty wheel ignores the call.
void PickerView::selectRow(int row, int index, bool animated)
{
    Component* c = component(index);
    if (!c || c->rows == 0)
        return;
    settle(index, std::clamp(row, 0, c->rows - 1), animated, false);
}

// Brings `row` into the band; `tell` reports it to the delegate when it is a new row, once the
// wheel has come to rest.
void PickerView::settle(int index, int row, bool animated, bool tell)
{
    Component* c = component(index);
    if (!c)
        return;
    c->glide.stop();
    const double target = row < 0 ? 0 : row * c->rowHeight;
    // Compared before selected is overwritten. The selection moves to the new row at once, while
    // an animated wheel is still on its way there.
    const bool changed = row != c->selected;
    c->selected = row;
    auto finish = [this, index, row, changed, tell] {
        if (!tell || !changed || !delegate_ || row < 0)
            return;
        delegate_->didSelectRow(*this, row, index);
    };
    // A wheel already within 0.01 points of the row has nothing to animate. The delegate is called
    // last, so nothing here uses c after it might have reloaded.
    if (!animated || std::abs(c->offset - target) < 0.01) {
        c->offset = target;
        placeRowViews(index);
        update();
        finish();
        return;
    }
    const double from = c->offset;
    QPointer<PickerView> self(this);
    c->glide.start(kSettleDuration, [self, index, from, target, finish](double t) {
        // Looked up on each tick, since the picker or this component may be gone by then.
        Component* comp = self ? self->component(index) : nullptr;
        if (!comp)
            return;
        // Eases out: halfway through the time, 1 - 0.5 cubed = 0.875 of the distance is covered,
        // so a move from 0 to 32 stands at 28.
        comp->offset = from + (target - from) * (1 - std::pow(1 - t, 3));
        self->placeRowViews(index);
        self->update();
        if (t >= 1)
            finish();
    });
}

int PickerView::componentAt(double x) const
{
    for (int i = 0; i < numberOfComponents(); ++i) {
        const Component& c = components_[static_cast<size_t>(i)];
        // Each gap is split between its neighbours, so a press between two wheels still finds one.
        // The right edge is exclusive, which gives the shared border to the right-hand wheel.
        if (x >= c.x - kComponentSpacing / 2 && x < c.x + c.width + kComponentSpacing / 2)
            return i;
    }
    return -1;
}

void PickerView::mousePressEvent(QMouseEvent* event)
{
    const int index = componentAt(event->position().x());
    Component* c = component(index);
    if (event->button() != Qt::LeftButton || !c || c->rows == 0) {
        View::mousePressEvent(event);
        return;
    }
    event->accept();
    // A press catches a moving wheel where it is; the drag then starts from that offset.
    c->glide.stop();
    dragComponent_ = index;
    dragStartY_ = lastY_ = event->position().y();
    dragStartOffset_ = c->offset;
    lastTime_ = Clock::now();
    velocity_ = 0;
    dragMoved_ = false;
}

void PickerView::mouseMoveEvent(QMouseEvent* event)
{
    Component* c = component(dragComponent_);
    if (!c) {
        View::mouseMoveEvent(event);
        return;
    }
    event->accept();
    const double y = event->position().y();
    // Up to 4 points of movement still count as a tap. Once past that, the press stays a drag even
    // if the pointer returns.
    if (std::abs(y - dragStartY_) > 4)
        dragMoved_ = true;
    if (!dragMoved_)
        return;
    // Measured from the start of the drag rather than from the last event, so the halving past the
    // ends does not compound. With ten rows of 32 the last offset is 288, and a drag to 308 shows
    // 298.
    double offset = dragStartOffset_ - (y - dragStartY_);
    const double maxOffset = (c->rows - 1) * c->rowHeight;
    // Past either end the wheel gives only half as much.
    if (offset < 0)
        offset /= 2;
    else if (offset > maxOffset)
        offset = maxOffset + (offset - maxOffset) / 2;
    c->offset = offset;
    const double now = Clock::now();
    // Two events at the same clock time would divide by zero; the earlier velocity then stands.
    // Positive velocity means the pointer moves up, towards later rows.
    if (now > lastTime_)
        velocity_ = -(y - lastY_) / (now - lastTime_);
    lastY_ = y;
    lastTime_ = now;
    placeRowViews(dragComponent_);
    update();
}

void PickerView::mouseReleaseEvent(QMouseEvent* event)
{
    const int index = dragComponent_;
    // Cleared before settle(), which may call the delegate.
    dragComponent_ = -1;
    Component* c = component(index);
    if (!c) {
        View::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    int row = c->selected;
    if (!dragMoved_) {
        // A tap above or below the band brings that row to it.
        const double y = event->position().y();
        // Inverts rectForRow(): y 150 with the band at 108, offset 64 and rows of 32 gives 3.31,
        // so row 3. The floor keeps positions above row 0 negative, where a plain cast would round
        // some of them up to 0. A tap outside the rows settles on the current one.
        const int tapped = static_cast<int>(std::floor((y - bandCenter() + c->offset) / c->rowHeight + 0.5));
        if (tapped >= 0 && tapped < c->rows)
            row = tapped;
    } else {
        // A flick glides on for a moment before it settles.
        const double glide = std::clamp(velocity_ * 0.15, -c->rowHeight * 20, c->rowHeight * 20);
        row = static_cast<int>(std::lround((c->offset + glide) / c->rowHeight));
    }
    settle(index, std::clamp(row, 0, c->rows - 1), true, true);
}

void PickerView::wheelEvent(QWheelEvent* event)
{
    const int index = componentAt(event->position().x());
    Component* c = component(index);
    if (!c || c->rows == 0) {
        event->ignore();
        return;
    }
    event->accept();
    // One notch is 120 units. Finer devices send less, so fractions are kept until they make a
    // whole row: two turns of 60 move one row.
    c->wheelRemainder += event->angleDelta().y() / 120.0;
    const int steps = static_cast<int>(c->wheelRemainder);
    if (steps == 0)
        return;
    c->wheelRemainder -= steps;
    // Steps count from the selected row, not the moving offset, so quick notches add up while the
    // wheel still glides. A positive turn goes to earlier rows.
    settle(index, std::clamp(c->selected - steps, 0, c->rows - 1), true, true);
}

QSizeF PickerView::sizeThatFits(const QSizeF& size) const
{
    return QSizeF(size.width() > 0 ? size.width() : 320, kHeight);
}

void PickerView::drawRect(QPainter& painter, const QRectF& rect)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const double center = bandCenter();
    painter.setFont(font_);
    for (int index = 0; index < numberOfComponents(); ++index) {
        const Component& c = components_[static_cast<size_t>(index)];
        // A single row view means the delegate supplies views for this wheel, so no titles are
        // painted for it.
        if (!c.rowViews.empty() || !delegate_)
            continue;
        painter.save();
        painter.setClipRect(QRectF(c.x, 0, c.width, rect.height()));
        const int first = std::max(0, static_cast<int>(std::floor((c.offset - center) / c.rowHeight)));
        const int last = std::min(c.rows - 1, static_cast<int>(std::ceil((c.offset + center) / c.rowHeight)));
        for (int row = first; row <= last; ++row) {
            const QRectF r = rectForRow(row, index);
            const double distance = r.center().y() - center;
            // Black while the row's centre lies within half a row of the band's, grey otherwise.
            QColor ink = std::abs(distance) < c.rowHeight / 2 ? QColor(0, 0, 0) : QColor(60, 60, 60);
            ink.setAlphaF(static_cast<float>(fadeFor(distance, center)));
            painter.setPen(ink);
            const QString title = delegate_->titleForRow(*this, row, index);
            painter.drawText(
                r.adjusted(4, 0, -4, 0), Qt::AlignCenter,
                TextMeasurer::elided(title, painter.font(), Qt::ElideRight, static_cast<int>(r.width() - 8)));
        }
        painter.restore();
    }
    if (showsSelectionIndicator && numberOfComponents() > 0) {
        // The band lines span all wheels and take their height from the first component.
        const double rh = components_.front().rowHeight;
        painter.setPen(QPen(QColor(200, 199, 204), 0.5));
        painter.drawLine(QPointF(rect.left(), center - rh / 2), QPointF(rect.right(), center - rh / 2));
        painter.drawLine(QPointF(rect.left(), center + rh / 2), QPointF(rect.right(), center + rh / 2));
    }
}

}  // namespace kit
