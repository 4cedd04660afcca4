#include "ScrollView.h"

#include "Animation.h"
#include "Button.h"

#include "Keyboard.h"
#include "Window.h"

#include "kit/foundation/Clock.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <deque>

namespace kit {

namespace {

constexpr double kTick = 1.0 / 60.0;
constexpr double kRubberBand = 0.5;
constexpr double kMaxVelocity = 8000;
constexpr double kMinFlingVelocity = 50;
constexpr double kPageFlingVelocity = 300;
constexpr double kSettleDuration = 0.3;
constexpr double kWheelStep = 48;
constexpr double kIndicatorLinger = 0.5;
// Qt widgets cannot be larger than this; content beyond it is not shown.
constexpr double kMaxExtent = 16'000'000;

bool fuzzyEqual(double a, double b)
{
    return std::abs(a - b) < 1e-6;
}

bool fuzzyEqual(const QPointF& a, const QPointF& b)
{
    return fuzzyEqual(a.x(), b.x()) && fuzzyEqual(a.y(), b.y());
}

double lerp(double a, double b, double t)
{
    return a + (b - a) * t;
}

QPointF sanitize(const QPointF& p)
{
    auto one = [](double v) { return std::isfinite(v) ? std::clamp(v, -kMaxExtent, kMaxExtent) : 0.0; };
    return QPointF(one(p.x()), one(p.y()));
}

}  // namespace

// The thin bars that show where the visible part lies in the content. They stay in place and are
// drawn or not, as the platform fades them: showing a widget again at every scroll would send
// its show and enter events and tell accessibility each time.
class ScrollIndicator final : public View {
public:
    ScrollIndicator() { setUserInteractionEnabled(false); }
    bool isShown() const { return shown_; }
    void setShown(bool shown)
    {
        if (shown_ == shown)
            return;
        shown_ = shown;
        setNeedsDisplay();
    }
    void drawRect(QPainter& painter, const QRectF& rect) override
    {
        if (!shown_)
            return;
        const double radius = std::min(rect.width(), rect.height()) / 2.0;
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 90));
        painter.drawRoundedRect(rect, radius, radius);
    }

private:
    bool shown_ = false;
};

// The widget that carries the subviews and moves by the offset.
class ScrollContentWidget final : public QWidget {
public:
    explicit ScrollContentWidget(ScrollView* owner) : QWidget(owner)
    {
        setAttribute(Qt::WA_NoSystemBackground);
        setAutoFillBackground(false);
    }
};

// Watches the mouse for every scroll view. A press on a scroll view's content goes to the
// control under it as usual; once it has moved past kTouchSlop, the innermost scroll view that
// can move that way takes the drag: the control gets a release far outside itself (so it lets go
// without acting) and the rest of the drag is the scroll view's alone; where none can, a button
// under it lets go all the same. A press that lifts without having wandered is a tap: a form
// (endsEditingOnTap) hears of it first. A press on a text input that it would set editing is held
// back until it lifts: a tap hands it over then (the caret goes where it landed), a drag scrolls
// and leaves the input alone.
//
// It filters the application's events because a scroll view must see presses that land on its
// descendants. Qt hands a mouse event to each widget up the parent chain until one accepts it,
// and each hand-over passes the filter; only the first of them is looked at.
class DragTracker final : public QObject {
public:
    static void install()
    {
        static QPointer<DragTracker> instance;
        if (instance || !qApp)
            return;
        instance = new DragTracker(qApp);
        qApp->installEventFilter(instance);
    }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseMove &&
            type != QEvent::MouseButtonRelease)
            return false;
        if (delivering_ || !receiver->isWidgetType())
            return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        const Seen seen{type, mouse->timestamp(), mouse->globalPosition()};
        if (seen == lastSeen_)
            return lastAnswer_;
        lastSeen_ = seen;
        lastAnswer_ = handle(static_cast<QWidget*>(receiver), mouse);
        return lastAnswer_;
    }

