#pragma once

#include "Analyst.h"
#include "HttpAnswer.h"
#include "Router.h"
#include "SessionStore.h"
#include "TrackedSocket.h"
#include "map/MapTiles.h"
#include "routes/HtmlRoutes.h"
#include "routes/PictureRoutes.h"

#include <QAbstractHttpServer>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QPointer>

#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

class QTcpSocket;

namespace quvan::server {

class ApiRequest;
class PushRoutes;
class ServerDatabase;
class TestHooks;

// The HTTP front of the sample server: POST "app/v1/<endpoint>" with a form body, answered with
// the reply envelope, the web pages under "app/html/", the pictures under "upload/", the map
// service under "map/" and the push service under "push/" (its channels are WebSockets, which
// the HTTP layer upgrades itself and hands over). It writes the HTTP answers itself, in request
// order per connection, so it controls their timing (a delayed answer waits its turn, a closed
// connection gets nothing).
class ApiServer final : public QAbstractHttpServer {
    Q_OBJECT

public:
    struct Options {
        bool testHooks = false;
        QString tileFolder;  // where drawn map tiles are kept (MapTiles); empty: in memory only
        qsizetype bodyLimit = 1024 * 1024;
        TrackedSocket::Limits connections;
        double analystDelaySeconds =
            Analyst::kDefaultDelaySeconds;  // how long the analyst takes over each stage of a delegation
    };

    ApiServer(ServerDatabase& database, const Options& options, QObject* parent = nullptr);
    ~ApiServer() override;

    // The port listened on, or 0 (with the reason in `error`).
    quint16 start(const QHostAddress& address, quint16 port, QString* error);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    struct Outgoing;

    HttpAnswer answer(const ApiRequest& request, QString* note);
    HttpAnswer answerApi(const ApiRequest& request, QString* note);
    void enqueue(QTcpSocket* socket, const std::shared_ptr<Outgoing>& reply);
    void flush(QTcpSocket* socket);
    void logReply(const Outgoing& reply, const QString& outcome) const;
    void takeWebSockets();

    ServerDatabase& database_;
    Options options_;
    Router router_;
    HtmlRoutes pages_;
    PictureRoutes pictures_;
    MapTiles tiles_;
    PushRoutes* push_ = nullptr;  // a child: its channels live as long as the server
    std::unique_ptr<Analyst> analyst_;
    SessionStore sessions_;
    std::unique_ptr<TestHooks> hooks_;
    std::unordered_map<QTcpSocket*, std::deque<std::shared_ptr<Outgoing>>> queues_;
    std::vector<QPointer<TrackedSocket>> upgrading_;  // handed to the WebSocket server, not yet back
};

}  // namespace quvan::server
