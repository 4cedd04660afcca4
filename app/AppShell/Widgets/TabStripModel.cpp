/*
 * Keeps the chosen index and computes tab and underline frames from it.
 */
#include "AppShell/Widgets/TabStripModel.h"

#include <algorithm>
#include <utility>

TabStripModel::TabStripModel(int count, double width, Underline underline)
    : count_(std::max(count, 0)), width_(std::max(width, 0.0)), underline_(std::move(underline))
{
}

bool TabStripModel::choose(int index)
{
    // An empty chosen_ equals no index, so the first valid choice counts as a change.
    if (index < 0 || index >= count_ || chosen_ == index)
        return false;
    chosen_ = index;
    return true;
}

QRectF TabStripModel::tabFrame(int index, double height) const
{
    return QRectF(tabWidth() * index, 0, tabWidth(), height);
}

QRectF TabStripModel::underlineFrame() const
{
    if (!chosen_)
        return QRectF();
    const auto index = static_cast<size_t>(*chosen_);
    const double own = index < underline_.widths.size() ? underline_.widths[index] : 0;
    // With tabs 100 wide and tab 1 chosen, an own width of 40 gives x = 130; one of 150 is cut to
    // 100.
    const double width = own > 0 ? std::min(own, tabWidth()) : tabWidth();
    return QRectF(tabWidth() * *chosen_ + (tabWidth() - width) / 2, underline_.top, width, underline_.height);
}
