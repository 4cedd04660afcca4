#include "TrackedTcpServer.h"

#include "TrackedSocket.h"

namespace quvan::server {

void TrackedTcpServer::incomingConnection(qintptr descriptor)
{
    auto* socket = new TrackedSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    addPendingConnection(socket);
}

}  // namespace quvan::server
