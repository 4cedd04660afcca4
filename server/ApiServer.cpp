/*
 * Turns each HTTP request into an answer at once, then sends the answers in request order per
 * connection. The decoded path picks who answers: pages, pictures, tiles, the map, push and
 * provider services, or an API handler run inside one database transaction. The finished answer
 * joins its socket's queue, and a flush writes from the front for as long as the front one is
 * ready, so a delayed answer holds back those behind it. WebSocket upgrades skip the queue and
 * come back later through a signal. With the test hooks on, requests are recorded and a fault may
 * alter or replace an answer on its way out.
 */
#include "ApiServer.h"

#include "ApiCall.h"
#include "ApiRequest.h"
#include "AttemptLimits.h"
#include "ReplyEnvelope.h"
#include "ServerDatabase.h"
#include "ServerTime.h"
#include "TestHooks.h"
#include "TrackedSocket.h"
#include "TrackedTcpServer.h"
#include "data/PictureSeed.h"
#include "routes/AccountRoutes.h"
#include "routes/AppRoutes.h"
#include "routes/AssistantRoutes.h"
#include "routes/CollectRoutes.h"
#include "routes/CommentRoutes.h"
#include "routes/ContentRoutes.h"
#include "routes/HouseRoutes.h"
#include "routes/HousebusRoutes.h"
#include "routes/HousekeeperRoutes.h"
#include "routes/MapRoutes.h"
#include "routes/OfferRoutes.h"
#include "routes/OrderRoutes.h"
#include "routes/PlaceholderRoutes.h"
#include "routes/ProviderRoutes.h"
#include "routes/PushRoutes.h"
#include "Analyst.h"
#include "routes/RecordsRoutes.h"
#include "routes/RedPacketRoutes.h"
#include "routes/ReferralRoutes.h"
#include "routes/RoomRoutes.h"
#include "routes/SearchRoutes.h"
#include "routes/ShareRoutes.h"
#include "routes/UserRoutes.h"
#include "routes/WalletRoutes.h"

#include "kit/foundation/Log.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Transaction.h>

#include <QFileInfo>
#include <QHttpServerRequest>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <QWebSocket>

#include <algorithm>
#include <exception>

