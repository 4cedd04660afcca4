#include "PushChannel.h"

#include "kit/foundation/Log.h"

#include <QRandomGenerator>
#include <QUrlQuery>
#include <QSslSocket>

#include <algorithm>
#include <cmath>
#include <utility>

namespace kit {

namespace {

int milliseconds(double seconds)
{
    return static_cast<int>(std::lround(seconds * 1000.0));
}

void writeFrame(QIODevice* socket, pushwire::Opcode opcode, QByteArrayView payload)
{
    const quint32 mask = QRandomGenerator::global()->generate();
    const char maskBytes[4] = {char(mask >> 24), char(mask >> 16), char(mask >> 8), char(mask)};
    socket->write(pushwire::clientFrame(opcode, payload, QByteArrayView(maskBytes, 4)));
}

QByteArray closePayload(quint16 code)
{
    QByteArray payload;
    payload.append(static_cast<char>(code >> 8));
    payload.append(static_cast<char>(code & 0xff));
    return payload;
}

}  // namespace

QUrl PushChannel::channelUrl(const QString& serverRoot, const QString& registrationId)
{
    QUrl url(serverRoot, QUrl::TolerantMode);
    url.setScheme(url.scheme() == u"https" ? QStringLiteral("wss") : QStringLiteral("ws"));
    QString path = url.path();
    if (!path.endsWith(u'/'))
        path += u'/';
    url.setPath(path + QStringLiteral("push/channel"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("rid"), registrationId);
    url.setQuery(query);
    url.setFragment(QString());
    return url;
}

PushChannel::PushChannel(QUrl url, QObject* parent) : QObject(parent), url_(std::move(url))
{
    retry_.setSingleShot(true);
    connect(&retry_, &QTimer::timeout, this, &PushChannel::connectNow);
    ping_.setInterval(milliseconds(kPingSeconds));
    connect(&ping_, &QTimer::timeout, this, &PushChannel::ping);
    handshakeTimer_.setSingleShot(true);
    connect(&handshakeTimer_, &QTimer::timeout, this,
            [this] { failAttempt(QStringLiteral("no answer to the handshake within %1 s").arg(handshakeSeconds_)); });
    clock_.start();
}

PushChannel::~PushChannel()
{
    wanted_ = false;
    if (socket_) {
        socket_->disconnect(this);
        socket_->abort();
    }
}

void PushChannel::open()
{
    if (wanted_)
        return;
    wanted_ = true;
    failures_ = 0;
    connectNow();
}

void PushChannel::close()
{
    wanted_ = false;
    retry_.stop();
    ping_.stop();
    handshakeTimer_.stop();
    frames_.reset();
    head_.clear();
    const bool wasOpen = std::exchange(opened_, false);
    if (QSslSocket* socket = std::exchange(socket_, nullptr)) {
        socket->disconnect(this);
        if (!wasOpen) {
            socket->abort();
            socket->deleteLater();
            return;
        }
        writeFrame(socket, pushwire::Opcode::Close, closePayload(1000));
        // Gone once the bytes are out and the server has hung up, or after a moment regardless.
        connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
        QTimer::singleShot(2000, socket, &QObject::deleteLater);
        socket->disconnectFromHost();
    }
}

bool PushChannel::isOpen() const
{
    return socket_ && opened_ && socket_->state() == QAbstractSocket::ConnectedState;
}

double PushChannel::retryPendingSeconds() const
{
    return retry_.isActive() ? retry_.remainingTime() / 1000.0 : -1.0;
}

void PushChannel::connectNow()
{
    if (!wanted_)
        return;
    if (QSslSocket* old = std::exchange(socket_, nullptr)) {
        old->disconnect(this);
        old->abort();
        old->deleteLater();
    }
    opened_ = false;
    awaitingPong_ = false;
    lastError_.clear();
    closeReason_.clear();
    head_.clear();
    frames_.reset();
    auto* socket = new QSslSocket(this);
    socket_ = socket;
    // Qt reads no further ahead than this; the rest waits in the kernel until it is taken.
    socket->setReadBufferSize(4 * kReadChunkBytes);
    const bool secure = url_.scheme() == u"wss";
    connect(socket, secure ? &QSslSocket::encrypted : &QAbstractSocket::connected, this, [this, socket] {
        if (socket == socket_)
            sendHandshake();
    });
    connect(socket, &QIODevice::readyRead, this, [this, socket] {
        if (socket == socket_)
            readIncoming();
    });
    connect(socket, &QAbstractSocket::errorOccurred, this, [this, socket](QAbstractSocket::SocketError) {
        if (socket == socket_ && lastError_.isEmpty())
            lastError_ = socket->errorString();
    });
    // Whatever ends a connection or an attempt, it passes through the unconnected state once.
    connect(socket, &QAbstractSocket::stateChanged, this, [this, socket](QAbstractSocket::SocketState state) {
        if (state == QAbstractSocket::UnconnectedState && socket == socket_)
            socketDown();
    });
    handshakeTimer_.start(milliseconds(handshakeSeconds_));
    const quint16 port = static_cast<quint16>(url_.port(secure ? 443 : 80));
    if (secure)
        socket->connectToHostEncrypted(url_.host(), port);
    else
        socket->connectToHost(url_.host(), port);
}

void PushChannel::sendHandshake()
{
    key_ = pushwire::newKey();
    QByteArray target = url_.path(QUrl::FullyEncoded).toUtf8();
    if (target.isEmpty())
        target = "/";
    if (url_.hasQuery())
        target += '?' + url_.query(QUrl::FullyEncoded).toUtf8();
    QByteArray host = url_.host(QUrl::FullyEncoded).toUtf8();
    if (host.contains(':'))
        host = '[' + host + ']';
    if (url_.port() != -1)
        host += ':' + QByteArray::number(url_.port());
    socket_->write("GET " + target + " HTTP/1.1\r\nHost: " + host +
                   "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: " + key_ +
                   "\r\nSec-WebSocket-Version: 13\r\n\r\n");
}

void PushChannel::readIncoming()
{
    // One chunk at a time: a handler may close the channel, or a frame end it, between two.
    while (socket_ && socket_->bytesAvailable() > 0) {
        if (!opened_) {
            if (!readHandshake())
                return;
            continue;
        }
        readFrames(socket_->read(kReadChunkBytes));
    }
}

bool PushChannel::readHandshake()
{
    // Never more than one byte past the limit, so a head that does not end is refused there.
    head_ += socket_->read(pushwire::kMaxHandshakeBytes + 1 - head_.size());
    noteHeld(head_.size());
    const pushwire::HandshakeReply reply = pushwire::readHandshakeReply(head_, key_);
    if (reply.state == pushwire::HandshakeReply::State::Incomplete)
        return true;
    if (reply.state == pushwire::HandshakeReply::State::Refused) {
        failAttempt(reply.error);
        return false;
    }
    QSslSocket* socket = socket_;
    const QByteArray rest = head_.mid(reply.headBytes);
    head_.clear();
    handshakeTimer_.stop();
    opened_ = true;
    openedAtMs_ = clock_.elapsed();
    awaitingPong_ = false;
    frames_ = std::make_unique<pushwire::FrameReader>(kMaxMessageBytes);
    ping_.start();
    if (onOpen)
        onOpen();
    if (socket != socket_)
        return false;
    if (!rest.isEmpty())
        readFrames(rest);
    return socket == socket_;
}

void PushChannel::readFrames(QByteArrayView bytes)
{
    QSslSocket* socket = socket_;
    std::vector<pushwire::Message> messages;
    const bool ok = frames_->feed(bytes, &messages);
    noteHeld(frames_->heldBytes());
    for (pushwire::Message& message : messages) {
        if (socket != socket_)
            return;  // a handler closed the channel
        switch (message.kind) {
        case pushwire::Opcode::Text: received(message.payload); break;
        case pushwire::Opcode::Binary:
            logWarning(QStringLiteral("PushChannel: dropped a binary message of %1 bytes").arg(message.payload.size()));
            break;
        case pushwire::Opcode::Ping: writeFrame(socket, pushwire::Opcode::Pong, message.payload); break;
        case pushwire::Opcode::Pong: awaitingPong_ = false; break;
        case pushwire::Opcode::Continuation: break;  // the reader joins fragments; none comes out alone
        case pushwire::Opcode::Close:
            closeReason_ = QString::fromUtf8(message.payload);
            if (closeReason_.isEmpty())
                closeReason_ = QStringLiteral("closed by the server (%1)").arg(message.closeCode);
            writeFrame(socket, pushwire::Opcode::Close,
                       message.closeCode == 1005 ? QByteArray() : closePayload(message.closeCode));
            socket->flush();
            socket->abort();
            return;
        }
    }
    if (!ok && socket == socket_) {
        logWarning(QStringLiteral("PushChannel: %1 from %2").arg(frames_->error(), url_.toString()));
        closeReason_ = frames_->error();
        writeFrame(socket, pushwire::Opcode::Close, closePayload(frames_->failureCloseCode()));
        socket->flush();
        socket->abort();
    }
}

void PushChannel::failAttempt(const QString& error)
{
    QSslSocket* socket = socket_;
    if (!socket)
        return;
    lastError_ = error;
    socket->abort();
    if (socket == socket_)
        socketDown();
}

void PushChannel::socketDown()
{
    QSslSocket* socket = std::exchange(socket_, nullptr);
    if (!socket)
        return;
    socket->disconnect(this);
    socket->deleteLater();
    ping_.stop();
    handshakeTimer_.stop();
    frames_.reset();
    head_.clear();
    if (lastError_.isEmpty() && socket->error() != QAbstractSocket::UnknownSocketError)
        lastError_ = socket->errorString();
    const bool wasOpen = std::exchange(opened_, false);
    if (wasOpen && (clock_.elapsed() - openedAtMs_) >= milliseconds(kStableSeconds))
        failures_ = 0;
    const double backOff = std::min(kMaxRetrySeconds, kFirstRetrySeconds * std::pow(2.0, failures_));
    failures_ = std::min(failures_ + 1, 16);
    // Spread out the clients a restarted server would otherwise see all at once.
    const double delay = backOff * (0.8 + QRandomGenerator::global()->bounded(0.4));
    if (wanted_)
        retry_.start(milliseconds(delay));

    if (wasOpen) {
        QString reason = closeReason_;
        if (reason.isEmpty())
            reason = lastError_.isEmpty() ? QStringLiteral("connection closed") : lastError_;
        logWarning(QStringLiteral("PushChannel: %1 dropped (%2); again in %3 s")
                       .arg(url_.toString(), reason)
                       .arg(delay, 0, 'f', 1));
        if (onClose)
            onClose(reason);
    } else {
        const QString error = lastError_.isEmpty() ? QStringLiteral("the channel could not be opened") : lastError_;
        logWarning(QStringLiteral("PushChannel: cannot open %1 (%2); again in %3 s")
                       .arg(url_.toString(), error)
                       .arg(delay, 0, 'f', 1));
        if (onError)
            onError(error);
    }
}

void PushChannel::received(const QByteArray& text)
{
    const Value payload = Value::fromJson(text);
    if (!payload.isDictionary()) {
        logWarning(QStringLiteral("PushChannel: dropped a message that is not a JSON object: %1")
                       .arg(QString::fromUtf8(text.left(80))));
        return;
    }
    if (onMessage)
        onMessage(payload);
}

void PushChannel::ping()
{
    if (!socket_ || !opened_)
        return;
    if (awaitingPong_) {
        logWarning(QStringLiteral("PushChannel: no answer to the last ping; reconnecting"));
        socket_->abort();
        return;
    }
    awaitingPong_ = true;
    writeFrame(socket_, pushwire::Opcode::Ping, QByteArray());
}

}  // namespace kit
