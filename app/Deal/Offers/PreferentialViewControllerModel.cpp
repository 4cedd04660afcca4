/*
 * Maps tab numbers to places, texts, events and detail pages, and keeps the flash-sale countdown.
 * A tick raises one shared count, and a row catches up by the difference when it is read. Both
 * paths run countRows first, so that the rows have a stored count to compare with.
 */
#include "Deal/Offers/PreferentialViewControllerModel.h"

#include "Deal/Offers/OfferCountdown.h"

using kit::Value;

void PreferentialViewControllerModel::setProject(const QString& hid, const QString& htype)
{
    hid_ = hid;
    htype_ = htype;
}

Value PreferentialViewControllerModel::hidParameter() const
{
    return hid_.isEmpty() ? Value() : Value(hid_);
}

Value PreferentialViewControllerModel::htypeParameter() const
{
    return htype_.isEmpty() ? Value() : Value(htype_);
}

QStringList PreferentialViewControllerModel::tabTitles()
{
    // This order fixes the strip's places. placeOf and tabAt must change with it, or a tap would
    // open a different tab from the one its title names.
    return {QStringLiteral("优惠券"), QStringLiteral("团购"), QStringLiteral("秒杀")};
}

int PreferentialViewControllerModel::placeOf(int tab)
{
    switch (tab) {
    case GroupPurchases: return 1;
    case FlashSales: return 2;
    default: return 0;
    }
}

int PreferentialViewControllerModel::tabAt(int place)
{
    switch (place) {
    case 1: return GroupPurchases;
    case 2: return FlashSales;
    default: return Coupons;
    }
}

QString PreferentialViewControllerModel::emptyText(int tab)
{
    switch (tab) {
    case GroupPurchases: return QStringLiteral("暂无团购活动，敬请期待");
    case FlashSales: return QStringLiteral("暂无秒杀活动，敬请期待");
    default: return QStringLiteral("暂无优惠活动，敬请期待");
    }
}

PreferentialViewControllerModel::Opens PreferentialViewControllerModel::opens(int tab)
{
    switch (tab) {
    case FlashSales: return Opens::OfferDetail;
    case GroupPurchases: return Opens::GroupDetail;
    default: return Opens::CouponDetail;
    }
}

QString PreferentialViewControllerModel::tabEvent(int tab)
{
    switch (tab) {
    case GroupPurchases: return QStringLiteral("favorable_tuangou");
    case FlashSales: return QStringLiteral("favorable_miaosha");
    default: return QStringLiteral("favorable_youhuijuan");
    }
}

void PreferentialViewControllerModel::countRows(const Value& rows) const
{
    const auto count = static_cast<size_t>(rows.count());
    // A further page extends the same container, so earlier counts survive. Another container
    // resets them: at second 40 its rows start at 40 and owe nothing.
    if (!rows.sameContainer(countedRows_)) {
        countedRows_ = rows;
        rowSeconds_.assign(count, seconds_);
        return;
    }
    // Rows of a later page start at this count: their first second is the next tick.
    rowSeconds_.resize(count, seconds_);
}

void PreferentialViewControllerModel::tick(const Value& rows)
{
    // Counted before the increment: rows first seen at count 7 are stored with 7, the count
    // becomes 8, and they owe this second.
    countRows(rows);
    ++seconds_;
}

Value PreferentialViewControllerModel::countedRow(const Value& rows, int index) const
{
    countRows(rows);
    Value row = rows.at(index);
    if (index >= 0 && static_cast<size_t>(index) < rowSeconds_.size()) {
        // The stored count moves up with the row, or the same seconds would be taken twice: at
        // second 12 a row stepped to 9 loses 3, and a second read loses 0.
        qint64& stepped = rowSeconds_[static_cast<size_t>(index)];
        OfferCountdown::advanceBy(row, seconds_ - stepped);
        stepped = seconds_;
    }
    return row;
}

void PreferentialViewControllerModel::countAllRows(const Value& rows) const
{
    for (int i = 0; i < rows.count(); ++i)
        countedRow(rows, i);
}
