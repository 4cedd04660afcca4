#pragma once

#include <QTcpServer>

namespace quvan::server {

// Hands the HTTP layer TrackedSockets instead of plain ones.
class TrackedTcpServer final : public QTcpServer {
    Q_OBJECT

public:
    using QTcpServer::QTcpServer;

protected:
    void incomingConnection(qintptr descriptor) override;
};

}  // namespace quvan::server
