#pragma once

#include "RequestFraming.h"

#include <QTcpSocket>
#include <QTimer>

namespace quvan::server {

// A client connection that watches what the HTTP layer underneath does not: where each request
// begins and ends (a request whose framing is ambiguous is refused before the layer reads it,
// see RequestFraming), how much of one request has arrived (the layer would buffer a body of
// any size), how long its head and its body take (each byte would otherwise keep a slow client
// for another idle period), and connections left idle or half-open by slow or broken clients.
class TrackedSocket final : public QTcpSocket {
    Q_OBJECT

public:
    // Well above the API's body limit, so an over-long body still arrives whole and gets a
    // proper refusal; past this the connection is answered at once and closed.
    static constexpr qint64 kMaxRequestBytes = 4 * 1024 * 1024;
    static constexpr int kIdleMs = 60'000;
    // How long an answer that closes the connection may take to leave before it is cut.
    static constexpr int kLingerMs = 2'000;

    struct Limits {
        int headTimeoutMs = 10'000;  // from a request's first byte to the end of its head
        int bodyTimeoutMs = 30'000;  // from the end of its head to the end of its body
        int maxConnectionsPerAddress = 128;  // 0: no limit
    };

    explicit TrackedSocket(const Limits& limits, QObject* parent = nullptr);

    // A whole request has been read: counting starts over for the next one.
    void requestArrived() { received_ = 0; }
    void replyQueued() { ++pendingReplies_; }
    void replyDone();
    // The connection now carries a WebSocket, which keeps its own time and sizes: the HTTP
    // limits no longer apply.
    void upgraded();
    // A connection over the limit of its address: answered 503 and closed, never served.
    void turnAway();

protected:
    void connectNotify(const QMetaMethod& signal) override;

private:
    void inspectIncoming();
    void afterLayerRead() { unread_ = bytesAvailable(); }
    void hangUp(int status, const QString& message, const QString& why);
    void checkIdle();

    Limits limits_;
    RequestFraming framing_;
    qint64 received_ = 0;
    int pendingReplies_ = 0;
    bool inspecting_ = true;
    // Bytes already inspected that the layer left unread (it takes one request at a time and
    // signals itself again for the rest).
    qint64 unread_ = 0;
    bool connectingOwn_ = false;
    bool watchingLayer_ = false;
    QTimer idle_;
    QTimer headDeadline_;
    QTimer bodyDeadline_;
};

}  // namespace quvan::server
