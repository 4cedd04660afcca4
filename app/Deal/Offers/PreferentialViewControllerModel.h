#pragma once

#include "kit/foundation/Value.h"

#include <QString>
#include <QStringList>

#include <vector>

// The offer list without widgets: what each tab says when it has no offers, what its requests
// send, what a row opens, and the flash-sale countdown's bookkeeping.
//
// The countdown's seconds reach a flash-sale row when it is shown or read, not at every tick: a
// tick counts the second and the list steps only the rows on screen. Each row keeps the count it
// was stepped to; rows that come with a later page start at the count of their arrival, and a
// first page (a new list of rows) starts every row afresh.
class PreferentialViewControllerModel {
public:
    // The tabs, as the list numbers them.
    enum Tab { GroupPurchases = 1, FlashSales = 2, Coupons = 3 };
    // What a row opens: the offer detail page for a flash sale, the group-purchase or coupon page.
    enum class Opens { OfferDetail, GroupDetail, CouponDetail };

    static constexpr int kPageSize = 5;

    // A project's offers (`hid`, `htype`), or the city's when both are empty.
    void setProject(const QString& hid, const QString& htype);
    QString hid() const { return hid_; }
    QString htype() const { return htype_; }
    // What a page request sends for the project: null for the city's list.
    kit::Value hidParameter() const;
    kit::Value htypeParameter() const;

    // The tab strip's titles, left to right, and where each tab sits in it.
    static QStringList tabTitles();
    static int placeOf(int tab);
    static int tabAt(int place);

    static QString emptyText(int tab);
    static Opens opens(int tab);
    // The analytics event of a tab's button.
    static QString tabEvent(int tab);

    // One second of the countdown over `rows`: rows not yet counted take this second too.
    void tick(const kit::Value& rows);
    qint64 seconds() const { return seconds_; }
    // The row at `index` of `rows` stepped to this second (in place: the rows share their
    // dictionaries with the list).
    kit::Value countedRow(const kit::Value& rows, int index) const;
    // Every row stepped to this second.
    void countAllRows(const kit::Value& rows) const;

private:
    void countRows(const kit::Value& rows) const;

    QString hid_;
    QString htype_;
    qint64 seconds_ = 0;
    mutable kit::Value countedRows_;
    mutable std::vector<qint64> rowSeconds_;
};
