/*
 * Checks a reply's ticket before touching the overlay or the pager, then settles the load as
 * failed or arrived.
 */
#include "AppShell/Paging/PagedListReply.h"

#include "AppShell/Helpers/CellText.h"
#include "kit/ui/StatusHUD.h"

PagedList::Outcome takePagedListReply(PagedListTable& pager, quint64 ticket, bool status, const kit::Value& result,
                                      const QString& failureText)
{
    if (!pager.list().pending() || pager.list().pending()->ticket != ticket)
        return PagedList::Outcome::Dropped;
    kit::StatusHUD::dismiss();
    if (!status || !result["result"].boolValue()) {
        const PagedList::Outcome kept = pager.failed(ticket);
        kit::StatusHUD::showErrorWithStatus(status ? CellText::changeString(result["message"]) : failureText);
        return kept;
    }
    // Anything but an array here counts as a page without rows, so on page 1 it empties the list.
    return pager.arrived(ticket, result["data"]["list"]);
}
