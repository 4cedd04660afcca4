#pragma once

#include "RefreshControl.h"
#include "ScrollView.h"
#include "View.h"
#include "kit/foundation/Clock.h"

#include <QStringList>

#include <functional>
#include <optional>

namespace kit {

class Label;

// What the pull-down header (RefreshHeader) and the load-more footer (RefreshFooter) of a list
// share: three states with a text each; an arrow beside the text, a spinner instead while
// refreshing; a second line with the last update's time when there is one to show. Pulled
// further than its height while dragging, it goes to Pulling (back to Normal when pushed back);
// let go there, or begun from code, it refreshes: it holds room in the list's insets so it stays
// in view, and calls its callback. endRefreshing gives the room back and notes the time.
class RefreshView : public View, public ScrollViewAccessory {
    Q_OBJECT

public:
    enum class State { Normal, Pulling, Refreshing };

    // "最后更新：" and the time as the refresh views show it.
    static QString lastUpdatedText(Date date);
    // An arrow pointing down (or up), as the refresh views draw it.
    static void drawArrow(QPainter& painter, const QRectF& rect, bool up, const QColor& colour);

    void setRefreshingCallback(std::function<void()> onRefresh) { onRefresh_ = std::move(onRefresh); }
    void beginRefreshing();
    void endRefreshing();
    bool isRefreshing() const { return state_ == State::Refreshing; }
    State state() const { return state_; }
    QString textForState(State state) const;
    Label* stateLabel() const { return stateLabel_; }
    Label* lastUpdatedTimeLabel() const { return timeLabel_; }
    ScrollView* scrollView() const;

    void scrollViewDidScroll(ScrollView& sv) override;
    void scrollViewWillEndDragging(ScrollView& scrollView) override;
    void layoutSubviews() override;
    void drawRect(QPainter& painter, const QRectF& rect) override;

protected:
    // How a kind of refresh view looks.
    struct Look {
        double height = 0;
        QStringList texts;  // for Normal, Pulling and Refreshing
        double timeFontSize = 12;
        // With the time line shown: the tops of the two lines, and the time line's height.
        double stateTop = 0;
        double timeTop = 0;
        double timeHeight = 0;
        double markHeight = 0;  // the arrow's (and the spinner's) box, 16 points wide
        double spinnerRadius = 10;
        State arrowPointsUpIn = State::Pulling;
        // beginRefreshing on a list not on screen yet waits until the view shows.
        bool beginsWhenShown = false;
    };

    RefreshView(const QRectF& frame, Look look);

    // How far the list is pulled past the point where the view starts to come into view.
    virtual double pullDistance(const ScrollView& sv) const = 0;
    // Makes room in the list's insets for the view while it refreshes (and, begun from code,
    // scrolls it into view), noting what it added in addedInset_.
    virtual void holdRoom(ScrollView& sv, bool fromCode) = 0;
    // Gives the room back when the refresh ends.
    virtual void releaseRoom(ScrollView& sv) = 0;
    // The time the second line shows, if any.
    virtual std::optional<Date> shownTime() const = 0;
    // A refresh has just ended: note its time.
    virtual void noteRefreshEnded() = 0;

    void updateTexts();
    void showEvent(QShowEvent* event) override;
    // A turn of the wheel that would have pulled the list `distance` further past its edge: the
    // turns add up as a drag would, and past the view's height it refreshes, as a drag let go
    // there does. Any scroll starts the count again. Answers whether the view took the turn (a
    // hidden or refreshing one does not).
    bool pullByWheel(double distance);

    double addedInset_ = 0;

private:
    void setState(State state, bool fromCode);

    Look look_;
    State state_ = State::Normal;
    std::function<void()> onRefresh_;
    bool pendingBegin_ = false;
    double wheelPull_ = 0;
    Label* stateLabel_;
    Label* timeLabel_;
    RefreshSpinner spinner_;
};

}  // namespace kit
