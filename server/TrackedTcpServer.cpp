#include "TrackedTcpServer.h"

#include <algorithm>
#include <iterator>

namespace quvan::server {

namespace {

// Below this many remembered connections nothing is swept: a sweep would free next to nothing.
constexpr qsizetype kLeastSweep = 1024;

bool ended(const QPointer<TrackedSocket>& socket)
{
    return !socket || socket->state() == QAbstractSocket::UnconnectedState;
}

}  // namespace

void TrackedTcpServer::incomingConnection(qintptr descriptor)
{
    auto* socket = new TrackedSocket(limits_, this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    QList<QPointer<TrackedSocket>>& open = admitted_[socket->peerAddress()];
    remembered_ -= open.removeIf(ended);
    if (limits_.maxConnectionsPerAddress > 0 && open.size() >= limits_.maxConnectionsPerAddress) {
        socket->turnAway();
        return;
    }
    open.append(socket);
    // The lists of addresses that do not come back are cleared in sweeps as far apart as the
    // connections they keep, so that a sweep costs each connection let in a constant share.
    if (++remembered_ >= std::max(kLeastSweep, nextSweep_))
        forgetEnded();
    addPendingConnection(socket);
}

void TrackedTcpServer::forgetEnded()
{
    remembered_ = 0;
    for (auto it = admitted_.begin(); it != admitted_.end();) {
        it->removeIf(ended);
        remembered_ += it->size();
        it = it->isEmpty() ? admitted_.erase(it) : std::next(it);
    }
    nextSweep_ = 2 * remembered_;
}

}  // namespace quvan::server
