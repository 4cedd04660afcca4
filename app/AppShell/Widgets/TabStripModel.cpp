#include "AppShell/Widgets/TabStripModel.h"

#include <algorithm>

TabStripModel::TabStripModel(int count, double width, Underline underline)
    : count_(std::max(count, 0)), width_(std::max(width, 0.0)), underline_(underline)
{
}

bool TabStripModel::choose(int index)
{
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
    return QRectF(tabWidth() * *chosen_, underline_.top, tabWidth(), underline_.height);
}