private:
    explicit DragTracker(QObject* parent) : QObject(parent) {}

    struct Seen {
        QEvent::Type type = QEvent::None;
        quint64 timestamp = 0;
        QPointF global;
        bool operator==(const Seen&) const = default;
    };
    struct Sample {
        double time;
        QPointF global;
    };
    struct Press {
        bool active = false;
        bool eaten = false;
        bool wandered = false;  // moved past kTouchSlop: no tap, whether or not it scrolls
        bool held = false;  // held back from the text input under it until it proves a tap
        QPointer<QWidget> target;
        QPointF startGlobal;
        std::vector<QPointer<ScrollView>> candidates;  // innermost first
        QPointer<ScrollView> captured;
        std::deque<Sample> samples;
    };

    bool handle(QWidget* widget, QMouseEvent* mouse)
    {
        switch (mouse->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (mouse->button() != Qt::LeftButton)
                return false;
            return pressed(widget, mouse->globalPosition());
        case QEvent::MouseMove: return moved(mouse->globalPosition());
        case QEvent::MouseButtonRelease:
            if (mouse->button() != Qt::LeftButton)
                return false;
            return released(mouse->globalPosition());
        default: return false;
        }
    }

    bool pressed(QWidget* widget, const QPointF& global)
    {
        finish(global);
        // The scroll views whose content holds the widget (a press on a scroll view's own overlays,
        // such as a section index, is not a press on its content).
        std::vector<QPointer<ScrollView>> candidates;
        const QWidget* child = nullptr;
        for (QWidget* w = widget; w; w = w->parentWidget()) {
            if (auto* sv = dynamic_cast<ScrollView*>(w)) {
                if (w == widget || child == sv->contentWidget())
                    candidates.emplace_back(sv);
            }
            child = w;
            if (w->isWindow())
                break;
        }
        if (candidates.empty())
            return false;
        press_.active = true;
        press_.target = widget;
        press_.startGlobal = global;
        press_.candidates = candidates;
        press_.samples.push_back({Clock::now(), global});
        for (const auto& sv : candidates) {
            if (!sv)
                continue;
            sv->tracking_ = true;
            if (sv->interceptPress(widget, sv->mapFromGlobal(global)))
                press_.eaten = true;
        }
        const TextInput* input = enclosing<TextInput>(widget, candidates.front());
        if (!press_.eaten && input && input->pressBeginsEditing()) {
            press_.held = true;
            press_.eaten = true;
        }
        return press_.eaten;
    }

    // The innermost T that is `widget` or holds it, inside `stop`.
    template <class T>
    static T* enclosing(QWidget* widget, const QWidget* stop)
    {
        for (QWidget* w = widget; w && w != stop; w = w->parentWidget()) {
            if (auto* found = dynamic_cast<T*>(w))
                return found;
        }
        return nullptr;
    }

    bool moved(const QPointF& global)
    {
        if (!press_.active)
            return false;
        const double now = Clock::now();
        press_.samples.push_back({now, global});
        while (press_.samples.size() > 2 && now - press_.samples.front().time > 0.15)
            press_.samples.pop_front();
        const QPointF translation = global - press_.startGlobal;
        if (press_.captured) {
            press_.captured->dragMoved(translation);
            return true;
        }
        if (std::hypot(translation.x(), translation.y()) < kTouchSlop)
            return press_.eaten;
        press_.wandered = true;
        for (const auto& sv : press_.candidates) {
            if (sv && sv->shouldBeginDrag(translation, sv->mapFromGlobal(press_.startGlobal))) {
                press_.captured = sv;
                break;
            }
        }
        if (!press_.captured) {
            // A way no scroll view here moves: a control that follows the finger (a switch's knob)
            // keeps it, but a button is only ever tapped.
            if (!press_.eaten && enclosing<Button>(press_.target, press_.candidates.front())) {
                cancelTarget();
                press_.eaten = true;
            }
            return press_.eaten;
        }
        if (!press_.eaten)
            cancelTarget();
        QPointer<ScrollView> captured = press_.captured;
        captured->dragBegan();
        if (captured)
            captured->dragMoved(translation);
        return true;
    }

    bool released(const QPointF& global)
    {
        if (!press_.active)
            return false;
        const bool captured = !press_.captured.isNull();
        const bool eaten = press_.eaten || captured;
        const QPointF moved = global - press_.startGlobal;
        const bool tap = !press_.wandered && std::hypot(moved.x(), moved.y()) < kTouchSlop;
        if (tap && !eaten)
            tapped(press_);
        const QPointer<QWidget> heldFrom = press_.held && tap ? press_.target : nullptr;
        const QPointF at = press_.startGlobal;
        finish(global);
        if (heldFrom)
            handOver(heldFrom, at);
        return eaten;
    }

    // The tap held back from a text input, given to it now: the press and the release where it
    // went down.
    void handOver(const QPointer<QWidget>& target, const QPointF& global)
    {
        delivering_ = true;
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            if (!target)
                break;
            const QPointF local = target->mapFromGlobal(global);
            QMouseEvent event(type, local, target->mapTo(target->window(), local), global, Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(target, &event);
        }
        delivering_ = false;
    }

    // A tap on a form's content outside the input being edited ends the editing. A tap on an
    // input is that input's: the one edited keeps the keyboard, another takes it over.
    static void tapped(const Press& press)
    {
        TextInput* input = Keyboard::firstResponder();
        View* editing = input ? input->inputAsView() : nullptr;
        if (!editing)
            return;
        for (const auto& sv : press.candidates) {
            if (!sv || !sv->endsEditingOnTap || !sv->isAncestorOf(editing))
                continue;
            if (!enclosing<TextInput>(press.target, sv))
                input->endEditing(false);
            return;
        }
    }

    // Ends the press in progress: the capturing scroll view hears the end of its drag, the others
    // that the press ended.
    void finish(const QPointF& global)
    {
        if (!press_.active)
            return;
        Press press = std::move(press_);
        press_ = Press();
        for (const auto& sv : press.candidates) {
            if (sv)
                sv->tracking_ = false;
        }
        if (press.captured) {
            press.captured->dragEnded(global - press.startGlobal, velocity(press));
        }
        for (const auto& sv : press.candidates) {
            if (sv && sv != press.captured)
                sv->pressEnded();
        }
    }

    static QPointF velocity(const Press& press)
    {
        if (press.samples.size() < 2)
            return QPointF();
        const Sample& last = press.samples.back();
        if (Clock::now() - last.time > 0.1)
            return QPointF();  // the finger rested before lifting
        const Sample* first = &press.samples.front();
        for (const Sample& s : press.samples) {
            if (last.time - s.time <= 0.1) {
                first = &s;
                break;
            }
        }
        const double dt = last.time - first->time;
        if (dt < 1e-3)
            return QPointF();
        QPointF v = (last.global - first->global) / dt;
        const double speed = std::hypot(v.x(), v.y());
        if (speed > kMaxVelocity)
            v *= kMaxVelocity / speed;
        return v;
    }

    // The widget under the press lets go without acting: it is released far away from itself.
    void cancelTarget()
    {
        QWidget* target = press_.target;
        if (!target)
            return;
        const QPointF far(-100000, -100000);
        QMouseEvent release(QEvent::MouseButtonRelease, far, target->mapTo(target->window(), far),
                            target->mapToGlobal(far), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        delivering_ = true;
        QApplication::sendEvent(target, &release);
        delivering_ = false;
    }

    Press press_;
    Seen lastSeen_;
    bool lastAnswer_ = false;
    bool delivering_ = false;
};

