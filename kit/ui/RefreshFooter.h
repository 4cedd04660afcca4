#pragma once

#include "RefreshView.h"

#include <functional>
#include <optional>

namespace kit {

// The load-more footer of a list: below the last row (or the bottom of a short list), it reads
// "上拉加载更多"; pulled up further than its height while dragging, "松开立即加载"; let go there
// (or the wheel turned on that far past the end, or beginRefreshing from code), it reads
// "正在加载...", stays in view and calls its callback, until endRefreshing. A hidden footer (setHidden) does nothing;
// the list owns that state, so it lasts while the footer stays attached. Attaching again answers the same footer.
//
// Like the header it notes when loading last ended; its "最后更新：<time>" line shows only with
// showsLastUpdatedTime.
class RefreshFooter : public RefreshView {
    Q_OBJECT

public:
    static constexpr double kHeight = 44;

    static RefreshFooter* attach(ScrollView* scrollView, std::function<void()> onRefresh);
    static RefreshFooter* of(const ScrollView* scrollView);

    std::optional<Date> lastUpdatedTime() const { return lastUpdated_; }
    bool showsLastUpdatedTime() const { return showsTime_; }
    void setShowsLastUpdatedTime(bool shows);

    QRectF frameInContent(const ScrollView& sv) const override;
    // The wheel turned on at the end of the list pulls the footer as a drag does.
    bool scrollViewWheeledPastBottom(ScrollView&, double distance) override { return pullByWheel(distance); }

protected:
    double pullDistance(const ScrollView& sv) const override;
    void holdRoom(ScrollView& sv, bool fromCode) override;
    void releaseRoom(ScrollView& sv) override;
    std::optional<Date> shownTime() const override;
    void noteRefreshEnded() override { lastUpdated_ = Date::now(); }

private:
    RefreshFooter();
    // The height of the scroll view less its insets (without the footer's own).
    double visibleHeight(const ScrollView& sv) const;

    std::optional<Date> lastUpdated_;
    bool showsTime_ = false;
};

}  // namespace kit
