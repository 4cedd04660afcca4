#include "PushChannel.h"

#include "PushMessage.h"
#include "kit/foundation/Log.h"

#include <QMaskGenerator>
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

// A read buffer full of empty pings (2 bytes each) has Qt write as many pongs (6 bytes each,
// masked): three times the buffer, and a frame begun in the read before it (a masked control
// frame is 131 bytes at most).
constexpr qint64 kMaxControlFrameBytes = 6 + 125;
constexpr qint64 kPongsOfOneRead = 3 * PushChannel::kReadBufferBytes + 2 * kMaxControlFrameBytes;
// Past this the connection is dropped. Until the drop is carried out, Qt writes the pongs of one
// read at most, so the bytes held stay within kMaxUnsentBytes.
constexpr qint64 kDropUnsentBytes = PushChannel::kMaxUnsentBytes - kPongsOfOneRead;
static_assert(kDropUnsentBytes > 0, "the read buffer leaves no room under the unsent cap");

// A socket's failure: errorOccurred from Qt 6.5, which deprecates the older name.
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
constexpr auto kSocketError = &QWebSocket::errorOccurred;
#else
constexpr auto kSocketError = qOverload<QAbstractSocket::SocketError>(&QWebSocket::error);
#endif

}  // namespace

// Qt asks a socket's mask generator for a mask before every frame it sends, the automatic pongs
// and the close frame included (and for the handshake's key): the one place that sees each of
// its writes. Before each, the watch looks at what is still unsent; past kDropUnsentBytes it has
// the socket dropped. A child of its socket, so that it lasts as long as the socket uses it.
class PushChannel::UnsentWatch final : public QMaskGenerator {
public:
    explicit UnsentWatch(QWebSocket* socket) : QMaskGenerator(socket), socket_(socket) {}

    // Once, posted, when the unsent bytes passed the limit; when empty, the socket is aborted.
    std::function<void(qint64 unsent)> onOverLimit;

    qint64 peak() const { return peak_; }

    void check()
    {
        const qint64 unsent = socket_->bytesToWrite();
        peak_ = std::max(peak_, unsent);
        if (unsent <= kDropUnsentBytes || overLimit_)
            return;
        overLimit_ = true;
        // Not from here: Qt may be in the middle of its reading. Posted events are handled before
        // the socket is read again, so what is written meanwhile comes from one read at most.
        QMetaObject::invokeMethod(
            this,
            [this] {
                const qint64 now = socket_->bytesToWrite();
                peak_ = std::max(peak_, now);
                if (onOverLimit)
                    onOverLimit(now);
                else
                    socket_->abort();
            },
            Qt::QueuedConnection);
    }

    bool seed() noexcept override { return true; }
    quint32 nextMask() noexcept override
    {
        check();
        return QRandomGenerator::global()->generate();
    }

private:
    QWebSocket* socket_;
    qint64 peak_ = 0;
    bool overLimit_ = false;
};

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
            [this] { drop(QStringLiteral("no answer to the handshake within %1 s").arg(handshakeSeconds_)); });
    clock_.start();
}

