#include "PushChannel.h"

#include "kit/foundation/Log.h"

#include <QRandomGenerator>
#include <QUrlQuery>
#include <QWebSocket>

#include <algorithm>
#include <cmath>
#include <utility>

namespace kit {

namespace {

int milliseconds(double seconds)
{
    return static_cast<int>(std::lround(seconds * 1000.0));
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
    opened_ = false;
    if (QWebSocket* socket = std::exchange(socket_, nullptr)) {
        socket->disconnect(this);
        // Gone once the server has answered the close, or after a moment without an answer.
        connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
        QTimer::singleShot(2000, socket, &QObject::deleteLater);
        socket->close(QWebSocketProtocol::CloseCodeNormal);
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
    if (QWebSocket* old = std::exchange(socket_, nullptr)) {
        old->disconnect(this);
        old->abort();
        old->deleteLater();
    }
    opened_ = false;
    awaitingPong_ = false;
    lastError_.clear();
    auto* socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    socket_ = socket;
    socket->setMaxAllowedIncomingMessageSize(kMaxMessageBytes);
    socket->setMaxAllowedIncomingFrameSize(kMaxMessageBytes);
    connect(socket, &QWebSocket::connected, this, [this] {
        opened_ = true;
        openedAtMs_ = clock_.elapsed();
        awaitingPong_ = false;
        ping_.start();
        if (onOpen)
            onOpen();
    });
    connect(socket, &QWebSocket::textMessageReceived, this, &PushChannel::received);
    connect(socket, &QWebSocket::binaryMessageReceived, this, [](const QByteArray& bytes) {
        logWarning(QStringLiteral("PushChannel: dropped a binary message of %1 bytes").arg(bytes.size()));
    });
    connect(socket, &QWebSocket::pong, this, [this] { awaitingPong_ = false; });
    // Qt 6.4 names the signal after the getter.
    connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
            [this, socket](QAbstractSocket::SocketError) {
                if (socket == socket_)
                    lastError_ = socket->errorString();
            });
    // Whatever ends a connection or an attempt, it passes through the unconnected state once.
    connect(socket, &QWebSocket::stateChanged, this, [this, socket](QAbstractSocket::SocketState state) {
        if (state == QAbstractSocket::UnconnectedState && socket == socket_)
            socketDown();
    });
    socket->open(url_);
}

void PushChannel::socketDown()
{
    QWebSocket* socket = std::exchange(socket_, nullptr);
    if (!socket)
        return;
    socket->disconnect(this);
    socket->deleteLater();
    ping_.stop();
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
        QString reason = socket->closeReason();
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

void PushChannel::received(const QString& text)
{
    const Value payload = Value::fromJson(text.toUtf8());
    if (!payload.isDictionary()) {
        logWarning(QStringLiteral("PushChannel: dropped a message that is not a JSON object: %1").arg(text.left(80)));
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
        log(QStringLiteral("PushChannel: no answer to the last ping; reconnecting"));
        socket_->abort();
        return;
    }
    awaitingPong_ = true;
    socket_->ping();
}

}  // namespace kit
