/*
 * Builds the POST request for one service call and leaves sending it to the caller.
 */
#include "MapServiceRequest.h"

#include "kit/net/FormEncoding.h"

#include <QUrl>

#include <algorithm>
#include <cmath>

namespace kit {

HttpTransport::Request mapServiceRequest(const QString& root, const QString& service, const Value& parameters,
                                         double timeoutSeconds, qint64 maximumBytes)
{
    // Without the final slash, resolving would replace the root's last segment: "/api" with
    // "map/route" would give "/map/route".
    const QString base = root.endsWith(u'/') ? root : root + u'/';
    HttpTransport::Request request;
    request.url = QUrl(base, QUrl::TolerantMode).resolved(QUrl(service));
    request.method = "POST";
    request.body = formEncode(parameters);
    request.headers = {{"Content-Type", "application/x-www-form-urlencoded; charset=utf-8"}};
    // Zero and negative time-outs become 1 ms, while 15.0 gives 15000.
    const int timeoutMs = static_cast<int>(std::lround(std::max(0.001, timeoutSeconds) * 1000.0));
    request.idleTimeoutMilliseconds = timeoutMs;
    request.totalTimeoutMilliseconds = timeoutMs;
    request.maximumBodyBytes = maximumBytes;
    request.keepsFailureBody = true;
    return request;
}

}  // namespace kit
