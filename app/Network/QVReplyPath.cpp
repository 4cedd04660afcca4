#include "QVReplyPath.h"

#include "ApiConfig.h"
#include "AppShell/Stores/UserDefaults.h"
#include "kit/foundation/Log.h"

namespace QVReplyPath {

QString offeredSessionCode(const std::optional<QString>& cookie, const kit::Value& params)
{
    static const QString kPrefix = QStringLiteral("ASP.NET_SessionId=");
    if (cookie && cookie->startsWith(kPrefix) && cookie->size() > kPrefix.size())
        return cookie->mid(kPrefix.size());
    for (const QString& key : {QStringLiteral("usercod"), QStringLiteral("usercode")}) {
        const kit::Value code = params[key];
        const QString text = code.isString() ? code.toString() : (code.isNumber() ? code.description() : QString());
        if (!text.isEmpty())
            return text;
    }
    return QString();
}

void storeSessionCode(const kit::Value& reply, const QString& offered)
{
    const kit::Value code = reply[QStringLiteral("usercod")];
    const bool usable = (code.isString() && !code.toString().isEmpty()) || code.isNumber();
    if (!usable)
        return;
    const kit::Value stored = UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::usercod);
    const QString storedText =
        stored.isString() ? stored.toString() : (stored.isNumber() ? stored.description() : QString());
    if (!storedText.isEmpty() && offered != storedText)
        return;
    UserDefaults::writeUserDefaultObjectValue(code, UserDefaultKey::usercod);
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
