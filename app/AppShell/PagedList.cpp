/*
 * Holds the rows of a paged list and the number of the last page that arrived. Each load gets a
 * ticket from begin, and its reply must bring that ticket back to arrived or failed, which settle
 * the load once.
 */
#include "PagedList.h"

kit::Value PagedList::Request::parameters(PageKeys keys) const
{
    const bool lower = keys == PageKeys::Lower;
    return kit::Value::dictionary({{lower ? QStringLiteral("currentpage") : QStringLiteral("currentPage"), page},
                                   {lower ? QStringLiteral("pagesize") : QStringLiteral("pageSize"), pageSize}});
}

PagedList::PagedList(int pageSize) : pageSize_(pageSize > 0 ? pageSize : 10) {}

PagedList::Request PagedList::begin(Load load)
{
    Request request;
    request.ticket = ++lastTicket_;
    request.load = load;
    // After page 2 has arrived, a load-more asks for page 3. Only arrived moves page_, so a retry
    // after a failure asks for 3 again.
    request.page = load == Load::More ? page_ + 1 : 1;
    request.pageSize = pageSize_;
    pending_ = request;
    return request;
}

PagedList::Outcome PagedList::arrived(quint64 ticket, const kit::Value& pageRows)
{
    // A newer begin has overwritten pending_, so the older ticket no longer matches.
    if (!pending_ || pending_->ticket != ticket) {
        ++dropped_;
        return Outcome::Dropped;
    }
    const Request request = *pending_;
    pending_.reset();
    const kit::Value rows = pageRows.isArray() ? pageRows : kit::Value::array();
    if (request.page == 1)
        rows_ = kit::Value::array();
    if (merge_) {
        merge_(rows_, rows);
    } else {
        for (const kit::Value& row : rows.elements())
            rows_.append(row);
    }
    page_ = request.page;
    return Outcome::Applied;
}

PagedList::Outcome PagedList::failed(quint64 ticket)
{
    if (!pending_ || pending_->ticket != ticket) {
        ++dropped_;
        return Outcome::Dropped;
    }
    pending_.reset();
    return Outcome::Kept;
}

void PagedList::clear()
{
    rows_ = kit::Value::array();
    page_ = 0;
}
