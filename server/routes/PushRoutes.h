#pragma once

#include "server/HttpAnswer.h"
#include "kit/foundation/Value.h"

#include <QObject>
#include <QString>
#include <QStringView>

#include <deque>
#include <map>
#include <memory>
#include <vector>

class QWebSocket;

namespace quvan::server {

class ApiRequest;

// The push service. A device keeps a WebSocket open on "push/channel?rid=<registration id>";
// every message the service sends on it is one text frame holding a JSON object, the payload
// as it was given to push/send (for a notification: {"aps": {"alert", "badge", "sound"},
// "MessageType", ...}; without "aps": a custom message for the app itself).
//
//   GET  push/channel  rid        the channel (WebSocket upgrade only; plain HTTP answers 426)
//   POST push/send     rid | all=1, payload (JSON object text)
//                                 answers {"status": 0, "delivered": n, "queued": 0 | 1}; a
//                                 message for an id with no open channel is kept (at most
//                                 kQueueLimit per id, the oldest dropped) and sent when it connects
//   POST push/badge    rid, badge the badge the device shows; GET push/badge?rid= reads it
//   POST push/close    rid        (test hooks only) the server hangs up that id's channels
//
// Refusals are JSON {"status": 1, "message"} with HTTP 400 (bad parameters), 404 or 405.
class PushRoutes final : public QObject {
    Q_OBJECT

public:
    static constexpr std::size_t kQueueLimit = 20;
    static constexpr std::size_t kQueuedIdsLimit = 1000;
    static constexpr qsizetype kMaxPayloadBytes = 4096;
    static constexpr qsizetype kMaxIdLength = 64;
    static constexpr int kMaxBadge = 99999;

    explicit PushRoutes(bool testHooks, QObject* parent = nullptr);
    ~PushRoutes() override;

    // Whether the (percent-decoded) request path belongs to the push service.
    static bool handles(QStringView path);
    // Letters, digits, "-" and "_", 1 to kMaxIdLength of them.
    static bool isRegistrationId(QStringView id);
    // The channel path and id an upgrade asked for; an empty id when it asked for anything else.
    static QString channelIdOf(const QUrl& requestUrl);

    HttpAnswer answer(const ApiRequest& request);
    // A connection the HTTP layer upgraded to a WebSocket: kept as the channel of the id it
    // names, or closed at once when it names none.
    void accept(std::unique_ptr<QWebSocket> owned);

    int openChannels(const QString& id) const;
    // Sends `payload` to the id's open channels, or keeps it for the id until it connects, as
    // push/send does; the server's own notices (the analyst's) go this way.
    void push(const QString& id, const kit::Value& payload);

private:
    HttpAnswer send(const ApiRequest& request);
    HttpAnswer badge(const ApiRequest& request);
    HttpAnswer hangUp(const ApiRequest& request);
    // Sends to the id's open channels; answers how many took it.
    int deliver(const QString& id, const QString& message);
    void keep(const QString& id, const QString& message);
    void dropChannel(QWebSocket* socket);

    bool testHooks_;
    std::map<QString, std::vector<QWebSocket*>> channels_;
    std::map<QString, std::deque<QString>> queued_;
    std::deque<QString> queuedOrder_;  // ids in the order their queues began, to bound their number
    std::map<QString, int> badges_;
};

}  // namespace quvan::server
