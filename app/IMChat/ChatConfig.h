#pragma once

#include <QString>

// Where the chat server is, from the deployment: $QUVAN_CHAT_HOST (the host name, which is also
// the chat domain of every address; default "localhost"), $QUVAN_CHAT_PORT (default 5222) and
// $QUVAN_CHAT_CA (a PEM file of certificate authorities trusted beside the system's store).
namespace ChatConfig {
QString chatHost();
quint16 chatPort();
QString chatCaFile();
// The namespace of the message-properties extension the send time travels in.
QString messagePropertiesNamespace();
}  // namespace ChatConfig
