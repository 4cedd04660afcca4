/*
 * Computes the visible range, page plan, frames, picture fit and lit group for the photo pager,
 * from its arguments alone. For a scroll, visiblePages gives a range, planPages compares it with
 * the pages already placed, and pageFrame positions the missing ones. Indices count from 0, and
 * widths passed as the pager's include 10 points of padding on both sides of a page. Unusable
 * sizes give an empty range, index 0 or no fit.
 */
#include "PBPhotoBrowserModel.h"

#include "kit/foundation/Format.h"

#include <cmath>
#include <limits>

namespace {

// floor() of a ratio as an int, saturating instead of overflowing for absurd offsets.
int floorIndex(double value)
{
    // NaN fails the comparison and gives the smallest int, which visiblePages clamps to page 0.
    if (!std::isfinite(value))
        return value > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
    const double f = std::floor(value);
    // Converting a double outside the range of int is undefined, so both limits are tested before
    // the cast.
    if (f >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (f <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(f);
}

}  // namespace

PBPhotoBrowserModel::PageRange PBPhotoBrowserModel::visiblePages(double left, double width, int count)
{
    // Written as a negation so that a NaN width is turned away too.
    if (count <= 0 || !(width > 0))
        return {};
    const double padding = 2 * kPagePadding;
    // With width 395 and five photos, left 395 gives 415/395 and 769/395, so page 1 alone. Page 2
    // joins from left 416, where the second ratio reaches 790/395, and page 1 drops out at left
    // 770, where the first one does.
    const int first = std::clamp(floorIndex((left + padding) / width), 0, count - 1);
    const int last = std::clamp(floorIndex((left + width - padding - 1) / width), 0, count - 1);
    return {first, last};
}

PBPhotoBrowserModel::PagePlan PBPhotoBrowserModel::planPages(const std::vector<int>& shown, const PageRange& range)
{
    PagePlan plan;
    for (const int index : shown) {
        if (!range.contains(index))
            plan.release.push_back(index);
    }
    // An empty range runs from 0 to -1, so nothing is placed and each page shown has been released
    // above.
    for (int index = range.first; index <= range.last; ++index) {
        if (std::find(shown.begin(), shown.end(), index) == shown.end())
            plan.place.push_back(index);
    }
    return plan;
}

int PBPhotoBrowserModel::currentIndex(double offsetX, double pagerWidth)
{
    if (!(pagerWidth > 0) || !std::isfinite(offsetX))
        return 0;
    const double ratio = std::trunc(offsetX / pagerWidth);
    if (ratio <= 0)
        return 0;
    return ratio >= static_cast<double>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                         : static_cast<int>(ratio);
}

QRectF PBPhotoBrowserModel::pageFrame(int index, double pagerWidth, double top, double pagerHeight)
{
    // Page 2 of a pager 395 wide starts at 800 and is 375 wide.
    return QRectF(index * pagerWidth + kPagePadding, top, pagerWidth - 2 * kPagePadding, pagerHeight);
}

std::vector<int> PBPhotoBrowserModel::neighbours(int index, int count)
{
    std::vector<int> around;
    if (index < 0 || index >= count)
        return around;
    if (index > 0)
        around.push_back(index - 1);
    if (index < count - 1)
        around.push_back(index + 1);
    return around;
}

std::optional<PBPhotoBrowserModel::Fit> PBPhotoBrowserModel::fit(const QSizeF& pageSize, const QSizeF& imageSize,
                                                                 double screenScale)
{
    const double bw = pageSize.width();
    const double bh = pageSize.height();
    const double iw = imageSize.width();
    const double ih = imageSize.height();
    if (!(iw > 0) || !(ih > 0) || !std::isfinite(iw) || !std::isfinite(ih) || !(bw > 0))
        return std::nullopt;
    Fit fit;
    // A screen scale of 2 allows zooming to 1, a scale of 3 to about 0.67.
    fit.maximumZoomScale = screenScale > 0 ? 2.0 / screenScale : 2.0;
    // On a page 375 by 667, a picture of 750 by 500 gets a minimum of 0.5, a height of 250 and a
    // top of 208. One 100 wide would give 3.75 and is held at 1.
    fit.minimumZoomScale = std::min(bw / iw, 1.0);
    const double h = ih * bw / iw;
    fit.contentSize = QSizeF(0, h);
    const double y = h < bh ? std::floor((bh - h) / 2.0) : 0.0;
    fit.imageFrame = QRectF(0, y, bw, h);
    return fit;
}

QString PBPhotoBrowserModel::indexText(int index, int count)
{
    return kit::stringWithFormat(QStringLiteral("%d / %d"), {index + 1, count});
}

int PBPhotoBrowserModel::groupAtIndex(const std::vector<int>& groupSizes, int index)
{
    if (index < 0)
        return -1;
    long long position = 0;
    for (std::size_t group = 0; group < groupSizes.size(); ++group) {
        // Negative sizes count as empty, and empty groups are passed over: with sizes 3, 0 and 2,
        // position 3 belongs to group 2.
        position += std::max(groupSizes[group], 0);
        if (index < position)
            return static_cast<int>(group);
    }
    return -1;
}

int PBPhotoBrowserModel::highlightedGroup(const std::vector<int>& groupSizes, int index, int chosenGroup)
{
    // A choice outside the list, such as -1 for none, falls through to the group of the photo on
    // screen.
    if (chosenGroup >= 0 && chosenGroup < static_cast<int>(groupSizes.size()))
        return chosenGroup;
    return groupAtIndex(groupSizes, index);
}

QString PBPhotoBrowserModel::pictureAddress(const QString& base, const QString& entry)
{
    return base + entry;
}