ScrollView::ScrollView(const QRectF& frame) : View(frame)
{
    content_ = new ScrollContentWidget(this);
    content_->show();
    horizontalIndicator_ = new ScrollIndicator();
    verticalIndicator_ = new ScrollIndicator();
    addOverlay(horizontalIndicator_);
    addOverlay(verticalIndicator_);
    placeContent();
    DragTracker::install();
}

ScrollView::~ScrollView()
{
    Keyboard::scrollViewGoing(this);  // its inputs go after it: the keyboard hands no room back here
    delegate_.reset();  // going, it calls nothing
    if (ticker_)
        ticker_->invalidate();
    if (indicatorTimer_)
        indicatorTimer_->invalidate();
}

QWidget* ScrollView::subviewContainer()
{
    return content_;
}

void ScrollView::addOverlay(View* view)
{
    if (!view || view == this)
        return;
    if (view->parentWidget() != this)
        view->setParent(this);
    view->setFrame(view->frame());
    view->setHidden(view->isHidden());
    view->raise();
    if (horizontalIndicator_ && view != horizontalIndicator_)
        horizontalIndicator_->raise();
    if (verticalIndicator_ && view != verticalIndicator_)
        verticalIndicator_->raise();
}

void ScrollView::addSubview(View* view)
{
    if (!view || view == this)
        return;
    if (dynamic_cast<ScrollViewAccessory*>(view)) {
        addOverlay(view);
        if (std::find(accessories_.begin(), accessories_.end(), view) == accessories_.end())
            accessories_.emplace_back(view);
        placeAccessories();
        return;
    }
    View::addSubview(view);
}

void ScrollView::setContentSize(const QSizeF& size)
{
    if (!std::isfinite(size.width()) || !std::isfinite(size.height()))
        return;
    const QSizeF clean(std::clamp(size.width(), 0.0, kMaxExtent), std::clamp(size.height(), 0.0, kMaxExtent));
    if (clean == contentSize_)
        return;
    contentSize_ = clean;
    placeContent();
    placeAccessories();
    placeIndicators();
    // Content that shrank under a resting view must not leave it looking at nothing.
    if (!dragging_ && !tracking_ && motion_.kind == Motion::Kind::None) {
        const QPointF lo = minimumContentOffset();
        const QPointF hi = maximumContentOffset();
        QPointF p = offset_;
        if (p.x() > hi.x())
            p.setX(std::max(lo.x(), hi.x()));
        if (p.y() > hi.y())
            p.setY(std::max(lo.y(), hi.y()));
        applyOffset(p);
    }
}

void ScrollView::setContentOffset(const QPointF& offset, bool animated)
{
    if (!std::isfinite(offset.x()) || !std::isfinite(offset.y()))
        return;
    const QPointF target = sanitize(offset);
    if (!animated) {
        stopMotion();
        applyOffset(target);
        return;
    }
    if (fuzzyEqual(target, offset_) && motion_.kind == Motion::Kind::None)
        return;
    startAnimation(target, kSettleDuration, false);
}

void ScrollView::setContentInset(const EdgeInsets& inset)
{
    for (const double v : {inset.top, inset.left, inset.bottom, inset.right}) {
        if (!std::isfinite(v) || std::abs(v) > kMaxExtent)
            return;
    }
    inset_ = inset;
    placeAccessories();
    placeIndicators();
}

QPointF ScrollView::minimumContentOffset() const
{
    return QPointF(-inset_.left, -inset_.top);
}

QPointF ScrollView::maximumContentOffset() const
{
    const QPointF lo = minimumContentOffset();
    return QPointF(std::max(lo.x(), contentSize_.width() + inset_.right - frame().width()),
                   std::max(lo.y(), contentSize_.height() + inset_.bottom - frame().height()));
}

QPointF ScrollView::clampedOffset(const QPointF& offset) const
{
    const QPointF lo = minimumContentOffset();
    const QPointF hi = maximumContentOffset();
    return QPointF(std::clamp(offset.x(), lo.x(), hi.x()), std::clamp(offset.y(), lo.y(), hi.y()));
}

bool ScrollView::outsideRestingRange() const
{
    return !fuzzyEqual(clampedOffset(offset_), offset_);
}

QPointF ScrollView::rubberBanded(const QPointF& offset) const
{
    const QPointF lo = minimumContentOffset();
    const QPointF hi = maximumContentOffset();
    auto band = [](double v, double min, double max) {
        if (v < min)
            return min - (min - v) * kRubberBand;
        if (v > max)
            return max + (v - max) * kRubberBand;
        return v;
    };
    return QPointF(band(offset.x(), lo.x(), hi.x()), band(offset.y(), lo.y(), hi.y()));
}

