#pragma once

#include "PagedList.h"

#include "AppShell/Paging/QVPageSink.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"

#include <QPointer>

#include <functional>
#include <optional>

// A PagedList bound to a table's pull-to-refresh header and load-more footer. The screen says
// how to fetch a page and hands each reply back with the ticket of its request; the binding
// keeps the rows, reloads the table when a page lands, and ends every load exactly once: when
// its reply comes, or when a later load replaces it (the reply of a replaced load is dropped
// without touching anything). Ending a load stops its header or footer, except that a load
// replaced by one of the same kind (a second filter chosen while the first is loading) leaves
// it spinning for the newer load, which stops it in turn. A binding that goes stops whatever
// still spins.
//
// Page 1 of a first load or a refresh shows from the list's top: replacing the rows also brings
// a list scrolled far down back up, or it would look at the empty space past a short new page
// (a growing list's load-more replaces the rows as well, but leaves the list where it is). When page 1 holds no
// rows and the screen gave an empty text, the list says so in a heading strip at its top (the
// one the search results head their rows with), and the table draws no empty rows' separators under
// it. After the list's last page (PagedList::atEnd) the footer goes, so the list no longer offers
// more; a later page 1 that fills its page brings it back. A footer the screen hid stays hidden.
//
//     pager_.attach(mainTable, kit::guarded(this, [this](const PagedList::Request& request) {
//         fetch(request);   // sends the request; its reply calls
//     }));                  // pager_.arrived(request.ticket, rows) or failed(ticket)
//     pager_.loadFirstPage();
class PagedListTable final : public QVPageSink {
public:
    using Fetch = std::function<void(const PagedList::Request& request)>;
    // Told exactly once for every load that ends, by its reply or by a later load replacing it
    // (a screen hides its busy overlay when the first load ends).
    using Ended = std::function<void(PagedList::Load load)>;

    explicit PagedListTable(int pageSize);
    explicit PagedListTable(PagedList::Growing growing);
    ~PagedListTable();
    PagedListTable(const PagedListTable&) = delete;
    PagedListTable& operator=(const PagedListTable&) = delete;

    // Attaches the header and the footer to the table: pulling them fetches page 1 or the next.
    void attach(kit::TableView* table, Fetch fetch, Ended ended = {});

    PagedList& list() { return list_; }
    const PagedList& list() const { return list_; }
    const kit::Value& rows() const { return list_.rows(); }
    int count() const { return static_cast<int>(list_.rows().count()); }
    int page() const { return list_.page(); }
    bool isLoading() const { return list_.pending().has_value(); }

    // The screen's first load, without header or footer.
    void loadFirstPage();
    // A reload from code (a filter, a tab): the header shows it, and page 1 is asked for even
    // when a refresh is already under way (that one's reply will be dropped).
    void reload();
    // What pulling the footer does.
    void loadMore();

    PagedList::Outcome arrived(quint64 ticket, const kit::Value& pageRows, std::optional<qint64> total = std::nullopt);
    PagedList::Outcome failed(quint64 ticket);
    // Empties the list and the table at once.
    void clear();

    // What the list says when page 1 comes back empty; nothing without it.
    void setEmptyText(const QString& text);
    const QString& emptyText() const { return emptyText_; }
    // The heading that says it, while it shows.
    kit::Label* emptyNotice() const;

    kit::TableView* table() const { return table_; }

private:
    // Where the reply check hands a page (QVReplyCheck::takePage).
    bool awaits(quint64 ticket) const override { return list_.pending() && list_.pending()->ticket == ticket; }
    void pageArrived(quint64 ticket, const kit::Value& pageRows) override { arrived(ticket, pageRows); }
    void pageFailed(quint64 ticket) override { failed(ticket); }

    void start(PagedList::Load load);
    // Ends a load: stops its header or footer unless `keepControl`, and tells the screen.
    void end(PagedList::Load load, bool keepControl = false);
    void stopControl(PagedList::Load load);
    void endHeader();
    void showFromTop();
    void updateEmptyNotice();
    void updateFooter();

    PagedList list_;
    QPointer<kit::TableView> table_;
    Fetch fetch_;
    Ended ended_;
    QString emptyText_;
    QPointer<kit::Label> emptyNotice_;
    bool footerHiddenAtEnd_ = false;
};

// The grey strip with a line of muted text that heads a list's rows (the search results' count)
// or stands in for them (nothing found), `width` wide.
kit::Label* makeListHeading(double width, const QString& text);
