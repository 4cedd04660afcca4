#pragma once

#include "TrackedSocket.h"

#include <QHash>
#include <QHostAddress>
#include <QTcpServer>

namespace quvan::server {

// Hands the HTTP layer TrackedSockets instead of plain ones, and turns away a connection from an
// address that already holds as many as the limits allow.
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
    TrackedSocket::Limits limits_;
    QHash<QHostAddress, int> perAddress_;
};

}  // namespace quvan::server