bool ScrollView::canScrollHorizontally() const
{
    return scrollEnabled_ &&
        (alwaysBounceHorizontal || contentSize_.width() + inset_.left + inset_.right > frame().width() + 0.5);
}

bool ScrollView::canScrollVertically() const
{
    return scrollEnabled_ &&
        (alwaysBounceVertical || contentSize_.height() + inset_.top + inset_.bottom > frame().height() + 0.5);
}

void ScrollView::scrollRectToVisible(const QRectF& rect, bool animated)
{
    if (!rect.isValid() && rect.isNull())
        return;
    const QRectF visible(offset_.x() + inset_.left, offset_.y() + inset_.top,
                         frame().width() - inset_.left - inset_.right, frame().height() - inset_.top - inset_.bottom);
    QPointF p = offset_;
    if (rect.left() < visible.left())
        p.rx() -= visible.left() - rect.left();
    else if (rect.right() > visible.right())
        p.rx() += std::min(rect.right() - visible.right(), rect.left() - visible.left());
    if (rect.top() < visible.top())
        p.ry() -= visible.top() - rect.top();
    else if (rect.bottom() > visible.bottom())
        p.ry() += std::min(rect.bottom() - visible.bottom(), rect.top() - visible.top());
    setContentOffset(clampedOffset(p), animated);
}

void ScrollView::setScrollEnabled(bool enabled)
{
    scrollEnabled_ = enabled;
    if (!enabled && motion_.kind != Motion::Kind::None && motion_.userInitiated)
        stopMotion();
}

void ScrollView::applyOffset(const QPointF& requested)
{
    const QPointF offset = sanitize(requested);
    if (offset == offset_)
        return;
    offset_ = offset;
    placeContent();
    placeAccessories();
    placeIndicators();
    showIndicators();
    if (!dragging_ && motion_.kind == Motion::Kind::None)
        scheduleIndicatorsHide();
    QPointer<ScrollView> self(this);
    contentOffsetDidChange();
    if (!self || !tellAccessories([this](ScrollViewAccessory& accessory) { accessory.scrollViewDidScroll(*this); }))
        return;
    if (const auto delegate = delegate_.lock())
        delegate->scrollViewDidScroll(*this);
}

void ScrollView::placeContent()
{
    const QSizeF bounds = frame().size();
    const QSizeF size(std::min(kMaxExtent, std::max(contentSize_.width(), bounds.width())),
                      std::min(kMaxExtent, std::max(contentSize_.height(), bounds.height())));
    const QRect r = alignedRect(QRectF(-offset_, size));
    if (content_->geometry() != r)
        content_->setGeometry(r);
}

void ScrollView::placeAccessories()
{
    for (auto it = accessories_.begin(); it != accessories_.end();) {
        View* view = *it;
        if (!view || view->parentWidget() != this) {
            it = accessories_.erase(it);
            continue;
        }
        const QRectF r = dynamic_cast<ScrollViewAccessory*>(view)->frameInContent(*this);
        view->setFrame(r.translated(-offset_));
        ++it;
    }
}

void ScrollView::placeIndicators()
{
    const double w = frame().width();
    const double h = frame().height();
    const EdgeInsets& in = scrollIndicatorInsets;
    constexpr double thickness = 2.5;
    constexpr double margin = 1;
    constexpr double minLength = 8;
    auto place = [&](double viewLength, double contentLength, double offset, double lo, double hi, double trackStart,
                     double trackLength, double& start, double& length) {
        const double total = std::max(contentLength, viewLength);
        length = std::max(minLength, trackLength * viewLength / std::max(1.0, total));
        double over = 0;
        if (offset < lo)
            over = lo - offset;
        else if (offset > hi)
            over = offset - hi;
        length = std::max(minLength, length - over);
        const double progress = hi > lo ? std::clamp((offset - lo) / (hi - lo), 0.0, 1.0) : 0.0;
        start = trackStart + (trackLength - length) * progress;
    };
    const QPointF lo = minimumContentOffset();
    const QPointF hi = maximumContentOffset();
    double start = 0, length = 0;
    const double vTrack = h - in.top - in.bottom - 2 * margin - thickness;
    place(h, contentSize_.height() + inset_.top + inset_.bottom, offset_.y(), lo.y(), hi.y(), in.top + margin, vTrack,
          start, length);
    verticalIndicator_->setFrame(QRectF(w - in.right - margin - thickness, start, thickness, length));
    const double hTrack = w - in.left - in.right - 2 * margin - thickness;
    place(w, contentSize_.width() + inset_.left + inset_.right, offset_.x(), lo.x(), hi.x(), in.left + margin, hTrack,
          start, length);
    horizontalIndicator_->setFrame(QRectF(start, h - in.bottom - margin - thickness, length, thickness));
}

void ScrollView::showIndicators()
{
    const bool vertical = showsVerticalScrollIndicator && canScrollVertically() &&
        contentSize_.height() + inset_.top + inset_.bottom > frame().height() + 0.5;
    const bool horizontal = showsHorizontalScrollIndicator && canScrollHorizontally() &&
        contentSize_.width() + inset_.left + inset_.right > frame().width() + 0.5;
    verticalIndicator_->setShown(vertical);
    horizontalIndicator_->setShown(horizontal);
}

