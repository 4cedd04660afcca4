#pragma once

#include <QTcpSocket>
#include <QTimer>

namespace quvan::server {

// A client connection that watches what the HTTP layer underneath does not: how much of one
// request has arrived (the layer would buffer a body of any size), and connections left idle
// or half-open by slow or broken clients.
class TrackedSocket final : public QTcpSocket {
    Q_OBJECT

public:
    // Well above the API's body limit, so an over-long body still arrives whole and gets a
    // proper refusal; past this the connection is answered at once and closed.
    static constexpr qint64 kMaxRequestBytes = 4 * 1024 * 1024;
    static constexpr int kIdleMs = 60'000;

    explicit TrackedSocket(QObject* parent = nullptr);

    // A whole request has been read: counting starts over for the next one.
    void requestArrived() { received_ = 0; }
    void replyQueued() { ++pendingReplies_; }
    void replyDone();
    // The connection now carries a WebSocket, which keeps its own time and sizes: the HTTP
    // limits no longer apply.
    void upgraded();

private:
    void countIncoming();
    void checkIdle();

    qint64 received_ = 0;
    int pendingReplies_ = 0;
    QTimer idle_;
};

}  // namespace quvan::server
