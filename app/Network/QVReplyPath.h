#pragma once

#include "kit/foundation/Value.h"

#include <QString>

#include <optional>

// The step every reply of the API server passes through, whichever layer sent the request (the
// delegate client or the block layer): the session code a reply hands out is stored here, once,
// and a request that failed is logged here, once.
namespace QVReplyPath {

// The session code a request offers the server, in the order the server reads them: the code of
// its "ASP.NET_SessionId=" cookie, else its `usercod`, else its `usercode` parameter ("" for none).
QString offeredSessionCode(const std::optional<QString>& cookie, const kit::Value& params);

// Stores the reply's `usercod` as the session code, when it carries one (a text or a number
// that is not empty) and the request offered the stored code, or no code is stored yet (the
// app's first session). A request sent with no code or another one was answered in a session the
// server opened for it alone: taking that code would sign the app out of its own session (a
// signed-in buyer's payment then refused with "请先登录"). Called only for replies that answer our
// own request.
void storeSessionCode(const kit::Value& reply, const QString& offered);

// One line at the warning level: "warning: <endpoint> failed: <reason>". The endpoint is the path under ApiBaseUrl
// ("index/new"), or the whole address when it lies elsewhere.
void logFailure(const QString& url, const QString& reason);

// The reasons, as the log says them.
QString transportReason(int code, const QString& description);
QString notJsonReason();
QString echoReason(const kit::Value& reply, qint64 code);

}  // namespace QVReplyPath