void ScrollView::scheduleIndicatorsHide()
{
    if (!verticalIndicator_->isShown() && !horizontalIndicator_->isShown())
        return;
    // Every step of a scroll moves the moment; the timer is armed once and, firing before that
    // moment, armed again for the rest, rather than replaced at every step.
    indicatorsHideAt_ = Clock::now() + kIndicatorLinger;
    if (indicatorTimer_ && indicatorTimer_->isValid())
        return;
    armIndicatorsHide(kIndicatorLinger);
}

void ScrollView::armIndicatorsHide(double after)
{
    QPointer<ScrollView> self(this);
    indicatorTimer_ = Timer::scheduled(after, false, [self](Timer&) {
        if (!self)
            return;
        const double left = self->indicatorsHideAt_ - Clock::now();
        if (left > 0) {
            self->armIndicatorsHide(left);
            return;
        }
        if (self->dragging_ || self->motion_.kind != Motion::Kind::None)
            return;
        self->verticalIndicator_->setShown(false);
        self->horizontalIndicator_->setShown(false);
    });
}

void ScrollView::layoutSubviews()
{
    placeContent();
    placeAccessories();
    placeIndicators();
}

void ScrollView::resizeEvent(QResizeEvent* event)
{
    View::resizeEvent(event);
    placeContent();
    placeAccessories();
    placeIndicators();
}

// Motion on the clock.

void ScrollView::startAnimation(const QPointF& to, double duration, bool userInitiated, double toZoom)
{
    motion_ = Motion();
    motion_.kind = Motion::Kind::Animation;
    motion_.userInitiated = userInitiated;
    motion_.start = Clock::now();
    motion_.duration = motionSeconds(duration);
    motion_.fromOffset = offset_;
    motion_.toOffset = sanitize(to);
    motion_.fromZoom = zoomScale_;
    motion_.toZoom = toZoom > 0 ? toZoom : zoomScale_;
    motion_.zooming = toZoom > 0;
    showIndicators();
    // A motion that has no length (motions are off) ends here: a press that came before its first
    // tick would otherwise stop it short, as a touch stops a moving list.
    if (duration > 0 && motion_.duration <= 0) {
        tick();
        return;
    }
    if (!ticker_ || !ticker_->isValid()) {
        QPointer<ScrollView> self(this);
        ticker_ = Timer::scheduled(kTick, true, [self](Timer& timer) {
            if (!self) {
                timer.invalidate();
                return;
            }
            self->tick();
        });
    }
}

void ScrollView::startDeceleration(const QPointF& velocity)
{
    startAnimation(offset_, 0, true);
    motion_.kind = Motion::Kind::Deceleration;
    motion_.velocity = velocity;
    motion_.lastTick = Clock::now();
}

void ScrollView::stopMotion()
{
    motion_ = Motion();
    if (ticker_)
        ticker_->invalidate();
    ticker_.reset();
}

void ScrollView::tick()
{
    const double now = Clock::now();
    if (motion_.kind == Motion::Kind::Animation) {
        const double t = motion_.duration > 0 ? std::clamp((now - motion_.start) / motion_.duration, 0.0, 1.0) : 1.0;
        const double e = 1.0 - std::pow(1.0 - t, 3.0);
        QPointer<ScrollView> self(this);
        if (motion_.zooming) {
            applyZoom(lerp(motion_.fromZoom, motion_.toZoom, e), nullptr);
            if (!self)
                return;
        }
        const Motion m = motion_;
        applyOffset(QPointF(lerp(m.fromOffset.x(), m.toOffset.x(), e), lerp(m.fromOffset.y(), m.toOffset.y(), e)));
        if (self && t >= 1.0 && motion_.kind == Motion::Kind::Animation)
            finishMotion();
        return;
    }
    if (motion_.kind != Motion::Kind::Deceleration)
        return;
    const double dt = now - motion_.lastTick;
    if (dt <= 0)
        return;
    motion_.lastTick = now;
    // The speed falls by the deceleration rate every millisecond; the distance is its integral.
    const double rate = std::clamp(decelerationRate, 0.5, 0.9999);
    const double k = std::pow(rate, dt * 1000.0);
    const QPointF travelled = motion_.velocity * ((k - 1.0) / (1000.0 * std::log(rate)));
    motion_.velocity *= k;
    QPointF next = offset_ + travelled;
    const QPointF lo = minimumContentOffset();
    const QPointF hi = maximumContentOffset();
    // Past an edge the content brakes hard (or stops, without bounce) and then springs back.
    const double brake = std::pow(0.7, dt * 60.0);
    if (next.x() < lo.x() || next.x() > hi.x()) {
        if (bounces) {
            motion_.velocity.rx() *= brake;
        } else {
            next.setX(std::clamp(next.x(), lo.x(), hi.x()));
            motion_.velocity.setX(0);
        }
    }
    if (next.y() < lo.y() || next.y() > hi.y()) {
        if (bounces) {
            motion_.velocity.ry() *= brake;
        } else {
            next.setY(std::clamp(next.y(), lo.y(), hi.y()));
            motion_.velocity.setY(0);
        }
    }
    QPointer<ScrollView> self(this);
    applyOffset(next);
    if (!self || motion_.kind != Motion::Kind::Deceleration)
        return;
    if (std::hypot(motion_.velocity.x(), motion_.velocity.y()) < 8) {
        if (outsideRestingRange())
            startAnimation(clampedOffset(offset_), kSettleDuration, true);
        else
            finishMotion();
    }
}

