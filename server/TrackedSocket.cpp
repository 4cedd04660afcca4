#include "TrackedSocket.h"

#include "HttpAnswer.h"
#include "ReplyEnvelope.h"

#include "kit/foundation/Log.h"

namespace quvan::server {

TrackedSocket::TrackedSocket(QObject* parent) : QTcpSocket(parent)
{
    idle_.setSingleShot(true);
    connect(&idle_, &QTimer::timeout, this, &TrackedSocket::checkIdle);
    // Connected before the HTTP layer connects its own reader, so this runs first on every
    // arrival and sees the new bytes before they are consumed.
    connect(this, &QTcpSocket::readyRead, this, &TrackedSocket::countIncoming);
    idle_.start(kIdleMs);
}

void TrackedSocket::replyDone()
{
    if (pendingReplies_ > 0)
        --pendingReplies_;
    idle_.start(kIdleMs);
}

void TrackedSocket::upgraded()
{
    idle_.stop();
    disconnect(this, &QTcpSocket::readyRead, this, &TrackedSocket::countIncoming);
}

void TrackedSocket::countIncoming()
{
    idle_.start(kIdleMs);
    received_ += bytesAvailable();
    if (received_ <= kMaxRequestBytes)
        return;
    // Stop all reading (the HTTP layer's included), answer, and hang up once the answer is out.
    kit::log(QStringLiteral("request over %1 bytes from %2: refused, closing")
                 .arg(kMaxRequestBytes)
                 .arg(peerAddress().toString()));
    disconnect(this, &QTcpSocket::readyRead, nullptr, nullptr);
    setReadBufferSize(64 * 1024);
    ReplyEnvelope envelope;
    envelope.result = false;
    envelope.message = QStringLiteral("请求内容过大");
    write(HttpAnswer::json(413, envelope.toValue()).wireBytes(false));
    disconnectFromHost();
}

void TrackedSocket::checkIdle()
{
    if (state() == QAbstractSocket::UnconnectedState) {
        // A connection the HTTP layer gave up on without closing (a request it could not parse)
        // is not cleaned up by anyone else.
        deleteLater();
        return;
    }
    if (pendingReplies_ == 0)
        disconnectFromHost();
    idle_.start(pendingReplies_ == 0 ? 1000 : kIdleMs);
}

}  // namespace quvan::server