namespace quvan::server {

// One answer in its socket's queue. The queue and a pending delay timer share it, so the timer can
// still mark and log it after the socket and its queue are gone. Method and path are copied
// because the request does not live that long.
struct ApiServer::Outgoing {
    HttpAnswer answer;
    bool ready = false;
    bool keepAlive = true;
    QString method;
    QString path;
    QString note;
    // Started when the request is handled and read when the line is logged, so the time includes
    // an answer's own delay and its wait behind earlier ones.
    QElapsedTimer elapsed;
};

namespace {

// A refusal in the API's reply form but without a session code, for the places where no resolved
// session is at hand.
HttpAnswer envelopeRefusal(int status, const QString& message)
{
    ReplyEnvelope envelope;
    envelope.result = false;
    envelope.message = message;
    return HttpAnswer::json(status, envelope.toValue());
}

// What the HTTP layer takes for a WebSocket upgrade: both headers, as its parser wants them.
bool isWebSocketUpgrade(const ApiRequest& request)
{
    if (request.header("upgrade").trimmed().compare("websocket", Qt::CaseInsensitive) != 0)
        return false;
    // Connection is a comma-separated list: "keep-alive, Upgrade" becomes "keep-alive" and "
    // upgrade", and the second matches once trimmed.
    const QList<QByteArray> tokens = request.header("connection").toLower().split(',');
    return std::any_of(tokens.begin(), tokens.end(), [](const QByteArray& t) { return t.trimmed() == "upgrade"; });
}

bool isApiPath(QStringView path)
{
    // Empty parts are skipped, so doubled slashes do no harm: "/app/v1//newhouse/contrast/show"
    // gives five segments and passes. "/app/v1/" gives two and fails, since an endpoint must
    // follow the prefix.
    const auto segments = path.split(u'/', Qt::SkipEmptyParts);
    return segments.size() > 2 && segments[0].compare(u"app", Qt::CaseInsensitive) == 0 &&
        segments[1].compare(u"v1", Qt::CaseInsensitive) == 0;
}

}  // namespace

ApiServer::ApiServer(ServerDatabase& database, const Options& options, QObject* parent)
    : QAbstractHttpServer(parent), database_(database), options_(options), pages_({HtmlRoutes::builtInFolder()}),
      pictures_(PictureSeed::folderIn(QFileInfo(database.path()).absolutePath())),
      tiles_(database.sql(), options.tileFolder), sessions_(database.sql())
{
    // Members are built in the order they are declared, pages_ before pictures_, so the pictures
    // can only be handed over here, once both exist.
    pages_.useData(database_.sql(), pictures_);
    if (options_.testHooks)
        hooks_ = std::make_unique<TestHooks>(database_.sql());
    // Must come before the analyst, which is given this pointer. As a child object it is deleted
    // in the QObject base destructor, after the members, so it outlives the analyst too.
    push_ = new PushRoutes(options_.testHooks, this);
    analyst_ = std::make_unique<Analyst>(database_.sql(), push_, this, options_.analystDelaySeconds);
    // Connected before the first connection: without a receiver the HTTP layer refuses upgrades.
    connect(this, &QAbstractHttpServer::newWebSocketConnection, this, &ApiServer::takeWebSockets);
    // First: a family that serves one of these paths for real replaces the placeholder.
    PlaceholderRoutes::install(router_);
    AppRoutes::install(router_);
    UserRoutes::install(router_);
    HousekeeperRoutes::install(router_);
    HouseRoutes::install(router_);
    CollectRoutes::install(router_);
    RoomRoutes::install(router_);
    CommentRoutes::install(router_);
    SearchRoutes::install(router_);
    HousebusRoutes::install(router_);
    AssistantRoutes::install(router_);
    RedPacketRoutes::install(router_);
    ReferralRoutes::install(router_);
    ShareRoutes::install(router_);
    AccountRoutes::install(router_);
    ContentRoutes::install(router_);
    OfferRoutes::install(router_);
    OrderRoutes::install(router_);
    WalletRoutes::install(router_);
    RecordsRoutes::install(router_);
}

ApiServer::~ApiServer()
{
    // The connections outlive this object's members (the HTTP layer deletes them later): they
    // must not report their end to a queue map that is gone.
    for (const auto& [socket, queue] : queues_)
        disconnect(socket, &QObject::destroyed, this, nullptr);
}

quint16 ApiServer::start(const QHostAddress& address, quint16 port, QString* error)
{
    auto* tcp = new TrackedTcpServer(options_.connections, this);
    if (!tcp->listen(address, port)) {
        // The text has to be copied before the delete below; the parent would otherwise keep the
        // failed listener until the server itself goes.
        if (error)
            *error = tcp->errorString();
        delete tcp;
        return 0;
    }
    bind(tcp);
    // Asked of the socket rather than taken from the argument: with port 0 the system picks a free
    // one.
    return tcp->serverPort();
}

bool ApiServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    if (auto* tracked = qobject_cast<TrackedSocket*>(socket))
        tracked->requestArrived();
    const ApiRequest apiRequest = ApiRequest::from(request, ServerTime::nowPrecise(), options_.bodyLimit);
    if (isWebSocketUpgrade(apiRequest)) {
        // Taken without an HTTP answer, the connection goes to the HTTP layer's WebSocket server,
        // which passes it on to takeWebSockets(): a push channel, or a polite close. Until then
        // the connection keeps its HTTP time limit, so a handshake that never ends does not last.
        if (auto* tracked = qobject_cast<TrackedSocket*>(socket))
            upgrading_.emplace_back(tracked);
        return true;
    }
    auto reply = std::make_shared<Outgoing>();
    reply->elapsed.start();
    reply->method = apiRequest.method;
    reply->path = apiRequest.rawPath;
    reply->keepAlive = !apiRequest.wantsClose();
    // The hooks' own paths are answered ahead of record() and answer(), so they are not recorded
    // here and no fault is taken for them.
    if (hooks_ && TestHooks::handles(apiRequest.path)) {
        reply->answer = hooks_->answer(apiRequest);
    } else {
        // Before the handler runs, so a request that ends in an error is recorded as well.
        if (hooks_)
            hooks_->record(apiRequest);
        reply->answer = answer(apiRequest, &reply->note);
    }
    // Even an answer that is ready now goes through the queue, because an earlier one on the same
    // connection may still be waiting.
    enqueue(socket, reply);
    return true;
}

void ApiServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket)
{
    // Not reached: handleRequest answers everything but WebSocket upgrades, which the HTTP layer
    // hands to its WebSocket server. Kept answering, should that change.
    auto reply = std::make_shared<Outgoing>();
    reply->elapsed.start();
    reply->method = QStringLiteral("?");
    reply->path = request.url().path();
    reply->answer = envelopeRefusal(404, QStringLiteral("接口不存在"));
    enqueue(socket, reply);
}

// Tries the path families in turn, the API last. `note` is written only when a fault was played
// and ends up in the log line.
HttpAnswer ApiServer::answer(const ApiRequest& request, QString* note)
{
    if (HtmlRoutes::handles(request.path)) {
        // A fault set for a page plays on it as on an endpoint: a delay holds the page back.
        HttpAnswer page = pages_.answer(request);
        const std::optional<Fault> fault = hooks_ ? hooks_->takeFault(request.path) : std::nullopt;
        if (!fault)
            return page;
        *note = QStringLiteral("fault=") + Fault::nameOf(fault->kind);
        return fault->apply(ReplyEnvelope(), page);
    }
    if (PictureRoutes::handles(request.path)) {
        HttpAnswer picture = pictures_.answer(request);
        const std::optional<Fault> fault = hooks_ ? hooks_->takeFault(request.path) : std::nullopt;
        if (!fault)
            return picture;
        *note = QStringLiteral("fault=") + Fault::nameOf(fault->kind);
        HttpAnswer played = fault->apply(ReplyEnvelope(), picture);
        // These two kinds still send the picture itself, so its caching headers stay right.
        if (fault->kind != Fault::Kind::Delay && fault->kind != Fault::Kind::CloseMidReply) {
            // What replaces the picture is not the picture: nothing may keep it as one.
            played.cacheControl = "no-store";
            // Runs after apply(), so it removes every extra header present by then, whichever side
            // added it.
            played.extraHeaders.clear();
        }
        return played;
    }
    if (MapTiles::handles(request.path)) {
        // Played like a picture's faults: a delay holds the tile back, anything else replaces it.
        HttpAnswer tile = tiles_.answer(request);
        const std::optional<Fault> fault = hooks_ ? hooks_->takeFault(request.path) : std::nullopt;
        if (!fault)
            return tile;
        *note = QStringLiteral("fault=") + Fault::nameOf(fault->kind);
        HttpAnswer played = fault->apply(ReplyEnvelope(), tile);
        if (fault->kind != Fault::Kind::Delay && fault->kind != Fault::Kind::CloseMidReply)
            played.cacheControl = "no-store";
        return played;
    }
    if (MapRoutes::handles(request.path) || PushRoutes::handles(request.path) ||
        ProviderRoutes::handles(request.path)) {
        // Taken before the handler runs, unlike for pages, pictures and tiles: a fault that does
        // not run the handler must keep it from being called at all. `normal` then stays a default
        // answer.
        const std::optional<Fault> fault = hooks_ ? hooks_->takeFault(request.path) : std::nullopt;
        HttpAnswer normal;
        if (!fault || fault->runsHandler()) {
            // Repeats the tests of the outer condition, with push as the remainder. A family added
            // above needs its own branch here, or its requests go to push_.
            if (MapRoutes::handles(request.path))
                normal = MapRoutes::answer(request, database_.sql());
            else if (ProviderRoutes::handles(request.path))
                normal = ProviderRoutes::answer(request, database_.sql());
            else
                normal = push_->answer(request);
        }
        if (!fault)
            return normal;
        *note = QStringLiteral("fault=") + Fault::nameOf(fault->kind);
        return fault->apply(ReplyEnvelope(), normal);
    }
    if (!isApiPath(request.path))
        return envelopeRefusal(404, QStringLiteral("接口不存在"));
    return answerApi(request, note);
}

