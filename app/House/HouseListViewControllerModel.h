#pragma once

#include "AppShell/Paging/PagedList.h"
#include "kit/foundation/Value.h"

#include <QString>

#include <optional>

// What the recommendation list holds and decides, apart from its widgets: the recommended
// projects as short text rows in a section of their own above the screened projects (paged,
// pages only grow), the screening request's choice, and when the table is first drawn (once two
// replies are in).
class HouseListViewControllerModel {
public:
    static constexpr int kPageSize = 10;

    // Which screened list: 1 new projects, 2 remaining units; others send no screening request.
    void setHtype(int htype) { htype_ = htype; }
    int htype() const { return htype_; }
    // The screening request's "remaining units" choice ("1" or "0"), or nothing when the list
    // sends no screening request.
    std::optional<QString> remainingUnits() const;

    PagedList& pages() { return pages_; }
    const PagedList& pages() const { return pages_; }
    const kit::Value& news() const { return news_; }
    // The recommendations of a reply's `data` join those shown (not an array: none).
    void addNews(const kit::Value& rows);

    // A reply arrived; says whether the table is to be drawn: at the second and every one after.
    bool replyArrived();
    int repliesCounted() const { return replies_; }

    // The table: the recommendations' section comes first when there are any.
    bool hasNewsSection() const { return !news_.isEmpty(); }
    int sections() const { return hasNewsSection() ? 2 : 1; }
    bool isNewsSection(int section) const { return hasNewsSection() && section == 0; }
    int rowsIn(int section) const;
    double headerHeight(int section) const { return hasNewsSection() && section == 1 ? 30 : 5; }
    // Whether a pull-up can load more: the list holds more than a page's first rows.
    bool loadsMore() const { return pages_.rows().count() > kPageSize - 1; }

    // A recommendation row's badge and title (the empty text for a blank title).
    static QString badgeText(const kit::Value& news);
    static QString titleText(const kit::Value& news);
    // The kind the project page opens with: the row's own, residential when it has none.
    static int kindOf(const kit::Value& project);
    static bool isBlankString(const kit::Value& value);

private:
    int htype_ = 0;
    int replies_ = 0;
    kit::Value news_ = kit::Value::array();
    PagedList pages_{kPageSize};
};
