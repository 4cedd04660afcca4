#pragma once

#include "RefreshView.h"

#include <functional>
#include <optional>

namespace kit {

// The pull-down header of a list: above the content, it reads "上拉刷新"; pulled further than
// its height while dragging, "松开立即刷新"; let go there (or beginRefreshing from code), it
// reads "正在刷新...", stays in view (the content inset grows by its height) and calls its
// callback. endRefreshing puts it back, notes the time, and shows "最后更新：<time>" from then on.
//
// beginRefreshing on a scroll view that is not on screen yet starts the refresh when it shows.
// Last-update times are kept per lastUpdatedTimeKey for the run of the app, so a list opened
// again shows when it was last refreshed.
class RefreshHeader : public RefreshView {
    Q_OBJECT

public:
    static constexpr double kHeight = 64;

    // Attaches a header to `scrollView`, or answers the one it has (now calling `onRefresh`).
    static RefreshHeader* attach(ScrollView* scrollView, std::function<void()> onRefresh);
    static RefreshHeader* of(const ScrollView* scrollView);

    // Headers of one key share their last-update time.
    QString lastUpdatedTimeKey() const { return lastUpdatedTimeKey_; }
    void setLastUpdatedTimeKey(const QString& key);
    std::optional<Date> lastUpdatedTime() const;

    QRectF frameInContent(const ScrollView& scrollView) const override;

protected:
    double pullDistance(const ScrollView& sv) const override;
    void holdRoom(ScrollView& sv, bool fromCode) override;
    void releaseRoom(ScrollView& sv) override;
    std::optional<Date> shownTime() const override { return lastUpdatedTime(); }
    void noteRefreshEnded() override;

private:
    RefreshHeader();

    QString lastUpdatedTimeKey_ = QStringLiteral("RefreshHeader");
};

}  // namespace kit