void ApiServer::takeWebSockets()
{
    while (hasPendingWebSocketConnections()) {
        std::unique_ptr<QWebSocket> socket = nextPendingWebSocketConnection();
        if (!socket)
            break;
        // Its connection is a WebSocket's now, with no HTTP time limit.
        std::erase_if(upgrading_, [&](const QPointer<TrackedSocket>& tracked) {
            // The connection closed before its handshake ended; such leftovers are swept out when
            // the next WebSocket arrives.
            if (!tracked)
                return true;
            // QWebSocket does not give out the TCP socket beneath it, so the two are paired by the
            // client's address and port.
            if (tracked->peerPort() != socket->peerPort() || tracked->peerAddress() != socket->peerAddress())
                return false;
            tracked->upgraded();
            return true;
        });
        // Read before the socket is moved into push_ below.
        const QUrl url = socket->requestUrl();
        if (hooks_) {
            QString raw = url.path(QUrl::FullyEncoded);
            if (url.hasQuery())
                raw += u'?' + url.query(QUrl::FullyEncoded);
            QList<QPair<QByteArray, QByteArray>> headers;
            const QNetworkRequest upgrade = socket->request();
            for (const QByteArray& name : upgrade.rawHeaderList())
                headers.append(qMakePair(name, upgrade.rawHeader(name)));
            // handleRequest returns on an upgrade before it records anything, so the request is
            // rebuilt here from the handshake. Its time is therefore that of the handover, not of
            // the first bytes.
            ApiRequest request = ApiRequest::make(QStringLiteral("GET"), raw, QByteArray(), headers);
            request.receivedAt = ServerTime::nowPrecise();
            hooks_->record(request);
        }
        kit::log(QStringLiteral("GET %1 101 websocket").arg(url.path(QUrl::FullyEncoded)));
        push_->accept(std::move(socket));
    }
}

// Method and size are checked before the database is touched. After that one transaction covers
// resolving the session, the handler and issuing the session code: an exception before the commit
// rolls all of it back and gives a 500.
HttpAnswer ApiServer::answerApi(const ApiRequest& request, QString* note)
{
    if (request.method != u"POST") {
        HttpAnswer answer = envelopeRefusal(405, QStringLiteral("请使用POST方式请求"));
        answer.extraHeaders.append(qMakePair(QByteArray("Allow"), QByteArray("POST")));
        return answer;
    }
    // A body of exactly the limit passes: by default 1048576 bytes are accepted and 1048577
    // refused. ApiRequest::from decodes up to the same limit, so no handler sees an oversized body
    // with its parameters missing.
    if (request.body.size() > options_.bodyLimit)
        return envelopeRefusal(413, QStringLiteral("请求内容过大"));
    // The hooks and the router are both asked with this one spelling of the endpoint.
    const QString endpoint = Router::normalise(request.path);
    SQLite::Database& db = database_.sql();
    try {
        SQLite::Transaction transaction(db);
        Session session = sessions_.resolve(request.sessionCodeCandidates(), AttemptLimits::addressOf(request));
        const std::optional<Fault> fault = hooks_ ? hooks_->takeFault(endpoint) : std::nullopt;
        ApiOutcome outcome;
        // The handler is skipped and an empty refusal stands in for its outcome. The session is
        // resolved and its code issued all the same, so apply() gets a complete envelope.
        if (fault && !fault->runsHandler()) {
            outcome = ApiOutcome::refuse(QString());
        } else if (const ApiHandler* handler = router_.find(endpoint)) {
            ApiCall call{request, session, db, sessions_, analyst_.get()};
            try {
                outcome = (*handler)(call);
            } catch (const ApiRefusal& refused) {
                // Caught inside the transaction, so a refusal is committed like any other outcome.
                // Whatever the handler wrote before throwing stays, for example a failed attempt
                // it had counted; only other exceptions undo the work.
                outcome = refused.outcome;
            }
        } else {
            outcome = ApiOutcome::refuse(QStringLiteral("接口不存在"), 404);
        }
        ReplyEnvelope envelope;
        envelope.result = outcome.result;
        envelope.message = outcome.message;
        envelope.data = outcome.data;
        envelope.beside = outcome.beside;
        envelope.echo = ReplyEnvelope::echoOf(request.params);
        // After the handler, so it works on the session as the handler left it, and before the
        // commit, so a failure here undoes the handler's changes too.
        envelope.usercod = sessions_.issueCode(session);
        // Committed before the answer is built and before a fault is applied: a fault that spoils
        // the reply does not undo the work, and a failing commit is reported as a 500 instead of a
        // success.
        transaction.commit();
        HttpAnswer normal = HttpAnswer::json(outcome.httpStatus, envelope.toValue());
        if (!fault)
            return normal;
        *note = QStringLiteral("fault=") + Fault::nameOf(fault->kind);
        return fault->apply(envelope, normal);
    } catch (const std::exception& e) {
        // The details go to the log only; the client gets a general message.
        kit::logError(QStringLiteral("error in %1: %2").arg(endpoint, QString::fromUtf8(e.what())));
        return envelopeRefusal(500, QStringLiteral("服务器内部错误"));
    }
}

