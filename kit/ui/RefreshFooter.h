#pragma once

#include "ScrollView.h"
#include "View.h"
#include "kit/foundation/Clock.h"
#include "kit/foundation/Timer.h"

#include <functional>
#include <optional>

namespace kit {

class Label;

// The load-more footer of a list: below the last row (or the bottom of a short list), it reads
// "上拉加载更多"; pulled up further than its height while dragging, "松开立即加载"; let go there
// (or beginRefreshing from code), it reads "正在加载...", stays in view and calls its callback,
// until endRefreshing. A hidden footer (setHidden) does nothing; the list owns that state, so it
// lasts while the footer stays attached. Attaching again answers the same footer.
//
// Like the header it notes when loading last ended; its "最后更新：<time>" line shows only with
// showsLastUpdatedTime.
class RefreshFooter : public View, public ScrollViewAccessory {
    Q_OBJECT

public:
    enum class State { Normal, Pulling, Refreshing };
    static constexpr double kHeight = 44;

    static RefreshFooter* attach(ScrollView* scrollView, std::function<void()> onRefresh);
    static RefreshFooter* of(const ScrollView* scrollView);
    static QString textForState(State state);

    ~RefreshFooter() override;

    void setRefreshingCallback(std::function<void()> onRefresh) { onRefresh_ = std::move(onRefresh); }
    void beginRefreshing();
    void endRefreshing();
    bool isRefreshing() const { return state_ == State::Refreshing; }
    State state() const { return state_; }
    std::optional<Date> lastUpdatedTime() const { return lastUpdated_; }
    bool showsLastUpdatedTime() const { return showsTime_; }
    void setShowsLastUpdatedTime(bool shows);
    Label* stateLabel() const { return stateLabel_; }
    Label* lastUpdatedTimeLabel() const { return timeLabel_; }
    ScrollView* scrollView() const;

    QRectF frameInContent(const ScrollView& sv) const override;
    void scrollViewDidScroll(ScrollView& sv) override;
    void scrollViewWillEndDragging(ScrollView& scrollView) override;
    void layoutSubviews() override;
    void drawRect(QPainter& painter, const QRectF& rect) override;

private:
    RefreshFooter();
    void setState(State state, bool fromCode);
    void updateTexts();
    // The height of the scroll view less its insets (without the footer's own).
    double visibleHeight(const ScrollView& sv) const;

    State state_ = State::Normal;
    std::function<void()> onRefresh_;
    double addedInset_ = 0;
    std::optional<Date> lastUpdated_;
    bool showsTime_ = false;
    Label* stateLabel_;
    Label* timeLabel_;
    Ref<Timer> spinner_;
};

}  // namespace kit
