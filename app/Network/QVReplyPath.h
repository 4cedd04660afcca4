#pragma once

#include "kit/foundation/Value.h"

#include <QString>

// The step every reply of the API server passes through, whichever layer sent the request (the
// delegate client or the block layer): the session code a reply hands out is stored here, once,
// and a request that failed is logged here, once.
namespace QVReplyPath {

// The longest session code kept: a code is a short token, and one longer is no code of ours
// (kept, it would swell the settings file and every request after it).
inline constexpr qsizetype kSessionCodeLimit = 128;

// The reply's `usercod` when it is a code to keep: a number, or a text of 1 to kSessionCodeLimit
// characters; absent otherwise.
kit::Value sessionCodeOf(const kit::Value& reply);
// The sign-in the stored session code belongs to, counted from launch. A sign-in starts a new
// session on the server and ends the one the app was on, so a reply to a request sent before it
// hands out a code of that ended session.
quint64 sessionTurn();
// Stores the reply's session code (sessionCodeOf), when it carries one and its request was sent
// in the turn there is now; a code too long is refused with a log line and the stored one stays.
// Called only for replies that answer our own request.
void storeSessionCode(const kit::Value& reply, quint64 sentInTurn);
// Stores the code a sign-in's reply hands out, whatever the replies before it stored, and starts
// a new turn.
void keepSignInCode(const kit::Value& reply);

// One line at the warning level: "warning: <endpoint> failed: <reason>". The endpoint is the path under ApiBaseUrl
// ("index/new"), or the whole address when it lies elsewhere.
void logFailure(const QString& url, const QString& reason);

// The reasons, as the log says them.
QString transportReason(int code, const QString& description);
QString notJsonReason();
QString echoReason(const kit::Value& reply, qint64 code);

}  // namespace QVReplyPath
