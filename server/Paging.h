#pragma once

#include "kit/foundation/Value.h"

namespace quvan::server {

class ApiRequest;

// The page a list request asks for. Clients spell the keys two ways (`currentpage`/`pagesize`
// and `currentPage`/`pageSize`); both are read. Nonsense (missing, not a number, below 1)
// falls back to the first page and the default size; sizes are capped so one request cannot
// ask for the whole table.
struct Paging {
    static constexpr int kMaxSize = 100;

    int page = 1;
    int size = 10;

    static Paging from(const ApiRequest& request, int defaultSize = 10);
    qint64 offset() const { return static_cast<qint64>(page - 1) * size; }
    // The paged `data`: {list, count (all rows), currentpage, pagesize, pagecount}; the rows under
    // `listKey` where a reply names them otherwise.
    kit::Value wrap(const kit::Value& rows, qint64 total, const QString& listKey = QStringLiteral("list")) const;
};

}  // namespace quvan::server