void ScrollView::finishMotion()
{
    const Motion m = motion_;
    stopMotion();
    scheduleIndicatorsHide();
    const auto delegate = delegate_.lock();
    if (!delegate)
        return;
    if (m.zooming)
        delegate->scrollViewDidEndZooming(*this, zoomingView(), zoomScale_);
    else if (m.toTop)
        delegate->scrollViewDidScrollToTop(*this);
    else if (m.userInitiated)
        delegate->scrollViewDidEndDecelerating(*this);
    else
        delegate->scrollViewDidEndScrollingAnimation(*this);
}

// Dragging.

bool ScrollView::interceptPress(QWidget*, const QPointF&)
{
    // A touch stops a scroll view that moves after a drag, and does nothing else.
    if (motion_.kind != Motion::Kind::None && motion_.userInitiated && !motion_.zooming) {
        stopMotion();
        return true;
    }
    return false;
}

bool ScrollView::shouldBeginDrag(const QPointF& translation, const QPointF&)
{
    if (!scrollEnabled_)
        return false;
    const bool horizontal = std::abs(translation.x()) > std::abs(translation.y());
    return horizontal ? canScrollHorizontally() : canScrollVertically();
}

void ScrollView::dragBegan()
{
    stopMotion();
    dragging_ = true;
    dragStartOffset_ = offset_;
    lockHorizontal_ = lockVertical_ = false;
    // The editing ends as a whole (the keyboard goes with it): taking only the editor's focus
    // would leave the keyboard up with nothing to type into.
    if (keyboardDismissMode == KeyboardDismissMode::OnDrag) {
        if (Window* shownIn = window())
            Keyboard::endEditing(shownIn, true);
    }
    showIndicators();
    if (const auto delegate = delegate_.lock())
        delegate->scrollViewWillBeginDragging(*this);
}

void ScrollView::dragMoved(const QPointF& translation)
{
    if (!dragging_)
        return;
    if (directionalLockEnabled && !lockHorizontal_ && !lockVertical_) {
        if (std::abs(translation.x()) > std::abs(translation.y()))
            lockVertical_ = true;  // moves only sideways
        else
            lockHorizontal_ = true;
    }
    QPointF raw = dragStartOffset_ - translation;
    if (!canScrollHorizontally() || lockHorizontal_)
        raw.setX(dragStartOffset_.x());
    if (!canScrollVertically() || lockVertical_)
        raw.setY(dragStartOffset_.y());
    applyOffset(bounces ? rubberBanded(raw) : clampedOffset(raw));
}

void ScrollView::dragEnded(const QPointF&, const QPointF& velocity)
{
    if (!dragging_)
        return;
    dragging_ = false;
    tracking_ = false;
    QPointer<ScrollView> self(this);
    if (!tellAccessories([this](ScrollViewAccessory& accessory) { accessory.scrollViewWillEndDragging(*this); }))
        return;
    // The content moves against the finger.
    QPointF v = -velocity;
    if (!canScrollHorizontally() || lockHorizontal_)
        v.setX(0);
    if (!canScrollVertically() || lockVertical_)
        v.setY(0);
    enum class Next { Rest, Page, Bounce, Decelerate } next = Next::Rest;
    QPointF page;
    if (pagingEnabled) {
        page = pageTarget(v);
        if (!fuzzyEqual(page, offset_))
            next = Next::Page;
    } else if (outsideRestingRange()) {
        next = Next::Bounce;
    } else if (std::hypot(v.x(), v.y()) >= kMinFlingVelocity) {
        next = Next::Decelerate;
    }
    const bool willDecelerate = next != Next::Rest;
    if (const auto delegate = delegate_.lock())
        delegate->scrollViewDidEndDragging(*this, willDecelerate);
    if (!self)
        return;
    if (!willDecelerate) {
        scheduleIndicatorsHide();
        return;
    }
    if (const auto delegate = delegate_.lock())
        delegate->scrollViewWillBeginDecelerating(*this);
    if (!self)
        return;
    switch (next) {
    case Next::Page: startAnimation(page, kSettleDuration, true); break;
    case Next::Bounce: startAnimation(clampedOffset(offset_), kSettleDuration, true); break;
    case Next::Decelerate: startDeceleration(v); break;
    case Next::Rest: break;
    }
}

QPointF ScrollView::pageTarget(const QPointF& velocity) const
{
    const QSizeF pageSize = frame().size();
    auto axis = [&](double offset, double startOffset, double v, double page, double lo, double hi) {
        if (page <= 0)
            return std::clamp(offset, lo, hi);
        const double startPage = std::round(startOffset / page);
        const double current = offset / page;
        double target = std::round(current);
        if (v > kPageFlingVelocity)
            target = std::floor(current) + 1;
        else if (v < -kPageFlingVelocity)
            target = std::ceil(current) - 1;
        target = std::clamp(target, startPage - 1, startPage + 1);
        return std::clamp(target * page, lo, hi);
    };
    const QPointF lo = minimumContentOffset();
    const QPointF hi = maximumContentOffset();
    return QPointF(axis(offset_.x(), dragStartOffset_.x(), velocity.x(), pageSize.width(), lo.x(), hi.x()),
                   axis(offset_.y(), dragStartOffset_.y(), velocity.y(), pageSize.height(), lo.y(), hi.y()));
}

