#pragma once

#include "kit/foundation/Value.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <functional>

class QWebSocket;

namespace kit {

// The push service's channel for one registration id: a WebSocket (Qt's QWebSocket) to
// "ws://<server>/push/channel?rid=<id>" that is kept open. When it drops or cannot be opened it
// is tried again after a back-off (kFirstRetrySeconds, doubling up to kMaxRetrySeconds, each
// with some jitter; a connection that stayed up kStableSeconds starts the back-off over). A ping
// every kPingSeconds finds a connection that died without a word.
//
// Qt speaks the protocol: the handshake, frames, the automatic pong, the close handshake, and
// text that is not UTF-8 (closed with 1007). Around it the channel bounds what a server can make
// it hold, each failure being an attempt that failed, tried again after the back-off:
//  - the opening handshake must be answered within handshakeTimeoutSeconds(), connecting
//    included; Qt reads no further ahead than kReadBufferBytes, so a head longer than that
//    waits there for the deadline;
//  - a frame or message may not pass kMaxMessageBytes (Qt closes with 1009);
//  - no more than kMaxUnsentBytes wait to be sent: Qt answers every ping with a pong, so a
//    server that pings and never reads would grow them without end.
//
// Every text message should be one JSON object (see pushmessage::readPayload); anything else is
// logged and dropped. The handlers run on the thread the channel lives on (the main thread for
// Push's); they may close the channel, but must leave deleting it to deleteLater().
class PushChannel : public QObject {
    Q_OBJECT

public:
    static constexpr double kFirstRetrySeconds = 0.5;
    static constexpr double kMaxRetrySeconds = 60.0;
    static constexpr double kStableSeconds = 10.0;
    static constexpr double kPingSeconds = 30.0;
    static constexpr qint64 kMaxMessageBytes = 64 * 1024;
    static constexpr double kHandshakeSeconds = 20.0;
    // Qt's frame reader waits for a frame's whole payload in the socket's buffer, so the buffer
    // holds a frame of the largest size allowed; it also caps what a handshake head can hold.
    static constexpr qint64 kReadBufferBytes = kMaxMessageBytes;
    // The most bytes waiting to be sent, pongs included, at any moment.
    static constexpr qint64 kMaxUnsentBytes = 256 * 1024;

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
    // The most bytes seen waiting to be sent on the channel's connections since it was made.
    qint64 peakUnsentBytes() const;

    std::function<void()> onOpen;
    std::function<void(const QString& reason)> onClose;  // an open channel dropped
    std::function<void(const QString& error)> onError;  // an attempt to open it failed
    std::function<void(const Value& payload)> onMessage;  // always a dictionary

private:
    class UnsentWatch;

    void connectNow();
    void opened();
    // Ends the current attempt or connection for `why`; tried again after the back-off.
    void drop(const QString& why);
    void unsentOverLimit(QWebSocket* socket, qint64 unsent);
    void socketDown();
    void received(const QString& text);
    void ping();
    // Cuts the current socket loose from the channel (its signals, its watch's report) and hands
    // it over, or null when there is none.
    QWebSocket* takeSocket();

    QUrl url_;
    QWebSocket* socket_ = nullptr;
    UnsentWatch* watch_ = nullptr;  // socket_'s, its child
    bool wanted_ = false;
    bool opened_ = false;  // the current socket got as far as open
    QString dropReason_;  // why the channel itself ended the current attempt or connection
    double handshakeSeconds_ = kHandshakeSeconds;
    qint64 peakUnsentBytes_ = 0;  // of the connections before the current one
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
