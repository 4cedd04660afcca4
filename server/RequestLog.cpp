/*
 * Keeps a bounded history of requests as dictionaries: record() adds one at the back, and
 * toValue() copies them out in order of arrival.
 */
#include "RequestLog.h"

#include "ApiRequest.h"

namespace quvan::server {

using kit::Value;

void RequestLog::record(const ApiRequest& request)
{
    Value entry = Value::dictionary({{QStringLiteral("method"), request.method},
                                     {QStringLiteral("path"), request.rawPath},
                                     {QStringLiteral("headers"), request.headers},
                                     {QStringLiteral("time"), request.receivedAt}});
    // The limit is in bytes: of a 70000-byte body the first 65536 are kept, and a character cut in
    // half there decodes to a replacement mark. `params` stays present, but empty.
    if (request.body.size() > kMaxBodyKept) {
        entry.set(QStringLiteral("body"), QString::fromUtf8(request.body.left(kMaxBodyKept)));
        entry.set(QStringLiteral("bodytruncated"), true);
        entry.set(QStringLiteral("params"), Value::dictionary());
    } else {
        entry.set(QStringLiteral("body"), QString::fromUtf8(request.body));
        entry.set(QStringLiteral("params"), request.params);
    }
    if (!request.query.isEmpty())
        entry.set(QStringLiteral("query"), request.query);
    entries_.push_back(entry);
    // Drops from the front, so the oldest entries make room.
    while (entries_.size() > kMaxEntries)
        entries_.pop_front();
}

Value RequestLog::toValue() const
{
    Value list = Value::array();
    for (const Value& entry : entries_)
        list.append(entry);
    return list;
}

}  // namespace quvan::server
