#pragma once

#include "ScrollView.h"
#include "View.h"
#include "kit/foundation/Clock.h"
#include "kit/foundation/Timer.h"

#include <functional>
#include <optional>

namespace kit {

class Label;

// The pull-down header of a list: above the content, it reads "上拉刷新"; pulled further than
// its height while dragging, "松开立即刷新"; let go there (or beginRefreshing from code), it
// reads "正在刷新...", stays in view (the content inset grows by its height) and calls its
// callback. endRefreshing puts it back, notes the time, and shows "最后更新：<time>" from then on.
//
// beginRefreshing on a scroll view that is not on screen yet starts the refresh when it shows.
// Last-update times are kept per lastUpdatedTimeKey for the run of the app, so a list opened
// again shows when it was last refreshed.
class RefreshHeader : public View, public ScrollViewAccessory {
    Q_OBJECT

public:
    enum class State { Normal, Pulling, Refreshing };
    static constexpr double kHeight = 64;

    // Attaches a header to `scrollView`, or answers the one it has (now calling `onRefresh`).
    static RefreshHeader* attach(ScrollView* scrollView, std::function<void()> onRefresh);
    static RefreshHeader* of(const ScrollView* scrollView);
    static QString textForState(State state);
    // "最后更新：" and the time as the header shows it.
    static QString lastUpdatedText(Date date);
    // An arrow pointing down (or up), as the refresh views draw it.
    static void drawArrow(QPainter& painter, const QRectF& rect, bool up, const QColor& colour);

    ~RefreshHeader() override;

    void setRefreshingCallback(std::function<void()> onRefresh) { onRefresh_ = std::move(onRefresh); }
    void beginRefreshing();
    void endRefreshing();
    bool isRefreshing() const { return state_ == State::Refreshing; }
    State state() const { return state_; }
    // Headers of one key share their last-update time.
    QString lastUpdatedTimeKey() const { return lastUpdatedTimeKey_; }
    void setLastUpdatedTimeKey(const QString& key);
    std::optional<Date> lastUpdatedTime() const;
    Label* stateLabel() const { return stateLabel_; }
    Label* lastUpdatedTimeLabel() const { return timeLabel_; }
    ScrollView* scrollView() const;

    QRectF frameInContent(const ScrollView& scrollView) const override;
    void scrollViewDidScroll(ScrollView& sv) override;
    void scrollViewWillEndDragging(ScrollView& scrollView) override;
    void layoutSubviews() override;
    void drawRect(QPainter& painter, const QRectF& rect) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    RefreshHeader();
    void setState(State state, bool fromCode);
    void updateTexts();

    State state_ = State::Normal;
    std::function<void()> onRefresh_;
    bool pendingBegin_ = false;
    QString lastUpdatedTimeKey_ = QStringLiteral("RefreshHeader");
    double addedInset_ = 0;
    Label* stateLabel_;
    Label* timeLabel_;
    Ref<Timer> spinner_;
};

}  // namespace kit
