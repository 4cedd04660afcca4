#pragma once

#include "AppShell/Paging/PagedListTable.h"

#include <QString>

// The reply to a page request of a list whose endpoint answers {result, message, data: {list}}
// while the status overlay says the list is loading. The reply of a load that a later one
// replaced changes nothing (the overlay stays for the newer load). Otherwise the overlay goes
// and: a request that got no answer shows `failureText`, a refusal the server's message, and
// both keep the rows and the page counter, so the next pull asks for the same page again; a
// page that arrived goes into the rows.
//
//     void Screen::reply(quint64 ticket, bool status, const kit::Value& result)
//     {
//         takePagedListReply(pager_, ticket, status, result, kFailureText);
//     }
PagedList::Outcome takePagedListReply(PagedListTable& pager, quint64 ticket, bool status, const kit::Value& result,
                                      const QString& failureText);
