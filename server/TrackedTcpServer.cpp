#include "TrackedTcpServer.h"

#include <memory>
#include <utility>

namespace quvan::server {

void TrackedTcpServer::incomingConnection(qintptr descriptor)
{
    auto* socket = new TrackedSocket(limits_, this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    const QHostAddress peer = socket->peerAddress();
    int& count = perAddress_[peer];
    if (limits_.maxConnectionsPerAddress > 0 && count >= limits_.maxConnectionsPerAddress) {
        socket->turnAway();
        return;
    }
    ++count;
    // The connection stops counting when it ends or is deleted, whichever comes first. (These
    // connections are cut when this server goes first: its map is gone before its children.)
    auto counted = std::make_shared<bool>(true);
    const auto release = [this, peer, counted] {
        if (!std::exchange(*counted, false))
            return;
        if (--perAddress_[peer] <= 0)
            perAddress_.remove(peer);
    };
    connect(socket, &QAbstractSocket::disconnected, this, release);
    connect(socket, &QObject::destroyed, this, release);
    addPendingConnection(socket);
}

}  // namespace quvan::server
