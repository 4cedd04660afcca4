#pragma once

#include "kit/foundation/Value.h"

#include <QString>

#include <functional>
#include <optional>

// The paging of a list screen, apart from its widgets: which page to ask for, what a reply does
// to the rows, and which replies no longer count.
//
// - The first load, a pull-down refresh and a reload from code ask for page 1; a load-more asks
//   for the page after the last one that arrived.
// - The page counter moves only when a page arrives, so a failed load-more asks for the same
//   page again.
// - Page 1 replaces the rows (an empty page 1 empties the list); later pages are appended.
// - A later page that comes back empty is past the end of the list: the counter stays, so the
//   next load-more asks for that page again instead of skipping it.
// - A page that holds fewer rows than asked for, or a later one that comes back empty, was the
//   list's last (atEnd) until the next page arrives: there is nothing more to load. So was one
//   that brings the rows to the count the server gave for the whole list, where it gives one.
// - A failure keeps the rows and the counter.
// - Starting a load replaces the one under way: the older load's reply, when it comes, is
//   dropped, so an old filter's or an old tab's rows never land in the list.
//
// A growing list (the comments) asks for page 1 every time and grows the page instead: a
// load-more asks for the size reached plus a step (5, 10, 15, ...), any other load for the size
// reached, and every reply replaces the whole list. The size reached moves only when a page
// arrives, as the counter does.
class PagedList {
public:
    enum class Load {
        First,  // the screen's first load (under its busy overlay)
        Refresh,  // pull-down, or a reload from code (a filter, a tab)
        More,  // pull-up
    };

    // How an endpoint spells its page keys.
    enum class PageKeys {
        Lower,  // "currentpage", "pagesize"
        Camel,  // "currentPage", "pageSize"
    };

    struct Request {
        quint64 ticket = 0;
        Load load = Load::First;
        int page = 1;
        int pageSize = 10;
        // The page and its size under the endpoint's keys, as numbers.
        kit::Value parameters(PageKeys keys) const;
    };

    enum class Outcome {
        Applied,  // the page is in the rows
        Kept,  // the load failed; rows and counter are as they were
        Dropped,  // the reply of a load that a later one replaced, or of no load at all
    };

    // Adds one page's rows to the rows so far (none for page 1). By default they are appended;
    // a list that groups its rows (days, sections) merges them its own way.
    using Merge = std::function<void(kit::Value& rows, const kit::Value& pageRows)>;

    // Page 1 of `firstSize` rows, grown by `step` rows with each load-more.
    struct Growing {
        int firstSize = 5;
        int step = 5;
    };

    explicit PagedList(int pageSize);
    explicit PagedList(Growing growing);

    bool isGrowing() const { return step_ > 0; }
    // The size of a page; in a growing list, the size of the last page that arrived (the first
    // size before any).
    int pageSize() const { return pageSize_; }
    // The number of the last page that arrived (0 before the first).
    int page() const { return page_; }
    const kit::Value& rows() const { return rows_; }
    // The load under way, if any.
    const std::optional<Request>& pending() const { return pending_; }
    // How many replies were dropped so far (a reply of a replaced load that came after all).
    int dropped() const { return dropped_; }
    // Whether the last first page held no rows (a filter nothing matches), so the list says so.
    bool foundNothing() const { return page_ >= 1 && rows_.count() == 0; }
    // Whether the last page that arrived was the list's last (see above).
    bool atEnd() const { return atEnd_; }

    void setMerge(Merge merge) { merge_ = std::move(merge); }

    // Starts a load and says what to ask for. A load still under way is replaced.
    Request begin(Load load);
    // The rows of a page that arrived (a JSON array; anything else counts as no rows), with the
    // number of rows the server counts in the whole list when it says.
    Outcome arrived(quint64 ticket, const kit::Value& pageRows, std::optional<qint64> total = std::nullopt);
    Outcome failed(quint64 ticket);
    // Forgets the load under way (its reply will be dropped).
    void cancel() { pending_.reset(); }
    // Empties the rows and the counter at once (a choice whose old rows must not stay tappable);
    // a growing list starts again from its first size.
    void clear();
    // Puts rows in place of the list's (the counter stays).
    void setRows(const kit::Value& rows) { rows_ = rows.isArray() ? rows : kit::Value::array(); }

private:
    int firstSize_;
    int step_ = 0;
    int pageSize_;
    int page_ = 0;
    quint64 lastTicket_ = 0;
    int dropped_ = 0;
    bool atEnd_ = false;
    kit::Value rows_ = kit::Value::array();
    std::optional<Request> pending_;
    Merge merge_;
};
