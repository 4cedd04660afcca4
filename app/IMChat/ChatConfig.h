#pragma once

#include <QString>

// Where the chat server is, from the deployment: $QUVAN_CHAT_HOST (the host name, which is also
// the chat domain of every address; default "localhost"), $QUVAN_CHAT_PORT (default 5222) and
// $QUVAN_CHAT_CA (a PEM file of certificate authorities trusted beside the system's store).
namespace ChatConfig {
QString chatHost();
quint16 chatPort();
QString chatCaFile();
// The resource this device's stream binds: "IOS客户端-" and a tag made once for the install, so
// that two devices on one account each keep a session of their own rather than taking one
// resource from each other in turn.
QString chatResource();
// The namespace of the message-properties extension the send time travels in.
QString messagePropertiesNamespace();
}  // namespace ChatConfig
