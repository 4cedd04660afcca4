/*
 * Places the refresh view just above a list's content and measures how far the list is pulled past
 * its resting top. RefreshView drives it: holdRoom widens the top inset when a refresh starts, and
 * at its end noteRefreshEnded stores the time before releaseRoom narrows the inset again. Times
 * live in one table shared by the headers, keyed by lastUpdatedTimeKey_, so they outlast any
 * single header.
 */
#include "RefreshHeader.h"

#include <QHash>

#include <algorithm>

namespace kit {

namespace {

QHash<QString, double>& lastUpdates()
{
    static QHash<QString, double> times;
    return times;
}

}  // namespace

RefreshHeader* RefreshHeader::attach(ScrollView* scrollView, std::function<void()> onRefresh)
{
    if (!scrollView)
        return nullptr;
    RefreshHeader* header = of(scrollView);
    if (!header) {
        header = new RefreshHeader();
        scrollView->addSubview(header);
    }
    header->setRefreshingCallback(std::move(onRefresh));
    return header;
}

// Looks at direct children only, so a header inside a nested scroll view is not taken for this
// one's.
RefreshHeader* RefreshHeader::of(const ScrollView* scrollView)
{
    return scrollView ? scrollView->findChild<RefreshHeader*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

RefreshHeader::RefreshHeader()
    : RefreshView(QRectF(0, -kHeight, 320, kHeight),
                  {.height = kHeight,
                   .texts = {QStringLiteral("上拉刷新"), QStringLiteral("松开立即刷新"), QStringLiteral("正在刷新...")},
                   .timeFontSize = 12,
                   .stateTop = 12,
                   .timeTop = 34,
                   .timeHeight = 18,
                   .markHeight = 28,
                   .spinnerRadius = 10,
                   .arrowPointsUpIn = State::Pulling,
                   .beginsWhenShown = true})
{
    updateTexts();
}

std::optional<Date> RefreshHeader::lastUpdatedTime() const
{
    const auto it = lastUpdates().constFind(lastUpdatedTimeKey_);
    if (it == lastUpdates().constEnd())
        return std::nullopt;
    return Date::fromSeconds(it.value());
}

// The new key may have a time or none, so the second line is shown or hidden again at once.
void RefreshHeader::setLastUpdatedTimeKey(const QString& key)
{
    lastUpdatedTimeKey_ = key;
    updateTexts();
}

QRectF RefreshHeader::frameInContent(const ScrollView& scrollView) const
{
    return QRectF(0, -kHeight, scrollView.frame().width(), kHeight);
}

// At rest the offset is -inset.top and the pull is 0. With a top inset of 20, an offset of -90 is
// a pull of 70, past the height of 64.
double RefreshHeader::pullDistance(const ScrollView& sv) const
{
    return -(sv.contentOffset().y() + sv.contentInset().top);
}

void RefreshHeader::noteRefreshEnded()
{
    lastUpdates().insert(lastUpdatedTimeKey_, Clock::now());
}

void RefreshHeader::holdRoom(ScrollView& sv, bool fromCode)
{
    EdgeInsets inset = sv.contentInset();
    inset.top += kHeight;
    addedInset_ = kHeight;
    sv.setContentInset(inset);
    // Let go past the header, the scroll view settles on it by itself; from code, move there.
    if (fromCode && !sv.isDragging())
        sv.setContentOffset(QPointF(sv.contentOffset().x(), -inset.top), true);
}

void RefreshHeader::releaseRoom(ScrollView& sv)
{
    EdgeInsets inset = sv.contentInset();
    inset.top -= addedInset_;
    addedInset_ = 0;
    sv.setContentInset(inset);
    // A refresh that ends while the slide to the header is still under way (a quick reply to
    // a refresh begun from code) must also stop that slide, or the list parks under the header.
    const double top = -inset.top;
    const std::optional<QPointF> heading = sv.animationTarget();
    // With top at -20, an offset of -84 slides back to -20; an offset of -10 still heading for -84
    // is told to stay at -10. A list scrolled further down, with no such slide, is left alone.
    if (!sv.isDragging() && (sv.contentOffset().y() < top || (heading && heading->y() < top)))
        sv.setContentOffset(QPointF(sv.contentOffset().x(), std::max(sv.contentOffset().y(), top)), true);
}

}  // namespace kit
