#pragma once

#include "kit/foundation/Value.h"
#include "kit/services/PushChannelWire.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <functional>
#include <memory>

class QSslSocket;

namespace kit {

// The push service's channel for one registration id: a WebSocket to
// "ws://<server>/push/channel?rid=<id>" that is kept open. When it drops or cannot be opened it
// is tried again after a back-off (kFirstRetrySeconds, doubling up to kMaxRetrySeconds, each
// with some jitter; a connection that stayed up kStableSeconds starts the back-off over). A ping
// every kPingSeconds finds a connection that died without a word.
//
// Nothing a server sends can make it hold more than a bounded number of bytes: the opening
// handshake must be answered within handshakeTimeoutSeconds() and kit::pushwire::kMaxHandshakeBytes,
// a message may not pass kMaxMessageBytes, and a failure of either is an attempt that failed,
// tried again after the back-off.
//
// Every text frame should be one JSON object; anything else is logged and dropped. The handlers
// run on the thread the channel lives on (the main thread for Push's); they may close the
// channel, but must leave deleting it to deleteLater().
class PushChannel : public QObject {
    Q_OBJECT

public:
    static constexpr double kFirstRetrySeconds = 0.5;
    static constexpr double kMaxRetrySeconds = 60.0;
    static constexpr double kStableSeconds = 10.0;
    static constexpr double kPingSeconds = 30.0;
    static constexpr qint64 kMaxMessageBytes = 64 * 1024;
    static constexpr double kHandshakeSeconds = 20.0;
    static constexpr qint64 kReadChunkBytes = 16 * 1024;

    // "http://host:port/" (a path after the host is kept) to the channel's WebSocket address.
    static QUrl channelUrl(const QString& serverRoot, const QString& registrationId);

    explicit PushChannel(QUrl url, QObject* parent = nullptr);
    ~PushChannel() override;

    QUrl url() const { return url_; }
    // Opens the channel and keeps it open until close().
    void open();
    void close();
    bool isOpen() const;
    bool isKeptOpen() const { return wanted_; }
    // Seconds until the next attempt when one is waiting, else a negative number.
    double retryPendingSeconds() const;
    // From the start of an attempt (connecting included) to the server's answer to the handshake.
    void setHandshakeTimeoutSeconds(double seconds) { handshakeSeconds_ = seconds; }
    double handshakeTimeoutSeconds() const { return handshakeSeconds_; }
    // The most bytes of a server's sending held at once since the channel was made.
    qint64 peakHeldBytes() const { return peakHeldBytes_; }

    std::function<void()> onOpen;
    std::function<void(const QString& reason)> onClose;  // an open channel dropped
    std::function<void(const QString& error)> onError;  // an attempt to open it failed
    std::function<void(const Value& payload)> onMessage;  // always a dictionary

private:
    void connectNow();
    void sendHandshake();
    void readIncoming();
    bool readHandshake();
    void readFrames(QByteArrayView bytes);
    void failAttempt(const QString& error);
    void sendFrame(pushwire::Opcode opcode, QByteArrayView payload);
    void socketDown();
    void received(const QByteArray& text);
    void ping();
    void noteHeld(qint64 bytes) { peakHeldBytes_ = std::max(peakHeldBytes_, bytes); }

    QUrl url_;
    QSslSocket* socket_ = nullptr;
    bool wanted_ = false;
    bool opened_ = false;  // the current socket got as far as open
    QByteArray key_;  // the current attempt's Sec-WebSocket-Key
    QByteArray head_;  // the handshake reply so far
    std::unique_ptr<pushwire::FrameReader> frames_;  // once open
    QString closeReason_;
    double handshakeSeconds_ = kHandshakeSeconds;
    qint64 peakHeldBytes_ = 0;
    QTimer handshakeTimer_;
    QElapsedTimer clock_;
    qint64 openedAtMs_ = 0;
    QString lastError_;
    int failures_ = 0;  // attempts since the last stable connection
    bool awaitingPong_ = false;
    QTimer retry_;
    QTimer ping_;
};

}  // namespace kit