PushChannel::~PushChannel()
{
    wanted_ = false;
    takeSocket();
    // The sockets (the current one and any still closing) go before the members their signals
    // reach; aborted first, so that none sends a last frame on its way.
    const QList<QWebSocket*> sockets = findChildren<QWebSocket*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWebSocket* socket : sockets) {
        socket->disconnect(this);
        socket->abort();
        delete socket;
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
    const bool wasOpen = std::exchange(opened_, false);
    QWebSocket* socket = takeSocket();
    if (!socket)
        return;
    if (!wasOpen) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    // The close handshake, begun once Qt is out of whatever call a handler closed the channel in:
    // the socket goes when the server has answered and hung up, or after a moment regardless.
    connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
    QTimer::singleShot(0, socket, [socket] { socket->close(); });
    QTimer::singleShot(2000, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
}

bool PushChannel::isOpen() const
{
    return socket_ && opened_ && socket_->state() == QAbstractSocket::ConnectedState;
}

double PushChannel::retryPendingSeconds() const
{
    return retry_.isActive() ? retry_.remainingTime() / 1000.0 : -1.0;
}

qint64 PushChannel::peakUnsentBytes() const
{
    return std::max(peakUnsentBytes_, watch_ ? watch_->peak() : 0);
}

void PushChannel::connectNow()
{
    if (!wanted_)
        return;
    if (QWebSocket* old = takeSocket()) {
        old->abort();
        old->deleteLater();
    }
    opened_ = false;
    awaitingPong_ = false;
    lastError_.clear();
    dropReason_.clear();
    auto* socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    socket_ = socket;
    watch_ = new UnsentWatch(socket);
    watch_->onOverLimit = [this, socket](qint64 unsent) { unsentOverLimit(socket, unsent); };
    socket->setMaskGenerator(watch_);
    socket->setReadBufferSize(kReadBufferBytes);
    socket->setMaxAllowedIncomingFrameSize(kMaxMessageBytes);
    socket->setMaxAllowedIncomingMessageSize(kMaxMessageBytes);
    connect(socket, &QWebSocket::connected, this, [this, socket] {
        if (socket == socket_)
            opened();
    });
    connect(socket, &QWebSocket::textMessageReceived, this, [this, socket](const QString& text) {
        if (socket == socket_)
            received(text);
    });
    connect(socket, &QWebSocket::binaryMessageReceived, this, [this, socket](const QByteArray& data) {
        if (socket == socket_)
            logWarning(QStringLiteral("PushChannel: dropped a binary message of %1 bytes").arg(data.size()));
    });
    connect(socket, &QWebSocket::pong, this, [this, socket] {
        if (socket == socket_)
            awaitingPong_ = false;
    });
    connect(socket, kSocketError, this, [this, socket](QAbstractSocket::SocketError) {
        if (socket != socket_)
            return;
        if (lastError_.isEmpty())
            lastError_ = socket->errorString();
        // Qt reports a refused handshake but leaves the connection as it is; the attempt
        // ends here, once Qt is out of its reading.
        if (!opened_) {
            QMetaObject::invokeMethod(
                this,
                [this, socket] {
                    if (socket == socket_ && !opened_)
                        drop(lastError_);
                },
                Qt::QueuedConnection);
        }
    });
    // Whatever ends a connection or an attempt, it passes through the unconnected state once.
    connect(socket, &QWebSocket::stateChanged, this, [this, socket](QAbstractSocket::SocketState state) {
        if (state == QAbstractSocket::UnconnectedState && socket == socket_)
            socketDown();
    });
    handshakeTimer_.start(milliseconds(handshakeSeconds_));
    socket->open(url_);
}

void PushChannel::opened()
{
    handshakeTimer_.stop();
    opened_ = true;
    openedAtMs_ = clock_.elapsed();
    awaitingPong_ = false;
    ping_.start();
    if (onOpen)
        onOpen();
}

void PushChannel::drop(const QString& why)
{
    QWebSocket* socket = socket_;
    if (!socket)
        return;
    dropReason_ = why;
    socket->abort();
    if (socket == socket_)
        socketDown();
}

void PushChannel::unsentOverLimit(QWebSocket* socket, qint64 unsent)
{
    if (socket != socket_) {
        socket->abort();
        return;
    }
    drop(QStringLiteral("the server reads nothing: %1 bytes wait to be sent").arg(unsent));
}

QWebSocket* PushChannel::takeSocket()
{
    QWebSocket* socket = std::exchange(socket_, nullptr);
    UnsentWatch* watch = std::exchange(watch_, nullptr);
    if (!socket)
        return nullptr;
    socket->disconnect(this);
    peakUnsentBytes_ = std::max(peakUnsentBytes_, watch->peak());
    watch->onOverLimit = nullptr;  // from now on it aborts its socket alone
    return socket;
}

void PushChannel::socketDown()
{
    QWebSocket* socket = takeSocket();
    if (!socket)
        return;
    socket->deleteLater();
    ping_.stop();
    handshakeTimer_.stop();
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
        QString reason = dropReason_;
        // A close handshake (the server's, or Qt's on a frame it refused) says why it closed.
        if (reason.isEmpty() &&
            (socket->closeCode() != QWebSocketProtocol::CloseCodeNormal || !socket->closeReason().isEmpty())) {
            reason = QStringLiteral("closed with %1 %2")
                         .arg(static_cast<int>(socket->closeCode()))
                         .arg(socket->closeReason())
                         .trimmed();
        }
        if (reason.isEmpty())
            reason = lastError_.isEmpty() ? QStringLiteral("connection closed") : lastError_;
        logWarning(QStringLiteral("PushChannel: %1 dropped (%2); again in %3 s")
                       .arg(url_.toString(), reason)
                       .arg(delay, 0, 'f', 1));
        if (onClose)
            onClose(reason);
    } else {
        QString error = dropReason_.isEmpty() ? lastError_ : dropReason_;
        if (error.isEmpty())
            error = QStringLiteral("the channel could not be opened");
        logWarning(QStringLiteral("PushChannel: cannot open %1 (%2); again in %3 s")
                       .arg(url_.toString(), error)
                       .arg(delay, 0, 'f', 1));
        if (onError)
            onError(error);
    }
}

void PushChannel::received(const QString& text)
{
    QString problem;
    const Value payload = pushmessage::readPayload(text, &problem);
    if (payload.isAbsent()) {
        logWarning(QStringLiteral("PushChannel: dropped a message that is not a JSON object (%1): %2")
                       .arg(problem, text.left(80)));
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
        drop(QStringLiteral("no answer to the last ping"));
        return;
    }
    awaitingPong_ = true;
    socket_->ping();
    watch_->check();
}

}  // namespace kit
