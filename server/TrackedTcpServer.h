#pragma once

#include "TrackedSocket.h"

#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTcpServer>

namespace quvan::server {

// Hands the HTTP layer TrackedSockets instead of plain ones, and turns away a connection from an
// address that already holds as many open ones as the limits allow.
class TrackedTcpServer final : public QTcpServer {
    Q_OBJECT

public:
    explicit TrackedTcpServer(const TrackedSocket::Limits& limits, QObject* parent = nullptr)
        : QTcpServer(parent), limits_(limits)
    {
    }

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    // Drops the connections that ended from every address's list, and the addresses left with none.
    void forgetEnded();

    TrackedSocket::Limits limits_;
    // The connections let in, by address, until they are seen to have ended. Whether one has ended
    // is read from the socket itself (deleted, or unconnected) when an address's count is needed,
    // never heard through the socket's signals: the HTTP layer cuts every connection to those when
    // it hands a socket to its WebSocket server, under which the socket lives on as a push channel
    // (and when it gives up on a request it cannot parse).
    QHash<QHostAddress, QList<QPointer<TrackedSocket>>> admitted_;
    qsizetype remembered_ = 0;  // entries in admitted_
    qsizetype nextSweep_ = 0;
};

}  // namespace quvan::server
