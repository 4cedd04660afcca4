/*
 * Ties the stored session code to the sign-in it came from, and words the log lines of failed
 * requests. Each reply's code comes with the turn its request was sent in; a sign-in raises the
 * counter, so codes from earlier turns no longer match and are ignored.
 */
#include "QVReplyPath.h"

#include "AppShell/Shell/ApiConfig.h"
#include "AppShell/Stores/UserDefaults.h"
#include "kit/foundation/Log.h"

namespace QVReplyPath {

kit::Value sessionCodeOf(const kit::Value& reply)
{
    const kit::Value code = reply[QStringLiteral("usercod")];
    const bool usable = code.isNumber() ||
        (code.isString() && !code.toString().isEmpty() && code.toString().size() <= kSessionCodeLimit);
    return usable ? code : kit::Value();
}

namespace {

quint64 turn = 0;  // replies arrive on the main thread only

}  // namespace

quint64 sessionTurn()
{
    return turn;
}

void keepSignInCode(const kit::Value& reply)
{
    // Raised before storing, so replies to older requests fail the turn test from here on. With
    // turn at 0, a sign-in makes it 1, and a late reply sent in turn 0 cannot overwrite the new
    // code.
    ++turn;
    storeSessionCode(reply, turn);
}

void storeSessionCode(const kit::Value& reply, quint64 sentInTurn)
{
    if (sentInTurn != turn)
        return;
    const kit::Value code = sessionCodeOf(reply);
    if (!code.isAbsent()) {
        UserDefaults::writeUserDefaultObjectValue(code, UserDefaultKey::usercod);
        return;
    }
    const kit::Value offered = reply[QStringLiteral("usercod")];
    // A missing or empty code is passed over silently; for one too long the log gets its length,
    // not the code itself.
    if (offered.isString() && offered.toString().size() > kSessionCodeLimit)
        kit::logWarning(QStringLiteral("a session code of %1 characters was not kept").arg(offered.toString().size()));
}

void logFailure(const QString& url, const QString& reason)
{
    const QString base = ApiBaseUrl();
    const QString endpoint = url.startsWith(base) ? url.mid(base.size()) : url;
    kit::logWarning(QStringLiteral("%1 failed: %2").arg(endpoint, reason));
}

QString transportReason(int code, const QString& description)
{
    return QStringLiteral("%1 (%2)").arg(description.isEmpty() ? QStringLiteral("no answer") : description).arg(code);
}

QString notJsonReason()
{
    return QStringLiteral("the answer is not a JSON object");
}

QString echoReason(const kit::Value& reply, qint64 code)
{
    return QStringLiteral("the answer echoes %1, not our code %2")
        .arg(reply[QStringLiteral("i")].description())
        .arg(code);
}

}  // namespace QVReplyPath
