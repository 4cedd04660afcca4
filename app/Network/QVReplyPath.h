#pragma once

#include "kit/foundation/Value.h"

#include <QString>

// The step every reply of the API server passes through, whichever layer sent the request (the
// delegate client or the block layer): the session code a reply hands out is stored here, once,
// and a request that failed is logged here, once.
namespace QVReplyPath {

// Stores the reply's `usercod` as the session code, when it carries one (a text or a number
// that is not empty). Called only for replies that answer our own request.
void storeSessionCode(const kit::Value& reply);

// One line at the warning level: "warning: <endpoint> failed: <reason>". The endpoint is the path under ApiBaseUrl
// ("index/new"), or the whole address when it lies elsewhere.
void logFailure(const QString& url, const QString& reason);

// The reasons, as the log says them.
QString transportReason(int code, const QString& description);
QString notJsonReason();
QString echoReason(const kit::Value& reply, qint64 code);

}  // namespace QVReplyPath
