#include "ChatConfig.h"

#include "kit/foundation/SettingsFile.h"

#include <QUuid>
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

QString chatResource()
{
    // Made once for the install and kept in its settings: a random tag, since everyone the buyer
    // chats with sees the resource.
    static const QString kKey = QStringLiteral("chat.resourceTag");
    kit::SettingsFile& settings = kit::SettingsFile::standard();
    QString tag = settings.objectForKey(kKey).toString();
    if (tag.isEmpty()) {
        tag = QUuid::createUuid().toString(QUuid::Id128).left(8);
        settings.setObject(kit::Value(tag), kKey);
    }
    return QStringLiteral("IOS客户端-") + tag;
}

QString messagePropertiesNamespace()
{
    return QStringLiteral("urn:quvan:xmpp:message-properties");
}

}  // namespace ChatConfig
