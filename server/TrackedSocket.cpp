#include "TrackedSocket.h"

#include "HttpAnswer.h"
#include "ReplyEnvelope.h"

#include "kit/foundation/Log.h"

#include <QMetaMethod>

#include <algorithm>

namespace quvan::server {

TrackedSocket::TrackedSocket(const Limits& limits, QObject* parent) : QTcpSocket(parent), limits_(limits)
{
    idle_.setSingleShot(true);
    connect(&idle_, &QTimer::timeout, this, &TrackedSocket::checkIdle);
    headDeadline_.setSingleShot(true);
    connect(&headDeadline_, &QTimer::timeout, this,
            [this] { hangUp(408, QStringLiteral("请求超时"), QStringLiteral("request head not complete in time")); });
    bodyDeadline_.setSingleShot(true);
    connect(&bodyDeadline_, &QTimer::timeout, this,
            [this] { hangUp(408, QStringLiteral("请求超时"), QStringLiteral("request body not complete in time")); });
    // Connected before the HTTP layer connects its own reader, so this runs first on every
    // arrival and sees the new bytes before they are consumed.
    connectingOwn_ = true;
    connect(this, &QTcpSocket::readyRead, this, &TrackedSocket::inspectIncoming);
    connectingOwn_ = false;
    idle_.start(kIdleMs);
}

void TrackedSocket::connectNotify(const QMetaMethod& signal)
{
    QTcpSocket::connectNotify(signal);
    if (connectingOwn_ || watchingLayer_ || signal != QMetaMethod::fromSignal(&QIODevice::readyRead))
        return;
    // The layer has connected its reader: this one goes after it, to see what it left.
    watchingLayer_ = true;
    connectingOwn_ = true;
    connect(this, &QTcpSocket::readyRead, this, &TrackedSocket::afterLayerRead);
    connectingOwn_ = false;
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
    headDeadline_.stop();
    bodyDeadline_.stop();
    inspecting_ = false;
    disconnect(this, &QTcpSocket::readyRead, this, &TrackedSocket::inspectIncoming);
    disconnect(this, &QTcpSocket::readyRead, this, &TrackedSocket::afterLayerRead);
}

void TrackedSocket::turnAway()
{
    inspecting_ = false;
    idle_.stop();
    disconnect(this, &QTcpSocket::readyRead, this, &TrackedSocket::inspectIncoming);
    connect(this, &QAbstractSocket::disconnected, this, &QObject::deleteLater);
    hangUp(503, QStringLiteral("连接过多，请稍后再试"), QStringLiteral("too many connections"));
}

void TrackedSocket::inspectIncoming()
{
    if (!inspecting_)
        return;
    idle_.start(kIdleMs);
    // What is available now is what the layer left last time (seen already) and what is new.
    const QByteArray available = peek(bytesAvailable());
    const QByteArrayView incoming = QByteArrayView(available).sliced(std::min<qint64>(unread_, available.size()));
    unread_ = available.size();
    received_ += incoming.size();
    if (received_ > kMaxRequestBytes) {
        hangUp(413, QStringLiteral("请求内容过大"), QStringLiteral("request over %1 bytes").arg(kMaxRequestBytes));
        return;
    }
    const int completedBefore = framing_.completedRequests();
    const RequestFraming::Phase before = framing_.phase();
    const RequestFraming::Phase phase = framing_.feed(incoming);
    if (phase == RequestFraming::Phase::Refused) {
        hangUp(framing_.errorStatus(), QStringLiteral("请求格式错误"), framing_.error());
        return;
    }
    const bool newRequest = framing_.completedRequests() != completedBefore;
    // Each deadline runs once per request, however the bytes are spread out.
    if (phase != RequestFraming::Phase::Head)
        headDeadline_.stop();
    else if (newRequest || before != RequestFraming::Phase::Head)
        headDeadline_.start(limits_.headTimeoutMs);
    if (phase != RequestFraming::Phase::Body)
        bodyDeadline_.stop();
    else if (newRequest || before != RequestFraming::Phase::Body)
        bodyDeadline_.start(limits_.bodyTimeoutMs);
    if (phase == RequestFraming::Phase::Upgraded)
        inspecting_ = false;  // the WebSocket handshake's own bytes and beyond are not HTTP
}

void TrackedSocket::hangUp(int status, const QString& message, const QString& why)
{
    kit::log(QStringLiteral("%1 from %2: answered %3, closing").arg(why, peerAddress().toString()).arg(status));
    inspecting_ = false;
    headDeadline_.stop();
    bodyDeadline_.stop();
    // Stop all reading (the HTTP layer's included): nothing behind this point is served.
    disconnect(this, &QTcpSocket::readyRead, nullptr, nullptr);
    setReadBufferSize(64 * 1024);
    ReplyEnvelope envelope;
    envelope.result = false;
    envelope.message = message;
    write(HttpAnswer::json(status, envelope.toValue()).wireBytes(false));
    disconnectFromHost();
    // A client that does not take the answer does not keep the connection either.
    QTimer::singleShot(kLingerMs, this, [this] { abort(); });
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
