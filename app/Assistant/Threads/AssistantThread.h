#pragma once

#include "AppShell/Paging/PagedList.h"
#include "kit/foundation/Value.h"

// The paging of the assistant and question threads apart from their widgets. The thread shows
// the newest page at the bottom. The first load and a reload ask for page 1, a pull-down for the
// next older page. Page 1 replaces the rows; an older page goes in front
// of them while the thread holds fewer messages than the server counts (past that a page holds
// nothing new and is left out, the counter staying where it is). A reload replaces a load under
// way, so a reply that comes late never lands over a newer page 1.
class AssistantThread {
public:
    static constexpr int kPageSize = 10;

    AssistantThread();

    const kit::Value& rows() const { return list_.rows(); }
    // How many pages the thread holds (0 before page 1).
    int currentPage() const { return list_.page(); }
    const std::optional<PagedList::Request>& pending() const { return list_.pending(); }

    // Page 1 (Load::First, Load::Refresh) or the next older page (Load::More).
    PagedList::Request begin(PagedList::Load load) { return list_.begin(load); }
    // The `data` of a page that arrived: {list, count, myadviser}.
    PagedList::Outcome arrived(quint64 ticket, const kit::Value& data);
    PagedList::Outcome failed(quint64 ticket) { return list_.failed(ticket); }
    // The rows of the reply kept last time, shown until page 1 arrives.
    void showCached(const kit::Value& data);

    // The advisers the buyer may choose from, as the last page 1 that arrived (or the cached one)
    // listed them; empty once one is chosen. A failed load leaves them.
    const kit::Value& advisers() const { return advisers_; }
    bool choosesAdviser() const { return advisers_.count() > 0; }

    // A project's follow flag changed: the first message of followed projects (type 1) gets the
    // project (matched by `houseid`) with its flag turned; later ones are left as they are.
    // Answers whether a project was found.
    bool flipFollow(const kit::Value& project);

private:
    PagedList list_;
    kit::Value advisers_ = kit::Value::array();
};
