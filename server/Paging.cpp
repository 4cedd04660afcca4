/*
 * Reads which page of a list a request wants and wraps the rows found, with their totals, into the
 * reply's `data`; from() keeps the size between 1 and kMaxSize.
 */
#include "Paging.h"

#include "ApiRequest.h"

#include <algorithm>

namespace quvan::server {

using kit::Value;

namespace {

std::optional<qint64> firstInteger(const ApiRequest& request, const char* a, const char* b)
{
    if (const auto value = request.integer(QString::fromLatin1(a)))
        return value;
    return request.integer(QString::fromLatin1(b));
}

}  // namespace

Paging Paging::from(const ApiRequest& request, int defaultSize)
{
    Paging paging;
    paging.size = std::clamp(defaultSize, 1, kMaxSize);
    // A number below 1 under the first spelling keeps page 1 without trying the second; the cap
    // makes the value fit an int.
    if (const auto page = firstInteger(request, "currentpage", "currentPage"); page && *page >= 1)
        paging.page = static_cast<int>(std::min<qint64>(*page, 1'000'000));
    if (const auto size = firstInteger(request, "pagesize", "pageSize"); size && *size >= 1)
        paging.size = static_cast<int>(std::min<qint64>(*size, kMaxSize));
    return paging;
}

Value Paging::wrap(const Value& rows, qint64 total, const QString& listKey) const
{
    // Rounds up: 21 rows at size 10 give (21 + 9) / 10 = 3 pages.
    const qint64 pages = total == 0 ? 0 : (total + size - 1) / size;
    return Value::dictionary({{listKey, rows},
                              {QStringLiteral("count"), static_cast<long long>(total)},
                              {QStringLiteral("currentpage"), page},
                              {QStringLiteral("pagesize"), size},
                              {QStringLiteral("pagecount"), static_cast<long long>(pages)}});
}

}  // namespace quvan::server
