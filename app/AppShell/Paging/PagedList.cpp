/*
 * Runs fixed and growing lists through the same steps: begin alone tells them apart, by the page
 * and size it puts in the request. The reply is then judged against that stored request, and the
 * page and size reached are taken from it only once the rows are in.
 */
#include "PagedList.h"

kit::Value PagedList::Request::parameters(PageKeys keys) const
{
    const bool lower = keys == PageKeys::Lower;
    return kit::Value::dictionary({{lower ? QStringLiteral("currentpage") : QStringLiteral("currentPage"), page},
                                   {lower ? QStringLiteral("pagesize") : QStringLiteral("pageSize"), pageSize}});
}

PagedList::PagedList(int pageSize) : firstSize_(pageSize > 0 ? pageSize : 10), pageSize_(firstSize_) {}

// The step falls back to the first size, so step_ is above 0 here, which is what isGrowing tests.
PagedList::PagedList(Growing growing)
    : firstSize_(growing.firstSize > 0 ? growing.firstSize : 10), step_(growing.step > 0 ? growing.step : firstSize_),
      pageSize_(firstSize_)
{
}

PagedList::Request PagedList::begin(Load load)
{
    Request request;
    request.ticket = ++lastTicket_;
    request.load = load;
    if (isGrowing()) {
        request.page = 1;
        // With 5 rows reached and a step of 5 this asks for 10, while pageSize_ stays 5 until the
        // reply arrives.
        request.pageSize = load == Load::More ? pageSize_ + step_ : pageSize_;
    } else {
        request.page = load == Load::More ? page_ + 1 : 1;
        request.pageSize = pageSize_;
    }
    pending_ = request;
    return request;
}

PagedList::Outcome PagedList::arrived(quint64 ticket, const kit::Value& pageRows, std::optional<qint64> total)
{
    if (!pending_ || pending_->ticket != ticket) {
        ++dropped_;
        return Outcome::Dropped;
    }
    const Request request = *pending_;
    pending_.reset();
    const kit::Value rows = pageRows.isArray() ? pageRows : kit::Value::array();
    // 7 rows for a request of 10 mean the end. This is set before the early return below, so an
    // empty later page counts as the end too.
    atEnd_ = rows.count() < request.pageSize;
    // Past the end: nothing to add, and the counter stays on the last page that held rows.
    if (request.page > 1 && rows.count() == 0)
        return Outcome::Applied;
    if (request.page == 1)
        rows_ = kit::Value::array();
    if (merge_) {
        merge_(rows_, rows);
    } else {
        for (const kit::Value& row : rows.elements())
            rows_.append(row);
    }
    page_ = request.page;
    pageSize_ = request.pageSize;
    // Catches a last page that is exactly full: 20 rows after two pages of 10, with a total of 20.
    if (total && rows_.count() >= *total)
        atEnd_ = true;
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
    pageSize_ = firstSize_;
    atEnd_ = false;
}
