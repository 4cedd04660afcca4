#pragma once

#include "View.h"
#include "WeakDelegate.h"
#include "kit/foundation/Timer.h"

#include <QPointer>

#include <functional>
#include <optional>
#include <vector>

class QWheelEvent;

namespace kit {

class ScrollView;
class ScrollIndicator;

// What a scroll view tells its delegate. Every method is optional.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView&) {}
    virtual void scrollViewWillBeginDragging(ScrollView&) {}
    virtual void scrollViewDidEndDragging(ScrollView&, bool /*willDecelerate*/) {}
    virtual void scrollViewWillBeginDecelerating(ScrollView&) {}
    virtual void scrollViewDidEndDecelerating(ScrollView&) {}
    // After setContentOffset(..., true), scrollRectToVisible(..., true) and animated zooms.
    virtual void scrollViewDidEndScrollingAnimation(ScrollView&) {}
    // The subview that zooms; without one the scroll view does not zoom.
    virtual View* viewForZoomingInScrollView(ScrollView&) { return nullptr; }
    virtual void scrollViewDidZoom(ScrollView&) {}
    virtual void scrollViewDidEndZooming(ScrollView&, View* /*view*/, double /*scale*/) {}
    virtual bool scrollViewShouldScrollToTop(ScrollView&) { return true; }
    virtual void scrollViewDidScrollToTop(ScrollView&) {}
};

// A view that rides on the edge of a scroll view's content rather than inside it (the pull-down
// header, the load-more footer, the refresh control): it may sit above the content's top, where
// a subview cannot. Adding one with addSubview makes it such an accessory.
class ScrollViewAccessory {
public:
    virtual ~ScrollViewAccessory() = default;
    // Where it sits, in the scroll view's content coordinates.
    virtual QRectF frameInContent(const ScrollView& scrollView) const = 0;
    virtual void scrollViewDidScroll(ScrollView&) {}
    // The finger has lifted; the scroll view decides where to come to rest after this call, so
    // an accessory may still change the content inset.
    virtual void scrollViewWillEndDragging(ScrollView&) {}
    // The wheel, turned on with the content at its bottom end, would have taken it `distance`
    // points further; answers whether it took that turn (a load-more footer pulled by the wheel).
    virtual bool scrollViewWheeledPastBottom(ScrollView&, double distance)
    {
        (void)distance;
        return false;
    }
};

// A view that shows a part of a larger content. Subviews go into a content view that moves by
// the content offset. A person drags it with the mouse (a press, then a move past kTouchSlop,
// takes the touch away from the control under it, which does not act on it) or turns the wheel (over a
// view that only scrolls sideways, a vertical turn scrolls the scroll view around it); past the edges it
// stretches and bounces back. Paging snaps to pages of the view's size; a flick decelerates.
// Zooming scales the delegate's viewForZooming: Ctrl with the wheel, or a double click that
// nothing else takes, stand in for the pinch.
//
// Everything that moves over time (bounce, deceleration, animated offsets and zooms, the
// scroll indicators fading) runs on kit::Clock, so tests advance a virtual clock.
//
// The content view starts at the content's origin: a subview placed above or left of it does
// not show (an accessory does).
class ScrollView : public View {
    Q_OBJECT

public:
    static constexpr double DecelerationRateNormal = 0.998;
    static constexpr double DecelerationRateFast = 0.99;

    explicit ScrollView(const QRectF& frame = QRectF());
    ~ScrollView() override;

    // Held weakly (see WeakDelegate): a delegate that has gone is not called.
    ScrollViewDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(WeakDelegate<ScrollViewDelegate> delegate) { delegate_ = std::move(delegate); }

    QSizeF contentSize() const { return contentSize_; }
    virtual void setContentSize(const QSizeF& size);
    QPointF contentOffset() const { return offset_; }
    // Not animated: moves at once (even outside the resting range) and stops any motion.
    // Animated: glides there on the clock and ends with scrollViewDidEndScrollingAnimation.
    void setContentOffset(const QPointF& offset, bool animated = false);
    EdgeInsets contentInset() const { return inset_; }
    void setContentInset(const EdgeInsets& inset);
    // The range the offset rests in: from (-left, -top) to the content's far edges plus insets.
    QPointF minimumContentOffset() const;
    QPointF maximumContentOffset() const;
    // The part of the content the view shows now, in content coordinates.
    QRectF visibleContentRect() const { return QRectF(offset_, frame().size()); }
    // Scrolls as little as needed to show `rect` (content coordinates).
    void scrollRectToVisible(const QRectF& rect, bool animated);

    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool enabled);
    bool bounces = true;
    bool alwaysBounceVertical = false;
    bool alwaysBounceHorizontal = false;
    bool directionalLockEnabled = false;
    bool pagingEnabled = false;
    bool scrollsToTop = true;
    // OnDrag: a drag takes the focus from the text input that has it (the keyboard goes away).
    enum class KeyboardDismissMode { None, OnDrag };
    KeyboardDismissMode keyboardDismissMode = KeyboardDismissMode::None;
    // A form's two helps with the keyboard. endsEditingOnTap: while an input inside the scroll
    // view is edited, a tap on its content outside that input ends the editing (as the input's
    // delegate allows) before what the tap lands on hears of it; a tap on another input hands the
    // keyboard over instead. formMainButton (its submit button): while an input inside is edited,
    // the keyboard scrolls the button into view above itself together with the input, where both
    // fit; else the input shows, and as much of a button under it as the room leaves.
    bool endsEditingOnTap = false;
    QPointer<View> formMainButton;
    double decelerationRate = DecelerationRateNormal;
    bool showsHorizontalScrollIndicator = true;
    bool showsVerticalScrollIndicator = true;
    EdgeInsets scrollIndicatorInsets;

    // A press is down on the content (tracking) / has moved it (dragging) / it moves on its own
    // after a drag (decelerating, bouncing back, settling on a page).
    bool isTracking() const { return tracking_; }
    bool isDragging() const { return dragging_; }
    bool isDecelerating() const { return motion_.kind != Motion::Kind::None && motion_.userInitiated; }
    // Where an animated offset change (not a fling or a bounce) is heading, if one is running.
    std::optional<QPointF> animationTarget() const
    {
        if (motion_.kind != Motion::Kind::Animation || motion_.userInitiated)
            return std::nullopt;
        return motion_.toOffset;
    }

    double minimumZoomScale() const { return minimumZoomScale_; }
    void setMinimumZoomScale(double scale);
    double maximumZoomScale() const { return maximumZoomScale_; }
    void setMaximumZoomScale(double scale);
    double zoomScale() const { return zoomScale_; }
    // Clamped to the minimum and maximum; nothing happens without a view for zooming.
    void setZoomScale(double scale, bool animated = false);
    // Zooms so that `rect` (in the zooming view's own, unscaled coordinates) fills the view as far
    // as the maximum allows, centred.
    void zoomToRect(const QRectF& rect, bool animated);
    bool isZooming() const { return motion_.kind != Motion::Kind::None && motion_.zooming; }

    // The status bar tap: scrolls to the top (animated) if scrollsToTop and the delegate agree.
    bool scrollToTop();
    // The one visible scroll view under `root` with scrollsToTop, if there is exactly one.
    static ScrollView* scrollToTopTarget(QWidget* root);

    void addSubview(View* view) override;
    void layoutSubviews() override;

