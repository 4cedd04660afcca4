/*
 * Works out the frames from the screen size and the row count; the title bar hangs above the list
 * and does not count in the centring.
 */
#include "Deal/Booking/DealChoiceListModel.h"

#include <algorithm>

QRectF DealChoiceListModel::listFrame() const
{
    const double height = std::min(kMaxHeight, contentHeight());
    // On a 320 by 568 screen, 4 rows give a height of 200 at y 184, and 8 rows are cut to 300 at y
    // 134.
    return QRectF(kInset, (screen_.height() - height) / 2, screen_.width() - 2 * kInset, height);
}

QRectF DealChoiceListModel::titleFrame() const
{
    const QRectF list = listFrame();
    return QRectF(list.x(), list.y() - kTitleHeight, list.width(), kTitleHeight);
}

QRectF DealChoiceListModel::rowFrame(int row) const
{
    return QRectF(0, kRowHeight * row, listFrame().width(), kRowHeight);
}