void ScrollView::pressEnded()
{
    // A press that stopped a bounce leaves the content past its edge until it lifts.
    if (!dragging_ && motion_.kind == Motion::Kind::None && outsideRestingRange())
        startAnimation(clampedOffset(offset_), kSettleDuration, true);
}

bool ScrollView::scrollsVerticallyAround() const
{
    for (QWidget* up = parentWidget(); up; up = up->parentWidget()) {
        if (auto* around = dynamic_cast<ScrollView*>(up); around && around->canScrollVertically())
            return true;
    }
    return false;
}

// The wheel: vertical turns scroll vertically; over a view that only scrolls sideways they go on
// to the scroll view around it, and scroll it sideways only where there is none. A paging view
// turns one page per notch, Ctrl zooms. A turn down at the bottom end goes to the
// accessories (a load-more footer takes it as a drag past the end). A turn nothing here can
// follow goes on to the view around it.
void ScrollView::wheelEvent(QWheelEvent* event)
{
    const QPoint angle = event->angleDelta();
    if (event->modifiers() & Qt::ControlModifier) {
        View* view = zoomingView();
        if (!view || maximumZoomScale_ <= minimumZoomScale_ || angle.y() == 0) {
            event->ignore();
            return;
        }
        event->accept();
        stopMotion();
        const QPointF focus = event->position();
        applyZoom(zoomScale_ * std::pow(1.25, angle.y() / 120.0), &focus);
        if (const auto delegate = delegate_.lock())
            delegate->scrollViewDidEndZooming(*this, zoomingView(), zoomScale_);
        return;
    }
    if (!scrollEnabled_) {
        event->ignore();
        return;
    }
    QPointF delta = !event->pixelDelta().isNull() ? QPointF(event->pixelDelta()) : QPointF(angle) / 120.0 * kWheelStep;
    if (event->modifiers() & Qt::ShiftModifier)
        delta = QPointF(delta.y(), delta.x());
    // A vertical turn over a view that only scrolls sideways.
    const bool sideways = !canScrollVertically() && canScrollHorizontally() && fuzzyEqual(delta.x(), 0);
    if (sideways && scrollsVerticallyAround()) {
        // A strip in a page: the vertical turn is the page's (a sideways turn, or the wheel with
        // Shift, is the strip's).
        event->ignore();
        return;
    }
    // How far a turn downwards goes past the bottom end, as a drag would pull the content.
    const double pastBottom = sideways || pagingEnabled || !canScrollVertically() ? 0.0 : std::max(-delta.y(), 0.0);
    if (sideways)
        delta = QPointF(delta.y(), 0);
    if (!canScrollHorizontally())
        delta.setX(0);
    if (!canScrollVertically())
        delta.setY(0);
    const bool following = motion_.kind == Motion::Kind::Animation && motion_.userInitiated && !motion_.zooming;
    const QPointF from = following ? motion_.toOffset : offset_;
    QPointF target;
    if (pagingEnabled) {
        const QSizeF page = frame().size();
        auto step = [](double offset, double d, double size) {
            if (size <= 0 || fuzzyEqual(d, 0))
                return offset;
            const double current = std::round(offset / size);
            return (current + (d > 0 ? -1 : 1)) * size;
        };
        target =
            clampedOffset(QPointF(step(from.x(), delta.x(), page.width()), step(from.y(), delta.y(), page.height())));
    } else {
        target = clampedOffset(from - delta);
    }
    const double beyond = pastBottom > 0 ? from.y() + pastBottom - maximumContentOffset().y() : 0.0;
    if (fuzzyEqual(target, from)) {
        if (beyond > 0 && wheeledPastBottom(beyond)) {
            event->accept();
            return;
        }
        event->ignore();
        return;
    }
    event->accept();
    if (pagingEnabled) {
        startAnimation(target, kSettleDuration, true);
        return;
    }
    stopMotion();
    QPointer<ScrollView> self(this);
    applyOffset(target);
    if (self && beyond > 0)
        wheeledPastBottom(beyond);
}

bool ScrollView::wheeledPastBottom(double distance)
{
    bool taken = false;
    tellAccessories([this, distance, &taken](ScrollViewAccessory& accessory) {
        taken = accessory.scrollViewWheeledPastBottom(*this, distance) || taken;
    });
    return taken;
}

bool ScrollView::tellAccessories(const std::function<void(ScrollViewAccessory&)>& tell)
{
    QPointer<ScrollView> self(this);
    for (size_t i = 0; self && i < accessories_.size(); ++i) {
        View* view = accessories_[i];
        if (view && view->parentWidget() == this)
            tell(*dynamic_cast<ScrollViewAccessory*>(view));
    }
    return !self.isNull();
}

