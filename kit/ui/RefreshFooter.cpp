/*
 * Places the load-more view under a list's content and measures its pull for the states kept in
 * RefreshView. While dragging, pullDistance decides between Normal and Pulling; holdRoom runs on
 * entering Refreshing and releaseRoom on leaving it. Both work through addedInset_, which
 * visibleHeight takes back out so that the footer's own room does not shift its position.
 */
#include "RefreshFooter.h"

#include <algorithm>

namespace kit {

RefreshFooter* RefreshFooter::attach(ScrollView* scrollView, std::function<void()> onRefresh)
{
    if (!scrollView)
        return nullptr;
    RefreshFooter* footer = of(scrollView);
    if (!footer) {
        footer = new RefreshFooter();
        scrollView->addSubview(footer);
    }
    footer->setRefreshingCallback(std::move(onRefresh));
    return footer;
}

RefreshFooter* RefreshFooter::of(const ScrollView* scrollView)
{
    return scrollView ? scrollView->findChild<RefreshFooter*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

RefreshFooter::RefreshFooter()
    : RefreshView(
          QRectF(0, 0, 320, kHeight),
          {.height = kHeight,
           .texts = {QStringLiteral("上拉加载更多"), QStringLiteral("松开立即加载"), QStringLiteral("正在加载...")},
           .timeFontSize = 11,
           .stateTop = 4,
           .timeTop = 24,
           .timeHeight = 16,
           .markHeight = 24,
           .spinnerRadius = 9,
           .arrowPointsUpIn = State::Normal,
           .beginsWhenShown = false})
{
    updateTexts();
}

void RefreshFooter::setShowsLastUpdatedTime(bool shows)
{
    showsTime_ = shows;
    updateTexts();
}

std::optional<Date> RefreshFooter::shownTime() const
{
    return showsTime_ ? lastUpdated_ : std::nullopt;
}

double RefreshFooter::visibleHeight(const ScrollView& sv) const
{
    const EdgeInsets inset = sv.contentInset();
    return sv.frame().height() - inset.top - (inset.bottom - addedInset_);
}

QRectF RefreshFooter::frameInContent(const ScrollView& sv) const
{
    return QRectF(0, std::max(sv.contentSize().height(), visibleHeight(sv)), sv.frame().width(), kHeight);
}

// With no insets, a 600 high view and 1000 of content, start is 400, so an offset of 450 is a pull
// of 50. For a short list, start is the resting offset, -inset.top.
double RefreshFooter::pullDistance(const ScrollView& sv) const
{
    // The offset at which the footer starts to come into view.
    const double start = std::max(sv.contentSize().height() - visibleHeight(sv), 0.0) - sv.contentInset().top;
    return sv.contentOffset().y() - start;
}

// For 400 of content in a 600 high view without insets, added is 44 + 200 = 244: the gap below the
// rows, then the footer.
void RefreshFooter::holdRoom(ScrollView& sv, bool fromCode)
{
    // Room for the footer under the content; under a short list, down to the view's bottom.
    const double added = kHeight + std::max(0.0, visibleHeight(sv) - sv.contentSize().height());
    EdgeInsets inset = sv.contentInset();
    inset.bottom += added;
    addedInset_ = added;
    sv.setContentInset(inset);
    if (fromCode && !sv.isDragging())
        sv.setContentOffset(QPointF(sv.contentOffset().x(), sv.maximumContentOffset().y()), true);
}

void RefreshFooter::releaseRoom(ScrollView& sv)
{
    EdgeInsets inset = sv.contentInset();
    // The noted amount comes off, not a newly computed one, since loaded rows may have changed the
    // content's height.
    inset.bottom -= addedInset_;
    addedInset_ = 0;
    sv.setContentInset(inset);
    const double bottom = sv.maximumContentOffset().y();
    // When new rows reach past the current offset, the list stays where it is.
    if (!sv.isDragging() && sv.contentOffset().y() > bottom)
        sv.setContentOffset(QPointF(sv.contentOffset().x(), bottom), true);
}

}  // namespace kit