protected:
    QWidget* subviewContainer() override;
    QWidget* contentWidget() const { return content_; }
    // Adds to the content as a plain subview, never as an accessory: the rows, headers and
    // footers a subclass lays out itself, whatever their class.
    void addContentSubview(View* view) { View::addSubview(view); }
    void wheelEvent(QWheelEvent* event) override;
    // Tells the accessories how far a turn of the wheel went past the bottom end; whether one took it.
    bool wheeledPastBottom(double distance);
    // Hands each accessory still shown here to `tell`, in the order they came, while the scroll view
    // lives (an accessory's answer may close the screen); false once it has gone.
    bool tellAccessories(const std::function<void(ScrollViewAccessory&)>& tell);
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    // For subclasses.
    // Called after every change of the offset, before the accessories and the delegate hear of it.
    virtual void contentOffsetDidChange() {}
    // Puts `view` over the content, fixed to the scroll view (it does not scroll).
    void addOverlay(View* view);

    // The drag machinery: a press on the content (`target` is the widget under it) may be eaten
    // (answer true: nothing under it sees the press); a move past kTouchSlop asks whether this
    // scroll view takes the drag; then it hears the moves and the end, with translations from
    // the press in points and the release velocity in points per second.
    virtual bool interceptPress(QWidget* target, const QPointF& pointInSelf);
    virtual bool shouldBeginDrag(const QPointF& translation, const QPointF& startInSelf);
    virtual void dragBegan();
    virtual void dragMoved(const QPointF& translation);
    virtual void dragEnded(const QPointF& translation, const QPointF& velocity);
    // A press on the content ended without becoming a drag.
    virtual void pressEnded();

private:
    friend class DragTracker;
    friend class ScrollContentWidget;

    struct Motion {
        enum class Kind { None, Animation, Deceleration };
        Kind kind = Kind::None;
        bool userInitiated = false;  // ends with DidEndDecelerating rather than DidEndScrollingAnimation
        bool zooming = false;
        bool toTop = false;
        double start = 0;
        double duration = 0;
        double lastTick = 0;
        QPointF fromOffset, toOffset, velocity;
        double fromZoom = 1, toZoom = 1;
    };

    // Whether a scroll view around this one can move up or down.
    bool scrollsVerticallyAround() const;
    void applyOffset(const QPointF& requested);
    void placeContent();
    void placeAccessories();
    void placeIndicators();
    void showIndicators();
    void scheduleIndicatorsHide();
    void armIndicatorsHide(double after);
    bool canScrollHorizontally() const;
    bool canScrollVertically() const;
    QPointF clampedOffset(const QPointF& offset) const;
    QPointF rubberBanded(const QPointF& offset) const;
    bool outsideRestingRange() const;
    void startAnimation(const QPointF& to, double duration, bool userInitiated, double toZoom = -1);
    void startDeceleration(const QPointF& velocity);
    void stopMotion();
    void tick();
    void finishMotion();
    QPointF pageTarget(const QPointF& velocity) const;
    View* zoomingView();
    void applyZoom(double scale, const QPointF* focusInSelf);

    WeakDelegate<ScrollViewDelegate> delegate_;
    QWidget* content_ = nullptr;
    QSizeF contentSize_;
    QPointF offset_;
    EdgeInsets inset_;
    bool scrollEnabled_ = true;
    bool tracking_ = false;
    bool dragging_ = false;
    QPointF dragStartOffset_;
    QPointF dragStartPage_;
    bool lockHorizontal_ = false;
    bool lockVertical_ = false;
    Motion motion_;
    Ref<Timer> ticker_;
    double minimumZoomScale_ = 1;
    double maximumZoomScale_ = 1;
    double zoomScale_ = 1;
    std::vector<QPointer<View>> accessories_;
    ScrollIndicator* horizontalIndicator_ = nullptr;
    ScrollIndicator* verticalIndicator_ = nullptr;
    Ref<Timer> indicatorTimer_;
    double indicatorsHideAt_ = 0;  // on the process clock
};

}  // namespace kit