void ScrollView::mouseDoubleClickEvent(QMouseEvent* event)
{
    View::mouseDoubleClickEvent(event);
    if (event->isAccepted())
        return;
    View* view = zoomingView();
    if (!view || maximumZoomScale_ <= minimumZoomScale_ || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    if (zoomScale_ < maximumZoomScale_ - 1e-6) {
        const QPointF inView = (event->position() + offset_ - view->frame().topLeft()) / zoomScale_;
        zoomToRect(QRectF(inView, QSizeF(1, 1)), true);
    } else {
        setZoomScale(minimumZoomScale_, true);
    }
}

// Zoom.

View* ScrollView::zoomingView()
{
    const auto delegate = delegate_.lock();
    if (!delegate)
        return nullptr;
    View* view = delegate->viewForZoomingInScrollView(*this);
    return view && view->parentWidget() == content_ ? view : nullptr;
}

void ScrollView::setMinimumZoomScale(double scale)
{
    if (std::isfinite(scale) && scale > 0)
        minimumZoomScale_ = scale;
}

void ScrollView::setMaximumZoomScale(double scale)
{
    if (std::isfinite(scale) && scale > 0)
        maximumZoomScale_ = scale;
}

void ScrollView::applyZoom(double scale, const QPointF* focusInSelf)
{
    View* view = zoomingView();
    if (!view || !std::isfinite(scale))
        return;
    scale = std::clamp(scale, minimumZoomScale_, std::max(minimumZoomScale_, maximumZoomScale_));
    if (zoomScale_ <= 0 || !std::isfinite(zoomScale_))
        zoomScale_ = 1;
    const QSizeF base = view->frame().size() / zoomScale_;
    QPointF anchor;
    if (focusInSelf)
        anchor = (offset_ + *focusInSelf - view->frame().topLeft()) / zoomScale_;
    zoomScale_ = scale;
    const QSizeF size = base * scale;
    // The zoomed view sits at the content's origin and is the content.
    view->setFrame(QRectF(QPointF(0, 0), size));
    contentSize_ = QSizeF(std::min(size.width(), kMaxExtent), std::min(size.height(), kMaxExtent));
    placeContent();
    placeAccessories();
    QPointer<ScrollView> self(this);
    if (focusInSelf)
        applyOffset(clampedOffset(anchor * scale - *focusInSelf));
    if (!self)
        return;
    if (const auto delegate = delegate_.lock())
        delegate->scrollViewDidZoom(*this);
}

void ScrollView::setZoomScale(double scale, bool animated)
{
    View* view = zoomingView();
    if (!view || !std::isfinite(scale))
        return;
    scale = std::clamp(scale, minimumZoomScale_, std::max(minimumZoomScale_, maximumZoomScale_));
    if (fuzzyEqual(scale, zoomScale_))
        return;
    const QPointF centre(frame().width() / 2.0, frame().height() / 2.0);
    if (!animated) {
        stopMotion();
        applyZoom(scale, &centre);
        return;
    }
    const double current = zoomScale_ > 0 ? zoomScale_ : 1.0;
    const QPointF anchor = (offset_ + centre - view->frame().topLeft()) / current;
    const QSizeF size = view->frame().size() / current * scale;
    const QPointF lo = minimumContentOffset();
    const QPointF hi(std::max(lo.x(), size.width() + inset_.right - frame().width()),
                     std::max(lo.y(), size.height() + inset_.bottom - frame().height()));
    const QPointF target = anchor * scale - centre;
    startAnimation(QPointF(std::clamp(target.x(), lo.x(), hi.x()), std::clamp(target.y(), lo.y(), hi.y())),
                   kSettleDuration, false, scale);
}

void ScrollView::zoomToRect(const QRectF& rect, bool animated)
{
    View* view = zoomingView();
    if (!view || !std::isfinite(rect.width()) || !std::isfinite(rect.height()) || !std::isfinite(rect.x()) ||
        !std::isfinite(rect.y()))
        return;
    const QRectF r(rect.topLeft(), QSizeF(std::max(rect.width(), 1e-3), std::max(rect.height(), 1e-3)));
    const double w = frame().width();
    const double h = frame().height();
    const double scale = std::clamp(std::min(w / r.width(), h / r.height()), minimumZoomScale_,
                                    std::max(minimumZoomScale_, maximumZoomScale_));
    const double current = zoomScale_ > 0 ? zoomScale_ : 1.0;
    const QSizeF size = view->frame().size() / current * scale;
    const QPointF lo = minimumContentOffset();
    const QPointF hi(std::max(lo.x(), size.width() + inset_.right - w),
                     std::max(lo.y(), size.height() + inset_.bottom - h));
    const QPointF wanted = r.center() * scale - QPointF(w / 2.0, h / 2.0);
    const QPointF target(std::clamp(wanted.x(), lo.x(), hi.x()), std::clamp(wanted.y(), lo.y(), hi.y()));
    if (animated) {
        startAnimation(target, kSettleDuration, false, scale);
        return;
    }
    stopMotion();
    QPointer<ScrollView> self(this);
    applyZoom(scale, nullptr);
    if (self)
        applyOffset(target);
}

// The status bar tap.

bool ScrollView::scrollToTop()
{
    if (!scrollsToTop || !scrollEnabled_)
        return false;
    if (const auto delegate = delegate_.lock(); delegate && !delegate->scrollViewShouldScrollToTop(*this))
        return false;
    const QPointF target(offset_.x(), -inset_.top);
    startAnimation(target, kSettleDuration, false);
    motion_.toTop = true;
    return true;
}

ScrollView* ScrollView::scrollToTopTarget(QWidget* root)
{
    if (!root)
        return nullptr;
    ScrollView* found = nullptr;
    for (ScrollView* sv : root->findChildren<ScrollView*>()) {
        if (!sv->isVisible() || !sv->scrollsToTop)
            continue;
        if (found)
            return nullptr;
        found = sv;
    }
    return found;
}

}  // namespace kit