void ApiServer::enqueue(QTcpSocket* socket, const std::shared_ptr<Outgoing>& reply)
{
    // The entry stays when its queue runs empty and goes only with the socket, so `destroyed` is
    // connected once per socket. The lambda uses the pointer merely as a key, since the object is
    // already being torn down.
    auto [it, inserted] = queues_.try_emplace(socket);
    if (inserted)
        connect(socket, &QObject::destroyed, this, [this, socket] { queues_.erase(socket); });
    it->second.push_back(reply);
    auto* tracked = qobject_cast<TrackedSocket*>(socket);
    if (tracked)
        tracked->replyQueued();
    if (reply->answer.delayMs > 0) {
        // On the server's clock, so a test can bring the answer forward by advancing it.
        ServerTime::after(reply->answer.delayMs / 1000.0, this, [this, guard = QPointer<QTcpSocket>(socket), reply] {
            // Marked ready even if the socket is gone. The guard is null by then, and the raw
            // pointer must not be used, as its address may belong to a new connection.
            reply->ready = true;
            if (guard)
                flush(guard);
            else
                logReply(*reply, QStringLiteral("client gone"));
        });
    } else {
        reply->ready = true;
    }
    // Harmless for a delayed answer: flush stops at the first one that is not ready.
    flush(socket);
}

// Sends what can go now. If the first answer is delayed and the second is ready, nothing is
// written until the timer fires; then both go out in this one loop.
void ApiServer::flush(QTcpSocket* socket)
{
    // Looked up rather than indexed, which would add an entry without the `destroyed` connection
    // that removes it.
    const auto it = queues_.find(socket);
    if (it == queues_.end())
        return;
    auto* tracked = qobject_cast<TrackedSocket*>(socket);
    auto& queue = it->second;
    while (!queue.empty() && queue.front()->ready) {
        // A copy, not a reference: pop_front() drops the queue's own share.
        const std::shared_ptr<Outgoing> reply = queue.front();
        queue.pop_front();
        if (tracked)
            tracked->replyDone();
        // The client has left but the socket object still exists, so the ready answers are taken
        // off and logged without being written.
        if (socket->state() != QAbstractSocket::ConnectedState) {
            logReply(*reply, QStringLiteral("client gone"));
            continue;
        }
        socket->write(reply->answer.wireBytes(reply->keepAlive));
        logReply(*reply, QString());
        if (reply->answer.cutMidBody || !reply->keepAlive) {
            // Nothing more goes out on this connection; the close waits for the bytes to leave.
            queue.clear();
            socket->disconnectFromHost();
            return;
        }
    }
}

void ApiServer::logReply(const Outgoing& reply, const QString& outcome) const
{
    // A line per answer is a write on every request; the runs that read these lines are the test
    // runs, with the hooks on. Failures inside the server are logged where they happen.
    if (!hooks_)
        return;
    // One pass: a path's own escapes ("%2F") must not be taken for the later placeholders.
    QString line = QStringLiteral("%1 %2 %3 %4ms")
                       .arg(reply.method, reply.path, QString::number(reply.answer.status),
                            QString::number(reply.elapsed.elapsed()));
    // Appended after the placeholders are filled, so a percent sign in the note is left alone. A
    // line reads like "POST /app/v1/a/b 200 12ms client gone".
    if (!reply.note.isEmpty())
        line += u' ' + reply.note;
    if (!outcome.isEmpty())
        line += u' ' + outcome;
    kit::log(line);
}

}  // namespace quvan::server
