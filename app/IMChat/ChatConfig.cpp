#include "ChatConfig.h"

#include <QtGlobal>

namespace ChatConfig {

QString chatHost()
{
    const QString host = qEnvironmentVariable("QUVAN_CHAT_HOST");
    return host.isEmpty() ? QStringLiteral("localhost") : host;
}

quint16 chatPort()
{
    bool ok = false;
    const int port = qEnvironmentVariableIntValue("QUVAN_CHAT_PORT", &ok);
    return ok && port > 0 && port < 65536 ? static_cast<quint16>(port) : quint16(5222);
}

QString chatCaFile()
{
    return qEnvironmentVariable("QUVAN_CHAT_CA");
}

QString messagePropertiesNamespace()
{
    return QStringLiteral("urn:quvan:xmpp:message-properties");
}

}  // namespace ChatConfig
