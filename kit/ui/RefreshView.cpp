/*
 * Runs the states of a pull-to-refresh view and draws its texts and mark. Scroll callbacks, wheel
 * turns and calls from code all end in setState, which updates the texts, runs the spinner and has
 * the subclass hold or release room in the list's insets. The subclass supplies the geometry and
 * the time to show, and must call updateTexts at the end of its own constructor, because the
 * shownTime it needs is pure virtual here.
 */
#include "RefreshView.h"

#include "Font.h"
#include "Label.h"
#include "kit/foundation/Dates.h"
#include "kit/foundation/Format.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <utility>

namespace kit {

namespace {

const QColor kRefreshTextColour(90, 90, 90);

}  // namespace

QString RefreshView::lastUpdatedText(Date date)
{
    return stringWithFormat(QStringLiteral("最后更新：%@"), {dates::format(date, QStringLiteral("yyyy-MM-dd HH:mm"))});
}

// The ends stay one point inside rect to leave room for the round caps of the 2 wide pen. For a 28
// high rect at 0 pointing up, the tip is at 1, the tail at 27 and the wings end at 7.
void RefreshView::drawArrow(QPainter& painter, const QRectF& rect, bool up, const QColor& colour)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const double cx = rect.center().x();
    const double tip = up ? rect.top() + 1 : rect.bottom() - 1;
    const double tail = up ? rect.bottom() - 1 : rect.top() + 1;
    const double wing = up ? 6 : -6;
    painter.drawLine(QPointF(cx, tail), QPointF(cx, tip));
    QPainterPath head;
    head.moveTo(cx - 5, tip + wing);
    head.lineTo(cx, tip);
    head.lineTo(cx + 5, tip + wing);
    painter.drawPath(head);
    painter.restore();
}

RefreshView::RefreshView(const QRectF& frame, Look look) : View(frame), look_(std::move(look))
{
    // Touches fall through to the scroll view, so a drag that starts on it moves the content.
    setUserInteractionEnabled(false);
    stateLabel_ = new Label();
    stateLabel_->setFont(Font::boldSystem(13));
    stateLabel_->setTextColor(kRefreshTextColour);
    stateLabel_->setTextAlignment(Qt::AlignHCenter);
    addSubview(stateLabel_);
    timeLabel_ = new Label();
    timeLabel_->setFont(Font::system(look_.timeFontSize));
    timeLabel_->setTextColor(kRefreshTextColour);
    timeLabel_->setTextAlignment(Qt::AlignHCenter);
    addSubview(timeLabel_);
}

ScrollView* RefreshView::scrollView() const
{
    return dynamic_cast<ScrollView*>(parentWidget());
}

// The enum's order is the index into texts, so the two must change together; a state without a
// text gives an empty string.
QString RefreshView::textForState(State state) const
{
    const auto index = static_cast<qsizetype>(state);
    return index < look_.texts.size() ? look_.texts[index] : QString();
}

void RefreshView::beginRefreshing()
{
    if (state_ == State::Refreshing)
        return;
    ScrollView* sv = scrollView();
    if (look_.beginsWhenShown && (!sv || !sv->isVisible())) {
        pendingBegin_ = true;
        return;
    }
    setState(State::Refreshing, true);
}

void RefreshView::showEvent(QShowEvent* event)
{
    View::showEvent(event);
    if (pendingBegin_) {
        // Cleared first, because beginRefreshing sets it again if the scroll view is still not
        // visible.
        pendingBegin_ = false;
        beginRefreshing();
    }
}

void RefreshView::endRefreshing()
{
    // Also cancels a begin that is still waiting to be shown; no time is noted for it.
    pendingBegin_ = false;
    if (state_ != State::Refreshing)
        return;
    // Noted before the state changes, so that the updateTexts in setState already shows the new
    // time.
    noteRefreshEnded();
    setState(State::Normal, true);
}

void RefreshView::scrollViewDidScroll(ScrollView& sv)
{
    wheelPull_ = 0;
    if (state_ == State::Refreshing || isHidden())
        return;
    const double pull = pullDistance(sv);
    // Only a drag changes the state here, so a list coasting past its edge does not arm a refresh.
    // A pull of exactly the height does not count as past it.
    if (sv.isDragging()) {
        if (state_ == State::Normal && pull > look_.height)
            setState(State::Pulling, false);
        else if (state_ == State::Pulling && pull <= look_.height)
            setState(State::Normal, false);
    }
}

void RefreshView::scrollViewWillEndDragging(ScrollView&)
{
    if (state_ == State::Pulling && !isHidden())
        setState(State::Refreshing, false);
}

// With a height of 44, three turns of 20 add up to 60 and the third starts the refresh, unless a
// scroll in between resets the sum.
bool RefreshView::pullByWheel(double distance)
{
    if (state_ == State::Refreshing || isHidden())
        return false;
    wheelPull_ += distance;
    if (wheelPull_ > look_.height) {
        wheelPull_ = 0;
        // Brought into view as from code: the wheel leaves no finger holding the list.
        setState(State::Refreshing, true);
    }
    return true;
}

void RefreshView::setState(State state, bool fromCode)
{
    const State previous = state_;
    if (previous == state)
        return;
    // Set before the insets change, so that a scroll they cause finds the view already Refreshing
    // and scrollViewDidScroll leaves the state alone.
    state_ = state;
    updateTexts();
    ScrollView* sv = scrollView();
    spinner_.stop();
    if (state == State::Refreshing) {
        QPointer<RefreshView> self(this);
        spinner_.start(this);
        if (sv)
            holdRoom(*sv, fromCode);
        // The copy keeps the function alive while it runs, even if it installs another callback.
        // It is called last, with the room already held, so it may call endRefreshing straight
        // away.
        const auto callback = onRefresh_;
        if (callback && self)
            callback();
        return;
    }
    // Going from Pulling back to Normal held no room, so there is none to release.
    if (previous == State::Refreshing && sv)
        releaseRoom(*sv);
}

// Hiding the time label also switches layoutSubviews to giving the state text the full height,
// hence the new layout; update redraws the arrow or spinner.
void RefreshView::updateTexts()
{
    stateLabel_->setText(textForState(state_));
    const std::optional<Date> shown = shownTime();
    timeLabel_->setText(shown ? lastUpdatedText(*shown) : QString());
    timeLabel_->setHidden(!shown);
    setNeedsLayout();
    update();
}

void RefreshView::layoutSubviews()
{
    const double w = frame().width();
    if (timeLabel_->isHidden()) {
        stateLabel_->setFrame(QRectF(0, 0, w, look_.height));
    } else {
        stateLabel_->setFrame(QRectF(0, look_.stateTop, w, 20));
        timeLabel_->setFrame(QRectF(0, look_.timeTop, w, look_.timeHeight));
    }
}

void RefreshView::drawRect(QPainter& painter, const QRectF& rect)
{
    // The mark's box runs from 108 to 92 points left of the centre: in a rect 320 wide starting at
    // 0, from x 52 to 68.
    const QRectF mark(rect.center().x() - 100 - 8, rect.center().y() - look_.markHeight / 2, 16, look_.markHeight);
    if (state_ == State::Refreshing)
        RefreshControl::drawSpinner(painter, mark.center(), look_.spinnerRadius, kRefreshTextColour,
                                    RefreshSpinner::phase());
    else
        drawArrow(painter, mark, state_ == look_.arrowPointsUpIn, kRefreshTextColour);
}

}  // namespace kit
